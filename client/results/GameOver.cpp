/*
 * Takes a game from its start signal to its result: it times the session, posts the score, draws
 * the result panel and handles replay, extra lives and leaving. StartTimer and AdvanceScoreShadow
 * gather figures that ScoreForm later sends. SubmitScore moves postState_ from None to InFlight,
 * and the answer moves it on to Done or Retryable; ResubmitScore acts on Retryable alone. A
 * contest replay runs through Restart, GoTo and RequestEnterContest, where replayGuard holds back
 * a second send after a lost answer until CheckReplay has asked the server.
 */
#include "client/results/GameOver.h"

#include <algorithm>

#include "client/account/FixedToken.h"
#include "client/ads/FacebookAdsManager.h"
#include "client/ads/MintegralAdsManager.h"
#include "client/ads/RewardButtonPreference.h"
#include "client/ads/VideoAdsButton.h"
#include "client/core/Formats.h"
#include "client/core/GameManager.h"
#include "client/core/PictureTable.h"
#include "client/core/SessionAnalytics.h"
#include "client/games/cricket/Game.h"
#include "client/lobby/Contest.h"
#include "client/lobby/PartnerBannerCache.h"
#include "client/results/ResultScreens.h"
#include "client/social/ScoreUpdaterBot.h"
#include "client/wallet/WalletCommon.h"
#include "engine/Math.h"
#include "platform/device/Device.h"
#include "platform/files/Files.h"
#include "platform/http/Web.h"
#include "platform/image/Image.h"
#include "platform/json/JSON.h"
#include "platform/text/Fmt.h"
#include "platform/time/Clock.h"
#include "platform/vendors/Analytics.h"
#include "platform/vendors/Facebook.h"

namespace arena {

using engine::GameObject;
using platform::Fmt;
using platform::JSONNode;
using wallet::TextAt;
using wallet::SetActive;
using wallet::SetChildText;

namespace {

constexpr const char* kNoInternetText = "You are not connected to the internet";
constexpr const char* kNoInternetEvent = "Error in GameOver- Not connected to the internet";
constexpr const char* kSomethingWrong = "Something went wrong";
// What the player reads once the server was asked about a replay whose answer was lost.
constexpr const char* kReplayCheckedHead = "The connection dropped before the replay could start. You have ";
// Joined directly after the balance figure, so it opens with the full stop of that sentence.
constexpr const char* kReplayCheckedTail =
    ". Tap PLAY AGAIN to play: a replay the server already took starts without taking another life.";
constexpr const char* kReplayUncheckedText =
    "The connection dropped and we could not check your contest yet. Tap PLAY AGAIN to check again: nothing is sent "
    "until we know.";
constexpr const char* kExpiredText = "This contest has expired. Please try playing another contest.";
constexpr const char* kOwnRowColour = "#78F8A089";

GameManager* GM() { return GameManager::instance; }

GameObject* Child(const engine::Ref<GameObject>& root, std::string_view path) {
  return root ? root->FindChild(path) : nullptr;
}

void Toggle(const engine::Ref<GameObject>& root, std::string_view path, bool on) { SetActive(Child(root, path), on); }

// The last argument makes the event a timed one; SubmitScore closes it with EndTimedEvent, which
// must be given the same name.
void TimedEvent(const std::string& name) {
  if (SessionAnalytics::enabled()) platform::AnalyticsService::Get()->LogEvent(name, {}, true);
}



// Text that is not a whole number reads as 0, so a caller matching ids has to rule out an empty
// text itself.
int64_t ReadWholeText(const std::string& text) { return platform::ParseWholeNumber(text).value_or(0); }

bool IsBattle() {
  GameManager* gm = GM();
  return gm && (gm->IS_MULTIPLAYER || gm->IS_MULTIPLAYER_BOT);
}

std::string MainHost() { return screen::MainAddress(""); }
std::string ContestHost() { return screen::ContestAddress(""); }

}  // namespace

// The word empty and words not listed here both give SCORE_EMPTY; ScoreRefused reads the body
// again to tell them apart.
int32_t ScoreAnswerCodeOf(const std::string& status) {
  if (status == "success") return SCORE_SUCCESS;
  if (status == "failed") return SCORE_FAILED;
  if (status == "not_active") return SCORE_NOT_ACTIVE;
  if (status == "hacked") return SCORE_HACKED;
  return SCORE_EMPTY;
}

// --- scene start and the session timer

void GameOver::Start() {
  engine::Application::SetTargetFrameRate(120);
  engine::Application::SetRunInBackground(true);
  // gameStarted is left alone: it starts false with the component, and a
  // game whose own Start ran first may already have started the session.
  // The step comes from the engine's seeded numbers, so a seeded round
  // repeats its counters exactly.
  randomNumber = engine::Random::RangeInclusive(1, 9);
  placementId = "video";
  GameManager* gm = GM();
  const int gameId = gm ? gm->SELECTED_GAME_ID : 0;
  // Games 4 and 5 keep the ad object as the scene left it; it is hidden in the others.
  if (customAd && gameId != 4 && gameId != 5) customAd->SetActive(false);
  // The same file that PartnerBannerCache::PathOf gives for the GameOver banner. If one path
  // changes the other must follow, or UploadImage finds no picture.
  path_zintra = platform::Files::persistentDataPath() + "/Zintra/gameOver_banner.png";
  if (mintAds) {
    mintAds->LoadInterstitialVideoAd();
    mintAds->LoadRewardAd();
  }
}

// Adds up frame times and counts a step once they exceed one second, then starts again from 0.
// With frames of 0.3 seconds the fourth brings 1.2, and game_timer rises by 1.
void GameOver::Update() {
  if (!timerOn) return;
  time_counter += engine::Time::deltaTime();
  if (time_counter > 1.0f) {
    time_counter = 0;
    game_timer += 1;
  }
}

void GameOver::StartTimer() {
  // Later calls do nothing, so startTime and the timed event keep belonging to the first start of
  // the session.
  if (gameStarted) return;
  gameStarted = true;
  startTime = platform::Clock::Now();
  TimedEvent("GameSessionStarted");
  timerOn = true;
  StartTask(RequestTime());
}

// The game does not wait for this answer. On a failure the popup's texts are written and the event
// is logged, but the popup is not switched on here.
engine::Task GameOver::RequestTime() {
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(sendStartTime_url), wallet::SessionForm());
  if (r.ok()) co_return;  // the answer carries nothing the game needs
  SetChildText(popUp_error, "Panel/text", kNoInternetText);
  SetChildText(popUp_error, "Panel/txt_head", "Oops!");
  SessionAnalytics::LogEvent(kNoInternetEvent);
}

