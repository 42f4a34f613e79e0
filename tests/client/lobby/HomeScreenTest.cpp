/*
 * Checks the home screen together with the video ad poll and the partner banner cache. A test
 * scripts the answers of the server or the ad network first and then shows the screen, since a
 * showing is what asks for the game list and the notifications. After a few frames it reads the
 * rows, badges, stored values and recorded calls. The ad tests step the clock instead and look
 * just before and just after the moment something is due. Recorded calls add up through a test, so
 * later checks work with totals.
 */
#include <algorithm>

#include "client/ads/ShowAdWhenReady.h"
#include "client/lobby/PartnerBannerCache.h"
#include "platform/files/Files.h"
#include "platform/vendors/Ads.h"
#include "tests/client/lobby/LobbyFixture.h"

namespace arena::lobby_test {
namespace {

// Builds the body of a send_games answer. Keys in extra are written last and replace a base field
// of the same name.
std::string Games(json rows, json extra = json::object()) {
  json a = {{"status", "success"}, {"error", ""}, {"row", rows}};
  for (auto& [k, v] : extra.items()) a[k] = v;
  return a.dump();
}

json Game(int id, const std::string& name, const std::string& pot) {
  return {{"id", std::to_string(id)}, {"name", name}, {"description", name + " game"}, {"prize_pot", pot}};
}

// Counts whole matches, not substrings, so an event named \" Pressed\" is not confused with
// \"Cricket Pressed\".
int Count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

class HomeTest : public LobbyTest {
 protected:
  // The answer has to be in place before the screen is shown. Switching on an object that is
  // already active does nothing, so home is switched off first. The frames afterwards give the
  // answers time to arrive and the list to be built.
  void Show(const std::string& games) {
    server().AnswerJson("send_games", games);
    Find(kHome)->SetActive(false);
    Find(kHome)->SetActive(true);
    Frames(3);
  }
};

TEST_F(HomeTest, TheGameListKeepsTheAnswerOrderWithAnEmblemPerGame) {
  SignIn();
  Show(Games(json::array({Game(5, "Cricket", "2500"), Game(2, "Snake", "800"), Game(9, "Unknown", "0")})));
  // The rows stand as sent, 5, 2, 9, and are not sorted by id.
  EXPECT_EQ(Layout(kGames), (std::vector<std::string>{"GameRow Cricket", "GameRow2 Snake", "GameRow9 Unknown"}));
  const auto rows = Rows(kGames);
  EXPECT_EQ(TextIn(rows[0], "txt_gametId"), "5");
  EXPECT_EQ(TextIn(rows[0], "txt_description"), "Cricket game");
  EXPECT_EQ(TextIn(rows[0], "TotalPrize/txt_price"), "\u20B92500");
  // The icon index is the game's id minus one, 5 giving 4 and 2 giving 1, whatever the row's place
  // in the list. Id 9 has no icon of its own.
  EXPECT_EQ(rows[0]->FindChild("Img_logo")->GetComponent<engine::Image>()->sprite, gm()->gameIcons[4]);
  EXPECT_EQ(rows[1]->FindChild("Img_logo")->GetComponent<engine::Image>()->sprite, gm()->gameIcons[1]);
  EXPECT_EQ(rows[2]->FindChild("Img_logo")->GetComponent<engine::Image>()->sprite, nullptr);  // the template's
  // Without this the checks above could pass with one shared icon, or with no icons at all.
  EXPECT_NE(gm()->gameIcons[4], gm()->gameIcons[1]);
  EXPECT_FALSE(IsActive("Canvas/loading_screen"));
  EXPECT_EQ(LastPost("send_games")->FieldNames(), (std::vector<std::string>{"version_no"}));
  EXPECT_EQ(LastPost("notify_contest_end")->FieldNames(),
            (std::vector<std::string>{"version_no", "player_id", "login_token"}));
  EXPECT_EQ(gm()->ReturnGameName(2).value_or(""), "Snake");

  // A showing rebuilds the list from the new answer.
  Show(Games(json::array()));
  // An empty list is a valid answer: the old rows go, and the loading screen still has to come
  // down.
  EXPECT_TRUE(Rows(kGames).empty());
  EXPECT_FALSE(IsActive("Canvas/loading_screen"));
}

TEST_F(HomeTest, TappingAGameSelectsItAndOpensItsLobby) {
  SignIn(/*tutorial=*/true);
  Show(Games(json::array({Game(5, "Cricket", "2500")})));
  ASSERT_TRUE(Tap(std::string(kGames) + "/GameRow/BtnPlay"));
  EXPECT_EQ(gm()->SELECTED_GAME_ID, 5);
  EXPECT_EQ(gm()->SELECTED_GAME_NAME, "Cricket");
  EXPECT_EQ(Count(events(), "Cricket Pressed"), 1);
  // The tutorial adds this app event to the Pressed event, which is logged outside the tutorial
  // too.
  ASSERT_EQ(vendors().facebook->appEvents().size(), 1u);
  EXPECT_EQ(vendors().facebook->appEvents()[0].name, "FTUE SelectGame");
  EXPECT_TRUE(IsActive(kLobby));
  // The lobby's request goes out with the tap itself, before another frame has run.
  EXPECT_EQ(LastPost("get_active_contests")->Field("game_id"), "5");
  Frames(2);
  EXPECT_EQ(Text(std::string(kLobby) + "/Header/txt_gameName"), "Cricket");
  EXPECT_EQ(ImageOf(std::string(kLobby) + "/Header/img_logo"), gm()->gameIcons[4]);

  // Outside the tutorial no app event; an id the list lacks keeps the id and no name.
  gm()->IS_TUTORIAL = 0;
  // SelectGame reads the id from the text of the label it is given, so a bare Text can take the
  // place of a row's label. Id 42 is not in the list: the old name is cleared rather than kept,
  // and the event goes out with nothing before the space.
  engine::Text id;
  id.text = "42";
  home()->SelectGame(&id);
  EXPECT_EQ(gm()->SELECTED_GAME_ID, 42);
  EXPECT_EQ(gm()->SELECTED_GAME_NAME, "");
  EXPECT_EQ(Count(events(), " Pressed"), 1);
  EXPECT_EQ(vendors().facebook->appEvents().size(), 1u);
}

TEST_F(HomeTest, NotificationsSetTheBadgesAndAZeroCountLeavesThem) {
  SignIn();
  server().AnswerJson("notify_contest_end",
                      R"({"status":"success","share_amount":"0.10","notification_count":"3","invites_count":"2",)"
                      R"("coin_msg":"You got 50 free coins"})");
  Show(Games(json::array()));
  const std::string ended = "Canvas/TabHandler/TabBar/BtnMyContests/contestEnd_notification";
  const std::string invites = std::string(kHome) + "/BtnInvitations/inviteCLan_notification";
  EXPECT_TRUE(IsActive(ended));
  EXPECT_EQ(Text(ended + "/Text"), "3");
  EXPECT_EQ(Text(invites + "/Text"), "2");
  EXPECT_EQ(gm()->REF_AMOUNT, "0.10");
  EXPECT_EQ(Text(std::string(kHome) + "/dailyFree_popUp/Panel/Text"), "You got 50 free coins");
  server().AnswerJson("notify_contest_end",
                      R"({"status":"success","share_amount":"0.10","notification_count":"0","invites_count":"0","coin_msg":""})");
  Show(Games(json::array()));
  EXPECT_TRUE(IsActive(ended));
  EXPECT_EQ(Text(ended + "/Text"), "3");
  // The stored count follows the answer down to 0 while the badge still reads 3, so the badge text
  // is not a measure of the current count.
  EXPECT_EQ(gm()->END_CONTEST_NOTIFICATION_COUNT, 0);

  // The invitations panel clears its badge and stands on the BackStack.
  ASSERT_TRUE(Tap(std::string(kHome) + "/dailyFree_popUp/Panel/BtnClose"));
  ASSERT_TRUE(Tap(std::string(kHome) + "/BtnInvitations"));
  EXPECT_FALSE(IsActive(invites));
  EXPECT_TRUE(IsActive(std::string(kHome) + "/notification_panel"));
  EXPECT_EQ(StackNames().back(), "notification_panel");
  // Back closes only that panel; the next Back raises the quit popup.
  Back();
  EXPECT_FALSE(IsActive(std::string(kHome) + "/notification_panel"));
  EXPECT_FALSE(IsActive(std::string(kHome) + "/quitGame_popUp"));
  Back();
  EXPECT_TRUE(IsActive(std::string(kHome) + "/quitGame_popUp"));
}

TEST_F(HomeTest, ThePushTokenIsSentEachTimeTheSceneIsBuilt) {
  // The player and the login token must be stored before SignIn, because the push token is sent
  // while the scene is built and nothing later in this test would send it.
  prefs().SetInt("player_id", 7);
  secrets().Set("login_token", "tok-7");
  // as an earlier build left it, in the plain store: moved to the protected one
  prefs().SetString("firebase_token", "push-tok");
  SignIn();
  EXPECT_EQ(secrets().Get("firebase_token"), "push-tok");
  EXPECT_FALSE(prefs().HasKey("firebase_token"));
  const auto* post = LastPost("set_firebase_token");
  // Ends the test here if nothing was posted, as the lines below read through the pointer.
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(post->FieldNames(), (std::vector<std::string>{"player_id", "login_token", "version_no", "firebase_token"}));
  EXPECT_EQ(post->Field("firebase_token"), "push-tok");
  // The post is marked secret, and the token's own text must not turn up in the log.
  EXPECT_TRUE(post->options.secret);
  EXPECT_FALSE(Logged("push-tok"));
}

TEST_F(HomeTest, NoStoredPlayerSendsNoPushToken) {
  SignIn();
  EXPECT_EQ(server().CountTo("set_firebase_token"), 0);
}

TEST_F(HomeTest, BackTwiceAsksForTwoInterstitialsAndShowsOneQuitPopup) {
  SignIn();
  Show(Games(json::array()));
  platform::AdNetwork& video = vendors().ads->videoNetwork;
  // The ad is ready before the first Back, so only the poll's first wait of one second holds it
  // up.
  video.Script("video", *platform::AdTimeline::Parse("ready after 0 s"));
  video.Load("video");
  // Raised here so that the check after the second Back can show it was lowered.
  gm()->OPEN_LEADERBOARD = true;
  Back();
  Frames(1);
  Back();
  EXPECT_TRUE(IsActive(std::string(kHome) + "/quitGame_popUp"));
  EXPECT_FALSE(gm()->OPEN_LEADERBOARD);
  EXPECT_EQ(home()->placementId, "video");
  // The two presses are one frame apart. At 0.9 s neither poll has finished its first wait, and at
  // the 1.1 s reached below both have.
  RunFor(0.9);
  EXPECT_EQ(video.CountEvents(platform::AdEvent::Kind::Opened), 0);
  RunFor(0.2);
  // Both polls find the placement ready; the network shows one ad at a time.
  EXPECT_EQ(video.CountEvents(platform::AdEvent::Kind::Opened), 1);
  ASSERT_TRUE(Tap(std::string(kHome) + "/quitGame_popUp/Panel/BtnQuit"));
  EXPECT_EQ(vendors().device->quitCount, 1);
}

// The poll's timeline, on real time: frames of scaled time 0 still move it.
class PollTest : public LobbyTest {};

TEST_F(PollTest, ThePollShowsTheVideoWhenReadyElseFallsBack) {
  SignIn();
  platform::AdNetwork& video = vendors().ads->videoNetwork;
  struct Case {
    const char* name;
    const char* timeline;  // null: never loaded
    double firstWait;
    double shownAt;        // the video ad, or the fallback when `fallback`
    bool fallback;
  };
  // The first check comes after firstWait. An ad ready at 2.3 s is shown at the next check, at 2.5
  // s. Without a ready ad the poll gives up 3 s after the first wait, so at 1 + 3 = 4 s, or at 3 s
  // when there is no wait.
  const std::vector<Case> cases = {
      {"ready at once", "ready after 0 s", 1.0, 1.0, false},
      {"ready after 2.3 s", "ready after 2.3 s", 1.0, 2.5, false},
      {"never ready", nullptr, 1.0, 4.0, true},
      {"never ready, no first wait", nullptr, 0.0, 3.0, true},
  };
  engine::Time::SetTimeScale(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opened events add up over the cases, so each case compares with the count it started from.
    const int before = video.CountEvents(platform::AdEvent::Kind::Opened);
    if (c.timeline) {
      video.ScriptNext("video", *platform::AdTimeline::Parse(c.timeline));
      video.Load("video");
    }
    // Minus one means no fallback so far; the callback replaces it with the seconds since the poll
    // began.
    double fellBackAt = -1;
    const double start = engine().clock.realtimeSinceStartup;
    home()->StartTask(ShowAdWhenReady("video", c.firstWait, [&] { fellBackAt = engine().clock.realtimeSinceStartup - start; }));
    // Stops 0.05 s short of the due time, and the next run ends 0.05 s past it, so an ad or a
    // fallback that comes too early or too late is noticed.
    RunFor(c.shownAt - 0.05);
    EXPECT_EQ(video.CountEvents(platform::AdEvent::Kind::Opened), before);
    EXPECT_LT(fellBackAt, 0);
    RunFor(0.1);
    if (c.fallback) {
      EXPECT_NEAR(fellBackAt, c.shownAt, 0.05);
    } else {
      EXPECT_EQ(video.CountEvents(platform::AdEvent::Kind::Opened), before + 1);
      EXPECT_LT(fellBackAt, 0);
    }
    RunFor(6);  // the shown ad ends
    // Leaves the placement without a ready ad. The cases with a null timeline load nothing
    // themselves and depend on this.
    video.Script("video", *platform::AdTimeline::Parse("never ready"));
    video.Load("video");
  }
  // The time scale is shared by the whole engine, so it is put back for whatever runs next.
  engine::Time::SetTimeScale(1);
}

TEST_F(PollTest, HidingTheScreenEndsThePoll) {
  SignIn();
  bool fellBack = false;
  home()->StartTask(ShowAdWhenReady("video", 1.0, [&] { fellBack = true; }));
  // Left alone, this poll would fall back at 4 s. It is cut off at 2 s, and the clock then runs on
  // to 5 s, well past that point.
  RunFor(2);
  Find(kHome)->SetActive(false);
  RunFor(3);
  EXPECT_FALSE(fellBack);
}

// --- the partner banner cache ----------------------------------------------

std::vector<uint8_t> Png() {
  // Only the beginning of a picture, yet enough to be cached as one. The tests compare the saved
  // file with exactly these bytes.
  return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
}

// One version number covers all three pictures. The game-over link is not a web address, unlike
// the other two.
std::string BannerAnswer(int version, const std::string& status = "success") {
  return json{{"status", status},
              {"error", ""},
              {"banner_version", std::to_string(version)},
              {"banner_img", "https://cdn.test/home.png"},
              {"league_img", "https://cdn.test/league.png"},
              {"gameover_img", "https://cdn.test/gameover.png"},
              {"banner_link", "https://zintra.test/a"},
              {"league_link", "https://zintra.test/b"},
              {"gameover_link", "javascript:alert(1)"},
              {"row", json::array()}}
      .dump();
}

class PartnerBannerTest : public HomeTest {
 protected:
  void AnswerPictures() {
    for (const char* f : {"home", "league", "gameover"})
      server().Answer(std::string("https://cdn.test/") + f + ".png", platform::ScriptedAnswer::Bytes(Png()));
  }
  // Counts from the start of the test, so the totals go from 3 to 6 when all three pictures are
  // fetched a second time.
  int Gets(const char* f) { return server().CountTo(std::string("https://cdn.test/") + f + ".png"); }
};

TEST_F(PartnerBannerTest, PicturesAreFetchedOnlyWhenTheVersionChanges) {
  SignIn();
  // The store build leaves out the home picture, so three requests can be expected only with this
  // off.
  gm()->IS_STORE_BUILD = false;
  AnswerPictures();
  Show(BannerAnswer(3));
  EXPECT_EQ(Gets("home"), 1);
  EXPECT_EQ(Gets("league"), 1);
  EXPECT_EQ(Gets("gameover"), 1);
  // Each picture has its own stored version although the answer carries just one. That lets the
  // home picture stay at 0 in the store build while the league picture is fetched.
  EXPECT_EQ(prefs().GetInt("zintra_banner_version", 0), 3);
  EXPECT_EQ(prefs().GetInt("zintra_league_version", 0), 3);
  EXPECT_EQ(prefs().GetInt("zintra_gameOver_version", 0), 3);
  const auto saved = platform::Files::ReadAllBytes(dataDir() + "/Zintra/league_banner.png");
  EXPECT_EQ(saved.bytes, Png());
  EXPECT_EQ(gm()->CUSTOM_ADD_LINK1, "https://zintra.test/a");
  EXPECT_EQ(prefs().GetString("CUSTOM_ADD_LINK2", ""), "https://zintra.test/b");
  // The same version again: nothing is fetched.
  Show(BannerAnswer(3));
  EXPECT_EQ(Gets("home") + Gets("league") + Gets("gameover"), 3);
  // One change of version refreshes all three, also from a failure answer.
  Show(BannerAnswer(4, "failed"));
  EXPECT_EQ(Gets("home") + Gets("league") + Gets("gameover"), 6);
  EXPECT_EQ(prefs().GetInt("zintra_gameOver_version", 0), 4);
}

TEST_F(PartnerBannerTest, TheStoreBuildNeverFetchesTheHomePicture) {
  SignIn();
  gm()->IS_STORE_BUILD = true;
  AnswerPictures();
  Show(BannerAnswer(3));
  EXPECT_EQ(Gets("home"), 0);
  EXPECT_EQ(Gets("league"), 1);
  // The stored version stands for a picture that was fetched, not for the latest one announced, so
  // it stays at 0 here.
  EXPECT_EQ(prefs().GetInt("zintra_banner_version", 0), 0);
}

TEST_F(PartnerBannerTest, AnErrorPageIsNeverCachedAsAPicture) {
  SignIn();
  gm()->IS_STORE_BUILD = false;
  // The HTML page arrives with status 200, so the status alone cannot decide; the body has to be
  // looked at before anything is written.
  const std::vector<std::pair<const char*, platform::ScriptedAnswer>> cases = {
      {"HTTP 500", platform::ScriptedAnswer::Status(500, "<html>Server error</html>")},
      {"an HTML page with 200", platform::ScriptedAnswer::Json("<html>Captive portal</html>")},
      {"an empty answer", platform::ScriptedAnswer::Json("")},
      {"a transport failure", platform::ScriptedAnswer::Network()},
  };
  for (const auto& [name, answer] : cases) {
    SCOPED_TRACE(name);
    for (const char* f : {"home", "league", "gameover"}) server().Answer(std::string("https://cdn.test/") + f + ".png", answer);
    // Each round announces the same version 5. A round that stored it by mistake would keep the
    // later ones from fetching, so the version must still read 0 after each.
    Show(BannerAnswer(5));
    EXPECT_FALSE(platform::Files::Exists(dataDir() + "/Zintra/league_banner.png"));
    EXPECT_EQ(prefs().GetInt("zintra_league_version", 0), 0);
  }
}

TEST_F(PartnerBannerTest, BannerLinksOpenOnlyWebPages) {
  SignIn();
  Show(BannerAnswer(0));
  // The tap opens the link from the answer just shown, while the refused links below are passed
  // straight to OpenLink.
  ASSERT_TRUE(Tap(std::string(kHome) + "/BtnBanner"));
  EXPECT_EQ(vendors().device->opened, (std::vector<std::string>{"https://zintra.test/a"}));
  EXPECT_EQ(Count(events(), "zintra opened at HomeScreen Banner"), 1);
  for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "market://details?id=x", "intent://x"}) {
    SCOPED_TRACE(bad);
    // A refused link returns false and never reaches the device, so the list of opened pages still
    // holds just the one from the tap.
    EXPECT_FALSE(PartnerBannerCache::OpenLink(bad));
  }
  EXPECT_EQ(vendors().device->opened.size(), 1u);
  // Picture addresses that are not web pages are not fetched.
  json a = json::parse(BannerAnswer(7));
  // Only the league address is changed. Version 7 is new, so a fetch would be due if the address
  // were not turned down.
  a["league_img"] = "file:///etc/passwd";
  Show(a.dump());
  EXPECT_EQ(server().CountTo("file:///etc/passwd"), 0);
}

}  // namespace
}  // namespace arena::lobby_test
