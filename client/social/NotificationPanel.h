#pragma once
// The clan invitations waiting for the player, each to accept or reject.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/http/Form.h"

namespace arena {

class ErrorHandler;
class MainTabHandler;

struct NotificationData {
  int status = 0;  // 1 success, 2 empty, 0 anything else
  std::vector<std::string> error;
  std::vector<int> invitation_id;
  std::vector<std::string> inviter_name, clan_name;
};

class NotificationPanel : public engine::Component {
 public:
  std::string myInvites_url = "my_invites";
  std::string acceptInvites_url = "accept_invites";
  std::string rejectInvites_url = "reject_invites";
  platform::Form form;
  NotificationData notificationData;
  engine::Ref<ErrorHandler> errorHandler;
  engine::Ref<MainTabHandler> tabHandler;
  engine::Ref<engine::GameObject> loadingScreen, scrolRect, rowTemplate, txt_noNotification;

  void OnEnable() override;
  void AcceptInvitation(engine::GameObject* idText);
  void RejectInvitation(engine::GameObject* idText);
  NotificationData ProcessJson(const std::string& body);
  void DisplayData(const NotificationData& d);

  engine::Task RequestInvites();
  engine::Task RequestAccept(int inviteId);
  engine::Task RequestReject(engine::Ref<engine::GameObject> idText);

 private:
  void BindRow(engine::GameObject* row, int i);
  NotificationData shown_;       // the records the list's rows are bound from
  std::vector<bool> rejected_;   // by record
};

}  // namespace arena
