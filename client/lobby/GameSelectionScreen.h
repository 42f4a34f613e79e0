#pragma once
// The home tab: the game list with prize pots, the balances, the badges of
// ended contests and clan invitations, the daily free-coins message and the
// home partner banner. Tapping a game selects it for the contest lobby. Back
// raises the quit popup and polls for an interstitial. Each build of the lobby
// scene also sends the stored push token.
#include <string>

#include "client/lobby/PartnerBannerCache.h"
#include "engine/Task.h"
#include "engine/ui/Graphic.h"
#include "platform/http/Form.h"
#include "platform/json/JSON.h"

namespace arena {

class AdMobManager;
class Contest;
class ErrorHandler;
class FacebookAdsManager;
class MainTabHandler;

class GameSelectionScreen : public engine::Component {
 public:
  std::string availableGames_url = "send_games";
  std::string contestEnd_url = "notify_contest_end";
  std::string firebase_url = "set_firebase_token";
  platform::Form form;
  std::string path_zintra_banner, path_zintraLeague_banner, path_zintraGameOver_banner;
  std::string placementId;
  bool isRunning = false;

  // Scene references.
  engine::Ref<Contest> contest;
  engine::Ref<engine::Text> txt_ownMoney, txt_ownCoins;
  engine::Ref<engine::GameObject> rowTemplate;
  engine::Ref<engine::GameObject> scrolRect;  // the rows' container
  engine::Ref<engine::GameObject> loading_screen, tutorialPanel, notification_panel, dailyFree_popUp,
      quitGame_popUp, contestEnd_notification, inviteCLan_notification;
  engine::Ref<engine::Image> banner_zintra;
  engine::Ref<ErrorHandler> errorHandler;
  engine::Ref<MainTabHandler> tabHandler;
  engine::Ref<FacebookAdsManager> fbAdManager;
  engine::Ref<AdMobManager> adMobManager;
  // Opens the contest lobby after a game row's tap (the row's own binding).
  engine::Ref<engine::GameObject> availableContest_panel;

  static constexpr const char* kFacebookPage = "https://www.facebook.com/arenagames.in";
  static constexpr const char* kInstagramPage = "https://www.instagram.com/arenagames.in";

  engine::Task RequestGames();
  engine::Task RequestNotification();
  engine::Task SendFireBaseToken();
  engine::Task GetImage(std::string url, std::string path, int banner_version);
  void DisplayData();
  void SelectGame(engine::Text* gameId);
  void OpenNotificationPanel();
  void CloseNotificationPanel();
  void OpenCustomAd();
  void GoToFacebookPage();
  void GoToInstaPage();
  void QuitApplication();
  void BackButton();
  engine::Task ShowAdWhenReady();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ProcessJson(const platform::JSONNode& root);
  void BannerStep(const platform::JSONNode& root);
  void ClearRows();
  bool started_ = false;
};

}  // namespace arena
