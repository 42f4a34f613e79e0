/*
 * Start subscribes to tokens and messages and holds both subscriptions as members, since their
 * callbacks capture this component; a token then goes to storage first and to the running
 * GameManager second.
 */
#include "client/account/PushNotificationHandler.h"

#include "client/core/GameManager.h"

namespace arena {

void PushNotificationHandler::Start() {
  platform::PushMessaging* push = platform::PushMessaging::Get();
  tokenSub_ = push->OnTokenReceived([this](const std::string& token) { OnTokenReceived(token); });
  messageSub_ = push->OnMessageReceived([this](const platform::PushMessage& m) { OnMessageReceived(m); });
}

void PushNotificationHandler::OnTokenReceived(const std::string& token) {
  // The token is a credential: the log only says that one arrived.
  engine::Debug::Log("Received a push registration token");
  // Saving does not depend on a GameManager, so a token arriving before one exists is still kept.
  SavedSession::SavePushToken(token);
  if (GameManager* gm = GameManager::instance) gm->FIREBASE_TOKEN = token;
}

void PushNotificationHandler::OnMessageReceived(const platform::PushMessage&) {}

}  // namespace arena
