// Answers a sign-in request can get besides the expected one. Each must end
// in the sign-in's own reaction or in nothing: never a crash, an overlay left
// on, or a session half written.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/client/account/SignInFixture.h"

namespace arena::signin_test {
namespace {

// The sign-in requests under test. NameOf gives the name the scripted server knows each by, and
// Begin performs the screen action that sends it.
enum class Request { CodeRequest, CodeCheck, Guest, Facebook };

const char* NameOf(Request r) {
  switch (r) {
    case Request::CodeRequest: return "signup";
    case Request::CodeCheck: return "login_with_otp";
    case Request::Guest: return "guest_login";
    case Request::Facebook: return "facebook_login";
  }
  return "";
}

// What the screen must look like once the answer is in. The defaults describe an answer without
// effect, so the helpers below change just the one field they are about.
struct Expect {
  bool signedIn = false;
  // "<hidden>" is what SignInError returns while the popup is off, so one comparison covers both
  // visibility and text. An empty string is a different result: the popup is shown with no
  // message.
  std::string signInPopup = "<hidden>";  // text of the sign-in error popup
  std::string handlerPopup;              // an ErrorHandler popup that shows, if any
  bool codePanel = false;                // the code entry panel opened
};

struct Case {
  const char* what;
  Request request;
  platform::ScriptedAnswer answer;
  Expect expect;
};

// An answer that arrives normally, with the given text as its body, whether or not that is valid
// JSON.
platform::ScriptedAnswer Body(std::string body) {
  platform::ScriptedAnswer a;
  a.body = std::move(body);
  return a;
}
platform::ScriptedAnswer Status(long status) {
  platform::ScriptedAnswer a;
  a.status = status;
  a.body = "<html>Internal Server Error</html>";
  return a;
}
// The request never reaches the server. The error text set here is the one the sign-in popup has
// to repeat.
platform::ScriptedAnswer Down() {
  platform::ScriptedAnswer a;
  a.networkError = true;
  a.error = "Cannot resolve destination host";
  return a;
}

// Expected when the answer claims success but its row or its ids can't be used.
const std::string kBad = "Something went wrong while signing in. Please try again.";

Expect SignsIn() {
  Expect e;
  e.signedIn = true;
  return e;
}
Expect Popup(std::string text) {
  Expect e;
  e.signInPopup = std::move(text);
  return e;
}
// Takes the popup's object name under "Canvas". It must be one of the four names Check goes
// through, otherwise the expectation would never be compared.
Expect Handler(std::string popup) {
  Expect e;
  e.handlerPopup = std::move(popup);
  return e;
}
Expect OpensCodePanel() {
  Expect e;
  e.codePanel = true;
  return e;
}
Expect Nothing() { return {}; }

class SignInBadInputTest : public SignInTest {
 protected:
  // Sends the request as the player would. The answer must be scripted beforehand and frames must
  // run afterwards. The code check skips the code request that normally precedes it, so the player
  // id and the open panel are set by hand.
  void Begin(Request r) {
    switch (r) {
      case Request::CodeRequest:
        auth()->register_mobNo->SetText("9876543210");
        auth()->GetOTP();
        break;
      case Request::CodeCheck:
        gm()->PLAYER_ID = 42;
        auth()->OtpPanel->SetActive(true);
        auth()->inputField_otp->SetText("1234");
        auth()->Register();
        break;
      case Request::Guest: auth()->GuestLogIn(); break;
      case Request::Facebook: auth()->FBLogin(); break;
    }
  }

