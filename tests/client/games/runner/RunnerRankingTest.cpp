// The runner kit's ranking post and its country finder on the real scene,
// with the ranking server and the geocoding service at addresses of their
// own, answered by the scripted server.
#include <optional>

#include "client/games/arcade/runner/RunnerRankingServer.h"
#include "platform/vendors/SecretGuard.h"
#include "tests/client/games/runner/RunnerFixture.h"

namespace arena::test {
namespace {

using runner::RunnerSaveStore;

// The base ends in a slash and the two addresses below are the base plus a name. The geocoder sits
// on another host, so a check for this prefix also catches a request that went to the geocoder.
constexpr const char* kRankingBase = "https://rank.ferrowick.test/runner/";
constexpr const char* kPostScore = "https://rank.ferrowick.test/runner/post_score";
constexpr const char* kCountryRanking = "https://rank.ferrowick.test/runner/country_ranking";
constexpr const char* kGeocode = "https://geo.ferrowick.test/maps/api/geocode/json";
constexpr const char* kDeviceId = "3f9c0a7d51e24b8e9a6d0c4417b2e5f1";

// Scores run from high to low. The last player is named "Null", which stays in the stored list but
// is passed over when a rival is picked to chase.
constexpr const char* kRivals =
    R"({"status":"OK","players":[{"name":"Aarav","avatar":"Null","score":2400},)"
    R"({"name":"Diya","avatar":"https://pics.test/d.png","score":1800},{"name":"Meera","avatar":"Null","score":650},)"
    R"({"name":"Null","avatar":"Null","score":100}]})";

// Builds a geocoder answer whose first part is a locality with the short name "X". Code that took
// the first part instead of the one typed "country" would therefore end up with "X".
std::string GeocodeAnswer(const std::string& status, const std::string& shortName) {
  return R"({"results":[{"address_components":[{"long_name":"Locality","short_name":"X","types":["locality"]},)"
         R"({"long_name":"Country","short_name":")" +
         shortName + R"(","types":["country","political"]}]}],"status":")" + status + R"("})";
}

using Fields = std::vector<std::pair<std::string, std::string>>;

// Runs the runner scene with a ranking server and a geocoder configured. Tests on plain RunnerTest
// run without these addresses.
class RunnerRankingTest : public RunnerTest {
 protected:
  void RegisterScenes(engine::Engine& e) override {
    AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    cfg.rankingServerUrl = kRankingBase;
    cfg.geocodeUrl = kGeocode;
    SetupApp(e, cfg);
  }
  // Both ranking calls succeed by default, so a test needs to script just the geocoder's answer.
  void SetUp() override {
    RunnerTest::SetUp();
    server().SetMainAddress(std::string(kMainAddress));
    server().AnswerJson(kPostScore, R"({"status":"OK"})");
    server().AnswerJson(kCountryRanking, kRivals);
  }
  // Looked up on every call instead of being kept, so after Restart() the tests reach the service
  // of the current engine. The cast relies on the test platform having registered its own device
  // info.
  platform::TestDeviceInfo& device() {
    return *static_cast<platform::TestDeviceInfo*>(engine().GetService<platform::DeviceInfoService>());
  }
  platform::TestLocation& location() {
    return *static_cast<platform::TestLocation*>(engine().GetService<platform::LocationService>());
  }
  // A protected read: if the scrambled copy is missing or does not match, this gives "" even
  // though a plain value is stored.
  static std::string Country() { return RunnerSaveStore::GetString("CodeCountry", true); }
  // Matches by prefix, since the real request carries the position as a query after the address.
  int GeocodeCount() const {
    int n = 0;
    for (const auto& r : const_cast<RunnerRankingTest*>(this)->server().requests())
      if (r.url.rfind(kGeocode, 0) == 0) ++n;
    return n;
  }
};

