/*
 * Fetches the reward calendar a second after the panel is shown, fills the slots from it, and
 * claims today's reward on request. The answer is parsed into parallel lists with a flag that
 * tells whether they can be indexed safely up to the slot count, and the display relies on that
 * flag before it touches them. The same answer may also open the prize wheel, which has its own
 * completeness flag. Claiming is a second request, whose answer supplies the confirmation text and
 * leads to a balance refresh.
 */
#include "client/wallet/DailyRewards.h"

#include "client/core/ErrorHandler.h"
#include "engine/Check.h"
#include "engine/ui/Selectable.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/text/Fmt.h"

namespace arena {

using wallet::SetActive;

void DailyRewards::OnEnable() {
  // The calendar stays hidden until this showing's answer arrives.
  SetActive(rewardPanel.get(), false);
  SetActive(cashAddedPanel.get(), false);
  SetActive(loadingScreen.get(), false);
  // A task, not a delayed call: hiding the panel within the second sends nothing.
  StartTask(RequestAfterDelay());
}

engine::Task DailyRewards::RequestAfterDelay() {
  co_await engine::WaitForSeconds(1);
  GetDailyRewards();
}

void DailyRewards::GetDailyRewards() { StartTask(RequestDailyRewards()); }

engine::Task DailyRewards::RequestDailyRewards() {
  form = wallet::SessionForm();
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(dailyRewards_url), form);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    // Nothing of it shows: the panel goes too, off the Back stack, so the
    // next showing (another player signing in) asks again.
    gameObject()->SetActive(false);
    co_return;
  }
  rewardData = ProcessJson(r.text);
  if (rewardData.success) DisplayData();
  // An incomplete answer has already raised its error in DisplayData, so here the panel only has
  // to go away. An answer without success hides it with no message.
  if (!rewardData.success || !rewardData.complete) gameObject()->SetActive(false);
}

DailyRewardsData DailyRewards::ProcessJson(const std::string& jsonString) {
  DailyRewardsData data;
  platform::JSONNode root = platform::JSON::Parse(jsonString);
  if (root["status"].Value() != "success") return data;
  data.success = true;

  // One flag gathers the result of every numeric read in the calendar. A bad entry is still pushed
  // to all three lists, so they stay equal in length and index k means the same slot in each, but
  // the answer as a whole is then refused.
  bool ok = true;
  data.reward_day = wallet::ReadWhole(root["reward_day"], ok);
  platform::JSONNode rewards = root["rewards"];
  for (int i = 0; rewards.IsArray() && i < rewards.Count(); ++i) {
    platform::JSONNode r = rewards[i];
    data.day.push_back(wallet::ReadWhole(r["day"], ok));
    data.amount.push_back(wallet::ReadWhole(r["amount"], ok));
    data.type.push_back(r["type"].Value());
    if (!r.IsObject()) ok = false;
  }
  // Seven entries are the minimum, not an exact count: a longer list passes and the display
  // ignores the surplus.
  data.complete = ok && static_cast<int>(data.day.size()) >= kSlots;

  auto wheel = std::make_shared<SpinWheelData>();
  bool wheelOk = true;
  platform::JSONNode slots = root["wheel_data"];
  for (int i = 0; slots.IsArray() && i < slots.Count(); ++i) {
    platform::JSONNode s = slots[i];
    wheel->id.push_back(s["id"].AsInt());  // kept, not used
    wheel->amount.push_back(wallet::ReadWhole(s["amount"], wheelOk));
    wheel->type.push_back(s["type"].Value());
    if (!s.IsObject()) wheelOk = false;
  }
  wheel->reward_id = wallet::ReadWhole(root["wheel_id"], wheelOk);
  // The winning slot is an index from 0, so with six slots 0 to 5 are accepted and 6 is refused.
  wheel->complete = wheelOk && static_cast<int>(wheel->amount.size()) >= kWheelSlots && wheel->reward_id >= 0 &&
                    wheel->reward_id < kWheelSlots;
  // Stored before the wheel object is activated below, so code run by that activation can already
  // find this answer's data.
  wheelData = wheel;

  if (root["show_wheel"].AsInt() == 1) {
    if (wheel->complete)
      SetActive(SpinWheel.get(), true);
    else
      wallet::ShowUnreadableAnswer(errorHandler.get());
  }
  return data;
}

