/*
 * Drives the sandbox server over real HTTP on a local port and checks both its answers and the
 * player data behind them. Most tests sign a seeded player in with the code the sandbox issued,
 * build later requests from the returned login row, and then compare the answer with FindPlayer.
 * Money is held in hundredths inside the sandbox but answered in whole units, so 25050 and 250.5
 * are the same balance. A second fixture starts one sandbox after another on the same state file
 * to check what survives a restart.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sandbox/Sandbox.h"

using arena::sandbox::Player;
using arena::sandbox::Sandbox;
using nlohmann::json;

namespace {

// Only the signature is real and the rest is plain text. That is enough for the uploads below,
// which are accepted or refused by how the content starts.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "picture";

// Seed players of sandbox/data/players.json used below.
constexpr int kAsha = 1;    // KYC done, wm 250.5, super winnings 40, clan 1
constexpr int kRavi = 2;    // KYC not submitted
constexpr int kMeera = 3;   // no clan
const char* kAshaMobile = "9000000001";
// The app's fixed token, as sandbox/data/settings.json names it: every code
// check sends it as "high_score".
const char* kAppToken = "QvArNaToKn";

// Gives each test a fresh server without a state file, so tests start from the seed. Its log lines
// are kept for the tests that inspect them.
struct SandboxTest : ::testing::Test {
  Sandbox sandbox;
  std::mutex logMu;
  std::vector<std::string> log;
  std::unique_ptr<httplib::Client> http;

  void SetUp() override {
    // Set before Start so that lines from the start-up are caught too.
    sandbox.SetLog([this](const std::string& line) {
      // Requests are answered on the server's threads while the test runs on its own, so the list
      // needs a lock.
      std::lock_guard<std::mutex> lock(logMu);
      log.push_back(line);
    });
    int port = sandbox.Start();
    ASSERT_GT(port, 0);
    http = std::make_unique<httplib::Client>("127.0.0.1", port);
  }

  // Sends a form and returns the parsed answer. Without an answer it records a failure and returns
  // null, so later status checks fail as well.
  json Post(const std::string& path, const httplib::Params& form) {
    auto res = http->Post(("/admin/" + path).c_str(), form);
    EXPECT_TRUE(res) << path;
    if (!res) return {};
    return json::parse(res->body);
  }
  // The same as Post, but sent as multipart, which the endpoints that take files need.
  json PostMultipart(const std::string& path, const httplib::MultipartFormDataItems& items) {
    auto res = http->Post(("/admin/" + path).c_str(), items);
    EXPECT_TRUE(res) << path;
    if (!res) return {};
    return json::parse(res->body);
  }

  // Signs a number in with the code the sandbox printed; returns the login row.
  json SignIn(const std::string& mobile) {
    // The number is asked for first because that request issues the code and tells which player id
    // it belongs to.
    json up = Post("store/signup", {{"mobile", mobile}, {"version_no", "46"}, {"firebase_token", "push-secret"}});
    EXPECT_EQ(up["status"], "success");
    auto code = sandbox.LastOtp(mobile);
    EXPECT_TRUE(code);
    // Ids come back as numbers, but form fields are text, hence the conversion. A missing code is
    // sent as an empty one and is refused.
    json in = Post("store/login_with_otp", {{"otp", code.value_or("")},
                                            {"player_id", std::to_string(up["player_id"].get<int>())},
                                            {"version_no", "46"},
                                            {"high_score", kAppToken}});
    EXPECT_EQ(in["status"], "success") << in.dump();
    return in["row"][0];
  }
  // Turns a login row into the three fields that the signed-in endpoints ask for.
  httplib::Params Auth(const json& row) {
    return {{"player_id", std::to_string(row["id"].get<int>())},
            {"login_token", row["login_token"].get<std::string>()},
            {"version_no", "46"}};
  }
  // Adds fields to a copy. Params is a multimap, so a key that is already there is kept and gets a
  // second value; to replace one, erase it first.
  static httplib::Params With(httplib::Params p, const httplib::Params& more) {
    for (const auto& kv : more) p.insert(kv);
    return p;
  }
  json Money(const json& row) { return Post("store/send_player_money", Auth(row)); }
};

TEST_F(SandboxTest, SignUpCodeLoginGivesFreshTokenAndCodeIsOneTime) {
  json up = Post("store/signup", {{"mobile", "9876543210"}, {"version_no", "46"}, {"firebase_token", ""}});
  ASSERT_EQ(up["status"], "success");
  const int id = up["player_id"];
  // Reads the code from the sandbox, standing in for the developer who would copy it from the log.
  auto code = sandbox.LastOtp("9876543210");
  ASSERT_TRUE(code);
  EXPECT_EQ(code->size(), 6u);
  // The code was printed for the developer.
  EXPECT_NE(log.front().find(*code), std::string::npos);

  // Kept as a variable because the same form is sent twice, and later once more with another code.
  httplib::Params check{{"otp", *code}, {"player_id", std::to_string(id)}, {"version_no", "46"}, {"high_score", kAppToken}};
  json first = Post("store/login_with_otp", check);
  ASSERT_EQ(first["status"], "success");
  // Refers into `first`, so the old token is still at hand after the second login.
  const json& row = first["row"][0];
  EXPECT_EQ(row["id"], id);
  EXPECT_EQ(row["is_new"], 1);
  EXPECT_TRUE(row["profile_pic"].is_null());
  EXPECT_GE(row["login_token"].get<std::string>().size(), 32u);
  EXPECT_EQ(first["error"], "");

  EXPECT_EQ(Post("store/login_with_otp", check)["status"], "not_match") << "a code works once";

  // Signing in again (here with the development code) replaces the session.
  Post("store/signup", {{"mobile", "9876543210"}, {"version_no", "46"}, {"firebase_token", ""}});
  // The used code has to go before the new one is added, or the form would carry two otp values.
  check.erase("otp");
  // The development code is accepted here because the sign-up just above asked for a code.
  // WrongCodesAreNotMatch shows it refused for a player who did not ask.
  check.insert({"otp", "123456"});
  json second = Post("store/login_with_otp", check);
  ASSERT_EQ(second["status"], "success");
  // Only the first login of a number reports a new player.
  EXPECT_EQ(second["row"][0]["is_new"], 0);
  EXPECT_NE(second["row"][0]["login_token"], row["login_token"]);
  // The first token stops working as soon as the second login succeeds, so a player has one live
  // session.
  EXPECT_EQ(Post("store/get_profile", Auth(row))["status"], "no_login");
  EXPECT_EQ(Post("store/get_profile", Auth(second["row"][0]))["status"], "success");
}

TEST_F(SandboxTest, WrongCodesAreNotMatch) {
  json up = Post("store/signup", {{"mobile", "9123456780"}, {"version_no", "46"}, {"firebase_token", ""}});
  const std::string id = std::to_string(up["player_id"].get<int>());
  std::string issued = *sandbox.LastOtp("9123456780");
  // The issued code can be any number, so the wrong one is picked to differ from it: 999998 if the
  // code happens to be 999999, otherwise 999999.
  std::string wrong = issued == "999999" ? "999998" : "999999";
  struct Case {
    const char* what;
    std::string otp, player;
  } cases[] = {
      {"wrong code", wrong, id},
      {"empty code", "", id},
      {"not a number", "12a456", id},
      {"right code, other player", issued, std::to_string(kRavi)},
      {"development code without a code request", "123456", std::to_string(kMeera)},
      {"unknown player", issued, "99999"},
  };
  // All the cases run against the one issued code, which must still work at the end of the test.
  for (const Case& c : cases) {
    json a = Post("store/login_with_otp",
                  {{"otp", c.otp}, {"player_id", c.player}, {"version_no", "46"}, {"high_score", kAppToken}});
    EXPECT_EQ(a["status"], "not_match") << c.what;
    // A refusal must not carry a login row, since the row holds the token.
    EXPECT_FALSE(a.contains("row")) << c.what;
  }
  // The right code from something that is not the app (another token, or
  // none) signs nobody in.
  for (const char* token : {"QvArenaTkn", "qvarnatokn", ""}) {
    json a = Post("store/login_with_otp", {{"otp", issued}, {"player_id", id}, {"version_no", "46"}, {"high_score", token}});
    // An app token that does not match answers "failed", not "not_match", so the two refusals can
    // be told apart. The second token differs from the right one only in letter case, which shows
    // that case counts.
    EXPECT_EQ(a["status"], "failed") << token;
    EXPECT_EQ(a["error"], "This copy of the app could not be verified. Please update it.");
    EXPECT_FALSE(a.contains("row")) << token;
  }
  // The failed tries did not use the code up.
  EXPECT_EQ(Post("store/login_with_otp",
                 {{"otp", issued}, {"player_id", id}, {"version_no", "46"}, {"high_score", kAppToken}})["status"],
            "success");
}

TEST_F(SandboxTest, GuestSignsInAndAttachesANumberThroughTheCode) {
  // The firebase token stands for the device: sending the same one again finds this guest instead
  // of making another.
  json guest = Post("store/guest_login", {{"version_no", "46"}, {"firebase_token", "device-1"}});
  ASSERT_EQ(guest["status"], "success");
  const int id = guest["row"][0]["id"];
  EXPECT_EQ(Post("store/guest_login", {{"version_no", "46"}, {"firebase_token", "device-1"}})["row"][0]["id"], id)
      << "the same device finds its guest";

  json attach = Post("store/guest_signup", {{"player_id", std::to_string(id)},
                                            {"mobile", "9555500001"},
                                            {"version_no", "46"},
                                            {"firebase_token", "device-1"}});
  // Attaching a number keeps the guest's own id, so the code that follows belongs to this same
  // player.
  ASSERT_EQ(attach["player_id"], id);
  // Asking for the code alone changes nothing. The player stops being a guest and gets the number
  // only through the code login below.
  EXPECT_TRUE(sandbox.FindPlayer(id)->is_guest) << "not before the code check";
  json in = Post("store/login_with_otp",
                 {{"otp", *sandbox.LastOtp("9555500001")},
                  {"player_id", std::to_string(id)},
                  {"version_no", "46"},
                  {"high_score", kAppToken}});
  ASSERT_EQ(in["status"], "success");
  EXPECT_FALSE(sandbox.FindPlayer(id)->is_guest);
  EXPECT_EQ(sandbox.FindPlayer(id)->mobile, "9555500001");

  // Changes the settings of the running sandbox; the next request already sees them.
  sandbox.Configure([](auto& s) { s.guest_login = false; });
  EXPECT_EQ(Post("store/guest_login", {{"version_no", "46"}, {"firebase_token", ""}})["status"], "guest_not_allowed");
}

TEST_F(SandboxTest, FacebookSignInOnlyForKnownTokens) {
  json known = Post("store/facebook_login",
                    {{"accessToken", "sandbox-facebook-token"}, {"version_no", "46"}, {"firebase_token", ""}});
  ASSERT_EQ(known["status"], "success");
  EXPECT_EQ(known["error"], "");
  EXPECT_EQ(known["row"][0]["fb_pic_url"], "https://graph.facebook.invalid/sandbox/picture.png");
  json unknown =
      Post("store/facebook_login", {{"accessToken", "made-up"}, {"version_no", "46"}, {"firebase_token", ""}});
  EXPECT_EQ(unknown["status"], "failed");
  // The fallback is an empty text, so a missing error message fails here just as an empty one
  // does.
  EXPECT_FALSE(unknown.value("error", "").empty());
}

TEST_F(SandboxTest, EveryTokenEndpointRefusesABadToken) {
  // Asha signs in as well, so she has a live token and the refusals below come from a mismatch,
  // not from her having no session.
  json asha = SignIn(kAshaMobile);
  json ravi = SignIn("9000000002");
  const std::string ashaId = std::to_string(kAsha);
  const std::string endpoints[] = {"store/get_profile",       "store/change_name",        "store/send_player_money",
                                   "store/daily_rewards",     "store/claim_rewards",      "store/spin_wheel",
                                   "store/add_ref_code",      "store/update_rating",      "store/set_firebase_token",
                                   "store/upload_profile_pic", "store/insert_kyc",        "clan/invite",
                                   "paytm_controller/wm_withdraw", "paytm_controller/super_withdraw"};
  struct Token {
    const char* what;
    std::string value;
  } tokens[] = {{"wrong", "0123456789abcdef0123456789abcdef0123456789abcdef"},
                {"empty", ""},
                {"another player's", ravi["login_token"]}};
  for (const std::string& ep : endpoints) {
    for (const Token& t : tokens) {
      // Carries an amount, a number and a new name as well, so a withdrawal or rename that skipped
      // the token check would have what it needs to go through. The answer must be no_login
      // whatever else the form holds.
      json a = Post(ep, {{"player_id", ashaId}, {"login_token", t.value}, {"version_no", "46"},
                         {"amount", "1"}, {"paytm_number", "9000000009"}, {"new_name", "Hacker"}});
      EXPECT_EQ(a["status"], "no_login") << ep << " with " << t.what << " token";
    }
  }
  // others_profile names the viewed player; the token must still be a live one.
  EXPECT_EQ(Post("store/others_profile", {{"player_id", ashaId}, {"login_token", "nope"}, {"version_no", "46"}})["status"],
            "no_login");
  // The one case where the id and the token belong to different players: the id says whose profile
  // to show, the token who is looking.
  json other = Post("store/others_profile",
                    {{"player_id", ashaId}, {"login_token", ravi["login_token"]}, {"version_no", "46"}});
  ASSERT_EQ(other["status"], "success");
  EXPECT_EQ(other["clan_name"], "Strikers");
  EXPECT_EQ(other["games"][0]["game_name"], "Cricket");
  // 25050 is the seeded 250.50 in hundredths.
  EXPECT_EQ(sandbox.FindPlayer(kAsha)->money.wm, 25050) << "nothing was withdrawn";
}

TEST_F(SandboxTest, OldVersionAndMaintenanceComeFirst) {
  json asha = SignIn(kAshaMobile);
  const std::string endpoints[] = {"store/signup", "store/login_with_otp", "store/get_profile", "store/cash_back",
                                   "paytm_controller/super_withdraw"};
  for (const char* version : {"45", "", "forty-six"}) {
    // The endpoints mix ones that need a login with ones that don't, because the version check has
    // to come before either kind does its own work.
    for (const std::string& ep : endpoints) {
      httplib::Params form = Auth(asha);
      // Auth has already put in version 46, which would otherwise stay beside the one under test.
      form.erase("version_no");
      form.insert({"version_no", version});
      form.insert({"mobile", "9000000001"});
      json a = Post(ep, form);
      // A lower, an empty and an unreadable version are all treated as old.
      EXPECT_EQ(a["status"], "old_version") << ep << " version '" << version << "'";
      EXPECT_EQ(a["features"], "New games,Faster lobby,Bug fixes");
      EXPECT_EQ(a["link"], sandbox.BaseUrl() + "admin/uploads/qv.apk");
    }
  }
  EXPECT_EQ(Post("store/cash_back", {{"version_no", "46"}})["status"], "success");
  // Raising the minimum to 47 turns the version that was just accepted into an old one.
  sandbox.Configure([](auto& s) { s.min_version = 47; });
  EXPECT_EQ(Post("store/cash_back", {{"version_no", "46"}})["status"], "old_version");
  sandbox.Configure([](auto& s) { s.maintenance = true; });
  // The minimum is still 47 here and the form sends 46, so getting maintain_break shows that
  // maintenance is checked before the version.
  EXPECT_EQ(Post("store/get_profile", Auth(asha))["status"], "maintain_break");
}

TEST_F(SandboxTest, WithdrawalsAreCheckedAgainstKycAmountAndBalance) {
  json asha = SignIn(kAshaMobile);
  // Each row breaks one rule. 1.005 has a third decimal, which hundredths can't hold. 250.51 is
  // one hundredth above the balance of 250.50, and 41 is above the super winnings of 40, so those
  // two are valid amounts that fail only for lack of money.
  struct Case {
    const char* address;
    std::string amount, number, status;
  } refused[] = {
      {"wm_withdraw", "-5", "9000000009", "failed"},
      {"wm_withdraw", "0", "9000000009", "failed"},
      {"wm_withdraw", "", "9000000009", "failed"},
      {"wm_withdraw", "ten", "9000000009", "failed"},
      {"wm_withdraw", "1.005", "9000000009", "failed"},
      {"wm_withdraw", "10", "12345", "failed"},
      {"wm_withdraw", "250.51", "9000000009", "no_money"},
      {"super_withdraw", "41", "9000000009", "no_money"},
  };
  for (const Case& c : refused) {
    json a = Post(std::string("paytm_controller/") + c.address,
                  With(Auth(asha), {{"amount", c.amount}, {"paytm_number", c.number}}));
    EXPECT_EQ(a["status"], c.status) << c.address << " " << c.amount;
    EXPECT_FALSE(a.value("error", "").empty());
  }
  // None of the refusals may have taken anything from either balance.
  EXPECT_EQ(sandbox.FindPlayer(kAsha)->money.wm, 25050);
  EXPECT_EQ(sandbox.FindPlayer(kAsha)->money.super_winnings, 4000);

  // Stored first because the answer to a withdrawal reports the player's rating.
  Post("store/update_rating", With(Auth(asha), {{"rating", "4"}}));
  // Takes the whole balance, 250.50, so an amount equal to the balance has to be allowed.
  json ok = Post("paytm_controller/wm_withdraw", With(Auth(asha), {{"amount", "250.5"}, {"paytm_number", "9000000009"}}));
  EXPECT_EQ(ok["status"], "success");
  EXPECT_EQ(ok["rating"], 4);
  json sup = Post("paytm_controller/super_withdraw", With(Auth(asha), {{"amount", "40"}, {"paytm_number", "9000000009"}}));
  EXPECT_EQ(sup["status"], "success");
  // A copy of the player, taken after both payouts.
  Player after = *sandbox.FindPlayer(kAsha);
  EXPECT_EQ(after.money.wm, 0);
  EXPECT_EQ(after.money.super_winnings, 0);
  // Only the two payouts are recorded; the refused tries leave no entry. The records are in the
  // order they were made, so index 1 is the super withdrawal.
  ASSERT_EQ(after.withdrawals.size(), 2u);
  EXPECT_EQ(after.withdrawals[1].address, "super_withdraw");
  // Of 9000000009 only the last four digits are kept.
  EXPECT_EQ(after.withdrawals[1].number_last4, "0009");

  // Ravi has not submitted his identity check, and the amount and number are well formed, so the
  // answer is "failed" for that reason and not no_money.
  json ravi = SignIn("9000000002");
  EXPECT_EQ(Post("paytm_controller/wm_withdraw", With(Auth(ravi), {{"amount", "1"}, {"paytm_number", "9000000009"}}))["status"],
            "failed")
      << "no payout before the identity check is done";
}

TEST_F(SandboxTest, DepositPageResultMessageRoundTrip) {
  json asha = SignIn(kAshaMobile);
  const std::string token = asha["login_token"];
  const std::string page = "/admin/paytm_controller/PaytmGateway/PaytmGateway?player_id=1&login_token=" + token;
  // Balances are compared with this starting point, so the test doesn't depend on the seeded
  // amounts.
  json before = Money(asha);

  auto opened = http->Get((page + "&amount=200").c_str());
  ASSERT_TRUE(opened);
  // Opening the page creates the order, and the header saves the test from searching the page for
  // its id.
  const std::string order = opened->get_header_value("X-Order-Id");
  ASSERT_FALSE(order.empty());
  // The page's own form has to send the same order id, or a payment made in a browser would not
  // match the order.
  EXPECT_NE(opened->body.find("name=\"order_id\" value=\"" + order + "\""), std::string::npos);

  // format=json asks for the bare result message instead of a page.
  httplib::Params pay{{"order_id", order}, {"result", "success"}, {"format", "json"}};
  auto paid = http->Post("/admin/paytm_controller/PaytmGateway/callback", pay);
  ASSERT_TRUE(paid);
  json message = json::parse(paid->body);
  // The amounts in this message are text, unlike the numbers that send_player_money answers with.
  EXPECT_EQ(message, json({{"status", "success"}, {"TXNAMOUNT", "200"}, {"bonus", "25"}, {"coins", "50"}}));
  json after = Money(asha);
  // A deposit of 200 adds 200 to wm, while the bonus of 25 goes to the rewarded money and the 50
  // coins to the coins.
  EXPECT_EQ(after["wm"].get<double>(), before["wm"].get<double>() + 200);
  EXPECT_EQ(after["rewarded_money"].get<int>(), before["rewarded_money"].get<int>() + 25);
  EXPECT_EQ(after["coins"].get<int>(), before["coins"].get<int>() + 50);

  // A finished page cannot be paid again.
  EXPECT_EQ(json::parse(http->Post("/admin/paytm_controller/PaytmGateway/callback", pay)->body)["status"], "failed");
  // Compares the whole answer, so a second credit to any of the balances would show.
  EXPECT_EQ(Money(asha), after);

  // Without format=json the page carries the message for the web view's bridge.
  auto second = http->Get((page + "&amount=7").c_str());
  httplib::Params cancel{{"order_id", second->get_header_value("X-Order-Id")}, {"result", "failed"}};
  auto cancelled = http->Post("/admin/paytm_controller/PaytmGateway/callback", cancel);
  ASSERT_TRUE(cancelled);
  // An exact text match, so the order of the keys and the spacing inside the script element count
  // too.
  EXPECT_NE(cancelled->body.find("<script id=\"result\" type=\"application/json\">{\"error\":\"The payment was "
                                 "cancelled.\",\"status\":\"failed\"}</script>"),
            std::string::npos)
      << cancelled->body;
  EXPECT_EQ(Money(asha), after);

  struct Refused {
    std::string query, status;
  } refused[] = {
      {"player_id=1&login_token=bad&amount=100&format=json", "no_login"},
      {"player_id=1&login_token=" + token + "&amount=0&format=json", "failed"},
      {"player_id=1&login_token=" + token + "&amount=-100&format=json", "failed"},
      {"player_id=1&login_token=" + token + "&amount=10001&format=json", "failed"},
  };
  // These requests are refused when the page is opened, before there is anything to pay.
  for (const Refused& r : refused) {
    auto res = http->Get(("/admin/paytm_controller/PaytmGateway/PaytmGateway?" + r.query).c_str());
    ASSERT_TRUE(res);
    // A missing header reads as empty, so this shows that no order was handed out.
    EXPECT_TRUE(res->get_header_value("X-Order-Id").empty());
    EXPECT_EQ(json::parse(res->body)["status"], r.status) << r.query;
  }
}

TEST_F(SandboxTest, MultipartUploadsProfilePictureAndKyc) {
  json ravi = SignIn("9000000002");
  const std::string id = std::to_string(kRavi), token = ravi["login_token"];
  // Puts the login fields in front of the given files. The four parts of an item are field name,
  // content, file name and content type; plain fields leave the last two empty.
  auto fields = [&](httplib::MultipartFormDataItems files) {
    httplib::MultipartFormDataItems items{{"player_id", id, "", ""}, {"login_token", token, "", ""},
                                          {"version_no", "46", "", ""}};
    items.insert(items.end(), files.begin(), files.end());
    return items;
  };
  // The name and the content type both claim a PNG, but the content begins like a GIF. The content
  // decides, so it is refused.
  json bad = PostMultipart("store/upload_profile_pic", fields({{"file", "GIF89a", "profile_pic.png", "image/png"}}));
  EXPECT_EQ(bad["status"], "failed");
  // The file name sent by the client holds a path. The stored name must not follow it, which the
  // check for a slash below confirms.
  json up = PostMultipart("store/upload_profile_pic", fields({{"file", kPng, "../../etc/passwd", "image/png"}}));
  ASSERT_EQ(up["status"], "success");
  json profile = Post("store/get_profile", Auth(ravi));
  const std::string pic = profile["profile_pic"];
  EXPECT_EQ(pic.find('/'), std::string::npos);
  // Fetches the picture under the name the profile reports, which ties the upload, the profile and
  // the served file together.
  auto served = http->Get(("/admin/uploads/" + pic).c_str());
  ASSERT_TRUE(served);
  EXPECT_EQ(served->body, kPng);
  EXPECT_EQ(http->Get("/admin/uploads/missing.png")->status, 404);

  // Sends a complete identity form, with the back of the card only when asked, so the two calls
  // below differ in just that one file.
  auto kyc = [&](bool withBack) {
    httplib::MultipartFormDataItems items = fields({});
    for (auto [k, v] : {std::pair{"id_type", "1"}, {"id_number", "ABCD1234"}, {"first_name", "Ravi"},
                        {"last_name", "Kumar"}, {"mobile", "9000000002"}, {"state", "Goa"}, {"dob", "1990-5-7"}})
      items.push_back({k, v, "", ""});
    items.push_back({"file", kPng, "photo_id1.png", "image/png"});
    if (withBack) items.push_back({"file2", kPng, "photo_id2.png", "image/png"});
    return PostMultipart("store/insert_kyc", items);
  };
  EXPECT_EQ(kyc(false)["status"], "failed");
  // A refused form leaves the status as it was, so the player can send a complete one next.
  EXPECT_EQ(sandbox.FindPlayer(kRavi)->kyc_status, "not_submitted");
  EXPECT_EQ(kyc(true)["status"], "success");
  EXPECT_EQ(Post("store/get_profile", Auth(ravi))["kyc_status"], "pending");
  // The date is stored as it was sent, without padding the month or the day.
  EXPECT_EQ(sandbox.FindPlayer(kRavi)->kyc->dob, "1990-5-7");
  EXPECT_EQ(kyc(true)["status"], "failed") << "a pending check is not replaced";
}

TEST_F(SandboxTest, DailyRewardCalendarAndWheel) {
  json ravi = SignIn("9000000002");
  json day1 = Post("store/daily_rewards", Auth(ravi));
  ASSERT_EQ(day1["status"], "success");
  EXPECT_EQ(day1["reward_day"], 1);
  EXPECT_EQ(day1["rewards"].size(), 7u);
  EXPECT_EQ(day1["wheel_data"].size(), 6u);
  // The test stops here if there is no wheel today, since the slot read next would mean nothing.
  ASSERT_EQ(day1["show_wheel"], 1);
  // The prize is already fixed in this answer: it is an index into wheel_data, and the spin
  // further down has to pay exactly that entry.
  const int slot = day1["wheel_id"];

  json claim = Post("store/claim_rewards", Auth(ravi));
  EXPECT_EQ(claim, json({{"status", "success"}, {"type", "coins"}, {"money", "10"}}));
  // 50 after a claim of 10, so Ravi's seed holds 40 coins.
  EXPECT_EQ(sandbox.FindPlayer(kRavi)->money.coins, 50);
  // Once the day's reward is claimed the calendar has nothing to offer, while claiming again is an
  // error.
  EXPECT_EQ(Post("store/daily_rewards", Auth(ravi))["status"], "empty");
  EXPECT_EQ(Post("store/claim_rewards", Auth(ravi))["status"], "failed") << "one claim a day";

  // Taken after the claim, so the difference below comes from the spin alone.
  Player before = *sandbox.FindPlayer(kRavi);
  EXPECT_EQ(Post("store/spin_wheel", Auth(ravi))["status"], "success");
  EXPECT_EQ(Post("store/spin_wheel", Auth(ravi))["status"], "failed") << "one spin a day";
  Player spun = *sandbox.FindPlayer(kRavi);
  const json& prize = day1["wheel_data"][slot];
  // Which prize comes up is not fixed, so both kinds are handled. Rupees are held in hundredths,
  // so a prize of 5 would add 500 to wm; coins are counted one by one.
  if (prize["type"] == "rupees") {
    EXPECT_EQ(spun.money.wm - before.money.wm, prize["amount"].get<int>() * 100);
  } else {
    EXPECT_EQ(spun.money.coins - before.money.coins, prize["amount"].get<int>());
  }

  // Moves the sandbox's own calendar, so the test doesn't wait for a real day to pass.
  sandbox.AdvanceDays(1);
  json day2 = Post("store/daily_rewards", Auth(ravi));
  EXPECT_EQ(day2["reward_day"], 2);
  EXPECT_EQ(Post("store/claim_rewards", Auth(ravi))["type"], "rupees");
  // Day 2 was claimed, so two days on leaves one day without a claim, and the calendar goes back
  // to day 1.
  sandbox.AdvanceDays(2);
  EXPECT_EQ(Post("store/daily_rewards", Auth(ravi))["reward_day"], 1) << "a missed day starts again";
}

TEST_F(SandboxTest, ReferralCodeCreditsBothOnce) {
  json meera = SignIn("9000000003");
  struct Case {
    std::string code, status;
  } cases[] = {{"NOSUCH", "failed"}, {"MEERA2024", "failed"}, {"ASHA2024", "success"}, {"RAVI2024", "failed"}};
  // The order matters. An unknown code and Meera's own are refused without using up her one
  // chance, then Asha's is accepted, and after that Ravi's valid code comes too late.
  for (const Case& c : cases)
    EXPECT_EQ(Post("store/add_ref_code", With(Auth(meera), {{"friends_code", c.code}}))["status"], c.status) << c.code;
  EXPECT_EQ(sandbox.FindPlayer(kMeera)->money.wm, 7505);
  // Asha's 25050 has grown by 5 hundredths, the share of the player whose code was used.
  EXPECT_EQ(sandbox.FindPlayer(kAsha)->money.wm, 25055);
  EXPECT_EQ(Post("clan/invite", With(Auth(meera), {{"toInvite_id", "2"}}))["status"], "not_in_clan");
}

TEST_F(SandboxTest, NameLengthCountsUtf16Units) {
  json asha = SignIn(kAshaMobile);
  // Accepted names have 3 to 15 units. Two-byte letters count once each, so three of them pass at
  // six bytes. An emoji counts twice: "A" with one makes 3 and passes, while fourteen letters with
  // one make 16 and fail.
  struct Case {
    std::string name;
    bool accepted;
  } cases[] = {{"Al", false},
               {"Ali", true},
               {"ABCDEFGHIJKLMNO", true},
               {"ABCDEFGHIJKLMNOP", false},
               {"\xC3\xA9\xC3\xA9\xC3\xA9", true},                  // three two-byte letters
               {"A\xF0\x9F\x98\x80", true},                         // a letter and a two-unit emoji
               {"ABCDEFGHIJKLMN\xF0\x9F\x98\x80", false},           // 14 + 2 units
               {"Ab\xFF", false}};                                  // not UTF-8
  for (const Case& c : cases) {
    json a = Post("store/change_name", With(Auth(asha), {{"new_name", c.name}}));
    EXPECT_EQ(a["status"], c.accepted ? "success" : "failed") << c.name;
    if (c.accepted) {
      // The stored name has to match byte for byte, so names outside ASCII are not changed on the
      // way in.
      EXPECT_EQ(sandbox.FindPlayer(kAsha)->name, c.name);
    }
  }
}

TEST_F(SandboxTest, LogCarriesNoSecrets) {
  json asha = SignIn(kAshaMobile);
  const std::string token = asha["login_token"];
  // SignIn has already sent "push-secret" with the sign-up, so the log has seen two different push
  // tokens.
  Post("store/set_firebase_token", With(Auth(asha), {{"firebase_token", "push-token-secret"}}));
  Post("paytm_controller/wm_withdraw", With(Auth(asha), {{"amount", "1"}, {"paytm_number", "9811122233"}}));
  // This puts the login token in the address itself, where a log of request lines would show it.
  http->Get(("/admin/paytm_controller/PaytmGateway/PaytmGateway?player_id=1&amount=5&login_token=" + token).c_str());
  // The server may still be writing lines, so the list is locked while it is read.
  std::lock_guard<std::mutex> lock(logMu);
  // With an empty log the loop below would pass without checking anything.
  ASSERT_FALSE(log.empty());
  for (const std::string& line : log) {
    // Besides the full payout number, its last seven digits are searched for, so a number that is
    // only partly hidden fails too. A tail of four digits would pass.
    for (const std::string& secret : {token, std::string("push-token-secret"), std::string("push-secret"),
                                      std::string("9811122233"), std::string("1122233")})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}


// The state file: a second Sandbox on the same file carries on where the first
// one stopped.
struct SandboxStateFileTest : ::testing::Test {
  std::filesystem::path dir;
  std::string file;
  std::vector<std::string> log;

  void SetUp() override {
    // The process id and the test name keep runs side by side from sharing a folder.
    dir = std::filesystem::temp_directory_path() /
          ("arena-sandbox-state-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run that ended before TearDown may have left under the same name.
    std::filesystem::remove_all(dir);
    file = (dir / "nested" / "state.json").string();  // the folder is made on the first write
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Makes a new sandbox on the shared file, which is set before Start. The caller owns it and
  // stops it before starting the next one, so that one reads a finished file.
  std::unique_ptr<Sandbox> StartOnFile() {
    auto s = std::make_unique<Sandbox>();
    s->SetLog([this](const std::string& line) { log.push_back(line); });
    s->SetStateFile(file);
    EXPECT_GT(s->Start(), 0);
    return s;
  }
  // Takes the sandbox as a parameter because these tests talk to more than one in turn, each on
  // its own port.
  static json Post(Sandbox& s, const std::string& path, const httplib::Params& form) {
    httplib::Client c("127.0.0.1", s.port());
    auto res = c.Post(("/admin/" + path).c_str(), form);
    EXPECT_TRUE(res) << path;
    return res ? json::parse(res->body) : json();
  }
  // Read in binary so the contents compare byte for byte. A file that can't be opened reads as
  // empty.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }
};

TEST_F(SandboxStateFileTest, SessionsMoneyAndPicturesOutliveARestart) {
  std::string token, picName;
  // Every byte value, so the stored picture comes back byte for byte.
  std::string picture = kPng;
  // The counter is an int because a char could not go past the last value and end the loop.
  for (int b = 0; b < 256; ++b) picture += static_cast<char>(b);
  int newId = 0;
  {
    // The block ends the first sandbox's life before the second starts, so what the second knows
    // can only come from the file.
    auto first = StartOnFile();
    // Moves the calendar first, so the offset itself is part of what has to survive.
    first->AdvanceDays(3);
    Post(*first, "store/signup", {{"mobile", kAshaMobile}, {"version_no", "46"}});
    json in = Post(*first, "store/login_with_otp",
                   {{"otp", *first->LastOtp(kAshaMobile)}, {"player_id", "1"}, {"version_no", "46"}, {"high_score", kAppToken}});
    ASSERT_EQ(in["status"], "success");
    token = in["row"][0]["login_token"];
    httplib::Params auth{{"player_id", "1"}, {"login_token", token}, {"version_no", "46"}};
    httplib::Params withdraw = auth;
    withdraw.insert({{"amount", "1.5"}, {"paytm_number", "9811122233"}});
    ASSERT_EQ(Post(*first, "paytm_controller/wm_withdraw", withdraw)["status"], "success");
    httplib::Client c("127.0.0.1", first->port());
    auto res = c.Post("/admin/store/upload_profile_pic",
                      httplib::MultipartFormDataItems{{"player_id", "1", "", ""},
                                                      {"login_token", token, "", ""},
                                                      {"version_no", "46", "", ""},
                                                      {"file", picture, "profile_pic.png", "image/png"}});
    ASSERT_TRUE(res);
    picName = json::parse(res->body)["profile_pic"];
    // Adds a player who is not in the seed, who can only come back through the file.
    newId = Post(*first, "store/signup", {{"mobile", "9555000111"}, {"version_no", "46"}})["player_id"];
    first->Stop();
  }
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // Masks out the file type bits. What remains must be read and write for the owner alone, because
  // the file holds login tokens.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Read(file).find("9811122233"), std::string::npos) << "only the last digits of a payout number";

  auto second = StartOnFile();
  json profile = Post(*second, "store/get_profile", {{"player_id", "1"}, {"login_token", token}, {"version_no", "46"}});
  ASSERT_EQ(profile["status"], "success") << "the session from before the restart is still good";
  // 25050 less 150 is 24900 hundredths, which is answered as 249.
  EXPECT_EQ(profile["wm"], 249);  // 250.50 less the 1.50 withdrawn
  EXPECT_EQ(profile["profile_pic"], picName);
  httplib::Client c("127.0.0.1", second->port());
  auto pic = c.Get(("/admin/uploads/" + picName).c_str());
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->body, picture);
  ASSERT_TRUE(second->FindPlayer(newId));
  EXPECT_EQ(second->FindPlayer(newId)->mobile, "9555000111");
  // Ids go on from where they were, and the moved-on days are kept.
  EXPECT_GT(Post(*second, "store/signup", {{"mobile", "9555000222"}, {"version_no", "46"}})["player_id"].get<int>(),
            newId);
  ASSERT_EQ(Post(*second, "store/claim_rewards", {{"player_id", "1"}, {"login_token", token}, {"version_no", "46"}})["status"],
            "success");
  // Works out the expected day the same way the sandbox does, from an offset of 3. Had the offset
  // been lost in the restart, the claim would be stamped three days earlier.
  arena::sandbox::State threeDaysOn;
  threeDaysOn.day_offset = 3;
  EXPECT_EQ(second->FindPlayer(1)->last_claim_day, threeDaysOn.today());
  // The list holds the lines of both sandboxes, so this covers saving and loading alike.
  for (const std::string& line : log) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST_F(SandboxStateFileTest, TeamsOutliveARestartAndTheirIdsAreNeverGivenAgain) {
  // Must match the tokens planted in players 3 and 4 below. The same helper serves both sandboxes,
  // since the tokens come back with the file.
  auto auth = [](int id) {
    return httplib::Params{{"player_id", std::to_string(id)}, {"login_token", "tok" + std::to_string(id)},
                           {"version_no", "46"}};
  };
  auto with = [&](int id, httplib::Params extra) {
    httplib::Params p = auth(id);
    p.insert(extra.begin(), extra.end());
    return p;
  };
  std::string tigers, lions;
  {
    auto first = StartOnFile();
    for (int id : {3, 4})
      ASSERT_TRUE(first->EditPlayer(id, [id](arena::sandbox::Player& p) { p.login_token = "tok" + std::to_string(id); }));
    lions = Post(*first, "clan/create_clan", with(4, {{"clan_name", "Lions"}, {"clan_logo", "2"}}))["clan_id"];
    // The newest team empties: its id stays spent.
    ASSERT_EQ(Post(*first, "clan/left_clan", auth(4))["status"], "success");
    tigers = Post(*first, "clan/create_clan", with(4, {{"clan_name", "Tigers"}, {"clan_logo", "3"}}))["clan_id"];
    // Lions had the newest id and is gone by now. If ids were worked out from the teams that still
    // exist, Tigers could be given that same one.
    EXPECT_NE(tigers, lions);
    first->Stop();
  }
  auto second = StartOnFile();
  json mine = Post(*second, "clan/clan_info", auth(4));
  ASSERT_EQ(mine["status"], "success") << mine.dump();
  EXPECT_EQ(mine["clan_name"], "Tigers");
  EXPECT_EQ(mine["clan_logoId"], "3");
  EXPECT_EQ(mine["leader_player_id"], "4");
  // Checks the same after the restart: the new team may take neither the id of the living team nor
  // that of the one that emptied.
  json fresh = Post(*second, "clan/create_clan", with(3, {{"clan_name", "Eagles"}, {"clan_logo", "1"}}));
  ASSERT_EQ(fresh["status"], "success") << fresh.dump();
  EXPECT_NE(fresh["clan_id"], tigers);
  EXPECT_NE(fresh["clan_id"], lions);
  // Nobody from before turns up in the new team.
  EXPECT_EQ(Post(*second, "clan/clan_info", auth(3))["clan_name"], "Eagles");
  EXPECT_EQ(Post(*second, "clan/clan_info", auth(4))["clan_name"], "Tigers");
}

TEST_F(SandboxStateFileTest, AnUnreadableFileIsMovedAsideAndTheSeedUsed) {
  // The first text fails as JSON. The second is valid JSON with the expected header, but its
  // player lacks most fields, so it fails only once the player is read.
  const std::string bad[] = {
      "{\"players\": [",                                                             // not JSON
      R"({"format":"arena-sandbox-state","version":1,"next_player_id":9,"upload_serial":0,)"
      R"("day_offset":0,"players":[{"id":1,"name":"Half"}],"uploads":{}})",           // a player cut short
  };
  for (size_t i = 0; i < std::size(bad); ++i) {
    // No sandbox has run on this path in the first round, so the folder has to be made by hand.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << bad[i];
    // Drops the lines of the round before, so the search below only sees this start.
    log.clear();
    auto s = StartOnFile();
    // The first round leaves its file under ".unreadable". In the second that name is taken, so a
    // number is added and the earlier copy stays.
    const std::string aside = file + (i == 0 ? ".unreadable" : ".unreadable-1");
    EXPECT_EQ(Read(aside), bad[i]) << "kept, not deleted";
    EXPECT_EQ(s->FindPlayer(kAsha)->name, "Asha") << "the seed";
    EXPECT_EQ(s->FindPlayer(kAsha)->money.wm, 25050);
    bool logged = false;
    for (const std::string& line : log) logged = logged || line.find(aside) != std::string::npos;
    EXPECT_TRUE(logged);
    // Starting from the seed writes nothing by itself; the file comes back with the first change.
    EXPECT_FALSE(std::filesystem::exists(file));
    // The next change writes a good file again.
    s->EditPlayer(kRavi, [](Player& p) { p.name = "Ravi K"; });
    s->Stop();
    // A third sandbox reads the name back, which shows that the new file is complete and can be
    // loaded.
    EXPECT_EQ(StartOnFile()->FindPlayer(kRavi)->name, "Ravi K");
    std::filesystem::remove(file);
  }
}

}  // namespace
