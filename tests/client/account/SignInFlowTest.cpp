/*
 * Drives the sign-in screens with taps, typed text and simulated time, then compares what is on
 * screen, what was posted and what remains in GameManager, prefs and the protected store. A test
 * scripts an answer with AnswerJson, or parks one with Hold, before the step that posts; a few
 * frames then deliver it and the checks follow. Start begins a run, Restart begins the next one
 * over the same stores, and FreshStart gives a pass of a loop its own clean beginning. Several
 * tests bracket a delay by checking just before and just after it.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/media/Screen.h"
#include "tests/client/account/SignInFixture.h"

namespace arena::signin_test {
namespace {

// One run from number to lobby in stages: signup, a refused code, the accepted code. Each stage
// builds on the state the previous one left, such as the player id from the signup answer, so the
// steps cannot be reordered.
TEST_F(SignInTest, CodeSignInFromFirstStartToTheLobby) {
  Start();
  EXPECT_TRUE(Shown("Canvas/RegisterPanel"));
  EXPECT_FALSE(Shown("Canvas/TabHandler"));
  EXPECT_FALSE(Shown("Canvas/BlankScreen"));
  RunFor(1.5);  // the push token arrives
  const std::string pushToken = vendors().push->token();
  // Fatal on mismatch, because the signup fields below are compared with this same token.
  ASSERT_EQ(gm()->FIREBASE_TOKEN, pushToken);

  // The number goes in through the key pad; the field's prompt clears on the first tap.
  ASSERT_TRUE(Tap("Canvas/RegisterPanel/register_mobNo"));
  EXPECT_TRUE(Shown("Canvas/Keyboard"));
  EXPECT_EQ(Text("Canvas/RegisterPanel/register_mobNo"), "");
  // Ten digits at most; the pad's delete key takes the last one back.
  for (char digit : std::string("98765432155")) ASSERT_TRUE(Tap(std::string("Canvas/Keyboard/Key") + digit));
  // Eleven digits were tapped, 98765432155, and the second closing 5 was ignored. Backspace then
  // removes the remaining 5 and Key0 completes 9876543210, which shows that a full field accepts
  // digits again after a delete.
  EXPECT_EQ(Text("Canvas/RegisterPanel/register_mobNo"), "9876543215");
  ASSERT_TRUE(Tap("Canvas/Keyboard/BtnBackSpace"));
  ASSERT_TRUE(Tap("Canvas/Keyboard/Key0"));
  EXPECT_EQ(Text("Canvas/RegisterPanel/register_mobNo"), "9876543210");

  // Holding the answer keeps the request in flight, so the loading panel and the closed key pad
  // can be seen before Release lets the flow continue.
  server().Hold("signup", R"({"status":"success","player_id":"42"})");
  ASSERT_TRUE(Tap("Canvas/RegisterPanel/BtnGetOtp"));
  EXPECT_TRUE(Shown("Canvas/LoadingPanelSignIn"));
  EXPECT_FALSE(Shown("Canvas/Keyboard"));
  EXPECT_EQ(FieldsOf(LastPost("signup")),
            (Fields{{"mobile", "9876543210"}, {"version_no", "46"}, {"firebase_token", pushToken}}));
  EXPECT_EQ(vendors().facebook->appEvents().back().name, "EnterMobileNo");
  server().Release("signup");
  Frames(2);
  EXPECT_FALSE(Shown("Canvas/LoadingPanelSignIn"));
  EXPECT_TRUE(Shown("Canvas/OtpPanel"));
  // The id arrives as the string "42" and is held as a number. It is set by the signup answer
  // already, before any code has been accepted, and the code check sends it back.
  EXPECT_EQ(gm()->PLAYER_ID, 42);
  EXPECT_EQ(gm()->MOBILE_NO, "9876543210");

  // A wrong code keeps the code panel open with the mismatch text.
  server().AnswerJson("login_with_otp", R"({"status":"not_match","error":"no"})");
  ASSERT_TRUE(Type("Canvas/OtpPanel/Panel/inputField_otp", "1111"));
  ASSERT_TRUE(Tap("Canvas/OtpPanel/Panel/BtnSubmit"));
  Frames(2);
  EXPECT_TRUE(Shown("Canvas/OtpPanel/Panel/txt_error"));
  EXPECT_EQ(Text("Canvas/OtpPanel/Panel/txt_error"), "OTP does not match, please try again.");
  EXPECT_TRUE(Shown("Canvas/OtpPanel"));
  EXPECT_FALSE(Shown("Canvas/LoadingPanelSignIn"));
  EXPECT_FALSE(Shown("Canvas/TabHandler"));
  // Id and number are in memory at this point, yet a refused code must leave nothing that the next
  // run could take for a session.
  EXPECT_FALSE(SessionStored());

  // The right code signs in.
  server().AnswerJson("login_with_otp", LoginAnswer(kGoodRow));
  // Empties the field first, so the second attempt does not depend on whether 1111 is still in it.
  auth()->inputField_otp->SetText("");
  ASSERT_TRUE(Type("Canvas/OtpPanel/Panel/inputField_otp", "1234"));
  ASSERT_TRUE(Tap("Canvas/OtpPanel/Panel/BtnSubmit"));
  Frames(2);
  const platform::RecordedRequest* check = LastPost("login_with_otp");
  EXPECT_EQ(FieldsOf(check), (Fields{{"otp", "1234"},
                                     {"player_id", "42"},
                                     {"version_no", "46"},
                                     {"high_score", "QvArNaToKn"}}));  // the one every score post sends
  // Testing the pointer first turns a missing post into a failed expectation instead of a null
  // dereference.
  EXPECT_TRUE(check && check->options.secret);

  EXPECT_FALSE(Shown("Canvas/OtpPanel"));
  EXPECT_FALSE(Shown("Canvas/RegisterPanel"));
  EXPECT_FALSE(Shown("Canvas/LoadingPanelSignIn"));
  EXPECT_TRUE(Shown("Canvas/TabHandler"));
  EXPECT_TRUE(Shown("Canvas/DailyRewardPanel"));
  EXPECT_TRUE(Shown("Canvas/BonusCash_popUp"));  // "is_new" 1
  // After sign-in the number field is empty; it does not go back to its "Mobile No" prompt.
  EXPECT_EQ(Text("Canvas/RegisterPanel/register_mobNo"), "");

  EXPECT_EQ(gm()->PLAYER_ID, 42);
  EXPECT_EQ(gm()->CLAN_ID, 3);
  EXPECT_EQ(gm()->PLAYER_NAME, "Asha");
  EXPECT_EQ(gm()->LOGIN_TOKEN, "tok-42-secret");
  EXPECT_EQ(gm()->REF_CODE, "ASHA42");
  EXPECT_EQ(gm()->IS_TUTORIAL, 1);
  // The same values again, this time from prefs, where they outlive the run; the memory copies
  // above do not.
  EXPECT_EQ(prefs().GetInt("player_id"), 42);
  EXPECT_EQ(prefs().GetInt("clan_id"), 3);
  EXPECT_EQ(prefs().GetString("player_name"), "Asha");
  EXPECT_EQ(prefs().GetString("ref_code"), "ASHA42");
  EXPECT_EQ(prefs().GetInt("is_tutorial"), 1);
  // The token lives only in the protected store and never reaches the log.
  EXPECT_EQ(secrets().Get("login_token"), "tok-42-secret");
  EXPECT_FALSE(prefs().HasKey("login_token"));
  for (const auto& [key, value] : prefs().values())
    if (auto* text = std::get_if<std::string>(&value)) {
      // Searches for a part of the token, so it is also found when embedded in a longer value.
      // Entries of other types are skipped, as they cannot hold text.
      EXPECT_EQ(text->find("tok-42"), std::string::npos) << key;
    }
  EXPECT_FALSE(Logged("tok-42-secret"));
  EXPECT_FALSE(Logged("QvArNaToKn"));  // the fixed token of the code check
}

// A saved session needs both halves in place before Start: the id in prefs and the token in the
// protected store.
TEST_F(SignInTest, SavedSessionOpensTheLobbyAfterAFifthOfASecondWithTheDailyRewardOncePerRun) {
  prefs().SetInt("player_id", 42);
  secrets().Set("login_token", "tok");
  Start();
  EXPECT_TRUE(Shown("Canvas/BlankScreen"));
  EXPECT_FALSE(Shown("Canvas/RegisterPanel"));
  // At 0.15 s the lobby is still closed and at 0.25 s it is open, which brackets the delay of 0.2
  // s without depending on the exact frame.
  RunFor(0.15);
  EXPECT_FALSE(Shown("Canvas/TabHandler"));
  RunFor(0.1);
  EXPECT_TRUE(Shown("Canvas/TabHandler"));
  EXPECT_FALSE(Shown("Canvas/BlankScreen"));
  EXPECT_TRUE(Shown("Canvas/DailyRewardPanel"));
  // The saved session is not checked at start: the only posts are the home tab's own.
  for (const auto& r : server().requests())
    EXPECT_TRUE(r.endpoint == "send_games" || r.endpoint == "notify_contest_end" ||
                r.endpoint == "set_firebase_token" || r.endpoint == "send_player_money")
        << r.endpoint;

  // Back from a game in the same run: the lobby again, the daily reward not.
  Load("LoginScene");
  // Waits past the lobby delay again, so the absent daily reward is not just one that had no time
  // to open.
  RunFor(0.25);
  EXPECT_TRUE(Shown("Canvas/TabHandler"));
  EXPECT_FALSE(Shown("Canvas/DailyRewardPanel"));

  // The next run shows it once more.
  Restart();
  RunFor(0.25);
  EXPECT_TRUE(Shown("Canvas/TabHandler"));
  EXPECT_TRUE(Shown("Canvas/DailyRewardPanel"));
}

TEST_F(SignInTest, ASavedPlayerIdWithoutItsTokenGoesToSignInNotToTheLobby) {
  struct Case {
    const char* what;
    // nullopt leaves the key absent, while "" stores an empty value; both have to count as having
    // no token.
    std::optional<std::string> token;
  };
  const Case cases[] = {{"no token in the protected store", std::nullopt}, {"an empty token", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case ends with a complete session, so both stores are wiped before the half
    // session is written.
    prefs().DeleteAll();
    secrets().DeleteAll();
    prefs().SetInt("player_id", 42);
    prefs().SetString("player_name", "Asha");
    prefs().SetString("firebase_token", "push-tok");
    if (c.token) secrets().Set("login_token", *c.token);
    // Drops the posts of the previous case, so the loop over the requests below sees this run
    // alone.
    server().ClearRecord();
    Restart();
    EXPECT_TRUE(Shown("Canvas/RegisterPanel"));
    EXPECT_FALSE(Shown("Canvas/BlankScreen"));
    // Five times the delay a saved session needs, so a lobby that is merely late would show up
    // here.
    RunFor(1);
    EXPECT_FALSE(Shown("Canvas/TabHandler"));
    EXPECT_TRUE(Shown("Canvas/RegisterPanel"));
    EXPECT_EQ(gm()->PLAYER_ID, 0);
    EXPECT_EQ(gm()->LOGIN_TOKEN, "");
    // Nothing goes out in the player's name, and the half session is not kept.
    for (const auto& r : server().requests()) EXPECT_NE(r.Field("player_id"), "42") << r.endpoint;
    EXPECT_FALSE(prefs().HasKey("player_id"));

    // Signing in saves both again, and the next run opens the lobby.
    server().AnswerJson("guest_login", LoginAnswer(kGoodRow));
    ASSERT_TRUE(Tap("Canvas/RegisterPanel/BtnGuest"));
    Frames(2);
    ASSERT_TRUE(Shown("Canvas/TabHandler"));
    Restart();
    RunFor(0.25);
    EXPECT_TRUE(Shown("Canvas/TabHandler"));
    // The token was put in the protected store by the guest sign-in and read back after the
    // restart, so this covers saving as well as loading.
    EXPECT_EQ(gm()->LOGIN_TOKEN, "tok-42-secret");
  }
}

// The key pad writes to whichever number field was tapped last; this covers the time before there
// is one.
TEST_F(SignInTest, KeysTappedBeforeAnyFieldIsSelectedChangeNothing) {
  Start();
  // The pad up before the player has tapped either number field.
  Find("Canvas/Keyboard")->SetActive(true);
  // Two digits and three deletes, so both a digit without a target and a delete with nothing to
  // remove are tried.
  for (const char* key : {"Key7", "BtnBackSpace", "Key0", "BtnBackSpace", "BtnBackSpace"})
    ASSERT_TRUE(Tap(std::string("Canvas/Keyboard/") + key)) << key;
  Frames(2);
  // Both prompts are intact: no digit was appended and no delete shortened them.
  EXPECT_EQ(Text("Canvas/RegisterPanel/register_mobNo"), "Mobile No");
  EXPECT_EQ(Text("Canvas/RegisterPanelGuest/register_mobNoGuest"), "Mobile No");
  EXPECT_TRUE(Shown("Canvas/Keyboard"));
  EXPECT_TRUE(Shown("Canvas/RegisterPanel"));

  // The first field tapped takes the keys from then on.
  ASSERT_TRUE(Tap("Canvas/RegisterPanel/register_mobNo"));
  ASSERT_TRUE(Tap("Canvas/Keyboard/Key7"));
  // Exactly "7" means the tap cleared the prompt and the earlier keys were not saved up for the
  // first field.
  EXPECT_EQ(Text("Canvas/RegisterPanel/register_mobNo"), "7");
}

TEST_F(SignInTest, SignOutErasesTheSessionAndTheNextRunStartsSignedOut) {
  Start();
  server().AnswerJson("guest_login", LoginAnswer(kGoodRow));
  ASSERT_TRUE(Tap("Canvas/RegisterPanel/BtnGuest"));
  Frames(2);
  ASSERT_TRUE(Shown("Canvas/TabHandler"));
  ASSERT_EQ(gm()->IS_TUTORIAL, 1);
  // A recognisable value for the game_id field of the logout post.
  gm()->SELECTED_GAME_ID = 5;
  // Both copies of the flag go to 0, so the 1 expected after the restart cannot be left over from
  // the sign-in.
  gm()->IS_TUTORIAL = 0;
  prefs().SetInt("is_tutorial", 0);
  // The good row marks the player as new, so the bonus popup lies over the lobby as well and is
  // closed before the daily reward.
  ASSERT_TRUE(Tap("Canvas/BonusCash_popUp/Panel/BtnOk"));
  RunFor(1.1);  // the calendar opens once its answer is in
  ASSERT_TRUE(Tap("Canvas/DailyRewardPanel/rewardPanel/Panel/BtnClose"));
  EXPECT_FALSE(Shown("Canvas/DailyRewardPanel"));

  ASSERT_TRUE(Tap("Canvas/TabHandler/availableGames_panel/Header/BtnSignOut"));
  EXPECT_EQ(FieldsOf(LastPost("logout")), (Fields{{"game_id", "5"}, {"player_id", "42"}, {"version_no", "46"}}));
  EXPECT_TRUE(Shown("Canvas/RegisterPanel"));
  EXPECT_FALSE(Shown("Canvas/TabHandler"));
  // Signing out sets the id to -1 within the run, while a fresh run without a session has 0. Code
  // that asks whether someone is signed in has to treat both as no.
  EXPECT_EQ(gm()->PLAYER_ID, -1);
  EXPECT_EQ(gm()->LOGIN_TOKEN, "");
  EXPECT_EQ(gm()->PLAYER_NAME, "Asha");  // kept in memory until the next sign-in
  EXPECT_FALSE(prefs().HasKey("player_id"));
  EXPECT_FALSE(secrets().Has("login_token"));

  Restart();
  EXPECT_EQ(gm()->PLAYER_ID, 0);
  EXPECT_EQ(gm()->IS_TUTORIAL, 1);
  EXPECT_TRUE(Shown("Canvas/RegisterPanel"));
  EXPECT_FALSE(Shown("Canvas/BlankScreen"));
}

TEST_F(SignInTest, GuestAttachesANumberAndResendUsesTheLastRequestedNumber) {
  Start();
  // The id is set directly in place of a guest login; the guest_signup post below takes its
  // player_id from here.
  gm()->PLAYER_ID = 7;  // a guest
  auth()->register_mobNoGuest->SetText("9000000001");
  server().AnswerJson("guest_signup", R"({"status":"success","player_id":7})");
  auth()->GetOTPGuest();
  Frames(2);
  EXPECT_EQ(FieldsOf(LastPost("guest_signup")), (Fields{{"player_id", "7"},
                                                        {"mobile", "9000000001"},
                                                        {"version_no", "46"},
                                                        {"firebase_token", gm()->FIREBASE_TOKEN}}));
  EXPECT_TRUE(Shown("Canvas/OtpPanel"));

  // The field changes, but the resend asks again for the number of the last request.
  auth()->register_mobNo->SetText("9111111111");
  server().AnswerJson("signup", R"({"status":"success","player_id":"8"})");
  // 61 s is long enough for the countdown to end and the retry text to take the timer's place.
  RunFor(61);
  ASSERT_TRUE(Shown("Canvas/OtpPanel/Panel/txt_retryOtp"));
  ASSERT_TRUE(Tap("Canvas/OtpPanel/Panel/txt_retryOtp"));
  Frames(2);
  // The first request went to guest_signup, but the resend goes to signup and carries no
  // player_id. It has the guest's number, not the 9111111111 now in the other field.
  EXPECT_EQ(FieldsOf(LastPost("signup")),
            (Fields{{"mobile", "9000000001"}, {"version_no", "46"}, {"firebase_token", gm()->FIREBASE_TOKEN}}));
  // The resend's answer replaces the guest's id 7 with 8, this time sent as a string.
  EXPECT_EQ(gm()->PLAYER_ID, 8);
  EXPECT_TRUE(Shown("Canvas/OtpPanel/Panel/txt_timer"));
  EXPECT_FALSE(Shown("Canvas/OtpPanel/Panel/txt_retryOtp"));
  EXPECT_FALSE(Shown("Canvas/LoadingPanelSignIn"));

  server().AnswerJson("signup", R"({"status":"failed","error":"Too many codes today"})");
  // Called directly, because the restarted countdown has hidden the retry text again.
  auth()->ResendOTP();
  Frames(2);
  EXPECT_EQ(SignInError(), "Too many codes today");
  // A refused resend shows the server's own text and leaves the id of the last successful answer
  // in place.
  EXPECT_EQ(gm()->PLAYER_ID, 8);
}

TEST_F(SignInTest, FacebookSignInPostsTheAccessToken) {
  Start();
  RunFor(1.5);  // the push token arrives
  server().AnswerJson("facebook_login", LoginAnswer(kGoodRow));
  ASSERT_TRUE(Tap("Canvas/RegisterPanel/BtnFacebook"));
  RunFor(1);
  // The expected token is read from the Facebook double, so the check follows whatever login it
  // was set to return.
  EXPECT_EQ(FieldsOf(LastPost("facebook_login")),
            (Fields{{"accessToken", vendors().facebook->nextLogin.token},
                    {"version_no", "46"},
                    {"firebase_token", gm()->FIREBASE_TOKEN}}));
  EXPECT_TRUE(Shown("Canvas/TabHandler"));
  EXPECT_EQ(secrets().Get("login_token"), "tok-42-secret");
  const auto* login = vendors().facebook->LastCall("LogInWithReadPermissions");
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->args, (std::vector<std::string>{"public_profile", "email"}));
  // A lower bound, so repeated activations in one run do not fail the test.
  EXPECT_GE(vendors().facebook->activations(), 1);  // app activation once Facebook is ready
}

// Sign-ins follow each other in one run, so a picture the new row lacks must be overwritten and
// not left from the account before.
TEST_F(SignInTest, EachSignInTakesBothPicturesFromItsOwnAnswer) {
  struct Case {
    const char* what;
    const char* pictures;  // the row's picture members
    const char* pic;
    const char* fb;
  };
  // An upload wins whenever profile_pic is not null: "both" gives me.png and no Facebook link.
  // Even an empty profile_pic suppresses the link, so that row ends with two empty values.
  const std::vector<Case> cases = {
      {"uploaded picture", R"("profile_pic":"me.png","fb_pic_url":null)", "me.png", ""},
      {"Facebook picture", R"("profile_pic":null,"fb_pic_url":"https://fb.test/p.jpg")", "", "https://fb.test/p.jpg"},
      {"no picture", R"("profile_pic":null,"fb_pic_url":null)", "", ""},
      {"both", R"("profile_pic":"me.png","fb_pic_url":"https://fb.test/p.jpg")", "me.png", ""},
      {"empty upload beside a Facebook picture", R"("profile_pic":"","fb_pic_url":"https://fb.test/p.jpg")", "", ""},
      {"missing keys", R"("x":1)", "", ""},
  };
  Start();
  for (const Case& c : cases) {
    // What an earlier account of the same run left behind.
    gm()->PLAYER_PIC_URL = "earlier.png";
    gm()->PLAYER_FB_URL = "https://fb.test/earlier.jpg";
    // The row text ends in a comma, so each case has to add at least one member to keep the JSON
    // valid. That is why the case without picture keys passes the unrelated "x":1.
    server().AnswerJson("guest_login",
                        LoginAnswer(std::string(R"("id":"9","login_token":"t","is_new":"0",)") + c.pictures));
    auth()->GuestLogIn();
    Frames(2);
    ASSERT_EQ(gm()->PLAYER_ID, 9) << c.what;
    EXPECT_EQ(gm()->PLAYER_PIC_URL, c.pic) << c.what;
    EXPECT_EQ(gm()->PLAYER_FB_URL, c.fb) << c.what;
    // Prefs have to follow as well: the first case stores me.png, and the second must read back an
    // empty string.
    EXPECT_EQ(prefs().GetString("pic_url"), c.pic) << c.what;
    EXPECT_EQ(prefs().GetString("fbPic_url"), c.fb) << c.what;
  }
}

TEST_F(SignInTest, AnalyticsEventsOnlyWhileSwitchedOnAndWithoutSecrets) {
  for (bool on : {false, true}) {
    // The first pass ends in the lobby, so the second needs a new signed-out beginning.
    FreshStart();
    gm()->IS_FLURRY_ON = on;
    // The start may have produced events already; those beyond this count belong to the sign-in.
    const size_t before = events().size();
    server().AnswerJson("signup", R"({"status":"success","player_id":"42"})");
    server().AnswerJson("login_with_otp", LoginAnswer(kGoodRow));
    auth()->GetOTP();
    Frames(2);
    auth()->inputField_otp->SetText("1234");
    auth()->Register();
    Frames(2);
    ASSERT_TRUE(Shown("Canvas/TabHandler"));
    const std::vector<std::string> all = events();
    std::vector<std::string> sent(all.begin() + static_cast<long>(before), all.end());
    if (!on) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    // The order is part of the check: the home screen reports itself before "Login" goes out, so
    // the lobby opens ahead of that event.
    EXPECT_EQ(sent, (std::vector<std::string>{"Get OTP", "Submit OTP", "UserInfo", "Home Screen Opened", "Login"}));
    const platform::AnalyticsEvent* info = analytics().Last("UserInfo");
    ASSERT_NE(info, nullptr);
    // Compares the whole parameter list, so an added name, number or token would fail here.
    EXPECT_EQ(info->params, (platform::EventParams{{"user_id", "42"}}));
  }
}

TEST_F(SignInTest, RatingLinksOpenTheirStorePages) {
  Start();
  AuthenticationManager* a = auth();
  a->GiveRating();
  a->GiveRating2();
  a->GiveRating3();
  // The double records links in call order, so each entry belongs to one of the three calls above.
  EXPECT_EQ(vendors().device->opened, (std::vector<std::string>{"market://details?id=QuorvaneArena",
                                                                "market://details?id=com.quorvane.arena",
                                                                "market://details?id=com.quorvane.qv_store"}));
}

TEST_F(SignInTest, AdRefreshRunsAtTenSecondsThenEverySeventy) {
  Start();
  // Counts from the start of the run, so the expected numbers in the timeline are running totals,
  // not refreshes per step.
  auto refreshes = [this] {
    int n = 0;
    for (const auto& call : vendors().ads->greedyGame.calls()) n += call.method == "StartEventRefresh";
    return n;
  };
  // Pairs of seconds since Start and total refreshes. They are due at 10, 80 and 150 s, so the
  // total is still 1 at 79.9 s and becomes 2 by 80.2 s.
  const std::vector<std::pair<double, int>> timeline = {{9.9, 0}, {10.2, 1}, {79.9, 1}, {80.2, 2}, {150.2, 3}};
  double now = 0;
  for (auto [at, expected] : timeline) {
    // RunFor takes a duration, so the absolute times are turned into steps: from 9.9 to 10.2 is
    // 0.3 s.
    RunFor(at - now);
    now = at;
    EXPECT_EQ(refreshes(), expected) << "at " << at << " s";
  }
  // Confirms that the steps added up on the engine's own clock; time moves in whole frames, hence
  // the tolerance.
  EXPECT_NEAR(engine::Time::time(), 150.2, 0.1);
  EXPECT_EQ(engine().targetFrameRate, 60);
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait);
}

}  // namespace
}  // namespace arena::signin_test
