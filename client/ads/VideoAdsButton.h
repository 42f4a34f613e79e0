#pragma once
// A rewarded-video button of the video ad network: clickable only when its
// placement was ready as the button was shown; shows the placement for one
// reward kind and grants it when the video was watched to its end.
//
// The show's result comes back on the frame loop; the button keeps listening
// for it until the result or until the button is destroyed, so a video
// watched while its panel was hidden is still granted.
#include <string>

#include "client/ads/RewardAdType.h"
#include "engine/Engine.h"
#include "engine/ui/Selectable.h"
#include "platform/device/Subscription.h"

namespace platform {
struct AdEvent;
}

namespace arena {

class Contest;
class GameOver;

class VideoAdsButton : public engine::Component {
 public:
  enum class ShowResult { Failed, Skipped, Finished };

  std::string placementId = "rewardedVideo";
  engine::Ref<engine::Button> adButton;
  engine::Ref<GameOver> gameOver;
  engine::Ref<Contest> contest;
  int rewardAdType = REWARD_NONE;
  int contestId = 0;

  bool IsAdAvailable();
  void ShowRewardAdInJoinContest();
  void ShowRewardAdInContestSelection(const std::string& contestIdText);
  void ShowRewardAdInGameOver();
  void ShowRewardAdForExtraLife();
  void HandleShowResult(ShowResult result);

  void Start() override;
  void OnEnable() override;

 private:
  void InitializeNetwork();
  void Show(const char* shownEvent);

  uint64_t showing_ = 0;
  platform::Subscription result_;
};

}  // namespace arena
