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
#include <cstdint>
#include <string>

#include "engine/Engine.h"

namespace arena {

class FacebookAdsManager;
class MintegralAdsManager;
class AdMobManager;
class VideoAdsButton;
class Game;             // the cricket innings controller
class ScoreUpdaterBot;  // the bot replayer of a bot battle

class GameOver : public engine::Component {
 public:
  // Score shadow: "frame" (fractional "frame1" for games whose points are
  // fractional) and "frame_counter", advanced at every scoring event.
  int64_t frame = 0;
  double frame1 = 0;
  int64_t frame_counter = 0;
  int32_t randomNumber = 1;  // drawn once when the scene starts

  bool score_submitted = false;  // a battle's score post was accepted
  bool compulsoryShowAd = false;
  bool adSkipped = false;
  float game_timer = 0;
  int ATTEMP_NO = 0;
  std::string placementId = "video";

  engine::Ref<Game> game;
  engine::Ref<ScoreUpdaterBot> scoreUpdaterBot;
  engine::Ref<FacebookAdsManager> fbAdManager;
  engine::Ref<MintegralAdsManager> mintAds;
  engine::Ref<AdMobManager> adMobManager;
  // The cricket extra-chance offer; its "Panel" holds one reward button per network.
  engine::Ref<engine::GameObject> panel_watchAdForExtraLive;

  void StartTimer();
  // frame += MULTIPLIER * (points + MULTIPLIER), the product in 32-bit
  // arithmetic; frame_counter += randomNumber.
  void AdvanceScoreShadow(int points);
  // The fractional form for the racer and the runner: advances frame1.
  void AdvanceScoreShadow(double points);
  void SubmitScore(int score);

  // The after-game interstitial rotation and the extra-chance offer (GameOverAds.cpp).
  void ShowAds();
  void CheckNextAd();
  void ShowAdWhenReady();
  void ShowWatchAdToContinue();
  void ContinueGame();
  void SkipAd();
  void GetRewardedLives();
  int GetBotScore(int playerScore);
};

}  // namespace arena
