/*
 * Tests the player's own profile tab against a scripted server: loading and filling it, the
 * withdrawal gate, renaming, the panels opened from it, and picking and uploading a picture. Tests
 * mostly open the tab with a scripted answer and tap buttons by path, so the scene's wiring is
 * covered along with the methods. Activating the tab starts the request and hiding it cancels one
 * in flight, which is why table rounds hide it before loading again. Event counts add up over the
 * rounds of a test. A second fixture builds a small scene by hand to check the blocks of the
 * non-store build.
 */
#include <string>
#include <vector>

#include "client/core/LoadingScreen.h"
#include "engine/input/Input.h"
#include "tests/client/account/profile/AccountFixture.h"

namespace arena::account_test {
namespace {

using ProfileTest = AccountTest;

// A null object or one without a Selectable counts as not interactable, so a false result does not
// prove that the object exists.
bool Interactable(engine::GameObject* g) {
  auto* s = g ? g->GetComponent<engine::Selectable>() : nullptr;
  return s && s->interactable;
}

TEST_F(ProfileTest, ShowingTheTabAsksForTheProfileAndFillsTheStoreBuildScreen) {
  json a = ProfileAnswer();
  a["name"] = "<color=red>Asha</color>";
  a["profile_pic"] = "p42.png";
  server().AnswerJson("get_profile", a.dump());
  // Held without a body; the picture's bytes are supplied at the release further down, after the
  // texts have been checked.
  server().Hold(arena::test::UploadUrl("p42.png"));
  ASSERT_TRUE(Tap("Canvas/TabHandler/TabBar/BtnAccount"));
  // Checked before a frame has run: the tap itself must put the overlay up and the tab on the
  // stack.
  EXPECT_TRUE(Shown("Canvas/TabHandler/profile_panel/loading_profile"));
  EXPECT_EQ(stack().Top(), Find(kProfile));
  EXPECT_EQ(stack().size(), 1);  // the tab stands in the stack once
  Frames(2);
  EXPECT_EQ(FieldsOf(LastPost("get_profile")),
            (Fields{{"login_token", kToken}, {"player_id", "42"}, {"version_no", "46"}}));
  EXPECT_EQ(LastPost("get_profile")->url, std::string(kBase) + "admin/store/get_profile");

  EXPECT_EQ(engine::RichText::Strip(Text(P("Head/txt_name"))), "<color=red>Asha</color>");  // plain text
  // The colour tags in the money lines are the screen's own and are compared raw. The name comes
  // from a player, so its tags have to survive Strip.
  EXPECT_EQ(Text(P("Account/WexleyMoney/txt_wexleyMoney")), "<color=#18C244>$</color> 12.5");
  EXPECT_EQ(Text(P("Account/WexleyMoney/txt_extraText")), "Wallet");
  EXPECT_EQ(Text(P("Account/Winnings/txt_winnings")), "<color=#18C244>$</color> 3");
  EXPECT_EQ(Text(P("Account/Winnings/txt_extraText")), "Withdraw from Rs. 10");
  EXPECT_EQ(Text(P("Account/Coins/txt_coins")), "<color=#ffb700>*</color> 250");
  EXPECT_EQ(Text(P("PlayingHistory/txt_leaguePlayed")), "9");
  EXPECT_EQ(Text(P("PlayingHistory/txt_totalWinning")), "4");
  EXPECT_EQ(Text(P("txt_myRefCode")), "ASHA42");
  // The referral amount is passed on to the game manager; the invite and redeem panels quote the
  // same 0.10 in their texts.
  EXPECT_EQ(gm()->REF_AMOUNT, "0.10");
  EXPECT_EQ(profile()->SUPER_WINNINGS, 40);
  EXPECT_EQ(profile()->kyc_status, 1);
  // The buttons become usable once a known verification word has arrived, even if withdrawing is
  // not yet possible; the tap then decides what opens.
  EXPECT_TRUE(Interactable(Find(P("Account/WexleyMoney/BtnWithdraw"))));
  EXPECT_TRUE(Interactable(Find(P("Account/Winnings/BtnWithdraw"))));

  // The overlay waits for the picture, which then replaces the placeholder.
  EXPECT_TRUE(Shown("Canvas/TabHandler/profile_panel/loading_profile"));
  EXPECT_EQ(LastPost(arena::test::UploadUrl("p42.png"))->url, std::string(kBase) + "admin/uploads/p42.png");
  server().Release(arena::test::UploadUrl("p42.png"), platform::ScriptedAnswer::Bytes(Png(64, 32)));
  Frames(2);
  EXPECT_FALSE(Shown("Canvas/TabHandler/profile_panel/loading_profile"));
  ASSERT_TRUE(ImageOf(P("Head/Image/img_profilePic")));
  // The downloaded picture is 64 by 32, so a width of 64 shows that it was this one that replaced
  // the placeholder.
  EXPECT_EQ(ImageOf(P("Head/Image/img_profilePic"))->texture->width, 64);
}

TEST_F(ProfileTest, PictureSourcesAndFailedDownloadsKeepTheOldPicture) {
  // profilePic and fbPic go into the answer, answer is what the download gets, and replaced tells
  // whether the sprite must differ from the one before the round.
  struct Case {
    const char* what;
    json profilePic, fbPic;
    std::string expectGet;  // empty: no download
    platform::ScriptedAnswer answer;
    bool replaced;
  };
  const std::string fb = "https://graph.example/pic.png";
  // The last row offers a facebook picture as well, yet one GET is expected: a failed uploaded
  // picture is not followed by a try at the other.
  std::vector<Case> cases = {
      {"facebook picture when none was uploaded", nullptr, fb, fb, platform::ScriptedAnswer::Bytes(Png(8, 8)), true},
      {"neither: nothing fetched", nullptr, nullptr, "", {}, false},
      {"not found", "gone.png", nullptr, std::string(kBase) + "admin/uploads/gone.png",
       platform::ScriptedAnswer::Status(404, "not found"), false},
      {"not a picture", "junk.png", nullptr, std::string(kBase) + "admin/uploads/junk.png",
       platform::ScriptedAnswer::Json("<html>oops</html>"), false},
      {"network failure", "net.png", fb, std::string(kBase) + "admin/uploads/net.png",
       platform::ScriptedAnswer::Network(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Find(kProfile)->SetActive(false);
    engine::Image* img = Find(P("Head/Image/img_profilePic"))->GetComponent<engine::Image>();
    // Taken anew in each round, because the first row replaces the picture and the later ones must
    // keep that replacement, not the original placeholder.
    engine::SpritePtr before = img->sprite;
    server().ClearRecord();
    json a = ProfileAnswer();
    a["profile_pic"] = c.profilePic;
    a["fb_pic_url"] = c.fbPic;
    // The download starts by itself once the profile has been applied, so its answer has to be
    // scripted before the tab opens.
    if (!c.expectGet.empty()) server().Answer(c.expectGet, c.answer);
    OpenProfile(a);
    Frames(2);
    int gets = 0;
    // The profile is fetched by POST, so counting GETs counts picture downloads alone.
    for (const auto& r : server().requests()) gets += r.method == "GET";
    EXPECT_EQ(gets, c.expectGet.empty() ? 0 : 1);
    if (!c.expectGet.empty()) { EXPECT_EQ(server().requests().back().url, c.expectGet); }
    EXPECT_EQ(img->sprite != before, c.replaced);
    EXPECT_FALSE(Shown("Canvas/TabHandler/profile_panel/loading_profile"));
    EXPECT_FALSE(AnyErrorPopup());
  }
}

TEST_F(ProfileTest, GuestWithoutNumberSeesSignUpInsteadOfRedeem) {
  struct Case {
    json isGuest, mobile;
    bool signUp;
  };
  // Sign-up needs both a guest flag of 1, as text or number, and no mobile number. A guest with a
  // number, a 0 and an unexpected word such as "yes" all get the redeem button.
  for (const Case& c : std::vector<Case>{{"1", nullptr, true}, {1, nullptr, true}, {"1", "9876543210", false},
                                         {"0", nullptr, false}, {"yes", nullptr, false}}) {
    SCOPED_TRACE(c.isGuest.dump() + " " + c.mobile.dump());
    Find(kProfile)->SetActive(false);
    json a = ProfileAnswer();
    a["is_guest"] = c.isGuest;
    a["mobile"] = c.mobile;
    OpenProfile(a);
    // The two buttons exclude each other, so exactly one of them is shown in each round.
    EXPECT_EQ(Shown(P("BtnSignUp")), c.signUp);
    EXPECT_EQ(Shown(P("BtnRedeemCode")), !c.signUp);
  }
}

TEST_F(ProfileTest, WithdrawGateFollowsTheVerificationState) {
  struct Case {
    const char* kyc;
    const char* button;  // the block whose withdraw button is tapped
    std::string head, description, submitLabel;  // the popup; empty head: no popup
    std::string withdrawType;                    // the withdrawal panel; empty: stays closed
    std::string amount;
  };
  const std::string notSubmitted =
      "To withdraw cash, you will need to complete your KYC. After submission, it will take upto 2 working days to "
      "get verified.";
  // A pending request has no submit button, since there is nothing to do but wait. The failed row
  // takes its description from the server's msg, which is set in all rounds, so the other rows
  // also prove that it is ignored there.
  std::vector<Case> cases = {
      {"pending", "WexleyMoney", "KYC Request Pending",
       "Your KYC submission is processing. Please check back in some time.", "", "", ""},
      {"failed", "Winnings", "KYC Request Failed", "Blurred photo", "Request Again", "", ""},
      {"not_submitted", "WexleyMoney", "Request KYC", notSubmitted, "COMPLETE VERIFICATION", "", ""},
      {"done", "Winnings", "", "", "", "2", "40"},   // type 2 pre-fills the super winnings
      {"done", "WexleyMoney", "", "", "", "1", "5"},  // type 1 leaves the amount as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kyc) + " via " + c.button);
    Find(kProfile)->SetActive(false);
    Find("withdraw_panel")->SetActive(false);
    // A known amount for each round. Without it the last row, which must leave the field alone,
    // would find the 40 filled in by the row before it.
    Find("withdraw_panel/Panel/Amount")->GetComponent<engine::InputField>()->SetText("5");
    json a = ProfileAnswer();
    a["kyc_status"] = c.kyc;
    a["msg"] = "Blurred photo";
    OpenProfile(a);
    // The event count runs on over the rounds, so each one compares with its own starting value.
    const int before = Count("OpenWithdraw");
    ASSERT_TRUE(Tap(P(std::string("Account/") + c.button + "/BtnWithdraw")));
    EXPECT_EQ(Count("OpenWithdraw"), before + 1);
    const std::string popup = "Canvas/TabHandler/profile_panel/completeKYC_popUp";
    EXPECT_EQ(Shown(popup), !c.head.empty());
    if (!c.head.empty()) {
      EXPECT_EQ(Text(popup + "/Panel/txt_head"), c.head);
      EXPECT_EQ(Text(popup + "/Panel/txt_description"), c.description);
      EXPECT_EQ(Shown(popup + "/Panel/BtnSubmit"), !c.submitLabel.empty());
      if (!c.submitLabel.empty()) { EXPECT_EQ(Text(popup + "/Panel/BtnSubmit/Text"), c.submitLabel); }
      // The popup must be on top of the stack, or Back would act on the profile beneath it
      // instead.
      EXPECT_EQ(stack().Top(), Find(popup));
      Back();
      EXPECT_FALSE(Shown(popup));
      EXPECT_TRUE(Shown(kProfile));
    }
    EXPECT_EQ(Shown("withdraw_panel"), !c.withdrawType.empty());
    if (!c.withdrawType.empty()) {
      EXPECT_EQ(Text("withdraw_panel/txt_withdrawType"), c.withdrawType);
      EXPECT_EQ(Text("withdraw_panel/Panel/Amount"), c.amount);
    }
  }
}

TEST_F(ProfileTest, UnknownVerificationWordKeepsTheLastState) {
  // On a fresh screen the buttons keep their scene state and the gate only counts the event.
  json a = ProfileAnswer();
  a["kyc_status"] = "under_review";
  OpenProfile(a);
  // 0 is the state before any known word has arrived, and "under_review" does not move it.
  EXPECT_EQ(profile()->kyc_status, 0);
  EXPECT_FALSE(Interactable(Find(P("Account/WexleyMoney/BtnWithdraw"))));
  // Called directly, because the button is not interactable in this state.
  profile()->OpenWithdraw(1);
  EXPECT_EQ(Count("OpenWithdraw"), 1);
  EXPECT_FALSE(Shown("Canvas/TabHandler/profile_panel/completeKYC_popUp"));
  EXPECT_FALSE(Shown("withdraw_panel"));

  // After a known word, an unknown one leaves it in place.
  a["kyc_status"] = "done";
  server().AnswerJson("get_profile", a.dump());
  // Reloads with the tab still open; no hiding is needed in between.
  profile()->ShowProfile();
  Frames(2);
  // A number instead of a word is treated like an unknown word, so the 2 that "done" produced must
  // still stand at the end.
  a["kyc_status"] = 7;
  server().AnswerJson("get_profile", a.dump());
  profile()->ShowProfile();
  Frames(2);
  EXPECT_EQ(profile()->kyc_status, 2);
}

TEST_F(ProfileTest, VerificationPopupLeadsIntoTheForm) {
  json a = ProfileAnswer();
  a["kyc_status"] = "not_submitted";
  OpenProfile(a);
  ASSERT_TRUE(Tap(P("Account/WexleyMoney/BtnWithdraw")));
  // Submitting swaps the popup for the form, so Back from the form leads to the profile and not to
  // the popup again.
  ASSERT_TRUE(Tap("completeKYC_popUp/Panel/BtnSubmit"));
  EXPECT_FALSE(Shown("completeKYC_popUp"));
  EXPECT_TRUE(Shown("kyc_panel"));
  EXPECT_EQ(stack().Top(), Find("kyc_panel"));
  Back();
  EXPECT_FALSE(Shown("kyc_panel"));
  EXPECT_TRUE(Shown(kProfile));
}

TEST_F(ProfileTest, RenameChecksTheLengthAndShowsTheAnswer) {
  OpenProfile();
  const std::string panel = "Canvas/TabHandler/profile_panel/changeName_panel";
  ASSERT_TRUE(Tap(P("Head/BtnChangeName")));
  EXPECT_TRUE(Shown(panel));
  // The current name appears as the placeholder, so the field itself starts without the old name
  // as its text.
  EXPECT_EQ(Text(panel + "/Panel/InputField/Placeholder"), "Asha");
  EXPECT_EQ(Count("OpenChangeName"), 1);
  auto* input = Find(panel + "/Panel/InputField")->GetComponent<engine::InputField>();

  // Lengths count UTF-16 units: an emoji takes two.
  struct Name {
    std::string text;
    bool sent;
  };
  // The limits are 3 and 15: the refused alphabet string has 16 letters and the accepted one 15.
  // The emoji is 4 bytes but 2 units, so alone it is too short, and with "a" it makes 3. The
  // literal is split before "a" because the hex escape would otherwise take that letter as another
  // digit.
  for (const Name& n : std::vector<Name>{{"", false},
                                         {"ab", false},
                                         {"abcdefghijklmnop", false},
                                         {"\xF0\x9F\x98\x80", false},
                                         {"abc", true},
                                         {"abcdefghijklmno", true},
                                         {"\xF0\x9F\x98\x80" "a", true}}) {
    SCOPED_TRACE(n.text);
    // Cleared for each name, so the count below is 0 or 1 for this name alone.
    server().ClearRecord();
    // Held so that the overlay can be seen while the request is in flight.
    server().Hold("change_name", R"({"status":"success"})");
    input->SetText(n.text);
    ASSERT_TRUE(Tap(panel + "/Panel/BtnSubmit"));
    EXPECT_EQ(server().CountTo("change_name"), n.sent ? 1 : 0);
    if (!n.sent) {
      EXPECT_TRUE(Shown(panel + "/Panel/txt_feedback"));
      EXPECT_EQ(Text(panel + "/Panel/txt_feedback"), "Your name must be 3 to 15 characters long.");
    }
    if (n.sent) {
      EXPECT_EQ(FieldsOf(LastPost("change_name")),
                (Fields{{"player_id", "42"}, {"login_token", kToken}, {"version_no", "46"}, {"new_name", n.text}}));
      EXPECT_TRUE(Shown("Canvas/TabHandler/profile_panel/loading_profile"));
      server().Forget("change_name");
      // Released as a refusal, because an accepted name closes the panel and the next round needs
      // it open.
      server().Release("change_name", platform::ScriptedAnswer::Json(R"({"status":"failed","error":"taken"})"));
      Frames(2);
    }
    ASSERT_TRUE(Shown(panel));
  }
}

TEST_F(ProfileTest, RenameAnswers) {
  const std::string panel = "Canvas/TabHandler/profile_panel/changeName_panel";
  struct Case {
    const char* what;
    platform::ScriptedAnswer answer;
    bool panelOpen;
    std::string feedback;  // shown in the panel; empty: hidden
    std::string name;      // the name line afterwards
    bool connectionPopup;
  };
  // A refusal or an unreadable answer keeps the panel open with a message, falling back to a fixed
  // sentence when the server gives none. A server error or transport failure closes the panel and
  // raises the connection popup instead.
  std::vector<Case> cases = {
      {"accepted", platform::ScriptedAnswer::Json(R"({"status":"success"})"), false, "", "<b>Raj</b>", false},
      {"refused", platform::ScriptedAnswer::Json(R"({"status":"failed","error":"Name already taken"})"), true,
       "Name already taken", "Asha", false},
      {"refused without words", platform::ScriptedAnswer::Json(R"({"status":"no_login"})"), true,
       "Could not change your name. Please try again.", "Asha", false},
      {"malformed", platform::ScriptedAnswer::Json("<html>"), true, "Could not change your name. Please try again.", "Asha", false},
      {"server error", platform::ScriptedAnswer::Status(500, "boom"), false, "", "Asha", true},
      {"transport failure", platform::ScriptedAnswer::Network(), false, "", "Asha", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rounds that end in a refusal leave the panel open, so it is closed before the next one
    // starts.
    profile()->CloseChangeNamePanel();
    Find(kProfile)->SetActive(false);
    Find("Canvas/error_connectionPopup")->SetActive(false);
    // Loading again puts "Asha" back after the accepted round, so the refused rounds have a known
    // name to keep.
    OpenProfile();
    ASSERT_TRUE(Tap(P("Head/BtnChangeName")));
    server().Answer("change_name", c.answer);
    // The success answer carries no name, so the name line has to be filled from this typed text,
    // and its tags must show up as plain characters there too.
    Find(panel + "/Panel/InputField")->GetComponent<engine::InputField>()->SetText("<b>Raj</b>");
    ASSERT_TRUE(Tap(panel + "/Panel/BtnSubmit"));
    Frames(2);
    EXPECT_EQ(Shown(panel), c.panelOpen);
    EXPECT_EQ(Shown(panel + "/Panel/txt_feedback"), !c.feedback.empty() && c.panelOpen);
    if (c.panelOpen) { EXPECT_EQ(Text(panel + "/Panel/txt_feedback"), c.feedback); }
    EXPECT_EQ(engine::RichText::Strip(Text(P("Head/txt_name"))), c.name);
    EXPECT_EQ(ConnectionPopup(), c.connectionPopup);
    EXPECT_FALSE(SignedOutPopup());  // a refusal stays inside the panel
    EXPECT_FALSE(Shown("Canvas/TabHandler/profile_panel/loading_profile"));
  }
  // Six rounds submit a valid name but one is accepted, so the confirm event counts accepted
  // renames, not attempts.
  EXPECT_EQ(Count("ConfirmChangeName"), 1);
  EXPECT_EQ(Count("SubmitChangeName"), 6);
}

TEST_F(ProfileTest, InviteRedeemAndMorePanelsWithBack) {
  OpenProfile();
  // Opened by the profile's own button, its back action closes the invite panel alone.
  ASSERT_TRUE(Tap(P("BtnInvite")));
  EXPECT_TRUE(Shown("inviteFriend_panel"));
  EXPECT_EQ(stack().Top(), Find("inviteFriend_panel"));
  EXPECT_EQ(Text("inviteFriend_panel/Panel/text"), "For every friend that signs up, you both get ₹0.10 absolutely free!");
  // The panel's own back action, called directly; the Back key is tried separately further down.
  profile()->InviteFriendBackBtn();
  EXPECT_FALSE(Shown("inviteFriend_panel"));
  EXPECT_TRUE(Shown(kProfile));
  EXPECT_EQ(stack().Top(), Find(kProfile));

  // Opened from a banner, the profile closes with it.
  Find(kProfile)->SetActive(false);  // hiding the tab forgets who opened the panel
  OpenProfile();
  // The same back action now takes the profile down too and empties the stack: who opened the
  // panel decides, not what is on screen.
  profile()->InviteFriendFromBanner();
  profile()->InviteFriendBackBtn();
  EXPECT_FALSE(Shown("inviteFriend_panel"));
  EXPECT_FALSE(Shown(kProfile));
  EXPECT_TRUE(stack().empty());

  // The Back key on the invite panel over the profile closes it alone.
  OpenProfile();
  ASSERT_TRUE(Tap(P("BtnInvite")));
  Back();
  EXPECT_FALSE(Shown("inviteFriend_panel"));
  EXPECT_TRUE(Shown(kProfile));
  EXPECT_EQ(stack().Top(), Find(kProfile));
  ASSERT_TRUE(Tap(P("BtnRedeemCode")));
  EXPECT_EQ(Text("redeemCode_panel/Panel/txt_description"), "You and your friend will receive FREE ₹0.10 when you sign up!");
  // Each panel is closed before the next is opened, so a Back that went one level too far would
  // show up as a hidden profile.
  Back();
  EXPECT_FALSE(Shown("redeemCode_panel"));
  EXPECT_TRUE(Shown(kProfile));

  ASSERT_TRUE(Tap(P("BtnMore")));
  EXPECT_TRUE(Shown("more_panel"));
  Back();
  EXPECT_FALSE(Shown("more_panel"));
  EXPECT_TRUE(Shown(kProfile));

  // Back on the profile itself returns to the home tab.
  Back();
  // With no panel left above it, the profile itself goes, leaves the stack and gives way to the
  // home tab.
  EXPECT_FALSE(Shown(kProfile));
  EXPECT_TRUE(Shown("Canvas/TabHandler/availableGames_panel"));
  EXPECT_FALSE(stack().Contains(Find(kProfile)));
}

TEST_F(ProfileTest, AddCashHandsOverToTheDepositPage) {
  OpenProfile();
  ASSERT_TRUE(Tap(P("Account/AddCash/BtnAddCash")));
  EXPECT_TRUE(Shown("deposit_panel"));
}

TEST_F(ProfileTest, BadProfileAnswersEndInTheSharedReactions) {
  struct Case {
    const char* what;
    platform::ScriptedAnswer answer;
    bool connection, signedOut;
    std::string name;  // the name line afterwards ("Asha" from the first good answer)
  };
  json noKeys = {{"status", "success"}};
  // One wrong type per field: a list for the name, a word for the money, an object for the coins
  // and a list for the verification word. "1.5e99" is numeric text but far beyond integer range,
  // and SUPER_WINNINGS must stay 40.
  json wrongTypes = ProfileAnswer();
  wrongTypes["name"] = json::array({1, 2});
  wrongTypes["wm"] = "lots";
  wrongTypes["coins"] = json::object();
  wrongTypes["super_winnings"] = "1.5e99";
  wrongTypes["kyc_status"] = json::array();
  // Rejected answers leave the name alone. The last two rows are accepted as a success, and there
  // a missing or unusable name blanks the line, while figures are kept.
  std::vector<Case> cases = {
      {"transport failure", platform::ScriptedAnswer::Network(), true, false, "Asha"},
      {"http error", platform::ScriptedAnswer::Status(502, "bad gateway"), true, false, "Asha"},
      {"signed out", platform::ScriptedAnswer::Json(R"({"status":"no_login"})"), false, true, "Asha"},
      {"unknown status", platform::ScriptedAnswer::Json(R"({"status":"weird"})"), false, false, "Asha"},
      {"malformed", platform::ScriptedAnswer::Json("{\"status\":"), false, false, "Asha"},
      {"not an object", platform::ScriptedAnswer::Json("[1,2]"), false, false, "Asha"},
      {"missing keys", platform::ScriptedAnswer::Json(noKeys.dump()), false, false, ""},
      {"wrong types", platform::ScriptedAnswer::Json(wrongTypes.dump()), false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Find(kProfile)->SetActive(false);
    for (const char* p : {"Canvas/error_connectionPopup", "Canvas/error_loginSession"}) Find(p)->SetActive(false);
    OpenProfile();  // a good answer first
    Find(kProfile)->SetActive(false);
    server().Answer("get_profile", c.answer);
    // Opened by the tab button, so that the answer scripted on the line above is the one used.
    ASSERT_TRUE(Tap("Canvas/TabHandler/TabBar/BtnAccount"));
    Frames(2);
    EXPECT_EQ(ConnectionPopup(), c.connection);
    EXPECT_EQ(SignedOutPopup(), c.signedOut);
    EXPECT_FALSE(Shown("Canvas/TabHandler/profile_panel/loading_profile"));
    EXPECT_EQ(Text(P("Head/txt_name")), c.name);
    // Figures the answer does not carry as numbers stay as they were.
    EXPECT_EQ(Text(P("Account/WexleyMoney/txt_wexleyMoney")), "<color=#18C244>$</color> 12.5");
    EXPECT_EQ(Text(P("Account/Coins/txt_coins")), "<color=#ffb700>*</color> 250");
    EXPECT_EQ(profile()->SUPER_WINNINGS, 40);
    EXPECT_EQ(profile()->kyc_status, 1);
  }
}

TEST_F(ProfileTest, LateAnswerAfterTheTabClosedIsDropped) {
  // Held until after the player has left for the home tab, so the answer arrives at a closed
  // screen.
  server().Hold("get_profile", ProfileAnswer().dump());
  ASSERT_TRUE(Tap("Canvas/TabHandler/TabBar/BtnAccount"));
  ASSERT_TRUE(Tap("Canvas/TabHandler/TabBar/BtnHome"));
  // Leaving the tab must take the overlay down by itself, as no answer will come to do it.
  EXPECT_FALSE(Shown("Canvas/TabHandler/profile_panel/loading_profile"));
  EXPECT_FALSE(stack().Contains(Find(kProfile)));
  server().Release("get_profile");
  Frames(3);
  EXPECT_EQ(Text(P("Head/txt_name")), "");
  // Still the starting value: nothing of the late answer was applied.
  EXPECT_EQ(profile()->kyc_status, 0);
  EXPECT_TRUE(LastPost("get_profile")->cancelled);
}

TEST_F(ProfileTest, ShowProfileWhileHiddenStartsNothing) {
  // The tab has not been opened yet, so a call from outside must send no request.
  profile()->ShowProfile();
  Frames(2);
  EXPECT_EQ(server().CountTo("get_profile"), 0);
  // The sign-in manager reaches the screen by its message.
  OpenProfile();
  server().ClearRecord();
  // The method is found by its name as text, so renaming it would not fail to compile but would
  // fail here.
  EXPECT_TRUE(Find(kScreen)->SendMessage("ShowProfile"));
  Frames(2);
  EXPECT_EQ(server().CountTo("get_profile"), 1);
  EXPECT_FALSE(Shown("Canvas/TabHandler/profile_panel/loading_profile"));
}

// --- a new profile picture

TEST_F(ProfileTest, PickedPictureIsScaledShownAndUploadedAsPng) {
  struct Case {
    int w, h, expectW, expectH;
  };
  // The longer side is limited to 256: 600 by 300 is scaled by 256/600 to 256 by 128. The second
  // picture already fits and must not be enlarged.
  for (const Case& c : std::vector<Case>{{600, 300, 256, 128}, {100, 50, 100, 50}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Find(kProfile)->SetActive(false);
    OpenProfile();
    server().ClearRecord();
    vendors().gallery->NextBytes(Png(c.w, c.h));
    // Held, so the checks below run while the upload is in flight and the picture on show cannot
    // be due to the server's answer.
    server().Hold("upload_profile_pic", R"({"status":"success","profile_pic":"new.png"})");
    ASSERT_TRUE(Tap(P("Head/BtnChangePic")));
    // The count runs over both rounds: 1 in the first, and in the 100 wide round the comparison
    // adds one to make 2.
    EXPECT_EQ(Count("OpenChangeProfilePic"), 1 + (c.w == 100));
    // Gives the gallery time to answer and the upload time to start.
    RunFor(0.2);
    ASSERT_FALSE(vendors().gallery->requests.empty());
    EXPECT_EQ(vendors().gallery->requests.back().maxSize, 256);
    EXPECT_EQ(vendors().gallery->requests.back().title, "Select a PNG image");
    EXPECT_EQ(vendors().gallery->requests.back().mimeType, "image/png");
    // Shown before the server has it.
    ASSERT_TRUE(ImageOf(P("Head/Image/img_profilePic")));
    EXPECT_EQ(ImageOf(P("Head/Image/img_profilePic"))->texture->width, c.expectW);
    EXPECT_TRUE(Shown("Canvas/TabHandler/profile_panel/loading_profile"));
    const platform::RecordedRequest* up = LastPost("upload_profile_pic");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->fields, (Fields{{"player_id", "42"}, {"login_token", kToken}, {"version_no", "46"}}));
    ASSERT_EQ(up->files.size(), 1u);
    EXPECT_EQ(up->files[0].field, "file");
    EXPECT_EQ(up->files[0].fileName, "profile_pic.png");
    EXPECT_EQ(up->files[0].mimeType, "image/png");
    // The uploaded bytes are decoded again to prove that the scaled picture was sent, not the file
    // as picked.
    engine::TexturePtr sent = Decode(up->files[0].bytes);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->width, c.expectW);
    EXPECT_EQ(sent->height, c.expectH);
    server().Release("upload_profile_pic");
    Frames(2);
    EXPECT_FALSE(Shown("Canvas/TabHandler/profile_panel/loading_profile"));
  }
  EXPECT_EQ(Count("ConfirmChangeProfilePic"), 2);
  EXPECT_TRUE(Logged("Permission result: Granted"));
  EXPECT_TRUE(Logged("Image path: "));
}

TEST_F(ProfileTest, PreviewQuadGoesFiveSecondsAfterTheLoad) {
  OpenProfile();
  server().AnswerJson("upload_profile_pic", R"({"status":"success"})");
  vendors().gallery->NextBytes(Png(20, 20));
  ASSERT_TRUE(Tap(P("Head/BtnChangePic")));
  // The load falls within these 0.2 seconds, so the quad is due between 5.0 and 5.2. The checks at
  // 4.7 and 5.3 lie on either side of that.
  RunFor(0.2);
  EXPECT_NE(engine::GameObject::Find("PreviewQuad"), nullptr);
  RunFor(4.5);
  EXPECT_NE(engine::GameObject::Find("PreviewQuad"), nullptr);
  RunFor(0.6);
  EXPECT_EQ(engine::GameObject::Find("PreviewQuad"), nullptr);
}

TEST_F(ProfileTest, PickFailuresAndRefusedUploads) {
  struct Case {
    const char* what;
    // Sets what the gallery returns next; it runs inside each round, just before the tap.
    std::function<void(platform::TestGallery&)> pick;
    platform::ScriptedAnswer upload;
    bool uploaded, pictureChanged, connection;
    std::string errorPopup;
    const char* logged;
  };
  // The first three rows fail on the device, so nothing is uploaded and no popup appears. The
  // undecodable file is matched by the start of its log line, as its path is not known to the
  // test.
  std::vector<Case> cases = {
      {"cancelled", [](platform::TestGallery& g) { g.NextCancel(); }, {}, false, false, false, "<hidden>", nullptr},
      {"undecodable file", [](platform::TestGallery& g) { g.NextBytes({'n', 'o', 'p', 'e'}); }, {}, false, false,
       false, "<hidden>", "Couldn't load texture from "},
      {"missing file", [](platform::TestGallery& g) { g.NextPath("/nonexistent/pic.png"); }, {}, false, false, false,
       "<hidden>", "Couldn't load texture from /nonexistent/pic.png"},
      {"refused upload", [](platform::TestGallery& g) { g.NextBytes(Png(30, 30)); },
       platform::ScriptedAnswer::Json(R"({"status":"failed","error":"Please choose a PNG picture."})"), true, true,
       false, "Please choose a PNG picture.", nullptr},
      {"upload transport failure", [](platform::TestGallery& g) { g.NextBytes(Png(30, 30)); },
       platform::ScriptedAnswer::Network(), true, true, true, "<hidden>", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Find(kProfile)->SetActive(false);
    for (const char* p : {"Canvas/error_connectionPopup", "Canvas/error_popUp"}) Find(p)->SetActive(false);
    OpenProfile();
    server().ClearRecord();
    // Taken after the tab has loaded, so a difference later on comes from the pick and not from
    // the profile answer.
    engine::SpritePtr before = ImageOf(P("Head/Image/img_profilePic"));
    c.pick(*vendors().gallery);
    // Scripted even where no upload is expected; the count below then shows that it went unused.
    server().Answer("upload_profile_pic", c.upload);
    ASSERT_TRUE(Tap(P("Head/BtnChangePic")));
    RunFor(0.3);
    EXPECT_EQ(server().CountTo("upload_profile_pic"), c.uploaded ? 1 : 0);
    EXPECT_EQ(ImageOf(P("Head/Image/img_profilePic")) != before, c.pictureChanged);  // a refused one stays shown
    EXPECT_EQ(ConnectionPopup(), c.connection);
    EXPECT_EQ(ErrorPopupText(), c.errorPopup);
    EXPECT_FALSE(Shown("Canvas/TabHandler/profile_panel/loading_profile"));
    // Rows with a null text make no claim about the log.
    if (c.logged) { EXPECT_TRUE(Logged(c.logged)); }
  }
}

// --- the other build's blocks, on a bare lobby

class OtherBuildProfileTest : public arena::test::SceneTest {
 protected:
  // Builds the scene from a game manager, a canvas with the error handler, a lobby and the account
  // panels. The canvas and lobby come first, since the panels are built into them.
  void RegisterScenes(engine::Engine& e) override {
    e.RegisterScene("Bare", [](engine::Scene&) {
      AppConfig cfg;
      cfg.serverBaseUrl = kBase;
      MakeGameManagerObject(cfg);
      engine::GameObject* canvas = engine::MakeCanvas("Canvas")->gameObject();
      engine::MakeRect("ErrorHandler", canvas, engine::UiRect::Centered(0, 0))->gameObject()->AddComponent<ErrorHandler>();
      engine::GameObject* lobby = engine::MakeRect("TabHandler", canvas, engine::UiRect::Stretch())->gameObject();
      lobby->AddComponent<MainTabHandler>();
      // Created inactive, so that nothing is requested until the test activates it.
      engine::MakePanel("profile_panel", lobby, engine::UiRect::Stretch())->gameObject()->SetActive(false);
      AccountPanelsDeps d;
      d.canvas = canvas;
      // Chooses which money blocks are built; the test sets the game manager's flag to match.
      d.storeBuild = false;
      BuildAccountPanels(d);
    });
  }
};

TEST_F(OtherBuildProfileTest, FillsDepositedSuperWinningsAndBonusAsWholeNumbers) {
  Load("Bare");
  // Set before the tab opens, so that the flag agrees with the blocks this scene was built with
  // when they are filled.
  GameManager::instance->IS_STORE_BUILD = false;
  json a = ProfileAnswer();
  a["kyc_status"] = "done";
  server().AnswerJson("get_profile", a.dump());
  // Activated directly instead of through a tab button; activation alone starts the load.
  Find(kProfile)->SetActive(true);
  Frames(2);
  EXPECT_EQ(Text(P("Account/Deposited/txt_depositedBalance")), "<color=#18C244>$</color> 7");
  EXPECT_EQ(Text(P("Account/Deposited/txt_bonusString")), "Bonus 5");
  EXPECT_EQ(Text(P("Account/Winnings/txt_winnings")), "<color=#18C244>$</color> 3");
  EXPECT_EQ(Text(P("Account/SuperWinnings/txt_winnings")), "<color=#18C244>$</color> 40");
  EXPECT_EQ(Text(P("Account/SuperWinnings/txt_extraText")), "Super");
  EXPECT_EQ(Text(P("Account/Bonus/txt_bonus")), "<color=#18C244>$</color> 5");
  EXPECT_EQ(Text(P("Account/Coins/txt_coins")), "<color=#ffb700>*</color> 250");
  // With "done" as the verification word, both withdraw buttons of this build must be usable.
  EXPECT_TRUE(Interactable(Find(P("Account/Winnings/BtnWithdraw"))));
  EXPECT_TRUE(Interactable(Find(P("Account/SuperWinnings/BtnWithdraw"))));
  // The store build's wallet block must not exist here at all, which is stricter than being
  // hidden.
  EXPECT_EQ(Find(P("Account/WexleyMoney")), nullptr);
}

}  // namespace
}  // namespace arena::account_test