void DailyRewards::DisplayData() {
  if (!rewardData.complete) {
    wallet::ShowUnreadableAnswer(errorHandler.get());
    return;
  }
  SetActive(rewardPanel.get(), true);
  engine::GameObject* list = content.get();
  ENGINE_FAIL_IF_NULL(list);
  // The server counts days from 1 and the slots count from 0. A reward_day of 3 makes today 2:
  // slots 0 and 1 show as collected, slot 2 can be tapped, and slots 3 to 6 have an empty collect
  // label.
  const int today = rewardData.reward_day - 1;
  // Bounded by the children as well, so a layout with fewer than seven slots fills just those it
  // has.
  for (int i = 0; i < kSlots && i < list->transform().childCount(); ++i) {
    engine::GameObject* slot = list->transform().GetChild(i)->gameObject();
    const size_t k = static_cast<size_t>(i);
    const bool cash = rewardData.type[k] == "rupees";
    wallet::SetChildText(slot, "panel/txt_amount", wallet::Prize(rewardData.type[k], rewardData.amount[k]));
    if (engine::GameObject* icon = slot->FindChild("panel/icon"))
      if (auto* img = icon->GetComponent<engine::Image>()) img->sprite = cash ? ruppes_img : coin_img;
    engine::GameObject* panel = slot->FindChild("panel");
    auto* button = panel ? panel->GetComponent<engine::Button>() : nullptr;
    if (button) button->interactable = i == today;
    SetActive(slot->FindChild("panel/Overlay"), i < today);
    SetActive(slot->FindChild("panel/Selected"), i == today);
    SetActive(slot->FindChild("finger"), i == today);
    if (i < today) {
      wallet::SetChildText(slot, "panel/txt_collect", "COLLECTED");
    } else if (i == today) {
      wallet::SetChildText(slot, "panel/txt_day", "<color=#154127></color>DAY " + platform::Fmt::Int(rewardData.day[k]));
      wallet::SetChildText(slot, "panel/txt_collect", "TAP TO COLLECT");
    } else {
      wallet::SetChildText(slot, "panel/txt_collect", "");
    }
  }
}

void DailyRewards::CollectReward() {
  SetActive(loadingScreen.get(), true);
  StartTask(RequestCollectDailyRewards());
}

engine::Task DailyRewards::RequestCollectDailyRewards() {
  form = wallet::SessionForm();
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(collectDailyRewards_url), form);
  // Taken down before the answer is examined, so the error returns below cannot leave the overlay
  // up.
  SetActive(loadingScreen.get(), false);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  platform::JSONNode root = platform::JSON::Parse(r.text);
  if (root["status"].Value() != "success") {
    if (errorHandler) errorHandler->HandleError(r.text);
    co_return;
  }
  SetActive(rewardPanel.get(), false);
  const std::string money = root["money"].Value();
  // The figure is shown exactly as the server wrote it, so it must parse as a number and be at
  // most 12 characters long to fit the message.
  if (platform::ParseNumber(money) && root["money"].ValueView().size() <= 12) {
    const bool cash = root["type"].Value() == "rupees";
    SetActive(cashAddedPanel.get(), true);
    wallet::SetChildText(cashAddedPanel.get(), "Panel/Text",
                         std::string(cash ? wallet::kCashGlyph : wallet::kCoinGlyph) + money +
                             " Reward Added Successfully");
  } else {
    // Claimed, but the figure cannot be shown; the refreshed balances tell.
    wallet::ShowUnreadableAnswer(errorHandler.get());
  }
  // Reached whether or not the figure could be shown, since the claim has succeeded in both cases.
  if (_contest) _contest(txt_ownMoney.get(), txt_ownCoins.get());
}

}  // namespace arena
