/*
 * Checks the deposit screen from the offer list to the payment result. Showing the screen requests
 * the offers, which become rows; a row, a preset or a typed amount then opens the payment page in
 * a fake web view. A message posted by that page closes the view and decides the popup, the
 * analytics events and the balance refresh. Messages count only while the screen is shown and the
 * sender has the payment page's origin. The recorders for server, analytics and web view carry
 * over between the rounds of a test, so loops clear them or compare with an earlier count.
 */
#include <gtest/gtest.h>

#include "client/wallet/PaytmHandler.h"
#include "tests/client/StandardFailures.h"
#include "tests/client/wallet/WalletSceneTest.h"

namespace arena::wallet_test {
namespace {

constexpr const char* kPage = "https://arena.test/admin/paytm_controller/PaytmGateway/PaytmGateway";
// Builds the complete address, with the token in its encoded form, so that the tests compare the
// whole string and notice a stray or missing parameter.
std::string PageFor(const std::string& amount) {
  return std::string(kPage) + "?player_id=7&login_token=" + kEncodedToken + "&amount=" + amount;
}

class DepositTest : public WalletSceneTest {
 protected:
  // The answer must be in place before the screen shows, because showing sends the request. The
  // two frames let it be handled.
  void Open(const std::string& offers = R"({"status":"success","data":[]})") {
    server().AnswerJson("cash_back", offers);
    Show(w().depositPanel);
    Frames(2);
  }
  std::vector<std::string>& opened() { return vendors().webView->openedUrls; }
  // Counts over everything recorded so far. A test with several rounds has to subtract the count
  // from before the round.
  int FbEvents(const std::string& name) {
    int n = 0;
    for (auto& e : vendors().facebook->appEvents()) n += e.name == name;
    return n;
  }
  std::string Rows(int i, const char* child) {
    engine::GameObject* row = w().paytm->contentPanel->transform().GetChild(i)->gameObject();
    engine::GameObject* c = row->FindChild(child);
    // In some parts of a row the text sits on the named child itself, in others on a "Text" object
    // below it.
    auto* t = c->GetComponent<engine::Text>() ? c->GetComponent<engine::Text>() : c->FindChild("Text")->GetComponent<engine::Text>();
    return t->text;
  }
};

TEST_F(DepositTest, OffersBecomeRowsAndARowOpensThePageForItsAmount) {
  // Figures may be quoted or plain numbers. The third offer has a word for its deposit and the
  // fourth is not an object, so two rows remain out of four.
  Open(R"({"status":"success","data":[
      {"deposits":"100","bonus":"10","coins":"0"},
      {"deposits":500,"bonus":50,"coins":25},
      {"deposits":"lots","bonus":1,"coins":1},
      "not an offer"]})");
  ASSERT_NE(LastPost("cash_back"), nullptr);
  // The offer request carries no player id or token, only the version.
  EXPECT_EQ(LastPost("cash_back")->FieldNames(), std::vector<std::string>{"version_no"});
  EXPECT_EQ(LastPost("cash_back")->Field("version_no"), "46");
  EXPECT_EQ(Text("deposit_panel/Panel/txt_ownMoney"), "<color=#18C244>$</color> 12.5");
  EXPECT_EQ(Text("deposit_panel/Panel/txt_ownCoins"), "<color=#ffb700>*</color> 40");

  // Unreadable offers are left out rather than shown with a wrong amount.
  ASSERT_EQ(w().paytm->contentPanel->transform().childCount(), 2);
  EXPECT_EQ(Rows(0, "Amt"), "<color=#18C244>$</color> 100");
  EXPECT_EQ(Rows(1, "deposit"), "<color=#18C244>$</color> 500");
  EXPECT_EQ(Rows(1, "bonus"), "<color=#18C244>$</color> 50");
  EXPECT_EQ(Rows(1, "coins"), "<color=#F8E900>*</color> 25");

  engine::GameObject* row = w().paytm->contentPanel->transform().GetChild(1)->gameObject();
  // Pressing the row both fills the amount field and opens the page, with no separate tap on the
  // add button.
  row->GetComponent<engine::Button>()->Press();
  Frames(1);
  EXPECT_EQ(Text("deposit_panel/Panel/IF_amount"), "500");
  ASSERT_EQ(opened().size(), 1u);
  EXPECT_EQ(opened()[0], PageFor("500"));
  EXPECT_EQ(analytics().Last("AddMoneyRequest")->Param("amount"), "500");
  // The address holds the token: neither it nor the token is logged.
  EXPECT_FALSE(Logged("login_token="));
  EXPECT_FALSE(Logged("secret"));
  // The log line keeps the amount, which is enough to follow a deposit without the address.
  EXPECT_TRUE(Logged("amount 500"));

