#pragma once
// The daily-reward panel: a seven-slot calendar of the server's rewards with
// today's slot to claim, and the prize wheel when the answer asks for it.
// The calendar and the wheel read only the entries the answer has: a short
// list or a winning slot outside the wheel shows an error instead.
#include <memory>
#include <string>

#include "client/wallet/DailyRewardsData.h"
#include "client/wallet/WalletCommon.h"
#include "engine/Task.h"
#include "engine/media/Texture2D.h"
#include "platform/http/Form.h"

namespace arena {

class ErrorHandler;

class DailyRewards : public engine::Component {
 public:
  static constexpr int kSlots = 7;
  static constexpr int kWheelSlots = 6;

  std::string dailyRewards_url = "daily_rewards";
  std::string collectDailyRewards_url = "claim_rewards";
  platform::Form form;
  engine::Ref<engine::GameObject> content;
  DailyRewardsData rewardData;
  std::shared_ptr<SpinWheelData> wheelData;
  engine::Ref<ErrorHandler> errorHandler;
  engine::Ref<engine::GameObject> rewardPanel, loadingScreen, cashAddedPanel, SpinWheel;
  engine::SpritePtr ruppes_img, coin_img;
  BalanceRefresh _contest;
  engine::Ref<engine::Text> txt_ownMoney, txt_ownCoins;

  void GetDailyRewards();
  engine::Task RequestDailyRewards();
  DailyRewardsData ProcessJson(const std::string& jsonString);
  void DisplayData();
  void CollectReward();
  engine::Task RequestCollectDailyRewards();

  void OnEnable() override;

 private:
  engine::Task RequestAfterDelay();
};

}  // namespace arena