// Adds m × (points + m) in 32-bit wrapping arithmetic: a multiplier of 3 and 10 points add 39. It
// also moves frame_counter by the step chosen in Start, so that ScoreForm can work out how often
// the score moved.
void GameOver::AdvanceScoreShadow(int points) {
  const int m = GM() ? GM()->MULTIPLIER : 0;
  frame += engine::Wrap32::Mul(m, engine::Wrap32::Add(points, m));
  frame_counter += randomNumber;
}

// The counterpart for fractional points. It gathers in frame1 but moves the same frame_counter, so
// calls to both forms are counted together.
void GameOver::AdvanceScoreShadow(double points) {
  const int m = GM() ? GM()->MULTIPLIER : 0;
  frame1 += m * (points + m);
  frame_counter += randomNumber;
}

// --- the score post

std::string GameOver::Md5Sum(const std::string& text) { return platform::Md5Hex(text); }

// Closes the session, puts the result panel up behind the spinner and starts either the challenge
// post or the contest post. The times and final_score are stored before the post starts, because
// ScoreForm sends the duration and the resubmit popup shows the score again.
void GameOver::SubmitScore(int score) {
  // One score post per scene: a second end path (a timer and a crash at the
  // same moment, a double tap) must not post the score again; a post that
  // failed is sent again only through the resubmit popup.
  if (postState_ != PostState::None) {
    engine::Debug::Log("score already submitted; ignoring another submission");
    return;
  }
  // Set before the ads, the logging and the request, so a second call arriving during any of them
  // is turned away.
  postState_ = PostState::InFlight;
  GameManager* gm = GM();
  const int gameId = gm ? gm->SELECTED_GAME_ID : 0;
  if (gameId != 4 && fbAdManager) fbAdManager->LoadBanner(true);
  if (!(gm && gm->IS_MULTIPLAYER_BOT)) ShowAds();
  endTime = platform::Clock::Now();
  if (SessionAnalytics::enabled()) platform::AnalyticsService::Get()->EndTimedEvent("GameSessionStarted");
  SessionAnalytics::LogEvent("GameSessionEnded");
  SessionAnalytics::LogEvent("GameOver", {{"GameName", gm ? gm->SELECTED_GAME_NAME : ""},
                                          {"contestName", gm ? gm->CURRENT_CONTEST_NAME : ""},
                                          {"score", Fmt::Int(score)}});
  time_diff = endTime - startTime;
  final_score = score;
  SetChildText(gameOver_panel, "txt_score", Fmt::Int(score));
  SetActive(gameOver_panel, true);
  SetActive(loading_screen, true);
  // The ids and the score are run together without separators and the salt follows: player 12,
  // contest 34 and score 500 give 1234500 and then the salt. Another order or number format would
  // give another hash. Challenge posts use this same hash, contest id included.
  const std::string hash = Md5Sum(Fmt::Int(gm ? gm->PLAYER_ID : 0) + Fmt::Int(gm ? gm->CURRENT_CONTEST_ID : 0) +
                                  Fmt::Int(score) + (gm ? gm->SALT : std::string()));
  if (gm && gm->IS_CHALLENGE) {
    Toggle(gameOver_panel, "Panel", false);
    if (gameId == 5) Toggle(gameOver_panel, "Challenges", true);
    StartTask(PostChallengesScore(hash, score));
  } else {
    Toggle(gameOver_panel, "Panel", true);
    StartTask(PostScore(hash, score));
  }
  if (banner_zintra) {
    // The picture set in the scene stays when there is no cached banner that can be read and
    // decoded.
    if (engine::SpritePtr s = UploadImage()) banner_zintra->sprite = s;
  }
}

void GameOver::ResubmitScore() {
  SetActive(popUp_error2, false);
  // A second tap finds the state already InFlight and does no more than hide the popup.
  if (postState_ != PostState::Retryable) return;
  // SubmitScore turns away each state but None, so the state is put back before the call.
  postState_ = PostState::None;
  SubmitScore(final_score);
}

