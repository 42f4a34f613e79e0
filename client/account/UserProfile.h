#pragma once
// The profile tab: the player's name and picture, the wallet balances, the
// playing history, the own referral code, and the ways into withdrawing
// (behind the identity-verification gate), identity verification, renaming,
// a new picture, inviting friends, redeeming a code and the more panel.
// Each showing asks the server for the profile ("get_profile").
//
// The component sits two levels below the tab's panel (the profile panel),
// which is what stands in the BackStack while the tab is shown.
#include <string>

#include "engine/Task.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "platform/http/Form.h"
#include "platform/json/JSON.h"

namespace arena {

class ErrorHandler;
class MainTabHandler;

class UserProfile : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;

  UserProfile();

  platform::Form form;
  std::string get_profileUrl;
  std::string uploadImg_url;
  std::string changeName_url;
  ObjRef head;  // "txt_name" and "Image"/"img_profilePic"
  ObjRef loading_screen;
  ObjRef changeName_panel;
  ObjRef completeKYC_popUp;
  ObjRef kyc_panel;
  ObjRef withdraw_panel;  // the wallet's withdrawal screen
  ObjRef inviteFriend_panel;
  ObjRef redeemCode_panel;
  ObjRef more_panel;
  ObjRef btn_signUp;
  ObjRef btn_redeemCode;
  engine::Ref<engine::Text> txt_myRefCode;
  engine::Ref<ErrorHandler> errorHandler;
  int kyc_status = 0;
  std::string message;
  bool isFromProfile = false;
  engine::Ref<MainTabHandler> tabHandler;
  int SUPER_WINNINGS = 0;
  // The wallet's deposit page, opened by the wallet block's add-cash button.
  ObjRef deposit_panel;

  static constexpr int kMinNameLength = 3;
  static constexpr int kMaxNameLength = 15;
  static constexpr int kPictureSide = 256;
  static constexpr const char* kCashGlyph = "<color=#18C244>$</color> ";
  static constexpr const char* kCoinGlyph = "<color=#ffb700>*</color> ";
  static constexpr const char* kNameLengthText = "Your name must be 3 to 15 characters long.";
  static constexpr const char* kNameRefusedText = "Could not change your name. Please try again.";

  void ShowProfile();
  void OpenWithdraw(int type);
  void OpenKYCPanel();
  void OpenChangeNamePanel(engine::Text* currentName);
  void UpdateName(engine::InputField* nameInput);
  void InviteFriend();
  void InviteFriendFromBanner();
  void InviteFriendBackBtn();
  void OpenRedeemCodePanel();
  void OpenMorePanel();
  void ClsoeRedeemCodePanel();
  void CloseChangeNamePanel();
  void CloseKYCPopUp();
  void CloseKYCPanel();
  void CloseMorePanel();
  void BackButton();
  void PickImage();
  void OpenDeposit();

  engine::Task RequestProfile();
  engine::Task RequestChangeName(std::string newName);
  engine::Task PickProfilePicture();
  engine::Task UploadProfilePicture(engine::TexturePtr picture);

  // The tab's panel: the grandparent of this component's object.
  engine::GameObject* profilePanel() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  bool HandleMessage(std::string_view method, const std::any& arg) override;

 private:
  void Fill(const platform::JSONNode& answer);
  void FillBalances(const platform::JSONNode& answer);
  void ApplyKycStatus(const platform::JSONNode& answer);
  void ShowKycPopup(const std::string& head, const std::string& description, const char* submitLabel);
  void SetOverlay(bool on);
  void AddToBackStack(engine::GameObject* panel);
  void RemoveFromBackStack(engine::GameObject* panel);
  void ClosePanel(engine::GameObject* panel);  // hidden and off the BackStack
  engine::GameObject* Block(const char* name) const;  // "Account"/name
  engine::Image* ProfilePicture() const;
};

}  // namespace arena
