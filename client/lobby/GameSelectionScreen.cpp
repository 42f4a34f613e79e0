/*
 * Runs the home tab as a set of independent tasks around one shared GameManager. Enabling the
 * screen empties the row list and starts two requests: one fetches the games, stores them in the
 * manager and builds the rows, the other fills badges and the daily message. The games answer also
 * carries the partner banner data, which is handled even when the answer is a failure. The tab
 * handler's list of visible objects decides what Back does, so the screen and its notification
 * panel must add and remove themselves in pairs. Results that arrive after a wait are written to
 * the manager and to scene objects, which is why these are checked for null before use.
 */
#include "client/lobby/GameSelectionScreen.h"

#include "client/ads/AdMobManager.h"
#include "client/ads/FacebookAdsManager.h"
#include "client/ads/ShowAdWhenReady.h"
#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/core/PictureTable.h"
#include "client/core/SessionAnalytics.h"
#include "client/lobby/Contest.h"
#include "client/lobby/LobbyCommon.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "platform/device/Device.h"
#include "platform/http/Web.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Fmt.h"
#include "platform/vendors/Facebook.h"

namespace arena {

using Banner = PartnerBannerCache::Banner;
using platform::Fmt;

namespace {

// Gives 0 when there is no manager, so a form still carries the field.
int VersionNo() { return GameManager::instance ? GameManager::instance->VERSION_NO : 0; }

}  // namespace

void GameSelectionScreen::Start() {
  started_ = true;
  // A stored player id of 0, which is also the default for a missing entry, means there is no
  // player to tie the push token to, so nothing is sent.
  if (platform::PlayerPrefs::GetInt("player_id", 0) != 0) StartTask(SendFireBaseToken());
  // BannerStep hands these paths to UploadImage and GetImage, so they must be set before the games
  // answer is processed.
  path_zintra_banner = PartnerBannerCache::PathOf(Banner::Home);
  path_zintraLeague_banner = PartnerBannerCache::PathOf(Banner::League);
  path_zintraGameOver_banner = PartnerBannerCache::PathOf(Banner::GameOver);
}

void GameSelectionScreen::OnEnable() {
  GameManager* gm = GameManager::instance;
  if (gm && gm->IS_STORE_BUILD) {
    for (engine::Text* t : {txt_ownMoney.get(), txt_ownCoins.get()}) {
      // The button sits on the parent of the balance text. Switching off interactable leaves the
      // balance visible but stops the tap in the store build.
      engine::GameObject* holder = t ? t->gameObject()->parent() : nullptr;
      if (auto* b = holder ? holder->GetComponent<engine::Button>() : nullptr) b->interactable = false;
    }
  }
  // Registers the screen for BackButton, which acts only on the top entry; OnDisable takes it out
  // again.
  if (tabHandler) tabHandler->currentVisibleObject.Add(gameObject());
  if (contest) contest->GetUserMoney(txt_ownMoney.get(), txt_ownCoins.get());
  // DisplayData only appends rows, so without this each return to the tab would list the games
  // twice.
  ClearRows();
  lobby::SetActive(loading_screen.get(), true);
  // Both tasks write the member form, which is why each one posts its own local copy. Neither
  // waits for the other, so their answers may arrive in any order.
  StartTask(RequestGames());
  StartTask(RequestNotification());
  SessionAnalytics::LogEvent("Home Screen Opened");
}

void GameSelectionScreen::OnDisable() {
  if (tabHandler) tabHandler->currentVisibleObject.Remove(gameObject());
  // Its requests end with it; their spinner must not outlive them.
  lobby::SetActive(loading_screen.get(), false);
}

void GameSelectionScreen::Update() {
  if (engine::Input::backPressed()) BackButton();
}

void GameSelectionScreen::ClearRows() { lobby::ClearChildren(scrolRect.get()); }

engine::Task GameSelectionScreen::RequestGames() {
  form = platform::Form();
  form.AddField("version_no", VersionNo());
  // The address and form are locals: no temporary may live across the suspension.
  const std::string url = screen::MainAddress(availableGames_url);
  // The copy keeps this request's fields: RequestNotification replaces the member form while this
  // post may still be waiting.
  platform::Form sent = form;
  platform::WebResult r = co_await platform::Web().Post(url, sent);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  platform::JSONNode root = platform::JSON::Parse(r.text);
  // Must run before the check below, because it replaces gsData with a record of this answer. The
  // success flag tested there thus cannot come from an earlier request.
  ProcessJson(root);
  GameManager* gm = GameManager::instance;
  if (gm && gm->gsData && gm->gsData->success) {
    DisplayData();
  } else {
    lobby::ReportFailure(errorHandler.get(), r.text, loading_screen.get());
  }
}

void GameSelectionScreen::ProcessJson(const platform::JSONNode& root) {
  // A fresh record for each answer: success stays false and the lists stay empty until the status
  // has been checked, so rows of an older answer cannot mix with the new ones.
  auto data = std::make_shared<GameSelectionData>();
  data->error = root["error"].Value();
  if (GameManager::instance) GameManager::instance->gsData = data;
  // Placed before the status check so that a failure answer which does carry banner keys still
  // updates links and pictures.
  BannerStep(root);
  if (root["status"].ValueView() != "success") return;
  data->success = true;
  platform::JSONNode rows = root["row"];
  for (int i = 0; i < rows.Count(); ++i) {
    platform::JSONNode row = rows[i];
    // The four lists are parallel: DisplayData takes the length from game_id and indexes the other
    // three with it, so each row must push to all of them.
    data->game_id.push_back(row["id"].AsInt());
    data->game_name.push_back(row["name"].Value());
    data->description.push_back(row["description"].Value());
    data->prize_pot.push_back(row["prize_pot"].AsInt());
  }
}

void GameSelectionScreen::BannerStep(const platform::JSONNode& root) {
  PartnerBannerCache::StoreLinks(root);
  // A failure answer without banner keys leaves the pictures alone.
  if (!root.HasKey("banner_version")) return;
  const int version = root["banner_version"].AsInt();
  GameManager* gm = GameManager::instance;
  // The store build skips only the home banner; the league and game-over pictures below are still
  // fetched.
  if (!(gm && gm->IS_STORE_BUILD)) {
    if (!PartnerBannerCache::NeedsDownload(Banner::Home, version)) {
      if (banner_zintra) {
        if (engine::SpritePtr s = PartnerBannerCache::UploadImage(path_zintra_banner)) banner_zintra->sprite = s;
      }
    } else {
      // This download only saves the file and does not touch banner_zintra. The picture is put on
      // screen by a later answer, once NeedsDownload reports false and the branch above loads it
      // from the path.
      StartTask(GetImage(root["banner_img"].Value(), path_zintra_banner, version));
    }
  }
  if (PartnerBannerCache::NeedsDownload(Banner::League, version))
    StartTask(GetImage(root["league_img"].Value(), path_zintraLeague_banner, version));
  if (PartnerBannerCache::NeedsDownload(Banner::GameOver, version))
    StartTask(GetImage(root["gameover_img"].Value(), path_zintraGameOver_banner, version));
}

// The strings are taken by value because the task outlives the call: the caller passes
// temporaries, and references to them would dangle after the first suspension.
engine::Task GameSelectionScreen::GetImage(std::string url, std::string path, int banner_version) {
  // Pictures come from web addresses only.
  if (!PartnerBannerCache::IsWebLink(url)) co_return;
  platform::WebResult r = co_await platform::Web().Get(url);
  // An answer that is not a picture ends here, before SaveImage, so neither its bytes nor its
  // version number are handed on.
  if (!PartnerBannerCache::IsPicture(r)) co_return;
  const auto bytes = r.bytes();
  PartnerBannerCache::SaveImage(path, std::vector<uint8_t>(bytes.begin(), bytes.end()), banner_version);
}

void GameSelectionScreen::DisplayData() {
  GameManager* gm = GameManager::instance;
  engine::GameObject* list = scrolRect.get();
  // A missing piece skips the rows but not the last line of the method, so the spinner is taken
  // down in either case.
  if (gm && gm->gsData && list && rowTemplate) {
    const GameSelectionData& d = *gm->gsData;
    for (size_t i = 0; i < d.game_id.size(); ++i) {
      // The template is copied for each game and the copy is then activated, so the template
      // itself can stay hidden in the scene.
      engine::GameObject* row = engine::Instantiate(rowTemplate.get(), &list->transform());
      row->SetActive(true);
      const int id = d.game_id[i];
      // A path finds the first row of a name: the first keeps the template's,
      // the others are told apart by their game id ("GameRow1" is the flappy game's).
      if (i > 0) row->SetName("GameRow" + Fmt::Int(id));
      // Without a picture for this id the row keeps the template's own logo.
      if (engine::SpritePtr icon = PictureForGame(gm->gameIcons, id))
        if (auto* img = lobby::ImageAt(row, "Img_logo")) img->sprite = icon;
      // This text is more than a label: SelectGame reads the id back from such a text, so it must
      // stay a plain number.
      lobby::SetChildText(row, "txt_gametId", Fmt::Int(id));
      lobby::SetChildText(row, "txt_name", d.game_name[i]);
      lobby::SetChildText(row, "txt_description", d.description[i]);
      // Puts the rupee sign before the amount: a prize pot of 500 reads "₹500".
      lobby::SetChildText(row, "TotalPrize/txt_price", "\u20B9" + Fmt::Int(d.prize_pot[i]));
    }
  }
  lobby::SetActive(loading_screen.get(), false);
}

engine::Task GameSelectionScreen::RequestNotification() {
  GameManager* gm = GameManager::instance;
  platform::Form f;
  f.AddField("version_no", VersionNo());
  f.AddField("player_id", gm ? gm->PLAYER_ID : 0);
  f.AddField("login_token", gm ? gm->LOGIN_TOKEN : std::string());
  form = f;
  const std::string url = screen::MainAddress(contestEnd_url);
  platform::WebResult r = co_await platform::Web().Post(url, f);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  platform::JSONNode root = platform::JSON::Parse(r.text);
  if (root["status"].ValueView() != "success") {
    if (errorHandler) errorHandler->HandleError(r.text);
    co_return;
  }
  // Fetched again because the pointer taken before the wait may be out of date by the time the
  // answer arrives.
  gm = GameManager::instance;
  if (!gm) co_return;
  gm->REF_AMOUNT = root["share_amount"].Value();
  gm->END_CONTEST_NOTIFICATION_COUNT = root["notification_count"].AsInt();
  // The count is stored whatever its value, but the badge is only raised for a count above 0.
  if (gm->END_CONTEST_NOTIFICATION_COUNT > 0 && contestEnd_notification) {
    lobby::SetActive(contestEnd_notification.get(), true);
    if (auto* t = contestEnd_notification->GetComponentInChildren<engine::Text>(true))
      t->text = Fmt::Int(gm->END_CONTEST_NOTIFICATION_COUNT);
  }
  // This count and its badge are reset by OpenNotificationPanel, so a later answer with pending
  // invitations raises the badge again.
  gm->INVITE_CLAN_NOTIFICATION_COUNT = root["invites_count"].AsInt();
  if (gm->INVITE_CLAN_NOTIFICATION_COUNT > 0 && inviteCLan_notification) {
    lobby::SetActive(inviteCLan_notification.get(), true);
    if (auto* t = inviteCLan_notification->GetComponentInChildren<engine::Text>(true))
      t->text = Fmt::Int(gm->INVITE_CLAN_NOTIFICATION_COUNT);
  }
  const std::string coinMsg = root["coin_msg"].Value();
  // The message itself is the switch: an empty coin_msg means no popup.
  if (!coinMsg.empty() && dailyFree_popUp) {
    lobby::SetActive(dailyFree_popUp.get(), true);
    lobby::SetChildText(dailyFree_popUp.get(), "Panel/Text", coinMsg);
  }
}

engine::Task GameSelectionScreen::SendFireBaseToken() {
  GameManager* gm = GameManager::instance;
  platform::Form f;
  f.AddField("player_id", platform::PlayerPrefs::GetInt("player_id", 0));
  f.AddField("login_token", gm ? gm->LOGIN_TOKEN : std::string());
  f.AddField("version_no", VersionNo());
  // With no stored token the field is still sent, with an empty value.
  f.AddField("firebase_token", SavedSession::LoadPushToken().value_or(""));
  // The push token is a secret: neither form nor answer reaches the log.
  platform::RequestOptions secret;
  secret.secret = true;
  const std::string url = screen::MainAddress(firebase_url);
  // The result is dropped on purpose of the flow: nothing on the screen depends on it, so a failed
  // post shows no error.
  co_await platform::Web().Post(url, f, secret);
}

void GameSelectionScreen::SelectGame(engine::Text* gameId) {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  if (gm->IS_TUTORIAL == 1)
    if (auto* fb = platform::FacebookSdk::Get()) fb->LogAppEvent("FTUE SelectGame");
  // The id must be set first, since the name is looked up from it. An id without a known name
  // gives an empty name, and the event logged below is then just " Pressed".
  gm->SELECTED_GAME_ID = lobby::IntOf(gameId);
  gm->SELECTED_GAME_NAME = gm->ReturnGameName(gm->SELECTED_GAME_ID).value_or(std::string());
  SessionAnalytics::LogEvent(gm->SELECTED_GAME_NAME + " Pressed");
  lobby::SetActive(tutorialPanel.get(), false);
}

void GameSelectionScreen::OpenNotificationPanel() {
  // Clears only the local count; no request is sent from here.
  if (GameManager::instance) GameManager::instance->INVITE_CLAN_NOTIFICATION_COUNT = 0;
  lobby::SetActive(inviteCLan_notification.get(), false);
  lobby::SetActive(notification_panel.get(), true);
  // Adding the panel after the screen lets Back reach it first, so one press closes the panel and
  // leaves the quit popup for the next.
  if (tabHandler && notification_panel) tabHandler->currentVisibleObject.Add(notification_panel.get());
}

void GameSelectionScreen::CloseNotificationPanel() {
  lobby::SetActive(notification_panel.get(), false);
  // Must mirror the Add in OpenNotificationPanel; an entry left behind could make Back act on a
  // panel that is already hidden.
  if (tabHandler && notification_panel) tabHandler->currentVisibleObject.Remove(notification_panel.get());
}

void GameSelectionScreen::OpenCustomAd() {
  SessionAnalytics::LogEvent("zintra opened at HomeScreen Banner");
  if (GameManager::instance) PartnerBannerCache::OpenLink(GameManager::instance->CUSTOM_ADD_LINK1);
}

void GameSelectionScreen::GoToFacebookPage() { platform::Device::OpenURL(kFacebookPage); }
void GameSelectionScreen::GoToInstaPage() { platform::Device::OpenURL(kInstagramPage); }
void GameSelectionScreen::QuitApplication() { platform::Device::Quit(); }

void GameSelectionScreen::BackButton() {
  if (!tabHandler) return;
  engine::GameObject* top = tabHandler->currentVisibleObject.TopAtBackPress();
  if (!top) return;
  // Only the screen itself and the notification panel are handled here. With any other object on
  // top the press is ignored by this screen.
  if (top == gameObject()) {
    placementId = "video";
    if (GameManager::instance) GameManager::instance->OPEN_LEADERBOARD = false;
    // The ad is requested before the polling task starts, and the quit popup opens at once without
    // waiting for either.
    if (adMobManager) adMobManager->RequestInterstitial();
    StartTask(ShowAdWhenReady());
    lobby::SetActive(quitGame_popUp.get(), true);
  } else if (top == notification_panel.get()) {
    CloseNotificationPanel();
  }
}

// Facebook is tried first, and AdMob is asked only when Facebook is absent or reports that it
// showed nothing.
engine::Task GameSelectionScreen::ShowAdWhenReady() {
  engine::Ref<FacebookAdsManager> fb = fbAdManager;
  engine::Ref<AdMobManager> admob = adMobManager;
  // The arena:: prefix is needed because this method hides the free function of the same name;
  // without it the call would look up the member. The lambda copies the two references and does
  // not capture this, so it does not reach back into the screen when it runs later.
  return arena::ShowAdWhenReady(placementId, 1.0, [fb, admob] {
    if (fb && fb->ShowInterstitial()) return;
    if (admob) admob->ShowInterstitial();
  });
}

}  // namespace arena
