/*
 * Drives the withdrawal form by taps against a scripted server and checks what is posted, shown
 * and logged. A send first reads the balance, then posts once; a clear answer leads to the
 * confirmation or a shared popup. When the answer is lost, a second balance read is compared with
 * the first to decide whether the money went, and until that check succeeds a tap repeats the
 * check instead of the post. The last tests follow the interstitial poll that runs while the
 * screen is open. Many tests loop over cases in one scene, so each round hides the panel and
 * clears what the round before left behind.
 */
#include <gtest/gtest.h>

#include <map>

#include "client/wallet/WithdrawMoney.h"
#include "tests/client/StandardFailures.h"
#include "tests/client/wallet/WalletSceneTest.h"

namespace arena::wallet_test {
namespace {

// One fixed number, so that the log and the events can be searched for it.
constexpr const char* kPayout = "9876543210";

class WithdrawTest : public WalletSceneTest {
 protected:
  // The video network's interstitial placement never gets ready unless a case loads it.
  platform::VendorSettings VendorSettingsForTest() const override {
    platform::VendorSettings v;
    v.adTimelines = {{"VideoNetwork/videoAdLive", "never ready"}};
    return v;
  }
  // As the profile opens it: the kind written first, then the panel shown.
  void Open(const std::string& kind, const std::string& amount = "150") {
    wallet::SetChildText(w().withdrawPanel, "txt_withdrawType", kind);
    Show(w().withdrawPanel);
    w().withdraw->IF_amount->SetText(amount);
    w().withdraw->IF_mobNo->SetText(kPayout);
  }
  // Goes through a real tap, so anything lying over the button takes it. SendUncovered calls the
  // handler directly and so tests the handler's own guard against double sends.
  void Send() { Tap("withdraw_panel/Panel/BtnSend"); }
  // What a tap does when nothing covers the button.
  void SendUncovered() { w().withdraw->SendWithdraw(wallet::TextAt(w().withdrawPanel, "txt_withdrawType")); }
  bool FormShown() { return IsActive("withdraw_panel/Panel"); }
  bool DoneShown() { return IsActive("withdraw_panel/withdrawResponse_panel"); }
  bool Loading() { return IsActive("withdraw_panel/loading_withdraw"); }
};

TEST_F(WithdrawTest, TheKindPicksTheAddressAndTheFormGoesInOrder) {
  // Only the exact text "1" picks wm_withdraw. Everything else, the empty text and "one" included,
  // goes to super_withdraw.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1", "https://arena.test/admin/paytm_controller/wm_withdraw"},
      {"2", "https://arena.test/admin/paytm_controller/super_withdraw"},
      {"3", "https://arena.test/admin/paytm_controller/super_withdraw"},
      {"", "https://arena.test/admin/paytm_controller/super_withdraw"},
      {"one", "https://arena.test/admin/paytm_controller/super_withdraw"},
  };
  for (const auto& [kind, url] : cases) {
    SCOPED_TRACE(kind);
    server().ClearRecord();
    Open(kind, "150.50");
    // With the answer held back the request stays in flight, so the loading layer can still be
    // seen below.
    server().Hold(url);
    Send();
    Frames(1);  // after the balance it is judged against
    ASSERT_EQ(server().requests().back().url, url);
    const auto& post = server().requests().back();
    // Comparing the whole vector pins the order of the fields as well as their names.
    EXPECT_EQ(post.FieldNames(),
              (std::vector<std::string>{"player_id", "login_token", "version_no", "amount", "paytm_number"}));
    EXPECT_EQ(post.Field("player_id"), "7");
    EXPECT_EQ(post.Field("login_token"), kToken);
    EXPECT_EQ(post.Field("version_no"), "46");
    // The amount travels as typed: "150.50" is not shortened to 150.5.
    EXPECT_EQ(post.Field("amount"), "150.50");
    EXPECT_EQ(post.Field("paytm_number"), kPayout);
    EXPECT_TRUE(post.options.secret);
    EXPECT_TRUE(Loading());
    Hide(w().withdrawPanel);
    EXPECT_FALSE(Loading());
    // Drops the held answer. Four of the five cases post to the same address, and each needs a
    // hold of its own.
    server().Forget(url);
  }
}

TEST_F(WithdrawTest, SuccessShowsTheConfirmationAndTheRatingDecidesTheClose) {
  struct Case {
    const char* answer;
    bool ratingOffered;
  };
  // A rating of 0 and a missing one both lead to the offer, while "1" as a string suppresses it.
  for (const Case& c : {Case{R"({"status":"success","rating":0})", true}, Case{R"({"status":"success","rating":"1"})", false},
                        Case{R"({"status":"success"})", true}}) {
    SCOPED_TRACE(c.answer);
    // The first case leaves the rating panel open, which would fail the second, where none is
    // expected. The events are cleared so that Last can't return one from an earlier round.
    w().ratingPanel->SetActive(false);
    analytics().ClearEvents();
    server().AnswerJson(arena::test::kWithdrawUrl, c.answer);
    Open("1", "150");
    Send();
    // Two answers follow one another here, the balance and then the withdrawal, so one frame may
    // not be enough.
    Frames(2);
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(FormShown());
    EXPECT_TRUE(DoneShown());
    EXPECT_EQ(analytics().Last("SendWithdrawRequest")->params, (platform::EventParams{{"amount", "150"}}));
    EXPECT_EQ(analytics().Last("WithdrawSucceeded")->params, (platform::EventParams{{"amount", "150"}}));
    const auto& fb = vendors().facebook->appEvents().back();
    EXPECT_EQ(fb.name, "MoneyWithdraw");
    // The sum is an optional number while the parameter below is text. An unset sum becomes -1 and
    // fails the comparison.
    EXPECT_EQ(fb.valueToSum.value_or(-1), 150);
    EXPECT_EQ(fb.params, (platform::EventParams{{"WithdrawAmt", "150"}}));
    Tap("withdraw_panel/withdrawResponse_panel/BtnDone");
    EXPECT_FALSE(w().withdrawPanel->activeSelf());
    EXPECT_EQ(IsActive("Canvas/rating_panel"), c.ratingOffered);
    // The next showing starts with the form again.
    Open("1");
    EXPECT_TRUE(FormShown());
    EXPECT_FALSE(DoneShown());
    Hide(w().withdrawPanel);
  }
}

// With no success there is no rating answer either, and closing then offers the rating just as a
// rating of 0 does.
TEST_F(WithdrawTest, ClosingBeforeAnySuccessOffersTheRating) {
  Open("2");
  Tap("withdraw_panel/Header/BtnClose");
  EXPECT_FALSE(w().withdrawPanel->activeSelf());
  EXPECT_TRUE(IsActive("Canvas/rating_panel"));
  // A panel left on the stack would still count as visible after it was closed.
  EXPECT_FALSE(stack().Contains(w().withdrawPanel));
}

TEST_F(WithdrawTest, ThePayoutNumberReachesNeitherTheLogNorAnyEvent) {
  server().AnswerJson(arena::test::kWithdrawUrl, R"({"status":"success","rating":1})");
  Open("1", "150");
  Send();
  Frames(2);
  // Even an event that tries to carry it is refused.
  EXPECT_FALSE(analytics().LogEvent("Leak", {{"value", kPayout}}));
  for (const auto& line : log()) EXPECT_EQ(line.find(kPayout), std::string::npos) << line;
  for (const auto& e : analytics().events())
    for (const auto& [k, v] : e.params) EXPECT_EQ(v.find(kPayout), std::string::npos) << e.name;
  // Shows that the request was logged at all; with an empty log the search above would pass
  // without proving anything.
  EXPECT_TRUE(Logged("url https://arena.test/admin/paytm_controller/wm_withdraw"));
}

TEST_F(WithdrawTest, FailedAnswersLeaveTheFormAndShowTheSharedPopup) {
  struct Case {
    const char* name;
    platform::ScriptedAnswer answer;
    std::vector<std::string> popups;
  };
  // The status picks the popup. An unknown status, or one that isn't a string such as ["success"],
  // opens none, yet loading must still end and the form must stay.
  std::vector<Case> cases = {
      {"pending", platform::ScriptedAnswer::Json(R"({"status":"pending","error":"A withdrawal is already in progress."})"),
       {"withdrawalError_popUp"}},
      {"failed", platform::ScriptedAnswer::Json(R"({"status":"failed","error":"Complete your KYC first."})"),
       {"error_popUp"}},
      {"no_money", platform::ScriptedAnswer::Json(R"({"status":"no_money","error":"Not enough money."})"),
       {"panel_cashNotAvailable"}},
      {"unknown status", platform::ScriptedAnswer::Json(R"({"status":"later"})"), {}},
      {"wrong types", platform::ScriptedAnswer::Json(R"({"status":["success"]})"), {}},
  };
  // A lost answer is no failure the form can report: it has its own tests below.
  for (auto& f : test::StandardFailures())
    if (!f.answer.networkError && f.answer.status < 500) cases.push_back({f.name, f.answer, f.popups});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Popups stay up until closed, so one from the round before would turn up in this round's
    // list.
    for (auto& p : Popups()) Find("Canvas/" + p)->SetActive(false);
    // Has to match the kind "2" opened below; an answer scripted for the other address would never
    // be used.
    server().Answer(arena::test::kSuperWithdrawUrl, c.answer);
    Open("2", "75");
    Send();
    Frames(2);
    EXPECT_FALSE(Loading());
    EXPECT_TRUE(FormShown());
    EXPECT_FALSE(DoneShown());
    // A failure keeps the typed amount, so the player can correct it or send again.
    EXPECT_EQ(Text("withdraw_panel/Panel/Amount"), "75");
    EXPECT_EQ(Popups(), c.popups);
    Hide(w().withdrawPanel);
  }
  // Hiding a popup keeps its text, so the message of the first case can still be read after the
  // loop.
  EXPECT_EQ(Text("Canvas/withdrawalError_popUp/Panel/Text"), "A withdrawal is already in progress.");
}