  // Compares the screen, the session object and the stores with the expectation. It relies on
  // FreshStart having emptied the stores, since a session left by an earlier case would look like
  // a sign-in.
  void Check(const Case& c) {
    SCOPED_TRACE(std::string(NameOf(c.request)) + ": " + c.what);
    EXPECT_FALSE(Shown("Canvas/LoadingPanelSignIn")) << "overlay left on";
    EXPECT_EQ(SignInError(), c.expect.signInPopup);
    EXPECT_EQ(Shown("Canvas/TabHandler"), c.expect.signedIn);
    EXPECT_EQ(SessionStored(), c.expect.signedIn);
    if (c.expect.signedIn) {
      EXPECT_EQ(gm()->PLAYER_ID, 42);
      EXPECT_EQ(secrets().Get("login_token"), "tok-42-secret");
    } else {
      EXPECT_EQ(gm()->LOGIN_TOKEN, "");
      // -7 is only the fallback for a missing key, so getting it back shows that the flag was not
      // written.
      EXPECT_EQ(prefs().GetInt("is_tutorial", -7), -7) << "tutorial flag written by a refused answer";
    }
    // Begin opens this panel itself for a code check, so its state says something about the answer
    // only after a code request.
    if (c.request == Request::CodeRequest) {
      EXPECT_EQ(Shown("Canvas/OtpPanel"), c.expect.codePanel);
    }
    // With no handler popup expected, the name is empty and matches none of these, so all four
    // must be hidden.
    for (const char* popup : {"error_popUp", "update_availablePanel", "error_loginSession", "panel_maintenance"})
      EXPECT_EQ(Shown(std::string("Canvas/") + popup), c.expect.handlerPopup == popup) << popup;
  }
};

TEST_F(SignInBadInputTest, EveryAnswerEndsInItsReactionOrInNothing) {
  std::vector<Case> cases;
  // Both arguments are raw JSON, so quotes are part of the value: R"("42")" produces "id":"42"
  // while "42" produces "id":42.
  auto row = [](const std::string& id, const std::string& clan = R"("3")") {
    return LoginAnswer(R"("id":)" + id + R"(,"clan_id":)" + clan +
                       R"(,"name":"Asha","login_token":"tok-42-secret","is_new":"1")");
  };
  for (Request r : {Request::CodeCheck, Request::Guest, Request::Facebook}) {
    const bool check = r == Request::CodeCheck;
    cases.push_back({"id as text", r, Body(row(R"("42")")), SignsIn()});
    // A null clan id is accepted along with the numeric id, whereas the text "red" further down is
    // refused.
    cases.push_back({"id as number", r, Body(row("42", "null")), SignsIn()});
    cases.push_back({"success without row", r, Body(R"({"status":"success","error":""})"), Popup(kBad)});
    cases.push_back({"empty row list", r, Body(R"({"status":"success","error":"","row":[]})"), Popup(kBad)});
    cases.push_back({"empty row", r, Body(R"({"status":"success","error":"","row":[{}]})"), Popup(kBad)});
    cases.push_back({"row not a list", r, Body(R"({"status":"success","row":{"id":"42"}})"), Popup(kBad)});
    cases.push_back({"id not a number", r, Body(row(R"("forty-two")")), Popup(kBad)});
    cases.push_back({"id fractional", r, Body(row("42.5")), Popup(kBad)});
    cases.push_back({"id zero", r, Body(row("0")), Popup(kBad)});
    cases.push_back({"clan id not a number", r, Body(row("42", R"("red")")), Popup(kBad)});
    // The code check shows the server's text itself; the others hand the body on.
    cases.push_back({"malformed JSON", r, Body("{\"status\":\"succ"), check ? Popup("") : Nothing()});
    cases.push_back({"not JSON at all", r, Body("<html>oops</html>"), check ? Popup("") : Nothing()});
    cases.push_back({"unknown status", r, Body(R"({"status":"weird","error":"Odd"})"),
                     check ? Popup("Odd") : Nothing()});
    cases.push_back({"failed", r, Body(R"({"status":"failed","error":"Blocked"})"),
                     check ? Popup("Blocked") : Handler("error_popUp")});
    // This answer has no "error" member, so the code check shows its popup with an empty message,
    // while the other requests lead to the update panel.
    cases.push_back({"old version", r, Body(R"({"status":"old_version","link":"https://x.test/a.apk","features":"a"})"),
                     check ? Popup("") : Handler("update_availablePanel")});
    cases.push_back({"transport failure", r, Down(), Popup("Cannot resolve destination host")});
  }
  cases.push_back({"not_match", Request::Guest, Body(R"({"status":"not_match"})"), Nothing()});
  // A non-empty error outweighs the success status, even though the row has an id and a token.
  cases.push_back({"success with an error text", Request::Facebook,
                   Body(R"({"status":"success","error":"Account banned","row":[{"id":"42","login_token":"t"}]})"),
                   Nothing()});

  // A code request signs nobody in: its good answer carries just the player id and opens the code
  // panel.
  const std::string ok = R"({"status":"success","player_id":"42"})";
  auto opens = [] { return OpensCodePanel(); };
  cases.push_back({"player id as text", Request::CodeRequest, Body(ok), opens()});
  cases.push_back({"player id as number", Request::CodeRequest, Body(R"({"status":"success","player_id":42})"),
                   opens()});
  cases.push_back({"no player id", Request::CodeRequest, Body(R"({"status":"success"})"), Popup(kBad)});
  cases.push_back({"player id not a number", Request::CodeRequest,
                   Body(R"({"status":"success","player_id":"x"})"), Popup(kBad)});
  cases.push_back({"malformed JSON", Request::CodeRequest, Body("{"), Nothing()});
  cases.push_back({"unknown status", Request::CodeRequest, Body(R"({"status":"weird"})"), Nothing()});
  cases.push_back({"maintenance", Request::CodeRequest, Body(R"({"status":"maintain_break"})"),
                   Handler("panel_maintenance")});
  cases.push_back({"transport failure", Request::CodeRequest, Down(), Popup("Cannot resolve destination host")});

  // HTTP errors carry the transport's own text; whatever it is, it is what the popup shows.
  for (Request r : {Request::CodeRequest, Request::CodeCheck, Request::Guest, Request::Facebook})
    cases.push_back({"HTTP 500", r, Status(500), Popup("*")});

  // All cases share one fixture, so FreshStart wipes the stores and session of the case before.
  // The answer is scripted before Begin so that it is in place when the request goes out.
  for (const Case& c : cases) {
    FreshStart();
    server().Forget(NameOf(c.request));
    server().Answer(NameOf(c.request), c.answer);
    Begin(c.request);
    RunFor(1);
    // "*" stands for any message. Check would compare it literally, so these rows test the popup,
    // the overlay and the stored session here instead.
    if (c.expect.signInPopup == "*") {
      SCOPED_TRACE(std::string(NameOf(c.request)) + ": " + c.what);
      EXPECT_TRUE(Shown("Canvas/ErrorPopupSignIn"));
      EXPECT_FALSE(Shown("Canvas/LoadingPanelSignIn"));
      EXPECT_FALSE(SessionStored());
      continue;
    }
    Check(c);
  }
}

// Refused input must leave the overlay off and send nothing. "-123" is refused too, although it
// would parse as a whole number.
TEST_F(SignInBadInputTest, CodesThatAreNotWholeNumbersAreNotSent) {
  Start();
  gm()->PLAYER_ID = 42;
  auth()->OtpPanel->SetActive(true);
  for (const char* typed : {"", "   ", "12a4", "-123", "12 34"}) {
    auth()->inputField_otp->SetText(typed);
    auth()->Register();
    Frames(2);
    EXPECT_EQ(Text("Canvas/OtpPanel/Panel/txt_error"), "Please enter the OTP you received.") << typed;
    EXPECT_FALSE(Shown("Canvas/LoadingPanelSignIn")) << typed;
  }
  // Checked after the whole loop, so a request sent for any of the five inputs fails it.
  EXPECT_EQ(server().CountTo("login_with_otp"), 0);
  // Surrounding spaces are dropped and the code is sent as a number, so " 0042 " goes out as 42.
  auth()->inputField_otp->SetText(" 0042 ");
  auth()->Register();
  EXPECT_EQ(LastPost("login_with_otp")->Field("otp"), "42");
}

TEST_F(SignInBadInputTest, AnswersArrivingAfterThePanelOrTheSceneWentAway) {
  // The code panel closed while the check was on its way: the sign-in still
  // completes, since the request belongs to the sign-in manager.
  Start();
  // Hold keeps the answer back until Release, which leaves room to change the scene while the
  // request is waiting.
  server().Hold("login_with_otp", LoginAnswer(kGoodRow));
  gm()->PLAYER_ID = 42;
  auth()->OtpPanel->SetActive(true);
  auth()->inputField_otp->SetText("1234");
  auth()->Register();
  Frames(2);
  ASSERT_TRUE(Shown("Canvas/LoadingPanelSignIn"));
  auth()->OtpPanel->SetActive(false);
  server().Release("login_with_otp");
  Frames(2);
  EXPECT_TRUE(Shown("Canvas/TabHandler"));
  EXPECT_FALSE(Shown("Canvas/OtpPanel"));
  EXPECT_FALSE(Shown("Canvas/LoadingPanelSignIn"));

  // The manager itself hidden before the answer: nothing happens, and the
  // overlay does not stay on.
  FreshStart();
  server().Forget("guest_login");
  server().Hold("guest_login", LoginAnswer(kGoodRow));
  // Switched on by hand so that the overlay is certainly up before the manager is hidden.
  auth()->LoadingPanel->SetActive(true);
  auth()->GuestLogIn();
  Frames(2);
  auth()->gameObject()->SetActive(false);
  // Tested before the release: hiding the manager has to clear the overlay by itself, without
  // waiting for the answer.
  EXPECT_FALSE(Shown("Canvas/LoadingPanelSignIn"));
  server().Release("guest_login");
  Frames(2);
  EXPECT_FALSE(Shown("Canvas/TabHandler"));
  EXPECT_FALSE(SessionStored());

  // The scene reloaded (back from a game) while a code request waits.
  FreshStart();
  server().Forget("signup");
  server().Hold("signup", R"({"status":"success","player_id":"42"})");
  auth()->GetOTP();
  Frames(2);
  // Unlike FreshStart, a plain load keeps the session object and replaces only the scene's own
  // objects.
  Load("LoginScene");
  server().Release("signup");
  Frames(2);
  EXPECT_FALSE(Shown("Canvas/OtpPanel"));
  EXPECT_FALSE(Shown("Canvas/LoadingPanelSignIn"));
  EXPECT_TRUE(Shown("Canvas/RegisterPanel"));
}

// Cancelling is silent and an SDK error shows a message, but neither may send a request to the
// game server.
TEST_F(SignInBadInputTest, FacebookOutcomesBesidesSuccess) {
  struct FbCase {
    platform::FacebookSdk::LoginScript::Outcome outcome;
    std::string popup;
  };
  using O = platform::FacebookSdk::LoginScript::Outcome;
  for (const FbCase& c : std::vector<FbCase>{{O::Cancel, "<hidden>"}, {O::Error, "Facebook login failed"}}) {
    FreshStart();
    vendors().facebook->nextLogin.outcome = c.outcome;
    // With the overlay already on, the check below proves that the outcome turned it off.
    auth()->LoadingPanel->SetActive(true);
    auth()->FBLogin();
    RunFor(1);
    EXPECT_EQ(SignInError(), c.popup);
    EXPECT_FALSE(Shown("Canvas/LoadingPanelSignIn"));
    EXPECT_EQ(server().CountTo("facebook_login"), 0);
  }
  // A refused Facebook sign-in closes the Facebook session.
  FreshStart();
  // Facebook itself accepts the player here and the game server refuses, so the SDK's session is
  // open and has to be closed again.
  vendors().facebook->nextLogin.outcome = O::Success;
  server().Forget("facebook_login");
  server().AnswerJson("facebook_login", R"({"status":"success","error":"Account banned","row":[{"id":"42"}]})");
  auth()->FBLogin();
  RunFor(1);
  EXPECT_FALSE(vendors().facebook->IsLoggedIn());
  EXPECT_FALSE(SessionStored());
}

}  // namespace
}  // namespace arena::signin_test