// Builds the fields of both score posts. A challenge sends challenges_id in place of contest_id
// and leaves out the bot's fields.
platform::Form GameOver::ScoreForm(const std::string& hash, int score, bool challenge) const {
  GameManager* gm = GM();
  const int gameId = gm ? gm->SELECTED_GAME_ID : 0;
  platform::Form form;
  form.AddField("hash", hash);
  form.AddField("score", score);
  // These two games send the fractional sum, the others the whole-number one; the field name is
  // the same.
  if (gameId == 4 || gameId == 8) form.AddField("frame", Fmt::Double(frame1));
  else form.AddField("frame", static_cast<long long>(frame));
  // Dividing by the step gives back the number of AdvanceScoreShadow calls: with a step of 7, five
  // calls make 35, and 35 / 7 is 5. The lower bound of 1 prevents a division by zero if Start has
  // not chosen a step yet.
  form.AddField("frame_counter", static_cast<long long>(frame_counter / std::max(randomNumber, 1)));
  form.AddField("player_id", gm ? gm->PLAYER_ID : 0);
  if (challenge) form.AddField("challenges_id", gm ? gm->SELECTED_CHALLANGE_ID : 0);
  else form.AddField("contest_id", gm ? gm->CURRENT_CONTEST_ID : 0);
  form.AddField("login_token", gm ? gm->LOGIN_TOKEN : std::string());
  form.AddField("version_no", gm ? gm->VERSION_NO : 0);
  // The seconds counted frame by frame in Update; total_time below comes from two clock readings
  // instead, so the two can differ.
  form.AddField("noob", static_cast<int>(game_timer));
  form.AddField("total_time", Fmt::Double(time_diff.TotalSeconds()));
  form.AddField("high_score", std::string(kFixedToken));
  if (!challenge && gm && gm->IS_MULTIPLAYER_BOT) {
    form.AddField("bot_id", gm->bot_id);
    // The cast is needed because GetBotScore is not declared const, although it changes no member.
    form.AddField("bot_score", const_cast<GameOver*>(this)->GetBotScore(score));
  }
  return form;
}

void GameOver::ShowResubmit(const std::string& error) {
  SetChildText(popUp_error2, "Panel/txt_score", Fmt::Int(final_score));
  SetChildText(popUp_error2, "Panel/txt_error", error);
  SetActive(popUp_error2, true);
}

void GameOver::ShowMessage(const std::string& text, const std::string& head) {
  SetChildText(popUp_error, "Panel/text", text);
  SetChildText(popUp_error, "Panel/txt_head", head);
  SetActive(popUp_error, true);
}

// The hash is taken by value because the coroutine goes on after SubmitScore has returned and its
// local string is gone.
engine::Task GameOver::PostScore(std::string hash, int score) {
  platform::WebResult r = co_await platform::Web().Post(ContestHost() + postScore_url, ScoreForm(hash, score, false));
  if (!r.ok()) {
    ScoreNotSent();
    co_return;
  }
  // The counter stops once an answer has arrived. After a transfer error it runs on, and a
  // resubmitted score carries the later value.
  timerOn = false;
  gdData = ProcessJson(r.text);
  if (gdData.success == SCORE_SUCCESS) {
    postState_ = PostState::Done;
    if (IsBattle()) {
      score_submitted = true;  // the cricket game leaves for the battle result
      co_return;
    }
    DisplayData(gdData, score);
    co_return;
  }
  ScoreRefused(gdData.success, r.text, gdData.error);
}

// Follows the same steps as PostScore with the challenge address and record, and leaves postState_
// in the same states.
engine::Task GameOver::PostChallengesScore(std::string hash, int score) {
  platform::WebResult r =
      co_await platform::Web().Post(screen::MainAddress(postChallengesScore_url), ScoreForm(hash, score, true));
  if (!r.ok()) {
    ScoreNotSent();
    co_return;
  }
  timerOn = false;
  cData = ProcessChallengesJson(r.text);
  if (cData.success == SCORE_SUCCESS) {
    postState_ = PostState::Done;
    DisplayChallengesData(cData);
    co_return;
  }
  ScoreRefused(cData.success, r.text, cData.error);
}

// For a post without a usable answer: the state becomes Retryable before the popup opens, so that
// its button finds ResubmitScore ready to act.
void GameOver::ScoreNotSent() {
  postState_ = PostState::Retryable;
  SetActive(loading_screen, false);
  ShowResubmit(kNoInternetText);
  SessionAnalytics::LogEvent(kNoInternetEvent);
}

// Chooses the message and, through postState_, whether the score can be sent again. The spinner
// goes down first in every case.
void GameOver::ScoreRefused(int32_t code, const std::string& body, const std::string& error) {
  SetActive(loading_screen, false);
  switch (code) {
    case SCORE_FAILED:
      // The server kept nothing: say why and let the player send it again.
      postState_ = PostState::Retryable;
      SessionAnalytics::LogEvent("GameOver score submission failed", {{"Error Msg", error}});
      ShowResubmit(error.empty() ? kSomethingWrong : error);
      break;
    case SCORE_NOT_ACTIVE:
      postState_ = PostState::Done;
      ShowMessage(kContestOverText, "Contest Over");
      Toggle(gameOver_panel, "Panel/Btn_replay", false);
      SessionAnalytics::LogEvent("Error in GameOver - Contest Time Over");
      break;
    case SCORE_HACKED:
      postState_ = PostState::Done;
      // Filled while the answer was parsed, by ProcessJson or ProcessChallengesJson, so parsing
      // has to come before this call.
      ShowMessage(messageFromServer, "Oops!");
      Toggle(gameOver_panel, "Panel/Btn_replay", false);
      SessionAnalytics::LogEvent("GameOver Hacked", {{"Error Msg", messageFromServer}});
      break;
    default: {
      JSONNode root = platform::JSON::Parse(body);
      // An answer of empty closes the matter without a message; the result panel stays as it is.
      if (root["status"].Value() == "empty") {
        postState_ = PostState::Done;
      } else {
        // A word this build does not know: the score may not have been kept.
        postState_ = PostState::Retryable;
        const std::string said = root["error"].Value();
        ShowResubmit(said.empty() ? kSomethingWrong : said);
      }
      break;
    }
  }
}