  // A second showing rebuilds the list from the new answer.
  Hide(w().depositPanel);
  Open(R"({"status":"success","data":[]})");
  Frames(1);
  EXPECT_EQ(w().paytm->contentPanel->transform().childCount(), 0);
}

TEST_F(DepositTest, TheAmountFieldDecidesWhetherAPageOpens) {
  struct Case {
    const char* name;
    std::function<void(PaytmHandler&)> enter;
    const char* page;  // the amount in the address, or null when nothing opens
    // The event is recorded before the amount is judged: "10.5" opens nothing but still counts 1,
    // while an empty field counts 0.
    int requestEvents;
  };
  // The amount is read as a whole number above zero and written out again, so "0200" ends up as
  // 200 in the address.
  const std::vector<Case> cases = {
      {"empty", [](PaytmHandler&) {}, nullptr, 0},
      {"preset 200", [](PaytmHandler& p) { p.AddOption2(); }, "200", 1},
      {"preset 100", [](PaytmHandler& p) { p.AddOption1(); }, "100", 1},
      {"typed 350", [](PaytmHandler& p) { p.IF_amount->SetText("350"); }, "350", 1},
      {"leading zeros", [](PaytmHandler& p) { p.IF_amount->SetText("0200"); }, "200", 1},
      {"not digits", [](PaytmHandler& p) { p.IF_amount->SetText("2OO"); }, nullptr, 1},
      {"fraction", [](PaytmHandler& p) { p.IF_amount->SetText("10.5"); }, nullptr, 1},
      {"zero", [](PaytmHandler& p) { p.IF_amount->SetText("0"); }, nullptr, 1},
      {"negative", [](PaytmHandler& p) { p.IF_amount->SetText("-50"); }, nullptr, 1},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    opened().clear();
    analytics().ClearEvents();
    // Clears the field so that the "empty" case, whose enter step does nothing, does not inherit
    // the previous amount.
    w().paytm->IF_amount->SetText("");
    c.enter(*w().paytm);
    Tap("deposit_panel/Panel/BtnAddMoney");
    EXPECT_EQ(analytics().CountEvents("AddMoneyRequest"), c.requestEvents);
    if (c.page) {
      ASSERT_EQ(opened().size(), 1u);
      EXPECT_EQ(opened()[0], PageFor(c.page));
    } else {
      EXPECT_TRUE(opened().empty());
    }
  }
  // The field takes digits only from the keyboard.
  w().paytm->IF_amount->SetText("");
  // Typing passes through the field's digit filter, which drops the letter. The cases above use
  // SetText, which gets round the filter, and so can test what happens to "2OO" or "-50".
  Type("deposit_panel/Panel/IF_amount", "2a5");
  EXPECT_EQ(Text("deposit_panel/Panel/IF_amount"), "25");
}

