#pragma once
// The identity-verification (KYC) form: ID type, ID number, names, mobile
// number, state and date of birth, and a photo of each side of the document,
// sent as one multipart post ("insert_kyc").
//
// The values are personal data: the post is a secret request (neither form
// nor answer reaches the log) and the ID and mobile numbers are registered
// with the secret guard so that no analytics event can carry them.
#include <string>
#include <vector>

#include "engine/Task.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "platform/http/Form.h"

namespace arena {

class ErrorHandler;
class MainTabHandler;
class UserProfile;

class KYCHandler : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;

  KYCHandler();

  std::string ID_TYPE, ID_NUMBER, FIRST_NAME, LAST_NAME, MOB_NO, STATE, DATE, MONTH, YEAR;
  engine::TexturePtr photo_textureFront;
  engine::TexturePtr photo_textureBack;
  engine::Ref<engine::Dropdown> dropDown_IDtype, dropDown_state, dropDown_date, dropDown_month, dropDown_year;
  engine::Ref<engine::InputField> IF_idNumber, IF_firstName, IF_lastName, IF_mobileNo;
  std::vector<std::string> idProof_list, date_list, month_list, year_list, state_list;
  platform::Form form;
  std::string kyc_url;
  ObjRef LoadingPanel;
  ObjRef KYCSubmitted_panel;
  ObjRef image_loaded1, image_loaded2;
  engine::Ref<ErrorHandler> errorHandler;
  bool image1_loaded = false, image2_loaded = false;
  bool image1_loading = false, image2_loading = false;
  engine::Ref<engine::RectTransform> img_loadFront1, img_loadFront2;
  engine::Ref<engine::RectTransform> img_loadBack1, img_loadBack2;
  ObjRef error_popUp;
  ObjRef warning_IdType, warning_IdNumber, warning_firstName, warning_lastname, warning_mobNumber, warning_state,
      warning_dob, warning_Idimage;
  engine::Ref<MainTabHandler> tabHandler;
  engine::Ref<UserProfile> userProfile;

  static constexpr int kPhotoSide = 1024;
  static constexpr float kSpinSpeed = -350;  // degrees per second
  static constexpr float kSubmitDelay = 0.5f;
  // Longest typed values, for the scene's input fields (which refuse more).
  static constexpr int kMaxIdNumber = 20;
  static constexpr int kMaxName = 30;
  static constexpr int kMobileDigits = 10;

  void Enable();
  void SelectIdType(int position);
  void SelectState(int position);
  void SelectDate(int position);
  void SelectMonth(int position);
  void SelectYear(int position);
  void PickImage(int isFront);
  void ClearWarnings();
  void SubmitDetails();
  void CloseKYCSubmitted();
  void CloseErrorPopUp();
  void BackButton();

  engine::Task PickPhoto(bool front);
  engine::Task SendDetails(engine::TexturePtr front, engine::TexturePtr back);

  void Awake() override;
  void Update() override;

 private:
  std::vector<engine::GameObject*> Warnings() const;
};

}  // namespace arena