TEST_F(RunnerRankingTest, EachSceneStartPostsTheRunnersRecordThenAsksForTheCountrysRanking) {
  device().locale = "hi_IN.UTF-8";
  // The post rounds to the nearest whole number, 1234.6 to "1235", unlike the contest score, which
  // is cut toward zero.
  Modules::totalScore = 1234.6f;
  Modules::fbName = "Asha";
  // An empty avatar link is posted as the word "Null".
  Modules::fbLinkAvatar = "";
  Modules::winNow = 2;
  Modules::loseNow = 1;
  Modules::failNow = 3;
  Load("SubwaySurfer");
  RunFor(0.2);

  ASSERT_EQ(server().CountTo(kPostScore), 1);
  // Fields is a list of pairs, so the order of the form fields is checked along with their values.
  EXPECT_EQ(server().LastTo(kPostScore)->fields, (Fields{{"table", "useFerrowick"},
                                                         {"idUser", kDeviceId},
                                                         {"name", "Asha"},
                                                         {"avatar", "Null"},
                                                         {"score", "1235"},
                                                         {"country", "IN"},
                                                         {"win", "2"},
                                                         {"lose", "1"},
                                                         {"fail", "3"}}));
  ASSERT_EQ(server().CountTo(kCountryRanking), 1);
  EXPECT_EQ(server().LastTo(kCountryRanking)->fields,
            (Fields{{"table", "useFerrowick"}, {"limit", "30"}, {"country", "IN"}}));
  // Strictly later: the ranking is asked for after the post, not in the same instant.
  EXPECT_GT(server().LastTo(kCountryRanking)->sentAt, server().LastTo(kPostScore)->sentAt);
  auto* ranking = runner::RunnerRankingServer::instance;
  ASSERT_NE(ranking, nullptr);
  // The three lists run in parallel: index 1 is Diya in the names, her picture in the avatars and
  // 1800 in the scores.
  EXPECT_EQ(ranking->listRivalName, (std::vector<std::string>{"Aarav", "Diya", "Meera", "Null"}));
  EXPECT_EQ(ranking->listRivalAvatar[1], "https://pics.test/d.png");
  EXPECT_EQ(ranking->listRivalScore, (std::vector<int>{2400, 1800, 650, 100}));

  // Only the ranking server heard of it, and the identifier reached no log line.
  for (const auto& r : server().requests()) EXPECT_EQ(r.url.rfind(kRankingBase, 0), 0u) << r.url;
  for (const std::string& line : log()) EXPECT_EQ(line.find(kDeviceId), std::string::npos) << line;
  EXPECT_NE(platform::SecretGuard::Get()->Check("run_started", {{"device", kDeviceId}}), "");  // nor an event

  // A new scene start is a new reset: it posts again, with the process's best.
  Modules::totalScore = 2000;
  Load("SubwaySurfer");
  RunFor(0.2);
  ASSERT_EQ(server().CountTo(kPostScore), 2);
  EXPECT_EQ(server().LastTo(kPostScore)->Field("score"), "2000");
}