constexpr const char* kCheckingText =
    "The connection dropped before the server answered. We are checking your balance to see whether your "
    "request went through. Please wait before you try again.";

// The balance answers of one withdrawal: before the send, then the check,
// held until released when `holdCheck`.
void Balances(platform::ScriptedServer& server, const char* before, const char* after, bool holdCheck = false) {
  // Clears the standing answer and any left in the queue. A leftover would be served first and
  // shift the pair, so that the check would get the value meant for the first read.
  server.Forget("send_player_money");
  for (const char* wm : {before, after}) {
    auto a = platform::ScriptedAnswer::Json(std::string(R"({"status":"success","wm":")") + wm +
                                            R"(","super_winnings":"0","coins":"3"})");
    // Compares pointers, not texts: it tells the second pass from the first, provided the caller
    // passes two different literals. The first read is never held, since the post waits for it.
    a.held = holdCheck && wm != before;
    server.Enqueue("send_player_money", a);
  }
}

TEST_F(WithdrawTest, ALostAnswerIsJudgedByTheBalanceAndNeverSentTwice) {
  struct Case {
    const char* name;
    platform::ScriptedAnswer lost;
    const char* after;  // the wallet once the answer is lost
    bool wentThrough;
  };
  // From 270.5 with 150 asked for: 120.5 is a drop of exactly 150 and 20.5 one of 250, and both
  // count as paid. An unchanged 270.5 means the money never left.
  const Case cases[] = {
      {"reset after the payout", platform::ScriptedAnswer::Network("Connection reset by peer"), "120.5", true},
      {"gateway error after the payout", platform::ScriptedAnswer::Status(502, "<html>Bad Gateway</html>"), "20.5",
       true},
      {"time-out before the server acted", platform::ScriptedAnswer::Status(504), "270.5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().ClearRecord();
    // The first read says "270.50" and the last case answers "270.5", so the two have to be
    // compared as numbers.
    Balances(server(), "270.50", c.after, true);
    server().Answer(arena::test::kWithdrawUrl, c.lost);
    Open("1", "150");
    Send();
    Frames(3);
    ASSERT_EQ(server().CountTo(arena::test::kWithdrawUrl), 1);
    // The check is in flight: taps send nothing.
    EXPECT_EQ(Text("withdraw_panel/Panel/txt_moneyCheck"), kCheckingText);
    EXPECT_TRUE(Loading());
    // Called past the covered button, so only the handler's own guard can stop these two.
    SendUncovered();
    SendUncovered();
    Frames(2);
    EXPECT_EQ(server().CountTo(arena::test::kWithdrawUrl), 1);
    // One read before the send and one check; the extra taps added none.
    EXPECT_EQ(server().CountTo("send_player_money"), 2);
    server().Release("send_player_money");
    Frames(2);
    EXPECT_FALSE(Loading());
    EXPECT_EQ(DoneShown(), c.wentThrough);
    EXPECT_EQ(FormShown(), !c.wentThrough);
    if (c.wentThrough) {
      EXPECT_EQ(analytics().Last("WithdrawSucceeded")->params, (platform::EventParams{{"amount", "150"}}));
    } else {
      EXPECT_EQ(Text("withdraw_panel/Panel/txt_moneyCheck"),
                "Your balance is still <color=#18C244>$</color> 270.5. Your withdrawal did not go through: you can "
                "send it again.");
      // Not paid out: the next tap sends, once, after reading the balance again.
      Balances(server(), "270.5", "120.5");
      server().AnswerJson(arena::test::kWithdrawUrl, R"({"status":"success","rating":1})");
      Send();
      Frames(2);
      // The lost post and this new one. The count would be 3 if the earlier taps had been stored
      // and sent later.
      EXPECT_EQ(server().CountTo(arena::test::kWithdrawUrl), 2);
      EXPECT_EQ(server().CountTo("send_player_money"), 3);
      EXPECT_TRUE(DoneShown());
    }
    Hide(w().withdrawPanel);
  }
}

TEST_F(WithdrawTest, NoSendWithoutTheBalanceBefore) {
  // Without a balance from before the send, a lost answer could not be judged afterwards, so
  // nothing may be posted. The form stays up for another try.
  server().Answer("send_player_money", platform::ScriptedAnswer::Network());
  Open("1", "150");
  Send();
  Frames(2);
  EXPECT_EQ(server().CountTo(arena::test::kWithdrawUrl), 0);
  EXPECT_EQ(Popups(), std::vector<std::string>{"error_connectionPopup"});
  EXPECT_FALSE(Loading());
  EXPECT_TRUE(FormShown());
}

TEST_F(WithdrawTest, AFailedCheckIsRepeatedByTheNextTapInsteadOfASend) {
  server().Forget("send_player_money");
  // Just the first read succeeds. The queued answer is used up by the send and the standing
  // network failure meets every read after it.
  server().Enqueue("send_player_money", platform::ScriptedAnswer::Json(R"({"status":"success","wm":"270","coins":"0"})"));
  server().Answer("send_player_money", platform::ScriptedAnswer::Network());
  server().Answer(arena::test::kWithdrawUrl, platform::ScriptedAnswer::Network());
  Open("1", "150");
  Send();
  // Three steps have to pass: the balance read, the post and the failed check.
  Frames(3);
  EXPECT_EQ(Popups(), std::vector<std::string>{"error_connectionPopup"});
  EXPECT_EQ(Text("withdraw_panel/Panel/txt_moneyCheck"),
            "We could not check your balance yet. Tap WITHDRAW to check again before you send another request.");
  EXPECT_FALSE(Loading());
  // Closed first because Send taps the real button, which an open popup may cover.
  Find("Canvas/error_connectionPopup")->SetActive(false);
  Send();
  Frames(3);
  EXPECT_EQ(server().CountTo(arena::test::kWithdrawUrl), 1);
  // The read before the send, the failed check and the check repeated by this tap. The post count
  // stays at 1, as the first withdrawal may have been paid.
  EXPECT_EQ(server().CountTo("send_player_money"), 3);
  Find("Canvas/error_connectionPopup")->SetActive(false);
  // A screen hidden mid-check checks again when it opens, before any send.
  server().Hold("send_player_money", R"({"status":"success","wm":"5","coins":"0"})");
  Send();
  Frames(1);
  Hide(w().withdrawPanel);
  Open("1", "150");
  Frames(1);
  // The tap made the fourth read and the reopening the fifth by itself, with no tap. That the
  // check is still owed has to outlast the hiding.
  EXPECT_EQ(server().CountTo("send_player_money"), 5);
  EXPECT_EQ(server().CountTo(arena::test::kWithdrawUrl), 1);
}

TEST_F(WithdrawTest, TapsWhileAWithdrawalIsInFlightPostOnce) {
  // Held, so that the first withdrawal is still in flight when the other two attempts are made.
  server().Hold(arena::test::kWithdrawUrl, R"({"status":"success","rating":1})");
  Open("1", "150");
  Send();
  SendUncovered();
  // Starts the request task itself, past SendWithdraw, so the guard has to cover this way in as
  // well.
  w().withdraw->StartTask(w().withdraw->SendWithdrawRequest("150", kPayout, "https://arena.test/admin/paytm_controller/wm_withdraw"));
  Frames(2);
  EXPECT_EQ(server().CountTo(arena::test::kWithdrawUrl), 1);
  EXPECT_EQ(server().CountTo(arena::test::kSuperWithdrawUrl), 0);
  server().Release(arena::test::kWithdrawUrl);
  Frames(2);
  EXPECT_TRUE(DoneShown());
  EXPECT_EQ(server().CountTo("send_player_money"), 1);  // the balance before, no check
}

TEST_F(WithdrawTest, AnAnswerAfterTheScreenClosedIsNotHandled) {
  // If it were handled, this failure would open error_popUp, so an empty popup list proves that
  // the answer was dropped.
  server().Hold(arena::test::kWithdrawUrl, R"({"status":"failed","error":"late"})");
  Open("1");
  Send();
  Hide(w().withdrawPanel);
  EXPECT_FALSE(Loading());
  // Released only after the hiding; the other way round the form would still be there to take the
  // answer.
  server().Release(arena::test::kWithdrawUrl);
  Frames(3);
  EXPECT_EQ(Popups(), std::vector<std::string>{});
  EXPECT_FALSE(w().withdrawPanel->activeSelf());
}

TEST_F(WithdrawTest, AmountsThatAreNotPayoutsAreRefusedBeforePosting) {
  // An amount needs digits on both sides of a point, at most two decimals and a value above zero.
  // Signs, letters and exponents are refused, so "1.234" and "1e3" both fail.
  for (const char* amount : {"", "0", "0.00", ".5", "5.", "1.234", "12a", "-5", "1e3"}) {
    SCOPED_TRACE(amount);
    for (auto& p : Popups()) Find("Canvas/" + p)->SetActive(false);
    Open("1", amount);
    Send();
    // The record isn't cleared between rounds, so 0 here covers the amounts tried before as well.
    EXPECT_EQ(server().CountTo(arena::test::kWithdrawUrl), 0);
    EXPECT_EQ(Popups(), std::vector<std::string>{"error_popUp"});
    EXPECT_EQ(ErrorText(), "Please enter a valid amount.");
    Hide(w().withdrawPanel);
  }
  // One decimal is enough and leading zeros are accepted, so "007" is valid.
  for (const char* amount : {"1", "0.5", "10.25", "007"}) EXPECT_TRUE(WithdrawMoney::IsValidAmount(amount)) << amount;
}

TEST_F(WithdrawTest, EachOpeningPollsForAnInterstitialAndHidingEndsThePoll) {
  platform::AdNetwork& fb = vendors().ads->audienceNetwork;
  platform::AdNetwork& mtg = vendors().ads->mintegral;
  Open("1");
  // The fallback is due 4 seconds after the opening: nothing at 3.9, one ad at 4.1.
  RunFor(3.9);
  EXPECT_EQ(fb.CountEvents(platform::AdEvent::Kind::Opened), 0);
  RunFor(0.2);
  // The video placement never got ready; the loaded Audience Network ad shows.
  EXPECT_EQ(fb.CountEvents(platform::AdEvent::Kind::Opened), 1);
  // The fallback ends with the first network that shows an ad, so the next in order is not
  // reached.
  EXPECT_EQ(mtg.CountEvents(platform::AdEvent::Kind::Opened), 0);
  RunFor(6);
  Hide(w().withdrawPanel);

  Open("1");
  RunFor(2);
  Hide(w().withdrawPanel);
  // 2 + 4 = 6 seconds since the second opening, well past the 4 at which a surviving poll would
  // have shown another ad.
  RunFor(4);
  EXPECT_EQ(fb.CountEvents(platform::AdEvent::Kind::Opened), 1);
  EXPECT_EQ(mtg.CountEvents(platform::AdEvent::Kind::Opened), 0);
}

TEST_F(WithdrawTest, ThePollPrefersTheVideoPlacementAndFallsBackInOrder) {
  platform::AdNetworks& ads = *vendors().ads;
  struct Case {
    const char* name;
    const char* video;  // timeline of a "videoAdLive" loaded as the screen opens; null for none
    const char* fb;     // timeline of the screen's Audience Network load; null for the default
    double shownAt;     // seconds after the opening; < 0 when no ad shows at all
    const char* network;
  };
  // A video is shown at the first poll that finds it ready: at 1 second when it is ready at once,
  // at 2.5 when it gets ready at 2.3. Without one, the other networks get their turn at 4 seconds,
  // Mintegral after Audience Network.
  const std::vector<Case> cases = {
      {"video ready at once", "ready after 0 s", nullptr, 1.0, "VideoNetwork"},
      {"video ready after 2.3 s", "ready after 2.3 s", nullptr, 2.5, "VideoNetwork"},
      {"video never ready, no Audience Network ad", nullptr, "fails to load", 4.0, "Mintegral"},
      // Ready, but its content is no ad: nothing shows and no fallback runs.
      {"video content not an ad", "ready after 0 s; not showable", nullptr, -1, nullptr},
  };
  // Counts the opened ads per network. Comparing whole maps shows that the expected network gained
  // one and also that the others gained none.
  auto opened = [&] {
    std::map<std::string, int> n;
    for (platform::AdNetwork* net : {&ads.videoNetwork, &ads.audienceNetwork, &ads.mintegral})
      n[net->vendor()] = net->CountEvents(platform::AdEvent::Kind::Opened);
    return n;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Scripted before Open, because the opening screen uses up the next load. this-> is needed
    // since the local ads hides the method of the same name.
    if (c.fb) ads.audienceNetwork.ScriptNext(this->ads().fb->interstitialPlacementId, *platform::AdTimeline::Parse(c.fb));
    if (c.video) {
      ads.videoNetwork.ScriptNext("videoAdLive", *platform::AdTimeline::Parse(c.video));
      ads.videoNetwork.Load("videoAdLive");
    }
    const auto before = opened();
    Open("1");
    if (c.shownAt < 0) {
      // Runs past the 4 second mark, so a fallback that started after all would be noticed.
      RunFor(6);
      EXPECT_EQ(opened(), before);
    } else {
      // Brackets the moment: for 2.5 nothing may have opened at 2.4 and exactly one ad by 2.6.
      RunFor(c.shownAt - 0.1);
      EXPECT_EQ(opened(), before);
      RunFor(0.2);
      auto expected = before;
      ++expected[c.network];
      EXPECT_EQ(opened(), expected);
    }
    Hide(w().withdrawPanel);
    RunFor(6);  // the shown ad ends
  }
}

}  // namespace
}  // namespace arena::wallet_test