// Adds the bot's runs until it is out or has just passed the player. Runs 4, 6, 2 against a player
// score of 5 stop at 10; 4, -1, 6 stop at 4. The larger of this sum and the score already replayed
// on screen is returned, so the posted figure is never below the one shown.
int GameOver::GetBotScore(int player_score) {
  int64_t sum = 0;
  if (GameManager* gm = GM()) {
    for (int runs : gm->BOT_SCORE_LIST) {
      if (runs == -1) break;  // the bot is out
      sum += runs;
      if (sum > player_score) break;
    }
  }
  const int replayed = scoreUpdaterBot ? scoreUpdaterBot->p2_score : 0;
  return static_cast<int>(std::max<int64_t>(sum, replayed));
}

// Reads the answer into parallel lists with one entry per leaderboard row. Team games fill
// clan_logoId and leave the coin and picture lists empty, other games the reverse, so Show tests
// the list sizes. A hacked answer stores its text in messageFromServer as a side effect.
GameOverData GameOver::ProcessJson(const std::string& body) {
  GameOverData d;
  JSONNode root = platform::JSON::Parse(body);
  const std::string status = root["status"].Value();
  d.success = ScoreAnswerCodeOf(status);
  if (d.success == SCORE_FAILED) d.error = root["error"].Value();
  if (d.success == SCORE_HACKED) messageFromServer = root["error"].Value();
  if (d.success != SCORE_SUCCESS) return d;
  d.error = root["error"].Value();
  d.lives = root["lives"].AsInt();
  d.current_time = results::ReadDate(root["current_time"]);
  d.duration = root["duration"].AsInt();
  d.start_time = results::ReadDate(root["start_time"]);
  // The answer gives a start and a length in hours: a start at 10:00 with a duration of 5 ends at
  // 15:00. DisplayData subtracts the server's current_time from it, so the device clock plays no
  // part in the time left.
  d.end_time = d.start_time.AddHours(d.duration);
  d.is_instant = root["is_instant"].AsInt();
  d.is_add = root["is_add"].AsInt();
  if (d.is_add == 1) d.total_score = root["added_score"].AsInt();
  d.max_lives = root["max_lives"].Value();
  const bool team = GM() && GM()->isTeamGame;
  JSONNode rows = root["leaderboard"];
  for (int i = 0; i < rows.Count(); ++i) {
    JSONNode row = rows[i];
    // In a team game a row stands for a clan, and DisplayData compares this id with CLAN_ID
    // instead of PLAYER_ID.
    d.player_id.push_back(row[team ? "clan_id" : "player_id"].Value());
    d.rank.push_back(row["rank"].Value());
    d.name.push_back(row["name"].Value());
    d.high_score.push_back(row["highscore"].Value());
    d.winning.push_back(row["money"].Value());
    if (team) {
      d.clan_logoId.push_back(row["clan_logo"].AsInt());
    } else {
      d.coins.push_back(row["coins"].Value());
      d.fb_picUrl.push_back(results::PictureText(row["fb_pic_url"]));
      d.profile_picUrl.push_back(results::PictureText(row["profile_pic"]));
    }
  }
  return d;
}

ChallengesData GameOver::ProcessChallengesJson(const std::string& body) {
  ChallengesData c;
  JSONNode root = platform::JSON::Parse(body);
  c.success = ScoreAnswerCodeOf(root["status"].Value());
  if (c.success == SCORE_FAILED) c.error = root["error"].Value();
  if (c.success == SCORE_HACKED) messageFromServer = root["error"].Value();
  if (c.success != SCORE_SUCCESS) return c;
  c.error = root["error"].Value();
  const std::string st = root["challenge_status"].Value();
  // A word other than completed or failed counts as ongoing, which keeps the replay button
  // available.
  c.challenge_status = st == "completed" ? CHALLENGE_COMPLETED : st == "failed" ? CHALLENGE_FAILED : CHALLENGE_ONGOING;
  c.lives = root["lives"].AsInt();
  c.times = root["times"].AsInt();
  c.winnings = root["winnings"].AsFloat();
  c.winnings_type = root["winnings_type"].Value();
  c.description = root["description"].Value();
  c.max_times = root["max_times"].AsInt();
  c.max_lives = root["max_lives"].AsInt();
  return c;
}

// --- the result panel

void GameOver::ChooseLivesRewardButton() {
  GameObject* panel = Child(gameOver_panel, "LivesNotAvailable/Panel");
  if (!panel) return;
  GameObject* video = panel->FindChild("BtnVideoRewardVideo");
  RewardSources sources;
  sources.videoButton = video ? video->GetComponent<VideoAdsButton>() : nullptr;
  sources.fb = fbAdManager.get();
  sources.mint = mintAds.get();
  RewardButtonPreference::ShowOnly(panel, RewardButtonPreference::Pick(RewardButtonPreference::kLivesPanel, sources));
}

