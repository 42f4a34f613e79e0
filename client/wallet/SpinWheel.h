#pragma once
// The prize wheel: shows the six prizes of the daily-reward answer, spins
// onto the slot the server already chose, then confirms the spin.
//
// The debug key (Space: spin to slot 0 and post again) exists only in
// development builds (ARENA_DEV_BUILD); the app a player runs has no such key.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/wallet/DailyRewardsData.h"
#include "engine/Engine.h"
#include "engine/Task.h"
#include "engine/media/Texture2D.h"
#include "platform/http/Form.h"

namespace arena {

class DailyRewards;
class ErrorHandler;

class SpinWheel : public engine::Component {
 public:
  // An easing curve: elapsed fraction of the spin (0..1) to the fraction of
  // the rotation done (0..1).
  using Curve = std::function<float(float)>;

  std::vector<int> prize;
  std::vector<Curve> animationCurves;
  bool spinning = false;
  float anglePerItem = 0;
  int randomTime = 0;
  int itemNumber = 0;
  bool startTheSpin = false;
  engine::Ref<engine::GameObject> info_popUp, wheel1, wheel2, btn_close, spinWheel;
  engine::Ref<DailyRewards> dailyRewards;
  engine::SpritePtr rupees, coin;
  platform::Form form;
  std::string spin_wheel_url = "spin_wheel";
  engine::Ref<ErrorHandler> errorHandler;

  static constexpr bool kDebugKey =
#ifdef ARENA_DEV_BUILD
      true;
#else
      false;
#endif

  void Spin();
  engine::Task SpinTheWheel(float time, float maxAngle);
  engine::Task SendSpinWheelResponse();

  // The z rotation of the wheel, in degrees from 0 up to 360.
  float CurrentAngle() const;

  void OnEnable() override;
#ifdef ARENA_DEV_BUILD
  void Update() override;
#endif

 private:
  std::shared_ptr<SpinWheelData> shown_;
};

}  // namespace arena
