/*
 * Drives the daily reward calendar and the spin wheel in a test scene, against a scripted server
 * and simulated time. Small builders assemble the JSON, a fixture helper scripts it, shows the
 * panel and lets the start delay pass, and the tests then read texts, images and active flags back
 * by object path. The wheel tests build on the calendar fixture because the wheel data arrives in
 * the calendar's answer and the wheel opens from there. An answer has to be scripted before the
 * time in which its request goes out. Loops reuse one scene, so each round first puts back what
 * the round before left showing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "client/wallet/DailyRewards.h"
#include "client/wallet/SpinWheel.h"
#include "tests/client/StandardFailures.h"
#include "tests/client/wallet/WalletSceneTest.h"

namespace arena::wallet_test {
namespace {

// Builds a calendar whose entry i has day i + 1 as a string and amount 10 * (i + 1) as a number.
// The second entry takes secondType and the others are rupees, so Rewards(7) has coins on day 2
// with amount 20.
std::string Rewards(int count, const char* secondType = "coins") {
  std::string out = "[";
  for (int i = 0; i < count; ++i) {
    if (i) out += ",";
    out += R"({"day":")" + std::to_string(i + 1) + R"(","amount":)" + std::to_string(10 * (i + 1)) + R"(,"type":")" +
           (i == 1 ? secondType : "rupees") + "\"}";
  }
  return out + "]";
}
// Builds wheel slots whose ids start at 100, which keeps an id from being mistaken for an index.
// Amounts are quoted, unlike the calendar's, and odd indices are coins: index 3 has id 103, amount
// "20" and type coins.
std::string Wheel(int count) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) {
    if (i) out += ",";
    out += R"({"id":)" + std::to_string(100 + i) + R"(,"amount":")" + std::to_string(5 * (i + 1)) + R"(","type":")" +
           (i % 2 ? "coins" : "rupees") + "\"}";
  }
  return out + "]";
}
// The lists and wheelId are pasted in as raw JSON, so a caller can pass "null" or an object where
// a list belongs. The wheel data is present even with showWheel at 0, which lets a test tell the
// flag from the data.
std::string Answer(int rewardDay, int showWheel = 0, const std::string& rewards = Rewards(7),
                   const std::string& wheel = Wheel(6), const std::string& wheelId = "2") {
  return R"({"status":"success","reward_day":")" + std::to_string(rewardDay) + R"(","rewards":)" + rewards +
         R"(,"wheel_data":)" + wheel + R"(,"wheel_id":)" + wheelId + R"(,"show_wheel":)" + std::to_string(showWheel) + "}";
}

class DailyRewardsTest : public WalletSceneTest {
 protected:
  // Scripts the answer first, then runs 1.1 seconds, just past the one second the panel waits
  // before it asks.
  void Open(const std::string& answer) {
    server().AnswerJson("daily_rewards", answer);
    Show(w().dailyRewardPanel);
    RunFor(1.1);
  }
  // Takes an index from 0 while the scene names count from 1, so Slot(2) is Day3.
  std::string Slot(int i) { return "DailyRewardPanel/rewardPanel/Panel/content/Day" + std::to_string(i + 1); }
  bool Clickable(int i) { return Find(Slot(i) + "/panel")->GetComponent<engine::Button>()->interactable; }
  // 'c' collected, 't' today, '-' to come, for the seven slots.
  std::string States() {
    // A slot must match in overlay, selection, finger, text and clickability together. A mixture,
    // such as a collected slot that is still clickable, gives '?' and fails the comparison with
    // the expected string.
    std::string out;
    for (int i = 0; i < 7; ++i) {
      const std::string s = Slot(i);
      const bool overlay = IsActive(s + "/panel/Overlay"), selected = IsActive(s + "/panel/Selected"),
                 finger = IsActive(s + "/finger");
      const std::string collect = Text(s + "/panel/txt_collect");
      if (overlay && !selected && !finger && collect == "COLLECTED" && !Clickable(i))
        out += 'c';
      else if (!overlay && selected && finger && collect == "TAP TO COLLECT" && Clickable(i))
        out += 't';
      else if (!overlay && !selected && !finger && collect.empty() && !Clickable(i))
        out += '-';
      else
        out += '?';
    }
    return out;
  }
  // Looks at the inner calendar, not at the panel around it: after a successful claim the panel is
  // still open with the calendar gone.
  bool CalendarShown() { return IsActive("DailyRewardPanel/rewardPanel"); }
  // The wheel is an object of its own, so tests that go round again switch it off separately from
  // the daily panel.
  bool WheelShown() { return IsActive("Canvas/SpinWheel"); }
};

TEST_F(DailyRewardsTest, TheRewardDayMarksCollectedTodayAndToCome) {
  // Reward day 3 means days 1 and 2 are collected and day 3 can be claimed. Beyond 7 everything is
  // collected, and at 0 or below nothing is collected or clickable.
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "t------"}, {3, "cct----"}, {7, "cccccct"}, {8, "ccccccc"}, {12, "ccccccc"}, {0, "-------"}, {-3, "-------"}};
  for (const auto& [day, states] : cases) {
    SCOPED_TRACE(day);
    // Showing a panel that is already active would not start the delayed request again, so each
    // round begins hidden.
    Hide(w().dailyRewardPanel);
    Open(Answer(day));
    ASSERT_TRUE(CalendarShown());
    EXPECT_EQ(States(), states);
  }
  // Today's day label; the others keep the scene's.
  Hide(w().dailyRewardPanel);
  Open(Answer(3));
  // The colour tag encloses nothing and stands before the label. The comparison is on the raw
  // string, so the tag has to be there for today's slot and absent from the others.
  EXPECT_EQ(Text(Slot(2) + "/panel/txt_day"), "<color=#154127></color>DAY 3");
  EXPECT_EQ(Text(Slot(4) + "/panel/txt_day"), "DAY 5");
  // Cash and coin slots.
  EXPECT_EQ(Text(Slot(0) + "/panel/txt_amount"), "<color=#18C244>$</color> 10");
  EXPECT_EQ(Text(Slot(1) + "/panel/txt_amount"), "<color=#F8E900>*</color> 20");
  EXPECT_EQ(ImageOf(Slot(0) + "/panel/icon"), w().dailyRewards->ruppes_img);
  EXPECT_EQ(ImageOf(Slot(1) + "/panel/icon"), w().dailyRewards->coin_img);
}

TEST_F(DailyRewardsTest, TheCalendarIsAskedForOneSecondAfterShowing) {
  server().AnswerJson("daily_rewards", Answer(1));
  Show(w().dailyRewardPanel);
  // The two steps bracket the delay: nothing has been sent at 0.9 seconds, and one request at 1.1.
  RunFor(0.9);
  EXPECT_EQ(server().CountTo("daily_rewards"), 0);
  RunFor(0.2);
  ASSERT_EQ(server().CountTo("daily_rewards"), 1);
  // The vectors are compared whole, so an extra, missing or reordered field fails.
  EXPECT_EQ(LastPost("daily_rewards")->FieldNames(), (std::vector<std::string>{"player_id", "login_token", "version_no"}));
  EXPECT_EQ(LastPost("daily_rewards")->Field("login_token"), kToken);
  // Hidden within the second: no request at all.
  Hide(w().dailyRewardPanel);
  Show(w().dailyRewardPanel);
  RunFor(0.5);
  Hide(w().dailyRewardPanel);
  RunFor(2);
  // Still the one request from the first showing. Two seconds is well past the delay, so a wait
  // that survived the hiding would have made it two.
  EXPECT_EQ(server().CountTo("daily_rewards"), 1);
}

TEST_F(DailyRewardsTest, ClaimingTodayShowsTheRewardAndRefreshesTheBalances) {
  // The money may be a quoted string or a number, and a fraction such as 2.5 is kept. A type other
  // than rupees, here gems, gets the coin mark.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"status":"success","type":"rupees","money":"25"})", "<color=#18C244>$</color> 25 Reward Added Successfully"},
      {R"({"status":"success","type":"coins","money":50})", "<color=#F8E900>*</color> 50 Reward Added Successfully"},
      {R"({"status":"success","type":"gems","money":"2.5"})", "<color=#F8E900>*</color> 2.5 Reward Added Successfully"},
  };
  for (const auto& [answer, text] : cases) {
    SCOPED_TRACE(answer);
    Hide(w().dailyRewardPanel);
    // Without this the balance requests of earlier rounds would add up and the count of one below
    // would fail.
    server().ClearRecord();
    Open(Answer(2));
    server().AnswerJson("claim_rewards", answer);
    // Reward day 2 makes index 1 the slot that can be tapped.
    Tap(Slot(1) + "/panel");
    Frames(2);
    EXPECT_EQ(LastPost("claim_rewards")->FieldNames(), (std::vector<std::string>{"player_id", "login_token", "version_no"}));
    EXPECT_FALSE(IsActive("DailyRewardPanel/loadingScreen"));
    EXPECT_FALSE(CalendarShown());
    EXPECT_TRUE(IsActive("DailyRewardPanel/cashAddedPanel"));
    EXPECT_EQ(Text("DailyRewardPanel/cashAddedPanel/Panel/Text"), text);
    EXPECT_EQ(server().CountTo("send_player_money"), 1);
    // The expected balance is 12.5 whether the claim brought 25, 50 or 2.5, so the claimed figure
    // is not simply added to the text on the client.
    EXPECT_EQ(Text("rewardPanel/Panel/txt_ownMoney"), "<color=#18C244>$</color> 12.5");
  }
  // The popup's OK closes the whole panel.
  Tap("DailyRewardPanel/cashAddedPanel/Panel/BtnOk");
  EXPECT_FALSE(w().dailyRewardPanel->activeSelf());
}

TEST_F(DailyRewardsTest, AFailedClaimKeepsTodayClickable) {
  struct Case {
    const char* name;
    platform::ScriptedAnswer answer;
    std::vector<std::string> popups;
    // Whether the calendar is still up after the answer. It goes once the server has accepted the
    // claim, even if the amount cannot be shown.
    bool calendar;
  };
  std::vector<Case> cases = {
      {"failed", platform::ScriptedAnswer::Json(R"({"status":"failed","error":"Already claimed"})"), {"error_popUp"}, true},
      {"markup instead of JSON", platform::ScriptedAnswer::Json("<<"), {}, true},
      {"unknown status", platform::ScriptedAnswer::Json(R"({"status":"nope"})"), {}, true},
      // Claimed, but the figure is unreadable: an error instead of a made-up text.
      {"unreadable money", platform::ScriptedAnswer::Json(R"({"status":"success","type":"rupees","money":"<b>9</b>"})"),
       {"error_popUp"}, false},
  };
  // The failures common to all requests leave the calendar up, so the player can try again.
  for (auto& f : test::StandardFailures()) cases.push_back({f.name, f.answer, f.popups, true});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Popups() lists the shared popups now showing. They are switched off so that one left by the
    // previous case is not counted for this one.
    for (auto& p : Popups()) Find("Canvas/" + p)->SetActive(false);
    Hide(w().dailyRewardPanel);
    Open(Answer(4));
    server().Answer("claim_rewards", c.answer);
    Tap(Slot(3) + "/panel");
    Frames(2);
    EXPECT_FALSE(IsActive("DailyRewardPanel/loadingScreen"));
    EXPECT_EQ(Popups(), c.popups);
    EXPECT_EQ(CalendarShown(), c.calendar);
    EXPECT_FALSE(IsActive("DailyRewardPanel/cashAddedPanel"));
    if (c.calendar) {
      // Day 4 is still today's slot with its button enabled, and the first three stay collected.
      EXPECT_EQ(States(), "ccct---");
    }
  }
  // A claim answered after the panel closed is not handled.
  for (auto& p : Popups()) Find("Canvas/" + p)->SetActive(false);
  Hide(w().dailyRewardPanel);
  Open(Answer(4));
  // The held answer is a failure, which would raise error_popUp if it were handled. An empty popup
  // list after the release therefore shows that it was dropped.
  server().Hold("claim_rewards", R"({"status":"failed","error":"late"})");
  Tap(Slot(3) + "/panel");
  Hide(w().dailyRewardPanel);
  server().Release("claim_rewards");
  Frames(3);
  EXPECT_EQ(Popups(), std::vector<std::string>{});
}

TEST_F(DailyRewardsTest, AnswersTheCalendarOrWheelCannotUseShowAnErrorNotACrash) {
  struct Case {
    const char* name;
    platform::ScriptedAnswer answer;
    bool calendar, wheel;
    std::vector<std::string> popups;
  };
  auto J = [](std::string s) { return platform::ScriptedAnswer::Json(std::move(s)); };
  // Calendar and wheel are judged separately: a bad wheel raises the error but leaves a good
  // calendar up. The wheel id is an index, so six slots allow 0 to 5 and "6" is the first value
  // past the end. In the short wheel, id 1 would be in range, and the four slots alone are the
  // reason for refusal.
  const std::vector<Case> cases = {
      {"complete with wheel", J(Answer(2, 1)), true, true, {}},
      {"wheel not asked for", J(Answer(2, 0)), true, false, {}},
      {"short calendar", J(Answer(2, 0, Rewards(3))), false, false, {"error_popUp"}},
      {"no calendar", J(R"({"status":"success","reward_day":1})"), false, false, {"error_popUp"}},
      {"calendar not a list", J(Answer(2, 0, R"({"day":1})")), false, false, {"error_popUp"}},
      {"amount a word", J(Answer(2, 0, R"([{"day":1,"amount":"ten","type":"rupees"}])" + std::string())), false, false,
       {"error_popUp"}},
      {"reward day a word", J(R"({"status":"success","reward_day":"today","rewards":)" + Rewards(7) + "}"), false, false,
       {"error_popUp"}},
      {"wheel id past the end", J(Answer(2, 1, Rewards(7), Wheel(6), "6")), true, false, {"error_popUp"}},
      {"wheel id negative", J(Answer(2, 1, Rewards(7), Wheel(6), "-1")), true, false, {"error_popUp"}},
      {"wheel id missing", J(Answer(2, 1, Rewards(7), Wheel(6), "null")), true, false, {"error_popUp"}},
      {"short wheel", J(Answer(2, 1, Rewards(7), Wheel(4), "1")), true, false, {"error_popUp"}},
      {"status empty", J(R"({"status":"empty"})"), false, false, {}},
      {"status failed", J(R"({"status":"failed","error":"x"})"), false, false, {}},
      {"malformed", J("{\"status\":\"success\""), false, false, {}},
      {"transport failure", platform::ScriptedAnswer::Network(), false, false, {"error_connectionPopup"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& p : Popups()) Find("Canvas/" + p)->SetActive(false);
    Hide(w().dailyRewardPanel);
    w().spinWheelObject->SetActive(false);
    // The inner calendar is switched off by hand as well, so a case that expects none is not
    // judged by what the previous case left active.
    w().dailyRewards->rewardPanel->SetActive(false);
    server().Answer("daily_rewards", c.answer);
    Show(w().dailyRewardPanel);
    RunFor(1.1);
    EXPECT_EQ(CalendarShown(), c.calendar);
    // A calendar that cannot show takes its panel along, off the Back stack.
    EXPECT_EQ(w().dailyRewardPanel->activeSelf(), c.calendar);
    EXPECT_EQ(WheelShown(), c.wheel);
    EXPECT_EQ(Popups(), c.popups);
    // Unusable data gets one fixed wording. The connection popup is a different object and is not
    // checked for it.
    if (!c.popups.empty() && c.popups[0] == "error_popUp") {
      EXPECT_EQ(ErrorText(), "Something went wrong. Please try again later.");
    }
  }
}

TEST_F(DailyRewardsTest, AfterAFailedCalendarTheNextShowingAsksAgain) {
  // The failure closes the panel by itself, so the second Open below needs no Hide before it to
  // count as a new showing.
  Open(R"({"status":"failed","error":"x"})");
  EXPECT_FALSE(w().dailyRewardPanel->activeSelf());
  // As the sign-in of another player in the same scene shows it.
  Open(Answer(3));
  EXPECT_EQ(server().CountTo("daily_rewards"), 2);
  EXPECT_TRUE(CalendarShown());
}

// Reaches the wheel the way a player does, through a calendar answer with show_wheel set to 1. The
// wheel's own request, spin_wheel, comes after the spin and confirms it.
class SpinWheelTest : public DailyRewardsTest {
 protected:
  SpinWheel& wheel() { return *w().spinWheel; }
  std::string WheelSlot(int k) { return "SpinWheel/wheel1/Slot" + std::to_string(k); }
  // wheelId is the index of the winning slot. The confirmation is scripted here so that a test can
  // spin straight away. A failed ASSERT leaves this helper only, not the test that called it.
  void OpenWheel(const std::string& wheelId = "2") {
    server().AnswerJson("spin_wheel", R"({"status":"success"})");
    Open(Answer(2, 1, Rewards(7), Wheel(6), wheelId));
    ASSERT_TRUE(WheelShown());
  }
  // Spins, seeding the draw until it gives `turns` full turns.
  void SpinWith(int turns) {
    // Tries seeds until the first draw from 3 to 4 gives the wanted number. This relies on the
    // wheel making that same draw first after the tap. The loop has no upper limit, so a value
    // other than 3 or 4 would never end.
    for (uint32_t seed = 1;; ++seed) {
      engine::Random::InitState(seed);
      if (engine::Random::RangeInclusive(3, 4) == turns) {
        // The trial draw has moved the generator on. Seeding again makes the wheel repeat that
        // draw.
        engine::Random::InitState(seed);
        break;
      }
    }
    Tap("SpinWheel/info_popUp/Panel/BtnSpin");
  }
};

TEST_F(SpinWheelTest, TheWheelShowsTheAnswersSlotsAndTheWinningOne) {
  OpenWheel("3");
  EXPECT_TRUE(IsActive("SpinWheel/info_popUp"));
  EXPECT_FALSE(IsActive("SpinWheel/wheel2"));
  EXPECT_FALSE(IsActive("SpinWheel/btn_close"));
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(Text(WheelSlot(k) + "/Text"),
              (k % 2 ? "<color=#F8E900>*</color> " : "<color=#18C244>$</color> ") + std::to_string(5 * (k + 1)));
    EXPECT_EQ(ImageOf(WheelSlot(k) + "/Image"), k % 2 ? wheel().coin : wheel().rupees);
  }
  // Index 3 wins, which is an odd slot, so coins, with amount 5 * 4 = 20.
  EXPECT_EQ(Text("SpinWheel/wheel2/panel/Text"), "<color=#F8E900>*</color> 20");
  EXPECT_EQ(ImageOf("SpinWheel/wheel2/panel/icon"), wheel().coin);
  EXPECT_EQ(wheel().itemNumber, 3);
  // Six slots share 360 degrees.
  EXPECT_FLOAT_EQ(wheel().anglePerItem, 60);
}

TEST_F(SpinWheelTest, ASpinLastsTwoSecondsATurnAndStopsOnTheWinningSlot) {
  for (int turns : {3, 4}) {
    SCOPED_TRACE(turns);
    w().spinWheelObject->SetActive(false);
    Hide(w().dailyRewardPanel);
    server().ClearRecord();
    OpenWheel("2");
    SpinWith(turns);
    EXPECT_FALSE(IsActive("SpinWheel/info_popUp"));
    EXPECT_TRUE(wheel().spinning);
    EXPECT_EQ(wheel().randomTime, turns);
    // For 3 turns the spin takes 6 seconds: it still runs at 5.8 and has stopped at 6.1. For 4
    // turns the two checks fall at 7.8 and 8.1.
    RunFor(2.0 * turns - 0.2);
    EXPECT_TRUE(wheel().spinning);
    RunFor(0.3);
    EXPECT_FALSE(wheel().spinning);
    // The winning slot 2 times 60 degrees gives 120.
    EXPECT_LT(AngleGap(wheel().CurrentAngle(), 120), 0.05);
    EXPECT_FALSE(IsActive("SpinWheel/wheel2"));
    EXPECT_EQ(server().CountTo("spin_wheel"), 0);
    // The result panel and the confirmation follow about a second after the stop, so neither may
    // have appeared before this step.
    RunFor(1.1);
    EXPECT_TRUE(IsActive("SpinWheel/wheel2"));
    ASSERT_EQ(server().CountTo("spin_wheel"), 1);
    EXPECT_EQ(LastPost("spin_wheel")->FieldNames(), (std::vector<std::string>{"player_id", "login_token", "version_no"}));
    Frames(2);
    EXPECT_TRUE(IsActive("SpinWheel/btn_close"));
    // No balance refresh here.
    EXPECT_EQ(server().CountTo("send_player_money"), 0);
  }
  Tap("SpinWheel/btn_close");
  EXPECT_FALSE(WheelShown());
}

TEST_F(SpinWheelTest, TheCloseButtonShowsAfterAFailedConfirmationToo) {
  for (auto answer : {platform::ScriptedAnswer::Network(),
                      platform::ScriptedAnswer::Json(R"({"status":"failed","error":"Already spun today"})"),
                      platform::ScriptedAnswer::Json("garbage")}) {
    for (auto& p : Popups()) Find("Canvas/" + p)->SetActive(false);
    w().spinWheelObject->SetActive(false);
    Hide(w().dailyRewardPanel);
    OpenWheel("1");
    server().Answer("spin_wheel", answer);
    SpinWith(3);
    // Three turns take 6 seconds and the pause about one more, which leaves some time for the
    // answer to be handled.
    RunFor(7.5);
    EXPECT_TRUE(IsActive("SpinWheel/wheel2"));
    EXPECT_TRUE(IsActive("SpinWheel/btn_close"));
    EXPECT_LT(AngleGap(wheel().CurrentAngle(), 60), 0.05);
  }
  // The text is from the second case. The third answer, which is no JSON, did not replace it.
  EXPECT_EQ(ErrorText(), "Already spun today");
}

TEST_F(SpinWheelTest, HidingTheWheelMidSpinEndsIt) {
  OpenWheel("2");
  SpinWith(3);
  RunFor(2);
  w().spinWheelObject->SetActive(false);
  // Two of the six seconds had passed, so 8 more would cover the rest of the spin and the pause,
  // and a spin still running would have sent its request.
  RunFor(8);
  EXPECT_EQ(server().CountTo("spin_wheel"), 0);
  // Shown again, it offers a new spin.
  Show(w().spinWheelObject);
  EXPECT_FALSE(wheel().spinning);
  EXPECT_TRUE(IsActive("SpinWheel/info_popUp"));
}

TEST_F(SpinWheelTest, TheSlotAngleDropsTheRemainder) {
  OpenWheel();
  // 360 / 7 is 51.43 and becomes 51. An empty prize list gives 0 instead of a division by zero.
  for (auto [count, angle] : {std::pair{7, 51.f}, {6, 60.f}, {5, 72.f}, {0, 0.f}}) {
    // The list is changed directly, and the angle is worked out when the wheel is shown, hence the
    // hiding and showing after it.
    wheel().prize.assign(static_cast<size_t>(count), 1);
    w().spinWheelObject->SetActive(false);
    Show(w().spinWheelObject);
    EXPECT_FLOAT_EQ(wheel().anglePerItem, angle) << count;
  }
}

TEST_F(SpinWheelTest, TheDebugKeyExistsOnlyInDevelopmentBuilds) {
  OpenWheel("4");
  const float before = wheel().CurrentAngle();
  PressKey(engine::KeyCode::Space);
  // The build's constant picks the branch, so one run checks one of the two behaviours.
  if (!SpinWheel::kDebugKey) {
    RunFor(12);
    EXPECT_FALSE(wheel().spinning);
    EXPECT_FLOAT_EQ(wheel().CurrentAngle(), before);
    EXPECT_EQ(server().CountTo("spin_wheel"), 0);
    EXPECT_TRUE(IsActive("SpinWheel/info_popUp"));
  } else {
    EXPECT_TRUE(wheel().spinning);
    RunFor(11.5);
    // The debug spin ends at angle 0, not at the 4 * 60 = 240 degrees of the winning slot from the
    // answer.
    EXPECT_LT(AngleGap(wheel().CurrentAngle(), 0), 0.05);
    EXPECT_EQ(server().CountTo("spin_wheel"), 1);
  }
}

}  // namespace
}  // namespace arena::wallet_test