// Draws a contest result on the panel SubmitScore has already opened, then lowers the spinner. It
// settles the buttons by lives and contest kind, then the lives cell, and last the leaderboard
// rows around the player's own.
void GameOver::DisplayData(const GameOverData& d, int score) {
  // An instant contest with lives left offers just the replay: the buttons for leaving and the
  // ranking are hidden, and a text says there is no leaderboard.
  if (d.lives > 0 && d.is_instant == 1) {
    Toggle(gameOver_panel, "Panel/Btn_replay", true);
    Toggle(gameOver_panel, "Panel/BtnLeaderboard", false);
    Toggle(gameOver_panel, "Panel/BtnHome", false);
    Toggle(gameOver_panel, "txt_leaderboardNotAvailable", true);
    Toggle(gameOver_panel, "Panel/RankList", false);
  }
  if (d.is_add == 1) {
    Toggle(gameOver_panel, "AccumulatedLeagueScore", true);
    SetChildText(gameOver_panel, "AccumulatedLeagueScore/txt_score", Fmt::Int(score));
    SetChildText(gameOver_panel, "AccumulatedLeagueScore/txt_totalScore", Fmt::Int(d.total_score));
    Toggle(gameOver_panel, "txt_score", false);
    Toggle(gameOver_panel, "txt_scoreHead", false);
  }
  SetChildText(gameOver_panel, "Panel/LeagueEndsIn/text2", TimeLeftText(d.end_time - d.current_time));
  if (d.is_instant != 1) SetChildText(gameOver_panel, "txt_score", Fmt::Int(score));

  GameObject* livesRow = Child(gameOver_panel, "Panel/LivesRemaining");
  GameObject* livesText = livesRow ? livesRow->FindChild("txt_livesRemaining") : nullptr;
  auto showText = [&](const std::string& text) {
    if (!livesText) return;
    livesText->SetActive(true);
    if (auto* t = livesText->GetComponent<engine::Text>()) t->text = text;
  };
  // No lives left: an instant contest loses its replay button. Otherwise the button stays, and the
  // flag makes the next Restart open the panel that offers lives instead of sending a replay.
  if (d.lives == 0) {
    if (d.is_instant != 0) {
      Toggle(gameOver_panel, "Panel/Btn_replay", false);
    } else {
      showLivesNotAvailable = true;
      Toggle(gameOver_panel, "Panel/Btn_replay", true);
      SetChildText(gameOver_panel, "LivesNotAvailable/Panel/txt_getLives",
                   "Get " + d.max_lives + (d.max_lives == "1" ? " live" : " lives"));
      ChooseLivesRewardButton();
    }
    showText("None");
  } else if (d.lives == -1 || d.lives > 3) {
    // Unlimited lives (-1) and counts above 3 are written as text, because the icons below are
    // used for 1 to 3.
    showText(LivesBadge::For(d.lives, d.lives == -1).text);
  } else if (d.lives > 0) {
    if (livesText) livesText->SetActive(false);
    results::ShowIcons(livesRow ? livesRow->FindChild("Lives") : nullptr, d.lives);
  }

  GameManager* gm = GM();
  const bool team = gm && gm->isTeamGame;
  const int64_t own = gm ? (team ? gm->CLAN_ID : gm->PLAYER_ID) : 0;
  const int n = static_cast<int>(d.player_id.size());
  for (int i = 0; i < n; ++i) {
    // An empty id would read as 0 and match when there is no GameManager and own is 0, so it is
    // ruled out as well.
    if (ReadWholeText(d.player_id[i]) != own || d.player_id[i].empty()) continue;
    // Keeps the window of three inside the list: of 5 rows, own row 0 centres on 1 (rows 0 to 2),
    // row 4 on 3 (rows 2 to 4) and row 2 on itself. A single row centres on 1 and leaves the other
    // two slots hidden.
    const int centre = i == 0 ? 1 : (i == n - 1 ? i - 1 : i);
    Show(centre);
  }
  SetActive(loading_screen, false);
}

// Fills the first three children of the list with the rows centre - 1 to centre + 1 of gdData, so
// gdData must hold the parsed answer by then. A slot that falls outside the rows is hidden.
void GameOver::Show(int centre) {
  GameObject* list = scrollRect.get();
  if (!list) return;
  const GameOverData& d = gdData;
  GameManager* gm = GM();
  const bool team = gm && gm->isTeamGame;
  const int64_t own = gm ? (team ? gm->CLAN_ID : gm->PLAYER_ID) : 0;
  const int rows = static_cast<int>(d.player_id.size());
  for (int k = 0; k < 3; ++k) {
    engine::Transform* slot = list->transform().GetChild(k);
    if (!slot) continue;
    GameObject* row = slot->gameObject();
    const int r = centre - 1 + k;
    if (r < 0 || r >= rows) {
      row->SetActive(false);
      continue;
    }
    row->SetActive(true);
    if (ReadWholeText(d.player_id[r]) == own)
      if (auto* bg = row->GetComponent<engine::Image>()) bg->color = engine::Color::Hex(kOwnRowColour);
    engine::Image* pic = nullptr;
    if (GameObject* p = row->FindChild("profile_pic/Image")) pic = p->GetComponent<engine::Image>();
    if (team) {
      if (pic && gm && r < static_cast<int>(d.clan_logoId.size()))
        if (engine::SpritePtr logo = PictureForLogo(gm->avatars, d.clan_logoId[r])) pic->sprite = logo;
    } else if (pic && r < static_cast<int>(d.profile_picUrl.size())) {
      // The missing value arrives as the text null. An uploaded picture comes first and needs the
      // upload address in front; the Facebook picture is the second choice and is used as it
      // stands.
      if (d.profile_picUrl[r] != "null")
        StartTask(results::DownloadPicture(pic, (gm ? gm->upload_imageUrl : std::string()) + d.profile_picUrl[r]));
      else if (d.fb_picUrl[r] != "null")
        StartTask(results::DownloadPicture(pic, d.fb_picUrl[r]));
    }
    // Cells as the leaderboard shows them: a value that does not read shows
    // empty, a long name is cut to its box.
    if (GameObject* name = row->FindChild("txt_name"))
      if (auto* t = name->GetComponent<engine::Text>())
        t->text = results::NameCell(d.name[r], name->GetComponent<engine::RectTransform>()->rect().width, t->fontSize);
    SetChildText(row, "txt_rank", results::RankCell(d.rank[r]));
    SetChildText(row, "txt_score", results::ScoreCell(d.high_score[r]));
    // The coin list is empty in a team game, so the index is tested before it is used.
    const std::string coins = results::CoinValue(r < static_cast<int>(d.coins.size()) ? d.coins[r] : std::string());
    const std::string money = results::MoneyValue(d.winning[r]);
    if (team) {
      // A team amount that does not read as a number, or is not above zero, is shown as 0.
      const bool won = platform::ParseNumber(money).value_or(0) > 0;
      SetChildText(row, "winning_type1/winning_amount", std::string(MoneyGlyph::kCash) + (won ? money : "0"));
    } else {
      results::ShowWinnings(row, money, coins, false);
    }
  }
}

