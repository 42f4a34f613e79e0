#pragma once
// The bot battle's result panel in the lobby: both players with their
// scores, a wait while the bot's replayed innings still runs, then the
// server's result ("get_live_leaderboard", polled until final) as a win, a
// loss or a draw with the prize, the battle interstitial and the rematch.
#include <string>

#include "engine/Engine.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/UI.h"
#include "platform/http/Form.h"

namespace arena {

class FacebookAdsManager;
class ScoreUpdaterBot;

class BattleResultBot : public engine::Component {
 public:
  BattleResultBot() : leaderboard_url("get_live_leaderboard") {}
  BattleResultBot(const BattleResultBot&) = default;

  platform::Form form;
  std::string leaderboard_url;
  engine::Ref<engine::Text> txt_p1Score, txt_p2Score, txt_p2hitScore;
  engine::Ref<ScoreUpdaterBot> scoreUpdaterBot;
  engine::SpritePtr img_scoreWin, img_scoreLose, img_resultWin, img_resultLose;
  int p1_final_score = 0, p2_final_score = 0;
  int p1_final_winningAmt = 0, p2_final_winningAmt = 0;
  int p1_final_coinWinningAmt = 0, p2_final_coinWinningAmt = 0;
  engine::Ref<FacebookAdsManager> fbAds;
  std::string placementId;

  void SetP1Score(int score);
  void SetP2Score(int score);
  void DisplayHitScore(int hit_score);
  void SetGameOver();
  engine::Task GetLeaderboard();
  void DisplayScore();

  void OnEnable() override;
  void Update() override;

 private:
  void SetUp();
  engine::GameObject* Part(const std::string& path) const;
  bool setUp_ = false;
  bool watching_ = false;
};

}  // namespace arena
