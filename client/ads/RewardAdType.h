#pragma once
// What a rewarded video was shown for; the grant of a watched video goes to
// the target of its kind. Any other value grants nothing.
//
//   GrantReward(rewardAdType, contestId, contest.get(), gameOver.get(), "FacebookAdsManager");
#include <string>
#include <string_view>

namespace arena {

class Contest;
class GameOver;

enum RewardAdType : int {
  REWARD_NONE = 0,
  REWARD_CONTEST_LIVES = 1,   // Contest.GetRewardedLives(contestId)
  REWARD_GAMEOVER_LIVES = 2,  // GameOver.GetRewardedLives()
  REWARD_JOIN_CONTEST = 3,    // Contest.RewardAdResponse()
  REWARD_EXTRA_CHANCE = 4,    // GameOver.ContinueGame()
};

// Calls the target of `kind`. A target missing from the current scene (a
// lobby video closing after the scene changed, a scene without a Contest)
// grants nothing and writes a log line naming `source`.
// Audience Network and Mintegral also end the cricket extra chance with
// their grant (`endsExtraChance`).
void GrantReward(int kind, int contestId, Contest* contest, GameOver* gameOver, std::string_view source,
                 bool endsExtraChance = false);

// The first step of every rewarded show: records the kind in `rewardAdType`;
// for lives from the lobby also the contest id of the panel's text, for the
// extra chance that the session is in an ad (GameOver.adSkipped). False when
// the id text is not a whole number: nothing is shown then.
bool BeginRewardShow(int kind, int& rewardAdType, int& contestId, GameOver* gameOver, std::string_view source,
                     const std::string* contestIdText = nullptr);

// The contest id of a lives panel's id text: a whole number, or nothing
// (with a log line naming `source`) when the text is not one.
bool ContestIdFromText(const std::string& text, int& contestId, std::string_view source);

}  // namespace arena