// Draws challenge progress as a bar and a count: 2 of 5 fills 0.4 and reads 2/5, and a maximum of
// 0 gives an empty bar. Once the challenge has ended, the replay button and the progress make way
// for a closing text, in red when it failed.
void GameOver::DisplayChallengesData(const ChallengesData& c) {
  GameObject* panel = Child(gameOver_panel, "Challenges");
  if (GameObject* bar = panel ? panel->FindChild("Progression/bar_front") : nullptr)
    if (auto* img = bar->GetComponent<engine::Image>())
      img->SetFillAmount(c.max_times > 0 ? static_cast<float>(c.times) / static_cast<float>(c.max_times) : 0.f);
  SetChildText(panel, "Progression/txt_progress", Fmt::Int(c.times) + "/" + Fmt::Int(c.max_times));
  SetChildText(panel, "LivesRemaining/txt_lives", Fmt::Int(c.lives) + "/" + Fmt::Int(c.max_lives));
  SetChildText(panel, "TotalPrize/txt_price", Fmt::Float(c.winnings));
  SetChildText(panel, "txt_description", c.description);
  // The type wm gets the cash icon and any other word the coin icon.
  SetChildText(panel, "TotalPrize/currency_icon",
               c.winnings_type == "wm" ? MoneyGlyph::kCashIcon : MoneyGlyph::kCoinsIcon);
  if (c.challenge_status == CHALLENGE_ONGOING) {
    SetActive(panel ? panel->FindChild("Btn_replay") : nullptr, true);
  } else {
    SetActive(panel ? panel->FindChild("Btn_replay") : nullptr, false);
    SetActive(panel ? panel->FindChild("Progression") : nullptr, false);
    GameObject* end = panel ? panel->FindChild("txt_endGameText") : nullptr;
    SetActive(end, true);
    if (auto* t = end ? end->GetComponent<engine::Text>() : nullptr) {
      const bool done = c.challenge_status == CHALLENGE_COMPLETED;
      t->text = done ? "Challange Completed" : "Challange Failed";
      if (!done) t->color = engine::Color(1, 0, 0, 1);
    }
  }
  SetActive(loading_screen, false);
}

// --- replay and leaving

void GameOver::Restart() {
  // The flag from DisplayData is used up by this tap, which opens the lives panel. The next tap
  // passes here and asks for the replay.
  if (showLivesNotAvailable) {
    showLivesNotAvailable = false;
    Toggle(gameOver_panel, "LivesNotAvailable", true);
    return;
  }
  if (GM()) GM()->IS_EXTRA_CHANCE = true;
  // GoTo reads this number to choose its way, so it is set before the call.
  goTo = 3;
  platform::FacebookSdk::Get()->LogAppEvent("RestartGame");
  if (fbAdManager) fbAdManager->RemoveBanner();
  SessionAnalytics::LogEvent("GameOver > Restart");
  GoTo();
}

// Carries out the choice left in goTo. 1 and 2 load the same scene, and a flag in GameManager says
// whether the leaderboard or the league selection opens there; 3 raises the loader and asks for a
// replay. The flags are set before the load because this component belongs to the scene being
// left.
void GameOver::GoTo() {
  GameManager* gm = GM();
  if (!gm) return;
  switch (goTo) {
    case 1:
    case 2:
      (goTo == 1 ? gm->OPEN_LEADERBOARD : gm->OPEN_LEAGUE_SELECTION) = true;
      gm->isGameOver = false;
      engine::SceneManager::LoadScene("LoginScene");
      break;
    case 3:
      if (GameObject* loader = panel_gameLoader.get()) {
        loader->SetActive(true);
        if (GameObject* img = loader->FindChild("Image"))
          if (auto* i = img->GetComponent<engine::Image>())
            if (engine::SpritePtr icon = PictureForGame(gm->gameIcons, gm->SELECTED_GAME_ID)) i->sprite = icon;
        SetChildText(loader, "title", gm->SELECTED_GAME_NAME);
      }
      StartTask(RequestEnterContest(gm->CURRENT_CONTEST_ID));
      break;
    default:
      break;
  }
}

std::string GameOver::ReplaySceneOf(int gameId) { return SceneOfGame(gameId, false, false); }

// Handles the answer to a contest replay and to a challenge replay alike. Either a scene is loaded
// or the loader goes down and a message says why.
void GameOver::ReplayAnswer(const std::string& body, bool challenge) {
  GameManager* gm = GM();
  JSONNode root = platform::JSON::Parse(body);
  const std::string status = root["status"].Value();
  if (status == "success" && gm) {
    const std::string scene = ReplaySceneOf(gm->SELECTED_GAME_ID);
    // Tested before the new salt and multiplier are stored, so a scene that cannot be loaded
    // leaves the values of the finished round in place.
    if (scene.empty() || !engine::Engine::Current()->HasScene(scene)) {
      // Nothing to load: say so rather than leave the loader turning.
      SetActive(panel_gameLoader, false);
      ShowMessage(kSomethingWrong, "Oops!");
      return;
    }
    // Both must be in GameManager before the scene loads: the next round's AdvanceScoreShadow
    // multiplies by the one and its SubmitScore hashes with the other.
    gm->SALT = root["salt"].Value();
    gm->MULTIPLIER = root["multi"].AsInt();
    gm->isGameOver = false;
    engine::SceneManager::LoadScene(scene);
    return;
  }
  if (status == "not_active") {
    SetActive(panel_gameLoader, false);
    ShowMessage(kExpiredText, "Oops!");
    return;
  }
  // Any other word ("no_lives", "no_money", "full", "failed"): the result
  // panel stays, and the player learns why the replay did not start.
  SetActive(panel_gameLoader, false);
  const std::string error = root["error"].Value();
  (void)challenge;
  ShowMessage(error.empty() ? kSomethingWrong : error, "Oops!");
}

