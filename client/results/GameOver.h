#pragma once
// The session component of every game scene: times the session, posts
// "game_start", keeps the score shadow counters, posts the score at the end
// and shows the result, replay, lives and after-game ads.
//
// What a mini-game calls (its session hooks):
//   gameOver->StartTimer();                 // once, when play begins
//   gameOver->AdvanceScoreShadow(points);   // at every scoring event
//   gameOver->SubmitScore(score);           // once, at the end
// and, for the cricket extra chance, ShowWatchAdToContinue(), which the
// component answers with Game::ContinueGame after the video or
// Game::ShowGameOverPanel(false, false) when the player skips.
//
// The result panel the component fills is built by BuildGameOverPanel
// (client/scenes/GameOverPanels.h), which sets every reference below.
#include <cstdint>
#include <string>

#include "client/core/MoneyRequestGuard.h"
#include "client/results/ResultRecords.h"
#include "client/social/ChallengeResult.h"
#include "engine/Engine.h"
#include "engine/Task.h"
#include "engine/ui/Graphic.h"
#include "platform/http/Form.h"
#include "platform/time/DateTime.h"

namespace arena {

class FacebookAdsManager;
class MintegralAdsManager;
class AdMobManager;
class VideoAdsButton;
class Game;             // the cricket innings controller
class ScoreUpdaterBot;  // the bot replayer of a bot battle

class GameOver : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;

  // Endpoint names.
  std::string postScore_url = "insert_contest_score";
  std::string postChallengesScore_url = "insert_challenges_score";
  std::string enterTheContest_url = "join_contest";
  std::string joinChallange_url = "join_challenges";
  std::string sendStartTime_url = "game_start";
  std::string getMoreLivesAd_url = "get_more_lives_ad";

  GameOverData gdData;
  ChallengesData cData;

  // Scene references.
  ObjRef gameOver_panel;   // the result panel
  ObjRef scrollRect;       // its three rank rows
  ObjRef loading_screen;   // from SubmitScore until the answer is handled
  ObjRef panel_gameLoader; // the replay loader
  ObjRef popUp_error;      // "text" and "txt_head"
  ObjRef popUp_error2;     // the resubmit popup: "txt_score", "txt_error"

  int32_t final_score = 0;

  // Score shadow: "frame" (fractional "frame1" for games whose points are
  // fractional) and "frame_counter", advanced at every scoring event.
  int64_t frame = 0;
  int64_t frame_counter = 0;
  double frame1 = 0;
  int32_t randomNumber = 1;  // drawn once when the scene starts; never 0

  std::string messageFromServer;  // the text of a "hacked" answer

  // Session timer: whole seconds of play.
  float game_timer = 0;
  float time_counter = 0;
  bool timerOn = false;

  platform::DateTime startTime, endTime;
  platform::TimeSpan time_diff;
  bool gameStarted = false;

  // The partner banner of the result panel.
  engine::Ref<engine::Image> banner_zintra;
  std::string path_zintra;
  ObjRef customAd;

  bool score_submitted = false;  // a battle's score post was accepted

  engine::Ref<ScoreUpdaterBot> scoreUpdaterBot;
  engine::Ref<Game> game;

  std::string placementId = "video";
  engine::Ref<FacebookAdsManager> fbAdManager;
  engine::Ref<AdMobManager> adMobManager;
  int ATTEMP_NO = 0;
  int32_t goTo = 0;  // 1 leaderboard, 2 contest lobby, 3 replay
  bool showLivesNotAvailable = false;
  bool compulsoryShowAd = false;
  bool adSkipped = false;
  ObjRef panel_watchAdForExtraLive;
  engine::Ref<MintegralAdsManager> mintAds;

  // --- session hooks
  void StartTimer();
  // frame += MULTIPLIER * (points + MULTIPLIER), the product in 32-bit
  // arithmetic; frame_counter += randomNumber.
  void AdvanceScoreShadow(int points);
  // The fractional form for the racer and the runner: advances frame1.
  void AdvanceScoreShadow(double points);
  // Posts the score once per scene; later calls change nothing (a post that
  // failed is retried through ResubmitScore).
  void SubmitScore(int score);
  void ResubmitScore();

  // --- the after-game interstitial rotation and the extra-chance offer (GameOverAds.cpp)
  void ShowAds();
  void CheckNextAd();
  void ShowAdWhenReady();
  void ShowWatchAdToContinue();
  void ContinueGame();
  void SkipAd();

  // --- result panel, replay, leaving, lives
  void DisplayData(const GameOverData& d, int score);
  void Show(int centre);
  void DisplayChallengesData(const ChallengesData& c);
  void Restart();
  void RestartChallenge();
  void GoTo();
  void GoToLeaderboard();
  void GoToLeagues();
  void GoToHome();
  void GoToChallange();
  void GetRewardedLives();
  void RewardedLives(int lives);
  void OpenCustomBanner();
  engine::SpritePtr UploadImage() const;

  int GetBotScore(int player_score);
  static std::string Md5Sum(const std::string& text);
  GameOverData ProcessJson(const std::string& body);
  ChallengesData ProcessChallengesJson(const std::string& body);

  // The scene of a game id as a replay loads it: cricket always "Cricket".
  static std::string ReplaySceneOf(int gameId);

  // Where the one score post of the scene stands.
  enum class PostState { None, InFlight, Retryable, Done };
  PostState postState() const { return postState_; }

  void Start() override;
  void Update() override;

 private:
  engine::Task RequestTime();
  engine::Task PostScore(std::string hash, int score);
  engine::Task PostChallengesScore(std::string hash, int score);
  engine::Task RequestEnterContest(int contestId);
  engine::Task RequestJoinChallange(int challengeId);
  // After a lost replay answer: the balance and the contest's lives, read before any other replay goes out.
  engine::Task CheckReplay();
  engine::Task RequestMoreLives();

  platform::Form ScoreForm(const std::string& hash, int score, bool challenge) const;
  void ShowResubmit(const std::string& error);
  // A score post that failed on the way, or that the server did not accept.
  void ScoreNotSent();
  void ScoreRefused(int32_t code, const std::string& body, const std::string& error);
  void ShowMessage(const std::string& text, const std::string& head);
  void ReplayAnswer(const std::string& body, bool challenge);
  void ChooseLivesRewardButton();

  PostState postState_ = PostState::None;
  // The replay's join takes a life: after a lost answer none goes out until the server was asked.
  MoneyRequestGuard replayGuard;
  bool extraChanceAnswered_ = false;  // skipped, or the video granted it
  // The popup text "game_start" left for a later "not_active" answer: the
  // contest-over popup shows its own text instead.
  static constexpr const char* kContestOverText = "This contest is over. Please try playing another contest.";
};

}  // namespace arena