TEST_F(RunnerRankingTest, NothingIsPostedForTheNullDeviceOrAnotherCountryMode) {
  // The first two cases fail on the identifier alone. The third has a good identifier, so there
  // the country mode by itself must hold the post back.
  const struct {
    const char* name;
    std::string id;
    int countryEnemy;
  } cases[] = {{"Null identifier", "Null", 1}, {"empty identifier", "", 1}, {"online country mode", kDeviceId, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    device().identifier = c.id;
    Modules::countryEnemy = c.countryEnemy;
    Load("SubwaySurfer");
    // Longer than the 0.2 s in which other tests see both requests, so a count of 0 means not sent
    // rather than not sent yet.
    RunFor(0.5);
    EXPECT_EQ(server().CountTo(kPostScore), 0);
    EXPECT_EQ(server().CountTo(kCountryRanking), 0);
  }
}

// Built on RunnerTest, which does not set the ranking address. The location permission is granted
// up front, so a missing permission cannot be what keeps the service from starting.
TEST_F(RunnerTest, WithoutARankingAddressNothingLeavesForTheRankingOrTheGeocoder) {
  auto& loc = *static_cast<platform::TestLocation*>(engine().GetService<platform::LocationService>());
  loc.permission = true;
  Load("SubwaySurfer");
  RunFor(1);
  for (const auto& r : server().requests()) ADD_FAILURE() << r.method << " " << r.url;
  EXPECT_EQ(loc.starts, 0);
  EXPECT_EQ(loc.permissionRequests, 0);
}

TEST_F(RunnerRankingTest, TheCountryComesFromTheSystemLanguageWhenNoneIsStored) {
  // Each row gives the system locale, what is stored beforehand and the outcome. A usable stored
  // country wins over the locale: "fr_FR" with "IN" stored stays "IN", while the same "IN" with a
  // spoilt copy gives way to "KR" from "ko_KR".
  const struct {
    const char* locale;
    const char* stored;  // before the scene starts; nullptr: nothing
    bool tampered;       // the scrambled copy edited by hand
    const char* country; // stored after
    const char* posted;
  } cases[] = {
      {"hi_IN.UTF-8", nullptr, false, "IN", "IN"},
      {"en_GB", nullptr, false, "GB", "GB"},
      {"ja", nullptr, false, "JP", "JP"},      // no region: the language's own country
      {"ar", nullptr, false, "SA", "SA"},
      {"C", nullptr, false, "", "Null"},       // says nothing
      {"fr_FR", "IN", false, "IN", "IN"},      // a stored country stays
      {"de_DE", "Null", false, "DE", "DE"},    // "Null" counts as none
      {"ko_KR", "IN", true, "KR", "KR"},       // a bad copy reads as none
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    Restart();
    device().locale = c.locale;
    // The protected write stores the value and its scrambled copy together; the next line then
    // spoils the copy alone. Both come before the load, because the country is settled when the
    // scene starts.
    if (c.stored) RunnerSaveStore::SetString("CodeCountry", c.stored, true);
    if (c.tampered) platform::PlayerPrefs::SetString("CodeCountrymh", "XX");
    Load("SubwaySurfer");
    RunFor(0.2);
    EXPECT_EQ(Country(), c.country);
    // The copy exists if a country was found or one was stored beforehand. With the locale "C"
    // neither holds, so nothing may be written.
    EXPECT_EQ(platform::PlayerPrefs::HasKey("CodeCountrymh"), c.country[0] != 0 || c.stored);
    ASSERT_NE(server().LastTo(kPostScore), nullptr);
    // An unknown country does not stop the post; it goes out as "Null".
    EXPECT_EQ(server().LastTo(kPostScore)->Field("country"), c.posted);
  }
}

TEST_F(RunnerRankingTest, WithLocationAllowedTheGeocodersCountryIsStored) {
  device().locale = "en_US";
  location().permission = true;
  location().position = {35.6812, 139.7671};
  // Falls between the two checks below: at 2 s no request may have gone out, at 4 s exactly one.
  location().startDelay = 2.5;
  // Latitude comes first and both numbers have six decimals, so 35.6812 is sent as 35.681200. The
  // full address is scripted; a request written differently would not get this answer.
  server().AnswerJson(std::string(kGeocode) + "?latlng=35.681200,139.767100", GeocodeAnswer("OK", "JP"));
  Load("SubwaySurfer");
  EXPECT_EQ(Country(), "US");  // at once, from the language
  RunFor(2);
  EXPECT_EQ(GeocodeCount(), 0);  // the service is still starting
  RunFor(2);
  ASSERT_EQ(GeocodeCount(), 1);
  // The ranking calls went out at the scene start, so the geocoder's request is the last one by
  // now.
  const auto& geo = server().requests().back();
  EXPECT_EQ(geo.method, "GET");
  EXPECT_TRUE(geo.options.secret);  // the position stays out of the log
  for (const std::string& line : log()) EXPECT_EQ(line.find("35.68"), std::string::npos) << line;
  EXPECT_EQ(Country(), "JP");
  EXPECT_EQ(location().stops, 1);

  // The next start posts the geocoded country.
  Load("SubwaySurfer");
  // The first start had already posted before the geocoder answered, so the better country reaches
  // the server with this second post.
  RunFor(0.2);
  EXPECT_EQ(server().LastTo(kPostScore)->Field("country"), "JP");
}

TEST_F(RunnerRankingTest, AGeocodingAnswerWithoutACountryKeepsTheLanguagesOne) {
  // Most of these answers carry "JP" somewhere, so accepting one by mistake would replace the "IN"
  // that came from the locale.
  const struct {
    const char* name;
    platform::ScriptedAnswer answer;
  } cases[] = {
      {"zero results", platform::ScriptedAnswer::Json(R"({"results":[],"status":"ZERO_RESULTS"})")},
      {"status not OK", platform::ScriptedAnswer::Json(GeocodeAnswer("OVER_QUERY_LIMIT", "JP"))},
      {"not a country code", platform::ScriptedAnswer::Json(GeocodeAnswer("OK", "Japan\"; DROP"))},
      {"no country part", platform::ScriptedAnswer::Json(
                              R"({"results":[{"address_components":[{"short_name":"JP","types":["locality"]}]}],"status":"OK"})")},
      {"server error", platform::ScriptedAnswer::Status(500, GeocodeAnswer("OK", "JP"))},
      {"not JSON", platform::ScriptedAnswer::Json("<html>")},
      {"no network", platform::ScriptedAnswer::Network()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    device().locale = "hi_IN";
    location().permission = true;
    server().SetDefault(c.answer);
    Load("SubwaySurfer");
    RunFor(1);
    // Exactly one request even when the answer is useless: there is no second try within this
    // second.
    EXPECT_EQ(GeocodeCount(), 1);
    EXPECT_EQ(Country(), "IN");
  }
}

TEST_F(RunnerRankingTest, TheUsersPermissionAndTheServicesStartDecideWhetherThePositionGoes) {
  const struct {
    const char* name;
    bool allowed;
    // What the user replies to the permission question; an empty optional means that no reply
    // comes.
    std::optional<bool> answer;
    // Seconds until the service is ready. The values 19.5 and 25 lie on either side of the 20 s
    // limit, and the 30 s run below outlasts both.
    double startDelay;
    bool fails;
    int requests;  // permission requests
    int geocodes;
  } cases[] = {
      {"allowed before", true, false, 0, false, 0, 1},
      {"the user allows", false, true, 0, false, 1, 1},
      {"the user refuses", false, false, 0, false, 1, 0},
      {"the user never answers", false, std::nullopt, 0, false, 1, 0},
      {"ready within the 20 s", true, false, 19.5, false, 0, 1},
      {"not ready in 20 s", true, false, 25, false, 0, 0},
      {"the service fails", true, false, 1, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    device().locale = "hi_IN";
    location().permission = c.allowed;
    location().userAnswer = c.answer;
    location().startDelay = c.startDelay;
    location().fails = c.fails;
    server().SetDefault(platform::ScriptedAnswer::Json(GeocodeAnswer("OK", "JP")));
    Load("SubwaySurfer");
    RunFor(30);
    EXPECT_EQ(location().permissionRequests, c.requests);
    EXPECT_EQ(GeocodeCount(), c.geocodes);
    EXPECT_EQ(Country(), c.geocodes ? "JP" : "IN");
    // Holds for every way out: after a fix, after the time-out, after a failure, and as 0 equal to
    // 0 where the service was not started.
    EXPECT_EQ(location().stops, location().starts);  // never left running
  }
}

TEST_F(RunnerRankingTest, TheWaitForTheLocationIsInRealSecondsSoAPauseDoesNotStretchIt) {
  device().locale = "hi_IN";
  location().permission = true;
  location().startDelay = 3;
  server().SetDefault(platform::ScriptedAnswer::Json(GeocodeAnswer("OK", "JP")));
  Load("SubwaySurfer");
  // With the scale at 0 no game time passes, so a wait counted in game time would not end within
  // the 5 s run below.
  engine::Time::SetTimeScale(0);
  RunFor(5);
  EXPECT_EQ(GeocodeCount(), 1);
  EXPECT_EQ(Country(), "JP");
  // The scale is set on the Time class rather than on this fixture, so it is put back here. The
  // checks above do not end the test early, so this line is reached even if they fail.
  engine::Time::SetTimeScale(1);
}

TEST_F(RunnerRankingTest, TheNextRivalToPassShowsDuringTheRun) {
  TutorialDone();
  Load("SubwaySurfer");
  // Gives the ranking time to arrive, so the panel is hidden because of the menu and not for lack
  // of rivals.
  RunFor(0.2);
  EXPECT_FALSE(IsActive("Canvas/HUD/RivalBack"));  // not in the menu
  ASSERT_TRUE(Tap("Canvas/ContainUIMenu/BtnTapToPlay"));
  // Bounded, so a run that fails to start ends in a failed check below instead of an endless loop.
  for (int i = 0; i < 240 && Modules::statusGame != StatusGame::play; ++i) Frames(1);
  ClearBarriers();
  Frames(1);
  ASSERT_TRUE(IsActive("Canvas/HUD/RivalBack"));
  // The pick is the lowest named rival still ahead of the score, here 650, padded to seven digits.
  EXPECT_EQ(Text("Canvas/HUD/RivalBack/txt_rival"), "Meera 0000650");  // the nameless 100 is not chased
  // 700 is past Meera's 650, so the next one up is Diya with 1800. The panel follows the score
  // within one frame.
  Modules::scorePlayer = 700;
  Frames(1);
  EXPECT_EQ(Text("Canvas/HUD/RivalBack/txt_rival"), "Diya 0001800");
  // Just above the top score of 2400, so no rival is left ahead and the panel goes away.
  Modules::scorePlayer = 2400.5f;
  Frames(1);
  EXPECT_FALSE(IsActive("Canvas/HUD/RivalBack"));  // everyone passed
}

}  // namespace
}  // namespace arena::test