// Asks the server to start another round of the contest. At most one such request is under way,
// and after a lost answer CheckReplay has to settle the matter before the next one goes out.
engine::Task GameOver::RequestEnterContest(int contestId) {
  GameManager* gm = GM();
  platform::Form form;
  form.AddField("player_id", gm ? gm->PLAYER_ID : 0);
  form.AddField("contest_id", contestId);
  form.AddField("login_token", gm ? gm->LOGIN_TOKEN : std::string());
  form.AddField("version_no", gm ? gm->VERSION_NO : 0);
  form.AddField("is_replay", 1);
  // The answer carries the new salt: it stays out of the log.
  platform::RequestOptions secret;
  secret.secret = true;
  // An earlier answer was lost and its outcome is still unknown, so this tap starts the check and
  // sends no replay.
  if (replayGuard.NeedsCheck()) {
    SetActive(panel_gameLoader, false);
    ShowMessage(MoneyRequestGuard::kCheckingText, "Please wait");
    StartTask(CheckReplay());
    co_return;
  }
  MoneyRequestGuard::Ticket ticket = replayGuard.TryBegin();
  if (!ticket) co_return;  // one is on its way: one tap, one join
  platform::WebResult r = co_await platform::Web().Post(ContestHost() + enterTheContest_url, form, secret);
  if (MoneyRequestGuard::IsLost(r)) {
    // The server may have taken the life: ask it before another replay goes out.
    ticket.Lost();
    SetActive(panel_gameLoader, false);
    ShowMessage(MoneyRequestGuard::kCheckingText, "Please wait");
    StartTask(CheckReplay());
    co_return;
  }
  // An error that does not count as lost is settled too, so the guard is told before the error is
  // shown.
  ticket.Answered();
  if (!r.ok()) {
    SetActive(panel_gameLoader, false);
    ShowMessage(kSomethingWrong, "Oops!");
    co_return;
  }
  // Stored on success alone and before ReplayAnswer loads the scene, because the next round posts
  // its score under this contest id.
  if (platform::JSON::Parse(r.text)["status"].Value() == "success" && GM()) GM()->CURRENT_CONTEST_ID = contestId;
  ReplayAnswer(r.text, false);
}

// Finds out where the player stands after a lost replay answer, by asking for the balance and then
// for the active contests. It sends no replay itself: it reports the lives and the balance and
// leaves the next tap to the player. Both answers must be readable, or the question stays open.
engine::Task GameOver::CheckReplay() {
  MoneyRequestGuard::Ticket check = replayGuard.BeginCheck();
  GameManager* gm = GM();
  if (!check || !gm) co_return;
  // Copied before the first wait, so the search below looks for the contest that was current when
  // the check began.
  const int contestId = gm->CURRENT_CONTEST_ID;
  const bool storeBuild = gm->IS_STORE_BUILD;
  platform::WebResult money = co_await platform::Web().Post(MainHost() + "send_player_money", wallet::SessionForm());
  JSONNode balance = platform::JSON::Parse(money.ok() ? money.text : std::string());
  bool ok = balance["status"].Value() == "success";
  const std::string cash = ok ? wallet::CashFigure(balance, storeBuild, &ok) : std::string();
  // Read again because the instance may have changed or gone while the request was waiting.
  gm = GM();
  if (!gm) co_return;
  platform::Form list;
  list.AddField("game_id", gm->SELECTED_GAME_ID);
  list.AddField("player_id", gm->PLAYER_ID);
  list.AddField("version_no", gm->VERSION_NO);
  platform::WebResult contests = co_await platform::Web().Post(ContestHost() + "get_active_contests", list);
  JSONNode rows = platform::JSON::Parse(contests.ok() ? contests.text : std::string())["row"];
  // Kept apart from a plain 0: no value means that the contest was not found or its lives did not
  // read, while 0 is a real answer that can be shown.
  std::optional<int> lives;
  for (int i = 0; ok && i < rows.Count(); ++i) {
    bool idOk = true, livesOk = true;
    // An id that does not read is skipped as well, so its fallback number cannot match the contest
    // by chance.
    if (rows[i]["id"].AsInt(&idOk) != contestId || !idOk) continue;
    const int n = rows[i]["lives"].AsInt(&livesOk);
    if (livesOk) lives = n;
  }
  if (!ok || !lives) {
    // Still unknown: the next PLAY AGAIN asks again instead of sending.
    check.Lost();
    ShowMessage(kReplayUncheckedText, "Oops!");
    co_return;
  }
  check.Answered();
  ShowMessage(std::string(kReplayCheckedHead) + Fmt::Int(*lives) + (*lives == 1 ? " life" : " lives") +
                  " left in this contest and your balance is " + MoneyGlyph::kCash + cash + kReplayCheckedTail,
              "Connection lost");
}

// Goes straight to the join request for the selected challenge; GoTo and its goTo numbers are not
// involved.
void GameOver::RestartChallenge() {
  platform::FacebookSdk::Get()->LogAppEvent("RestartChallange");
  if (fbAdManager) fbAdManager->RemoveBanner();
  SessionAnalytics::LogEvent("GameOver > RestartChallange");
  StartTask(RequestJoinChallange(GM() ? GM()->SELECTED_CHALLANGE_ID : 0));
}

