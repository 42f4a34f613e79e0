// The wallet screens against the sandbox server over the real transport:
// deposit through the payment page (this test plays the web view that runs
// no script, with the page's format=json), withdrawal, daily reward and wheel.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "client/wallet/DailyRewards.h"
#include "client/wallet/PaytmHandler.h"
#include "client/wallet/SpinWheel.h"
#include "client/wallet/WithdrawMoney.h"
#include "tests/client/SandboxFixture.h"
#include "tests/client/wallet/WalletSceneTest.h"

namespace arena::wallet_test {
namespace {

// Space, slash, plus, equals and ampersand all have a meaning of their own in a query or form
// body. Sent raw, the part from the ampersand on would become another field and the plus would be
// read as a space, so an accepted request shows that the token was escaped.
constexpr const char* kSandboxToken = "sand box/+=&token";

class WalletSandboxTest : public test::SandboxClientTest {
 protected:
  void SetUp() override {
    StartSandboxEngine(1, kSandboxToken, "wallet_sandbox");
    // A fatal failure inside the helper leaves just the helper, so SetUp has to stop by itself
    // before it uses engine_.
    if (HasFatalFailure()) return;
    engine_->RegisterScene("WalletScene", [this](engine::Scene&) { scene_.Build(sandbox_.BaseUrl()); });
    LoadSignedIn("WalletScene", 1, kSandboxToken);
  }
  std::string TextOf(engine::GameObject* root, const std::string& path) {
    engine::GameObject* g = root->FindChild(path);
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }

  WalletScene scene_;
};

TEST_F(WalletSandboxTest, ADepositRunsThroughThePaymentPage) {
  const WalletPanels& w = scene_.w;
  w.depositPanel->SetActive(true);
  ASSERT_TRUE(Until([&] { return w.paytm->contentPanel->transform().childCount() == 3; }));
  // The 250.5 shown here is the base for the balance expected at the end, so it has to have
  // arrived before any money is added.
  ASSERT_TRUE(Until([&] { return TextOf(w.depositPanel, "Panel/txt_ownMoney") == "<color=#18C244>$</color> 250.5"; }));

  w.paytm->AddOption2();
  w.paytm->AddMoney();
  ASSERT_EQ(vendors_.webView->openedUrls.size(), 1u);
  const std::string page = vendors_.webView->openedUrls[0];
  const std::string base = sandbox_.BaseUrl();
  // rfind with position 0 can match at the start only, which makes this a prefix test. The substr
  // below relies on it to cut the base off and leave path and query.
  ASSERT_EQ(page.rfind(base, 0), 0u);

  // The page opens an order for this player and amount: the token arrived whole.
  httplib::Client http("127.0.0.1", sandbox_.port());
  // The format is appended with an ampersand, so the page address must already carry a query.
  auto opened = http.Get("/" + page.substr(base.size()) + "&format=json");
  ASSERT_TRUE(opened);
  auto order = nlohmann::json::parse(opened->body);
  // value() gives the default for a missing key, so an answer without a status fails here with its
  // body printed.
  ASSERT_EQ(order.value("status", ""), "pending") << opened->body;
  EXPECT_EQ(order.value("amount", 0), 200);
  auto verdict = http.Post("/admin/paytm_controller/PaytmGateway/callback",
                           "order_id=" + order.value("order_id", "") + "&result=success&format=json",
                           "application/x-www-form-urlencoded");
  ASSERT_TRUE(verdict);
  // The verdict went to this test's own HTTP client. The game gets it through this message, as it
  // would from the page.
  vendors_.webView->PostFromPage(verdict->body);

  ASSERT_TRUE(Until([&] { return w.cashAddedSuccessful->activeSelf(); }));
  EXPECT_EQ(TextOf(w.cashAddedSuccessful, "Panel/Text"),
            "<color=#18C244>$</color> 200 and <color=#18C244>$</color> 25 and <color=#F8E900>*</color> 50 bonus has been "
            "successfully added into your account.");
  EXPECT_FALSE(vendors_.webView->isOpen());
  // 250.5 + 200 = 450.5: the bonuses of 25 and 50 named in the message don't count into this
  // figure.
  EXPECT_TRUE(Until([&] { return TextOf(w.depositPanel, "Panel/txt_ownMoney") == "<color=#18C244>$</color> 450.5"; }));
}

TEST_F(WalletSandboxTest, WithdrawalsAreJudgedByTheServer) {
  const WalletPanels& w = scene_.w;
  // Writes the kind before the panel is activated and fills the fields after a frame has run, the
  // same order as Open in the withdrawal tests.
  auto send = [&](const std::string& amount, const std::string& number) {
    wallet::SetChildText(w.withdrawPanel, "txt_withdrawType", "1");
    w.withdrawPanel->SetActive(true);
    engine_->Step(1.0 / 60);
    w.withdraw->IF_amount->SetText(amount);
    w.withdraw->IF_mobNo->SetText(number);
    w.withdraw->SendWithdraw(wallet::TextAt(w.withdrawPanel, "txt_withdrawType"));
  };
  // Far more than the player has. The refusal opens the no-cash panel and leaves the form up.
  send("100000", "9000000001");
  ASSERT_TRUE(Until([&] { return scene_.eh->panel_cashNotAvailable->activeSelf(); }));
  EXPECT_TRUE(w.withdraw->withdraw_panel->activeSelf());
  // Closed between tries, so that the next send activates the panel anew instead of finding it
  // active.
  w.withdrawPanel->SetActive(false);

  // The amount equals that of the accepted try below, so the short number is the one thing that
  // can cause this refusal.
  send("10", "12345");
  ASSERT_TRUE(Until([&] { return scene_.eh->error_popUp->activeSelf(); }));
  w.withdrawPanel->SetActive(false);

  send("10", "9000000001");
  ASSERT_TRUE(Until([&] { return w.withdraw->withdrawResponse_panel->activeSelf(); }));
  EXPECT_FALSE(w.withdraw->withdraw_panel->activeSelf());
}

TEST_F(WalletSandboxTest, AWithdrawalWhoseAnswerIsLostIsPaidOnceAndShownDone) {
  const WalletPanels& w = scene_.w;
  ASSERT_TRUE(sandbox_.EditPlayer(1, [](sandbox::Player& p) {
    p.kyc_status = "done";
    // Kept in hundredths: 30000 less the 10000 of a withdrawal of 100 leaves the 20000 checked at
    // the end.
    p.money.wm = 30000;  // Rs. 300
  }));
  // The server still pays and only its answer is lost, so the client has to find out from the
  // balance that the money went.
  sandbox_.LoseAnswers("paytm_controller/wm_withdraw", 1);
  wallet::SetChildText(w.withdrawPanel, "txt_withdrawType", "1");
  w.withdrawPanel->SetActive(true);
  engine_->Step(1.0 / 60);
  w.withdraw->IF_amount->SetText("100");
  w.withdraw->IF_mobNo->SetText("9000000001");
  w.withdraw->SendWithdraw(wallet::TextAt(w.withdrawPanel, "txt_withdrawType"));
  // A second tap while the first is in flight sends nothing.
  w.withdraw->SendWithdraw(wallet::TextAt(w.withdrawPanel, "txt_withdrawType"));
  ASSERT_TRUE(Until([&] { return w.withdraw->withdrawResponse_panel->activeSelf(); }));
  EXPECT_FALSE(w.withdraw->withdraw_panel->activeSelf());
  EXPECT_FALSE(scene_.eh->error_connectionPopup->activeSelf());
  const auto p = sandbox_.FindPlayer(1);
  ASSERT_TRUE(p);
  // One entry proves that neither the second tap nor a repeat after the lost answer was paid.
  ASSERT_EQ(p->withdrawals.size(), 1u);
  EXPECT_EQ(p->withdrawals[0].amount, 10000);
  EXPECT_EQ(p->money.wm, 20000);
}

TEST_F(WalletSandboxTest, TheDailyRewardIsClaimedAndTheWheelSpun) {
  const WalletPanels& w = scene_.w;
  w.dailyRewardPanel->SetActive(true);
  ASSERT_TRUE(Until([&] { return w.dailyRewards->rewardPanel->activeSelf(); }));
  ASSERT_TRUE(w.spinWheelObject->activeSelf());  // a fresh day offers the wheel
  // The winning slot is known before the spin; the wheel only has to stop on it.
  const int slot = w.dailyRewards->wheelData->reward_id;

  w.dailyRewards->CollectReward();
  ASSERT_TRUE(Until([&] { return w.dailyRewards->cashAddedPanel->activeSelf(); }));
  EXPECT_NE(TextOf(w.dailyRewards->cashAddedPanel, "Panel/Text").find(" Reward Added Successfully"), std::string::npos);

  w.spinWheel->Spin();
  ASSERT_TRUE(Until([&] { return w.spinWheel->btn_close->activeSelf(); }, 20));
  // Slots are 60 degrees apart, so slot 2 means 120. The gap is taken on the circle because a
  // wheel resting at 359.99 is right for slot 0.
  EXPECT_LT(AngleGap(w.spinWheel->CurrentAngle(), slot * 60.f), 0.05);
  EXPECT_FALSE(scene_.eh->error_popUp->activeSelf());

  // Claimed today: the next showing gets "empty" and shows nothing.
  w.dailyRewardPanel->SetActive(false);
  w.dailyRewardPanel->SetActive(true);
  engine_->Step(1.0 / 60);
  // The condition never holds, so this runs the full 1.5 and gives an answer time to arrive.
  // Without the wait the checks below would pass before anything could show.
  Until([] { return false; }, 1.5);
  EXPECT_FALSE(w.dailyRewards->rewardPanel->activeSelf());
  EXPECT_FALSE(scene_.eh->error_popUp->activeSelf());
}

}  // namespace
}  // namespace arena::wallet_test