TEST_F(DepositTest, ResultMessagesChooseTheWordingAndTheEvents) {
  struct Case {
    const char* message;
    const char* popup;  // text of "Panel"/"Text", or null when the popup stays hidden
    // One number serves all three events, as they are expected to be sent together or not at all.
    int moneyEvents;    // AdMoney, MoneyDeposite and AddMoneySucceeded each
    int refreshes;
    std::vector<std::string> sharedPopups;
  };
  // A bonus or coin figure that is "0" or missing drops out of the sentence, and each combination
  // of the two has its own wording. The balance is refreshed after every success or failed status,
  // even if the figures cannot be read, but not for no_login, an unknown status or text that is
  // not JSON.
  const std::vector<Case> cases = {
      {R"({"status":"success","TXNAMOUNT":"200","bonus":"0","coins":"0"})",
       "<color=#18C244>$</color> 200 has been successfully added into your account.", 1, 1, {}},
      {R"({"status":"success","TXNAMOUNT":"200","bonus":"10","coins":"0"})",
       "<color=#18C244>$</color> 200 and <color=#18C244>$</color> 10 bonus has been successfully added into your account.",
       1, 1, {}},
      {R"({"status":"success","TXNAMOUNT":"200","bonus":"0","coins":"5"})",
       "<color=#18C244>$</color> 200 and <color=#F8E900>*</color> 5 coins has been successfully added into your account.",
       1, 1, {}},
      {R"({"status":"success","TXNAMOUNT":"200","bonus":25,"coins":50})",
       "<color=#18C244>$</color> 200 and <color=#18C244>$</color> 25 and <color=#F8E900>*</color> 50 bonus has been "
       "successfully added into your account.",
       1, 1, {}},
      {R"({"status":"success","TXNAMOUNT":"200"})",
       "<color=#18C244>$</color> 200 has been successfully added into your account.", 1, 1, {}},
      {R"({"status":"failed","error":"The payment was cancelled."})", "The payment was cancelled.", 0, 1, {}},
      {R"({"status":"no_login"})", nullptr, 0, 0, {"error_loginSession"}},
      {R"({"status":"weird"})", nullptr, 0, 0, {}},
      {"<html>not json</html>", nullptr, 0, 0, {}},
      // Figures that are not whole numbers are never shown or counted.
      {R"({"status":"success","TXNAMOUNT":"<b>200</b>","bonus":"0","coins":"0"})", nullptr, 0, 1, {"error_popUp"}},
      {R"({"status":"success","bonus":"10"})", nullptr, 0, 1, {"error_popUp"}},
      {R"({"status":"success","TXNAMOUNT":"200","bonus":"ten","coins":"0"})", nullptr, 0, 1, {"error_popUp"}},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    for (auto* g : {w().cashAddedSuccessful, Find("Canvas/error_popUp"), Find("Canvas/error_loginSession")})
      g->SetActive(false);
    server().ClearRecord();
    analytics().ClearEvents();
    // The Facebook record is not cleared by the lines above, so the counts are taken as
    // differences.
    const int fbBefore = FbEvents("MoneyDeposite"), adBefore = FbEvents("AdMoney");
    const int closes = vendors().webView->closeCount;
    w().paytm->AddOption2();
    // The page has to be open before a message can come from it, so every round starts a new
    // deposit.
    w().paytm->AddMoney();
    vendors().webView->PostFromPage(c.message);
    Frames(3);
    // Every message from the page closes the view exactly once, including one that cannot be
    // parsed.
    EXPECT_EQ(vendors().webView->closeCount, closes + 1);
    EXPECT_FALSE(vendors().webView->isOpen());
    EXPECT_EQ(Text("deposit_panel/Panel/txt_msg"), c.message);
    EXPECT_FALSE(IsActive("deposit_panel/Panel/txt_msg"));  // raw text is not for the player
    EXPECT_EQ(IsActive("Canvas/cashAddedSuccessful"), c.popup != nullptr);
    if (c.popup) {
      EXPECT_EQ(Text("Canvas/cashAddedSuccessful/Panel/Text"), c.popup);
    }
    EXPECT_EQ(FbEvents("MoneyDeposite") - fbBefore, c.moneyEvents);
    EXPECT_EQ(FbEvents("AdMoney") - adBefore, c.moneyEvents);
    EXPECT_EQ(analytics().CountEvents("AddMoneySucceeded"), c.moneyEvents);
    EXPECT_EQ(server().CountTo("send_player_money"), c.refreshes);
    EXPECT_EQ(Popups(), c.sharedPopups);
  }
  const auto& last = vendors().facebook->appEvents();
  // Searches from the end for the latest deposit event. The later cases send none, so it belongs
  // to the last success with readable figures, an amount of 200.
  auto it = std::find_if(last.rbegin(), last.rend(), [](auto& e) { return e.name == "MoneyDeposite"; });
  ASSERT_NE(it, last.rend());
  // A missing value becomes -1 and fails the comparison instead of throwing.
  EXPECT_EQ(it->valueToSum.value_or(-1), 200);
  EXPECT_EQ(it->params.at("DespositeAmt"), "200");
}

TEST_F(DepositTest, MessagesFromOtherOriginsAreIgnoredAndLoggedWithoutContent) {
  Open();
  w().paytm->AddOption3();
  w().paytm->AddMoney();
  // The payment page is open at this point, so the sender's origin is the sole reason to ignore
  // the message. The view must stay open, or a foreign message could end a payment.
  vendors().webView->PostFrom("https://pay.evil.test", R"({"status":"success","TXNAMOUNT":"9999"})");
  Frames(3);
  EXPECT_TRUE(vendors().webView->isOpen());
  EXPECT_FALSE(IsActive("Canvas/cashAddedSuccessful"));
  EXPECT_EQ(Text("deposit_panel/Panel/txt_msg"), "");
  EXPECT_FALSE(Logged("9999"));
  // Nor from a page of another site that is open in the web view now.
  vendors().webView->Open("https://pay.elsewhere.test/checkout");
  vendors().webView->PostFromPage(R"({"status":"success","TXNAMOUNT":"9999"})");
  Frames(3);
  EXPECT_TRUE(vendors().webView->isOpen());
  EXPECT_FALSE(IsActive("Canvas/cashAddedSuccessful"));
  EXPECT_TRUE(Logged("deposit: ignored a page message from another origin"));
  EXPECT_FALSE(Logged("9999"));
  // Opens the payment page again with the amount still in the field, replacing the foreign page.
  w().paytm->AddMoney();
  // The page's own message still gets through afterwards.
  vendors().webView->PostFromPage(R"({"status":"success","TXNAMOUNT":"500","bonus":"0","coins":"0"})");
  Frames(3);
  EXPECT_TRUE(IsActive("Canvas/cashAddedSuccessful"));
}

