/*
 * Covers the invite and redeem panels and the rating popup, with a test device recording share
 * sheets, the clipboard and opened store pages. The referral tests follow a share from the press
 * until the app has the focus again, and a friend's code from the input field to the panel's own
 * popups. The rating tests follow the tapped stars to the request, the store page and the closing
 * of the popup. Several tests hide a panel while work is pending, to show that nothing of it stays
 * behind.
 */
#include <gtest/gtest.h>

#include "client/wallet/InviteFriend.h"
#include "client/wallet/NativeShareScript.h"
#include "client/wallet/RatingPopup.h"
#include "tests/client/wallet/WalletSceneTest.h"

namespace arena::wallet_test {
namespace {

class ReferralTest : public WalletSceneTest {
 protected:
  void OpenInvite() {
    Show(w().inviteFriendPanel);
    w().inviteFriend->OpenInviteFriend();
  }
  // The helper puts the panel on the Back stack itself, so that a test can see whether it is taken
  // off again.
  void OpenRedeem() {
    Show(w().redeemCodePanel);
    stack().Add(w().redeemCodePanel);
  }
  const std::vector<platform::TestDevice::ShareCall>& shares() { return vendors().device->shares; }
};

TEST_F(ReferralTest, OneShareSheetPerPressUntilThePlayerIsBack) {
  // The sheet exists on Android only. Without this flag no share would be recorded.
  vendors().device->android = true;
  gm()->REF_AMOUNT = "0.05";
  OpenInvite();
  Tap("inviteFriend_panel/Panel/BtnShare");
  RunFor(0.5);
  Tap("inviteFriend_panel/Panel/BtnShare");  // within the second: ignored
  ASSERT_EQ(shares().size(), 1u);
  EXPECT_EQ(shares()[0].text,
            "https://play.google.com/store/apps/details?id=com.quorvane.arena Download Quorvane Lite and use my invite "
            "code ASHA77 to get free cash worth Rs.0.05! Let the games begin!");
  // The title gives the amount to one decimal, so 0.05 appears as 0.1, while the message above
  // keeps the text as it was set.
  EXPECT_EQ(shares()[0].chooserTitle, "Refer and earn Rs.0.1");
  EXPECT_EQ(prefs().GetInt("is_shared", 0), 1);
  EXPECT_EQ(analytics().CountEvents("Invite friend Sent"), 1);

  // Away in the sheet: still busy until the app has the focus again.
  engine().SetFocus(false);
  // Two seconds is longer than the wait that blocked the second press, so what still blocks this
  // one is the missing focus.
  RunFor(2);
  Tap("inviteFriend_panel/Panel/BtnShare");
  EXPECT_EQ(shares().size(), 1u);
  engine().SetFocus(true);
  Frames(2);
  Tap("inviteFriend_panel/Panel/BtnShare");
  RunFor(0.5);
  EXPECT_EQ(shares().size(), 2u);
}

TEST_F(ReferralTest, HidingThePanelMidShareDoesNotLeaveTheButtonDead) {
  vendors().device->android = true;
  OpenInvite();
  Tap("inviteFriend_panel/Panel/BtnShare");
  // The sheet opens a moment after the press, and hiding the panel in between cancels it. The busy
  // state has to be cleared as well, or the press after reopening would be ignored.
  Hide(w().inviteFriendPanel);
  RunFor(2);
  EXPECT_TRUE(shares().empty());
  OpenInvite();
  Tap("inviteFriend_panel/Panel/BtnShare");
  RunFor(0.5);
  EXPECT_EQ(shares().size(), 1u);
}

TEST_F(ReferralTest, OffAndroidNoSheetOpensAndNothingIsMarkedShared) {
  OpenInvite();
  Tap("inviteFriend_panel/Panel/BtnShare");
  RunFor(2);
  EXPECT_TRUE(shares().empty());
  // Checks for the key itself, since a stored 0 would already be a trace of a share that never
  // took place.
  EXPECT_FALSE(prefs().HasKey("is_shared"));
}

TEST_F(ReferralTest, CopyPutsTheCodeOnTheClipboardAndTheNoteGoesAfterTwoSeconds) {
  // The code contains tags to show that it is neither interpreted on screen nor stripped on its
  // way to the clipboard.
  gm()->REF_CODE = "<b>AS</b>HA";
  OpenInvite();
  EXPECT_FALSE(w().inviteShare->txt_refCode->supportRichText);  // a code is shown as typed
  Tap("inviteFriend_panel/Panel/BtnCopy");
  EXPECT_EQ(vendors().device->Clipboard(), "<b>AS</b>HA");
  EXPECT_TRUE(IsActive("inviteFriend_panel/Panel/clipboardText"));
  // The note is still there at 1.8 seconds and gone at 2.1.
  RunFor(1.8);
  EXPECT_TRUE(IsActive("inviteFriend_panel/Panel/clipboardText"));
  RunFor(0.3);
  EXPECT_FALSE(IsActive("inviteFriend_panel/Panel/clipboardText"));
}

TEST_F(ReferralTest, RedeemAnswersAndTheirPopups) {
  struct Case {
    const char* name;
    platform::ScriptedAnswer answer;
    bool confirm, error;
    const char* errorText;
    bool panelStays;
  };
  // Only a transport failure closes the panel. A malformed answer has no message to show, so its
  // popup opens with an empty text.
  const std::vector<Case> cases = {
      {"success", platform::ScriptedAnswer::Json(R"({"status":"success"})"), true, false, "", true},
      {"refused", platform::ScriptedAnswer::Json(R"({"status":"failed","error":"Invalid code"})"), false, true,
       "Invalid code", true},
      {"no_login stays here", platform::ScriptedAnswer::Json(R"({"status":"no_login","error":"Signed out"})"), false,
       true, "Signed out", true},
      {"malformed", platform::ScriptedAnswer::Json("]]"), false, true, "", true},
      {"transport failure", platform::ScriptedAnswer::Network("Cannot resolve host"), false, true,
       "Cannot resolve host", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* p : {"Canvas/ErrorPopupReferral", "Canvas/ConfirmMoneyPopup"}) Find(p)->SetActive(false);
    server().ClearRecord();
    server().Answer("add_ref_code", c.answer);
    OpenRedeem();
    Type("redeemCode_panel/Panel/InputField", "FRIEND9");
    Tap("redeemCode_panel/Panel/BtnRedeem");
    Frames(2);
    const auto* post = LastPost("add_ref_code");
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->FieldNames(), (std::vector<std::string>{"player_id", "login_token", "friends_code", "version_no"}));
    EXPECT_EQ(post->Field("friends_code"), "FRIEND9");
    EXPECT_FALSE(IsActive("Canvas/LoadingPanelReferral"));
    EXPECT_EQ(IsActive("Canvas/ConfirmMoneyPopup"), c.confirm);
    EXPECT_EQ(IsActive("Canvas/ErrorPopupReferral"), c.error);
    if (c.error) {
      EXPECT_EQ(Text("Canvas/ErrorPopupReferral/Panel/Text"), c.errorText);
    }
    EXPECT_EQ(w().redeemCodePanel->activeSelf(), c.panelStays);
    // The stack must agree with the panel: an entry left behind for a closed panel would take the
    // next Back press.
    EXPECT_EQ(stack().Contains(w().redeemCodePanel), c.panelStays);
    EXPECT_EQ(Popups(), std::vector<std::string>{});  // never the shared handler
    w().redeemCodePanel->SetActive(false);
    stack().Clear();
    // The field keeps its text when the panel closes, so it is emptied for the next case to type
    // into.
    Find("redeemCode_panel/Panel/InputField")->GetComponent<engine::InputField>()->SetText("");
  }
  // The events are not cleared between cases, so this is one for each press, whatever the answer
  // was.
  EXPECT_EQ(analytics().CountEvents("Redeem Code Pressed"), static_cast<int>(cases.size()));
}

TEST_F(ReferralTest, ClosingTheRedeemPanelMidRequestLeavesNoOverlay) {
  server().Hold("add_ref_code", R"({"status":"failed","error":"late"})");
  OpenRedeem();
  Tap("redeemCode_panel/Panel/BtnRedeem");
  EXPECT_TRUE(IsActive("Canvas/LoadingPanelReferral"));
  // Hiding removes the overlay at once. No frame runs before the check, and the answer is still
  // held.
  Hide(w().redeemCodePanel);
  EXPECT_FALSE(IsActive("Canvas/LoadingPanelReferral"));
  server().Release("add_ref_code");
  Frames(3);
  EXPECT_FALSE(IsActive("Canvas/ErrorPopupReferral"));
}

TEST_F(ReferralTest, BackOnTheInvitePanelReturnsToTheHomeTab) {
  // Starts on another tab, since a return to the first would not show if the test began there.
  tabs()->ChangeTab(2);
  OpenInvite();
  stack().Add(w().depositPanel);  // another panel above it
  Back();
  EXPECT_TRUE(w().inviteFriendPanel->activeSelf());
  stack().Remove(w().depositPanel);
  Back();
  EXPECT_FALSE(w().inviteFriendPanel->activeSelf());
  EXPECT_FALSE(stack().Contains(w().inviteFriendPanel));
  EXPECT_TRUE(IsActive("TabHandler/tab1"));
  EXPECT_FALSE(IsActive("TabHandler/tab2"));

  // While the profile screen shows, its own Back handling closes the panel.
  engine::GameObject* profile = engine::MakeRect("profile_panel", Find("Canvas/TabHandler"), engine::UiRect::Stretch())->gameObject();
  // The profile object is active from its creation, which is the condition under which the invite
  // panel leaves Back alone. Both the panel and the tab stay as they were.
  w().inviteFriend->profile_panel = profile;
  tabs()->ChangeTab(2);
  OpenInvite();
  Back();
  EXPECT_TRUE(w().inviteFriendPanel->activeSelf());
  EXPECT_TRUE(IsActive("TabHandler/tab2"));
}

class RatingTest : public WalletSceneTest {
 protected:
  RatingPopup& rating() { return *w().rating; }
  // One character for each star from left to right, so a rating of 3 reads "***..".
  std::string Filled() {
    std::string out;
    for (int i = 1; i <= 5; ++i) out += IsActive("rating_panel/Panel/Star" + std::to_string(i) + "/fill") ? '*' : '.';
    return out;
  }
};

TEST_F(RatingTest, StarsRatingAndStorePage) {
  struct Case {
    std::vector<int> taps;
    const char* filled;
    const char* sent;
    bool store;
  };
  // The last tap wins, so 5 followed by 2 sends 2 and empties the upper stars. Ratings of 4 and 5
  // open the store page, and submitting without a tap sends 0.
  const std::vector<Case> cases = {
      {{3}, "***..", "3", false}, {{4}, "****.", "4", true},   {{}, ".....", "0", false},
      {{5, 2}, "**...", "2", false}, {{5}, "*****", "5", true},
  };
  server().AnswerJson("update_rating", R"({"status":"success"})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    // One popup serves all cases, so the stored rating and the drawn stars are both put back to
    // zero.
    rating().starSelected = 0;
    rating().SelectStars(0);
    vendors().device->opened.clear();
    Show(w().ratingPanel);
    for (int star : c.taps) Tap("rating_panel/Panel/Star" + std::to_string(star));
    EXPECT_EQ(Filled(), c.filled);
    Tap("rating_panel/Panel/BtnSubmit");
    // Checked before a frame has run, so the store page does not wait for the server.
    EXPECT_EQ(vendors().device->opened,
              c.store ? std::vector<std::string>{"market://details?id=com.quorvane.arena"} : std::vector<std::string>{});
    Frames(2);
    const auto* post = LastPost("update_rating");
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->FieldNames(), (std::vector<std::string>{"player_id", "login_token", "version_no", "rating"}));
    EXPECT_EQ(post->Field("rating"), c.sent);
    EXPECT_FALSE(w().ratingPanel->activeSelf());
  }
  EXPECT_EQ(analytics().CountEvents("Rating Submitted"), static_cast<int>(cases.size()));
}

