/*
 * Fills the wheel from the daily-reward data, turns it and reports the finished spin. OnEnable
 * must run first: it works out the angle per item and the winning item, from which Spin computes
 * the final angle. SpinTheWheel then animates frame by frame, shows the prize panel and waits for
 * SendSpinWheelResponse, which reveals the close button.
 */
#include "client/wallet/SpinWheel.h"

#include <cmath>

#include "client/core/ErrorHandler.h"
#include "client/wallet/DailyRewards.h"
#include "client/wallet/WalletCommon.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/text/Fmt.h"

namespace arena {

using wallet::SetActive;

namespace {

void SetSprite(engine::GameObject* g, engine::SpritePtr sprite) {
  if (!g) return;
  if (auto* img = g->GetComponent<engine::Image>()) img->sprite = std::move(sprite);
}

}  // namespace

void SpinWheel::OnEnable() {
  spinning = false;
  const int n = static_cast<int>(prize.size());
  // Whole degrees per slot: six prizes give 60, and an empty list gives 0 instead of a division by
  // zero.
  anglePerItem = n > 0 ? static_cast<float>(360 / n) : 0.f;
  SetActive(info_popUp.get(), true);
  SetActive(wheel2.get(), false);
  SetActive(btn_close.get(), false);

  shown_ = dailyRewards ? dailyRewards->wheelData : nullptr;
  const SpinWheelData* data = shown_.get();
  // Only the slots the answer has; the panel shows the wheel only for a complete one.
  const int slots = data ? static_cast<int>(std::min(data->amount.size(), data->type.size())) : 0;
  for (int i = 0; wheel1 && i < 6 && i < wheel1->transform().childCount(); ++i) {
    engine::GameObject* slot = wheel1->transform().GetChild(i)->gameObject();
    if (i >= slots) continue;
    const size_t k = static_cast<size_t>(i);
    wallet::SetChildText(slot, "Text", wallet::Prize(data->type[k], data->amount[k]));
    SetSprite(slot->FindChild("Image"), data->type[k] == "rupees" ? rupees : coin);
  }
  itemNumber = 0;
  // The index must point at a slot that has both an amount and a type; otherwise itemNumber stays
  // 0.
  if (data && data->reward_id >= 0 && data->reward_id < slots) {
    const size_t w = static_cast<size_t>(data->reward_id);
    SetSprite(wheel2 ? wheel2->FindChild("panel/icon") : nullptr, data->type[w] == "rupees" ? rupees : coin);
    wallet::SetChildText(wheel2.get(), "panel/Text", wallet::Prize(data->type[w], data->amount[w]));
    itemNumber = data->reward_id;
  }
}

#ifdef ARENA_DEV_BUILD
void SpinWheel::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Space) && !spinning) {
    randomTime = 5;
    itemNumber = 0;
    StartTask(SpinTheWheel(10, 5 * 360.f));
  }
}
#endif

float SpinWheel::CurrentAngle() const {
  if (!spinWheel) return 0;
  float z = std::fmod(spinWheel->transform().localEulerAngles().z, 360.f);
  // fmod keeps the sign, so -90 becomes 270 here. A tiny negative angle can round up to exactly
  // 360, which is then turned into 0.
  if (z < 0) z += 360.f;
  if (z >= 360.f) z = 0;
  return z;
}

void SpinWheel::Spin() {
  if (spinning) return;  // a second tap while the wheel turns
  SetActive(info_popUp.get(), false);
  startTheSpin = true;
  const int turns = engine::Random::RangeInclusive(3, 4);
  randomTime = turns;
  // Three turns with item 2 and 60 degrees per item last 6 seconds and end at 3 * 360 + 120 =
  // 1200, which is 120 on the dial.
  StartTask(SpinTheWheel(2.f * turns, turns * 360.f + itemNumber * anglePerItem));
}

engine::Task SpinWheel::SpinTheWheel(float time, float maxAngle) {
  spinning = true;
  float elapsed = 0;
  const float start = CurrentAngle();
  // maxAngle is absolute, so the present angle is taken off: from 120 to 1200 the wheel turns
  // 1080, and the last spin does not shift the result.
  const float delta = maxAngle - start;
  Curve curve;
  if (!animationCurves.empty())
    curve = animationCurves[static_cast<size_t>(
        engine::Random::RangeMaxExclusive(0, static_cast<int>(animationCurves.size())))];
  if (!curve) curve = [](float t) { return t; };
  while (elapsed < time) {
    if (spinWheel) spinWheel->transform().SetLocalEulerAngles({0, 0, start + delta * curve(elapsed / time)});
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  // The loop ends before it draws the fraction 1, so the exact final angle is set here whatever
  // the curve or frame time.
  if (spinWheel) spinWheel->transform().SetLocalEulerAngles({0, 0, start + delta});
  spinning = false;
  co_await engine::WaitForSeconds(1);
  SetActive(wheel2.get(), true);
  co_await SendSpinWheelResponse();
}

engine::Task SpinWheel::SendSpinWheelResponse() {
  form = wallet::SessionForm();
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(spin_wheel_url), form);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
  } else if (platform::JSON::Parse(r.text)["status"].Value() != "success") {
    if (errorHandler) errorHandler->HandleError(r.text);
  }
  SetActive(btn_close.get(), true);
}

}  // namespace arena