engine::Task GameOver::RequestJoinChallange(int challengeId) {
  GameManager* gm = GM();
  platform::Form form;
  form.AddField("player_id", gm ? gm->PLAYER_ID : 0);
  form.AddField("challenges_id", challengeId);
  form.AddField("login_token", gm ? gm->LOGIN_TOKEN : std::string());
  form.AddField("version_no", gm ? gm->VERSION_NO : 0);
  platform::RequestOptions secret;
  // Marked secret as in RequestEnterContest, because ReplayAnswer takes a salt out of this answer
  // too.
  secret.secret = true;
  platform::WebResult r = co_await platform::Web().Post(MainHost() + joinChallange_url, form, secret);
  if (!r.ok()) {
    SetActive(panel_gameLoader, false);
    ShowMessage(kSomethingWrong, "Oops!");
    co_return;
  }
  ReplayAnswer(r.text, true);
}

void GameOver::GoToLeaderboard() {
  goTo = 1;
  if (fbAdManager) fbAdManager->RemoveBanner();
  SessionAnalytics::LogEvent("GameOver > Leaderboard");
  GoTo();
}

void GameOver::GoToLeagues() {
  goTo = 2;
  if (fbAdManager) fbAdManager->RemoveBanner();
  SessionAnalytics::LogEvent("GameOver > Home");
  GoTo();
}

// Sets its own flag and loads the scene itself, since GoTo has no case for challenges.
void GameOver::GoToChallange() {
  if (fbAdManager) fbAdManager->RemoveBanner();
  if (GameManager* gm = GM()) {
    gm->OPEN_CHALLANGES = true;
    gm->isGameOver = false;
  }
  engine::SceneManager::LoadScene("LoginScene");
}

void GameOver::GoToHome() {
  if (GM()) GM()->isGameOver = false;
  engine::SceneManager::LoadScene("LoginScene");
}

// --- lives after a game

void GameOver::GetRewardedLives() { StartTask(RequestMoreLives()); }

// Asks for the lives earned by watching an ad. A transfer error, another status or a count that
// does not read ends quietly and leaves the panel as it was, so no added lives are announced
// without a number.
engine::Task GameOver::RequestMoreLives() {
  GameManager* gm = GM();
  platform::Form form;
  form.AddField("version_no", gm ? gm->VERSION_NO : 0);
  form.AddField("player_id", gm ? gm->PLAYER_ID : 0);
  form.AddField("contest_id", gm ? gm->CURRENT_CONTEST_ID : 0);
  form.AddField("login_token", gm ? gm->LOGIN_TOKEN : std::string());
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(getMoreLivesAd_url), form);
  if (!r.ok()) co_return;
  JSONNode root = platform::JSON::Parse(r.text);
  if (root["status"].Value() != "success") co_return;
  bool ok = true;
  const int lives = root["lives"].AsInt(&ok);
  if (ok) RewardedLives(lives);
}

// Turns the lives panel from an offer into a confirmation: the ways of getting lives go away and
// the play button appears. On the result panel the text that read None is hidden, so the icons can
// take its place.
void GameOver::RewardedLives(int lives) {
  Toggle(gameOver_panel, "Panel/Btn_replay", true);
  Toggle(gameOver_panel, "Panel/LivesRemaining/txt_livesRemaining", false);
  GameObject* panel = Child(gameOver_panel, "LivesNotAvailable/Panel");
  if (panel) {
    for (const char* name : {"BtnVideoRewardVideo", "BtnFBRewardVideo", "BtnMintegralRewardVideo", "BtnAddLives",
                             "txt_getLives"})
      SetActive(panel->FindChild(name), false);
    SetActive(panel->FindChild("BtnPlay"), true);
    SetChildText(panel, "txt_description", Fmt::Int(lives) + " Lives added successfully");
  }
  results::ShowIcons(Child(gameOver_panel, "Panel/LivesRemaining/Lives"), lives);
}

// --- the extra chance and the partner banner

void GameOver::ContinueGame() {
  extraChanceAnswered_ = true;
  SetActive(panel_watchAdForExtraLive, false);
  if (game) game->ContinueGame();
}

// Declines the extra chance. It marks the question answered as ContinueGame does, but also records
// the skip and sends the game on to its game over panel.
void GameOver::SkipAd() {
  adSkipped = true;
  extraChanceAnswered_ = true;
  SetActive(panel_watchAdForExtraLive, false);
  if (game) game->ShowGameOverPanel(false, false);
}

// Returns null when the file is missing, unreadable or no picture, and SubmitScore then leaves the
// banner alone.
engine::SpritePtr GameOver::UploadImage() const {
  if (path_zintra.empty() || !platform::Files::Exists(path_zintra)) return nullptr;
  platform::ReadResult file = platform::Files::ReadAllBytes(path_zintra);
  if (!file) return nullptr;
  platform::DecodeResult decoded = platform::DecodeImage(file.bytes, "gameOver_banner");
  if (!decoded) return nullptr;
  engine::SpritePtr sprite = engine::Sprite::Create(decoded.texture);
  sprite->pivot = engine::Vector2(0, 0);
  return sprite;
}

void GameOver::OpenCustomBanner() {
  SessionAnalytics::LogEvent("Zintra opened at GameOver Screen");
  // The third link belongs to the game over banner in PartnerBannerCache's table; OpenLink opens
  // it only if it is a web page.
  if (GM()) PartnerBannerCache::OpenLink(GM()->CUSTOM_ADD_LINK3);
}

}  // namespace arena