TEST_F(DepositTest, AResultIsHandledOnceAfterTheScreenWasShownAgain) {
  // Showing, hiding and showing again would leave two listeners if hiding did not remove the
  // first, and each event below would then count 2.
  Open();
  Hide(w().depositPanel);
  Open();
  w().paytm->AddOption2();
  w().paytm->AddMoney();
  vendors().webView->PostFromPage(R"({"status":"success","TXNAMOUNT":"200","bonus":"0","coins":"0"})");
  Frames(3);
  EXPECT_EQ(analytics().CountEvents("AddMoneySucceeded"), 1);
  EXPECT_EQ(FbEvents("AdMoney"), 1);
  EXPECT_EQ(FbEvents("MoneyDeposite"), 1);

  // Hidden, the screen no longer listens.
  Hide(w().depositPanel);
  w().cashAddedSuccessful->SetActive(false);
  // Opens the right page directly, without the screen. The origin matches, so only the hidden
  // screen can explain why nothing happens.
  vendors().webView->Open(PageFor("100"));
  vendors().webView->PostFromPage(R"({"status":"success","TXNAMOUNT":"100","bonus":"0","coins":"0"})");
  Frames(3);
  EXPECT_FALSE(IsActive("Canvas/cashAddedSuccessful"));
}

TEST_F(DepositTest, OfferAnswersThatCannotBeUsedKeepTheEarlierRows) {
  struct Case {
    const char* name;
    platform::ScriptedAnswer answer;
    std::vector<std::string> popups;
  };
  // The last three cases show no popup, yet like the others they must leave the existing rows
  // alone.
  std::vector<Case> cases = {
      {"http error with a body", platform::ScriptedAnswer::Status(500, "oops"), {"error_connectionPopup"}},
      {"failed", platform::ScriptedAnswer::Json(R"({"status":"failed","error":"No offers today"})"), {"error_popUp"}},
      {"cut short", platform::ScriptedAnswer::Json("{\"status\":"), {}},
      {"missing status", platform::ScriptedAnswer::Json(R"({"data":[]})"), {}},
      {"unknown status", platform::ScriptedAnswer::Json(R"({"status":"bogus"})"), {}},
  };
  for (auto& f : test::StandardFailures()) cases.push_back({f.name, f.answer, f.popups});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Hide(w().depositPanel);
    // Each round first loads one good offer, so that there is a row to lose when the second answer
    // fails.
    Open(R"({"status":"success","data":[{"deposits":100,"bonus":0,"coins":0}]})");
    Frames(1);
    ASSERT_EQ(w().paytm->contentPanel->transform().childCount(), 1);
    for (auto& p : Popups()) Find("Canvas/" + p)->SetActive(false);
    Hide(w().depositPanel);
    server().Answer("cash_back", c.answer);
    Show(w().depositPanel);
    Frames(3);
    // Still one row: the old list was neither cleared nor added to.
    EXPECT_EQ(w().paytm->contentPanel->transform().childCount(), 1);
    EXPECT_EQ(Popups(), c.popups);
  }

  // An answer that arrives after the screen closed is not handled.
  Hide(w().depositPanel);
  for (auto& p : Popups()) Find("Canvas/" + p)->SetActive(false);
  // A failed status would raise a popup if it were handled, which makes a dropped answer visible
  // as an empty popup list.
  server().Hold("cash_back", R"({"status":"failed","error":"late"})");
  Show(w().depositPanel);
  Hide(w().depositPanel);
  server().Release("cash_back");
  Frames(3);
  EXPECT_EQ(Popups(), std::vector<std::string>{});
}

TEST_F(DepositTest, BackClosesTheScreenOnlyWhenItIsOnTop) {
  Open();
  EXPECT_EQ(stack().Top(), w().depositPanel);
  // The other panel is only put on the stack, not shown. That is enough for Back to leave the
  // deposit screen alone.
  stack().Add(w().withdrawPanel);  // another screen above it
  Back();
  EXPECT_TRUE(w().depositPanel->activeSelf());
  stack().Remove(w().withdrawPanel);
  Back();
  EXPECT_FALSE(w().depositPanel->activeSelf());
  EXPECT_FALSE(stack().Contains(w().depositPanel));
}

}  // namespace
}  // namespace arena::wallet_test
