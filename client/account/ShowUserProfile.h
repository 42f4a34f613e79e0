#pragma once
// The popup with another player's public profile: picture, name, clan, the
// best score in each game and contests won out of joined, with one action,
// inviting that player to the viewer's clan.
//
// Opening, from a leaderboard row:
//   popup->FindChild("txt_playerId")->GetComponent<engine::Text>()->text = "17";
//   popup->SetActive(true);
//   tabHandler->currentVisibleObject.Add(popup);   // the opener takes it off again
#include <string>

#include "client/account/UserData.h"
#include "engine/Task.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "platform/http/Form.h"

namespace arena {

class ErrorHandler;

class ShowUserProfile : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;

  ShowUserProfile();

  std::string profile_url;
  std::string inviteToClan_url;
  platform::Form form;
  ObjRef scrollRect;  // the list content that receives the game rows
  ObjRef loadingScreen;
  ObjRef rowTemplate;  // "index", "txt_gameName", "txt_highScore", "img_gameIcon"
  ObjRef btn_invite;
  ObjRef btn_inviteSent;
  engine::Ref<ErrorHandler> errorHandler;
  UserData userData;
  int player_id = 0;
  engine::SpritePtr defaultAvatar;

  void InviteToClan(engine::Text* playerIdText);

  engine::Task RequestProfile();
  engine::Task DownloadPicture(std::string address);
  engine::Task RequestInvite(int toInviteId);

  void OnEnable() override;

 private:
  void Display(const UserData& data);
  engine::Image* Picture() const;
};

}  // namespace arena