TEST_F(RatingTest, AFailedRatingClosesQuietly) {
  for (auto answer : {platform::ScriptedAnswer::Network(), platform::ScriptedAnswer::Json(R"({"status":"failed"})"),
                      platform::ScriptedAnswer::Json("nonsense")}) {
    server().Answer("update_rating", answer);
    Show(w().ratingPanel);
    Tap("rating_panel/Panel/Star4");
    Tap("rating_panel/Panel/BtnSubmit");
    Frames(2);
    EXPECT_FALSE(w().ratingPanel->activeSelf());
    EXPECT_EQ(Popups(), std::vector<std::string>{});
    EXPECT_FALSE(IsActive("Canvas/popUp_error"));
  }
  // The error texts are filled in although the popup itself is not shown.
  EXPECT_EQ(Text("Canvas/popUp_error/txt_head"), "Oops!");
  EXPECT_EQ(Text("Canvas/popUp_error/text"), "You are not connected to the internet");
  // The event depends on a success answer, and none of the three is one.
  EXPECT_EQ(analytics().CountEvents("Rating Submitted"), 0);
  // The store page opened each time all the same, before the answer.
  EXPECT_EQ(vendors().device->opened.size(), 3u);
}

TEST_F(RatingTest, LaterAndBackCloseThePopupAloneWithoutARating) {
  // A screen stays open behind it.
  Show(w().withdrawPanel);
  for (bool byBack : {false, true}) {
    SCOPED_TRACE(byBack ? "Back" : "Later");
    Show(w().ratingPanel);
    Tap("rating_panel/Panel/Star2");
    if (byBack) Back();
    else Tap("rating_panel/Panel/BtnLater");
    Frames(2);
    EXPECT_FALSE(w().ratingPanel->activeSelf());
    EXPECT_TRUE(w().withdrawPanel->activeSelf());
  }
  EXPECT_EQ(server().CountTo("update_rating"), 0);
  EXPECT_TRUE(vendors().device->opened.empty());
  // With the popup gone, the next Back reaches the screen behind it, so the earlier one closed a
  // single layer.
  Back();
  EXPECT_FALSE(w().withdrawPanel->activeSelf());
}

}  // namespace
}  // namespace arena::wallet_test
