#pragma once
// What a rewarded video was shown for; the grant of a watched video goes to
// the target of its kind. Any other value grants nothing.
namespace arena {

enum RewardAdType : int {
  REWARD_NONE = 0,
  REWARD_CONTEST_LIVES = 1,   // Contest.GetRewardedLives(contestId)
  REWARD_GAMEOVER_LIVES = 2,  // GameOver.GetRewardedLives()
  REWARD_JOIN_CONTEST = 3,    // Contest.RewardAdResponse()
  REWARD_EXTRA_CHANCE = 4,    // GameOver.ContinueGame()
};

}  // namespace arena
