/*
 * Plays the offline world cup from the team choice through nine matches to the champion screen,
 * mostly by feeding runs, outs and balls straight into GameWorldCup instead of batting.
 * StartTournament looks for a random seed that draws a wanted row, which fixes the opponents and
 * targets. The team, the match index and the pending win are statics that carry a tournament
 * across scene loads. Each match opens on a card that has to be closed before balls come, and ends
 * in the win menu, the game-over panel or, after the final, the WIN scene. Near the end a scripted
 * bat driver plays whole innings.
 */
#include <algorithm>
#include <cstdio>

#include "client/core/GameManager.h"
#include "client/games/cricket/RunZones.h"
#include "engine/input/InputDriver.h"
#include "engine/media/Audio.h"
#include "engine/ui/ScrollRect.h"
#include "platform/vendors/Ads.h"
#include "tests/client/games/CricketFixture.h"
#include "tests/client/games/offline/OfflineCricketFixture.h"

namespace arena::test {
namespace {

using platform::PlayerPrefs;

class WorldCupTest : public OfflineCricketTest {
 protected:
  // A new tournament for `team` on drawn row `row`: seeds are tried until the draw gives it.
  void StartTournament(int team, int row) {
    // The order inside the loop matters. Restart clears the statics, so the team is set after it,
    // and the seed must be in place before the load, because the row is drawn while the scene
    // loads. A seed that gives another row is dropped with the next restart.
    for (uint32_t seed = 1; seed < 200; ++seed) {
      Restart();
      engine::Random::InitState(seed);
      WorldCupLogic::playerNum = team;
      Load("WcupScene");
      if (WorldCupLogic::rand == row) return;
    }
    // FAIL returns from this helper only; the calling test carries on and reports its own failures
    // as well.
    FAIL() << "no seed draws row " << row;
  }
  GameWorldCup* game() { return GameWorldCup::instance; }
  // The runs that take the innings to the target, through the zones' entry point.
  void ScoreTo(int runs) {
    while (game()->data.runs + 6 <= runs) GameWorldCup::AddScore(6);
    // Sixes go in first and the remainder in one piece: 40 from 0 is six sixes (36) and then a 4.
    // The condition matters when nothing remains, because AddScore(0) counts as an out.
    if (game()->data.runs < runs) GameWorldCup::AddScore(runs - game()->data.runs);
    Step();
  }
  std::vector<int> Opponents() const {
    return std::vector<int>(WorldCupLogic::Opp.begin(), WorldCupLogic::Opp.end());
  }
};

// The opponents are the drawn row with the player's own team left out. Row 0 runs 9, 8, 5, 1, 0,
// 2, 4, 3, 6, 7: team 1 drops the 1 from the middle, while team 7 drops the last entry.
TEST_F(WorldCupTest, OpponentOrderAndTargetsPerTeamAndRow) {
  struct Case {
    int team, row;
    std::vector<int> opponents;
    const char* title;
    const char* target;
  } cases[] = {
      {1, 0, {9, 8, 5, 0, 2, 4, 3, 6, 7}, "India VS Zimbabwe", "Target   : 40"},
      // The player's team last in the row: the first nine entries.
      {7, 0, {9, 8, 5, 1, 0, 2, 4, 3, 6}, "Australia VS Zimbabwe", "Target   : 40"},
      {0, 1, {8, 9, 7, 5, 1, 6, 2, 4, 3}, "Pakistan VS Bangladesh", "Target   : 42"},
      {3, 2, {9, 8, 2, 1, 0, 7, 5, 6, 4}, "England VS Zimbabwe", "Target   : 38"},
      {2, 3, {1, 8, 9, 7, 6, 5, 4, 3, 0}, "New Zealand VS India", "Target   : 45"},
      {6, 4, {2, 3, 4, 9, 0, 8, 7, 5, 1}, "Sir Lanka VS New Zealand", "Target   : 48"},
      {9, 5, {4, 6, 8, 3, 2, 1, 0, 7, 5}, "Zimbabwe VS South Africa", "Target   : 50"},
  };
  for (const Case& c : cases) {
    StartTournament(c.team, c.row);
    EXPECT_EQ(Opponents(), c.opponents) << c.title;
    EXPECT_EQ(Text("SubMenu/Card/matchText"), "Match 1");
    EXPECT_EQ(Text("SubMenu/Card/titleText"), c.title);
    EXPECT_EQ(Text("SubMenu/Card/scoreText"), c.target);
    EXPECT_EQ(Find("yourFlag")->GetComponent<engine::RawImage>()->texture->name, "flag_" + std::to_string(c.team));
    EXPECT_EQ(Find("opponentFlag")->GetComponent<engine::RawImage>()->texture->name,
              "flag_" + std::to_string(c.opponents[0]));
    // The innings reads the card's target, so the card was set up first.
    EXPECT_EQ(World("GamePanel/txt_target"), std::string(c.target).substr(11));
  }
}

TEST_F(WorldCupTest, ATournamentFromTheFirstMatchToTheChampions) {
  StartTournament(1, 0);
  const char* cards[][3] = {
      {"Match 1", "India VS Zimbabwe", "40"},          {"Match 2", "India VS Bangladesh", "50"},
      {"Match 3", "India VS West Indies", "60"},       {"Match 4", "India VS Pakistan", "70"},
      {"Match 5", "India VS New Zealand", "80"},       {"Match 6", "India VS South Africa", "90"},
      {"Quarter Final", "India VS England", "100"},    {"Semi Final", "India VS Sir Lanka", "110"},
      {"Worldcup Final", "India VS Australia", "120"},
  };
  // Indexes 0 to 5 are the numbered matches and 6 to 8 the knockout rounds. The target climbs by
  // 10 a match, from 40 to 120, and the opponents follow row 0 without team 1.
  for (int m = 0; m < 9; ++m) {
    ASSERT_EQ(Scene(), "WcupScene") << m;
    ASSERT_TRUE(IsActive("SubMenu")) << "each match opens on its card";
    EXPECT_EQ(Text("SubMenu/Card/matchText"), cards[m][0]);
    EXPECT_EQ(Text("SubMenu/Card/titleText"), cards[m][1]);
    EXPECT_EQ(Text("SubMenu/Card/scoreText"), std::string("Target   : ") + cards[m][2]);
    // The card's number is also stored as a preference, and the two must agree.
    EXPECT_EQ(PlayerPrefs::GetInt("Target"), std::stoi(cards[m][2]));
    Tap("StartSubMenu");
    ScoreTo(std::stoi(cards[m][2]));
    // Index 8 is the final, which has no win menu to leave: the step after the loop goes on to the
    // WIN scene by itself.
    if (m < 8) {
      ASSERT_TRUE(IsActive("WinMenu")) << m;
      EXPECT_TRUE(YouWin::win);
      Tap("BtnNext");
    }
  }
  // The final won: the champion screen, without a further card.
  Step();
  EXPECT_EQ(Scene(), "WIN");
  EXPECT_TRUE(Logged("WINERIndia"));
  EXPECT_EQ(World("title"), "India World Champions");
}

TEST_F(WorldCupTest, InningsRules) {
  StartTournament(1, 0);  // target 40
  Tap("StartSubMenu");
  // Reaching the target exactly wins.
  ScoreTo(36);
  // 36 is 4 short of the target, so no win may show yet; the next 4 makes exactly 40.
  EXPECT_FALSE(IsActive("WinMenu"));
  GameWorldCup::AddScore(4);
  Step();
  EXPECT_TRUE(IsActive("WinMenu"));
  // Won: runs of balls in flight still count, outs are ignored, the machine stops.
  const int left = game()->data.balls;
  GameWorldCup::AddScore(2);
  // A 0 would end an innings still in play. After the win it must leave Over() false and the runs
  // at 40 + 2 = 42.
  GameWorldCup::AddScore(0);
  EXPECT_EQ(World("GamePanel/txt_runs"), "42");
  EXPECT_FALSE(GameWorldCup::Over());
  RunFor(10);
  EXPECT_EQ(game()->data.balls, left);

  // Lost: an out zone takes the ball, shows "X" and ends the innings.
  StartTournament(1, 0);
  Tap("StartSubMenu");
  GameWorldCup::AddScore(4);
  // The ball starts near the out zone and flies left at 8 units a second, up to 2.4 units in the
  // 0.3 s allowed. DropBall also reports it as thrown, which is why the panel shows 49 balls left.
  engine::Ref<engine::GameObject> ball(DropBall<GameWorldCup>(BallTemplate(), {-5.6f, 0.5f}, {-8, 0}));
  RunFor(0.3);
  EXPECT_TRUE(GameWorldCup::Over());
  EXPECT_TRUE(ball && !ball->activeInHierarchy());
  bool x = false;
  // The X is found by its ScoreVFX component among the active root objects, so no object name is
  // needed.
  for (const auto& root : engine().activeScene()->roots())
    if (root->activeInHierarchy() && root->GetComponent<ScoreVFX>())
      x = x || root->FindChild("Text")->GetComponent<engine::TextMesh>()->text == "X";
  EXPECT_TRUE(x) << "the out shows its X";
  EXPECT_EQ(Find("GameOverPanel")->GetComponent<engine::RectTransform>()->anchoredPosition.y, 0);
  EXPECT_EQ(Text("GameOverPanel/txt_runs"), "4");
  EXPECT_EQ(Text("GameOverPanel/txt_balls"), "49");
  EXPECT_EQ(Text("GameOverPanel/txt_totalScore"), "40");
  // Unlike after a win, runs that arrive after a loss are ignored, so the total stays at 4.
  GameWorldCup::AddScore(6);
  EXPECT_EQ(game()->data.runs, 4);

  // A zone of negative value ends the innings and leaves the ball in play.
  StartTournament(1, 0);
  Tap("StartSubMenu");
  // Changing the value of the two-run zone lets the drop that normally scores 2 end the innings
  // instead.
  Find("ZoneTwo")->GetComponent<ScoreColliderWorldCup>()->value = -1;
  engine::Ref<engine::GameObject> kept(DropBall<GameWorldCup>(BallTemplate(), {5.0f, -2.2f}, {0, -3}));
  RunFor(0.3);
  EXPECT_TRUE(GameWorldCup::Over());
  EXPECT_TRUE(kept && kept->activeInHierarchy());
}

TEST_F(WorldCupTest, AnyBallReachingAZoneScoresWithoutTheBat) {
  struct Case {
    const char* zone;
    engine::Vector2 at, velocity;
    int runs;
    const char* banner;
  } cases[] = {
      {"ZoneOne", {2.0f, -2.2f}, {0, -3}, 1, nullptr},
      {"ZoneTwo", {5.0f, -2.2f}, {0, -3}, 2, nullptr},
      {"ZoneFour", {5.6f, -1.5f}, {8, 0}, 4, "FourBanner"},
      {"ZoneSix", {5.6f, 2.0f}, {8, 0}, 6, "SixBanner"},
  };
  // A new tournament for each row puts the runs back to 0, so the total equals what the one zone
  // gave.
  for (const Case& c : cases) {
    StartTournament(1, 0);
    Tap("StartSubMenu");
    engine::SpriteRenderer* sky = Find("Sky")->GetComponent<engine::SpriteRenderer>();
    const engine::Color skyBefore = sky->color;
    engine::Ref<engine::GameObject> ball(DropBall<GameWorldCup>(BallTemplate(), c.at, c.velocity));
    // Long enough for the ball to reach its zone, yet short enough for a banner of 0.8 s to be
    // still up.
    RunFor(0.15);
    EXPECT_EQ(game()->data.runs, c.runs) << c.zone;
    EXPECT_TRUE(ball && !ball->activeInHierarchy()) << c.zone;
    if (c.banner) {
      EXPECT_TRUE(IsActive(c.banner)) << c.zone;
      EXPECT_NE(sky->color, skyBefore) << "the sky flickers";
      // This ends 0.95 s after the drop, past the banner's time. The sky gets another 0.6 s to
      // return to the colour saved before the ball.
      RunFor(0.8);
      EXPECT_FALSE(IsActive(c.banner)) << "the banner shows for 0.8 s";
      RunFor(0.6);
      EXPECT_EQ(sky->color, skyBefore) << "the flicker ends on the first sky";
    }
  }
}

TEST_F(WorldCupTest, BallsLeftCountDownPastZero) {
  StartTournament(1, 0);
  // The card closed after the first ball was due: the first ball comes at once.
  RunFor(6);
  EXPECT_EQ(World("GamePanel/txt_balls"), "50") << "no ball while the card shows";
  Tap("StartSubMenu");
  Step();
  EXPECT_EQ(World("GamePanel/txt_balls"), "49");
  auto* machine = Find("BallMachine")->GetComponent<BallMachineWorldCup>();
  // From 49 left, 52 balls reported by hand give -3. Setting nextShotAt to 0 makes the machine's
  // next ball due, so the step below throws one more: 49 - 52 - 1 = -4.
  for (int i = 0; i < 52; ++i) {
    machine->nextShotAt = 0;
    GameWorldCup::AddThrownBall(nullptr);
  }
  Step();
  EXPECT_EQ(World("GamePanel/txt_balls"), "-4") << "the innings goes on past 50 balls";
  EXPECT_FALSE(GameWorldCup::Over());
}

TEST_F(WorldCupTest, ALossStartsANewTournamentAndTheTeamChoiceAlwaysDoes) {
  StartTournament(1, 0);
  Tap("StartSubMenu");
  ScoreTo(40);
  Tap("BtnNext");
  EXPECT_EQ(WorldCupLogic::country, 1);
  EXPECT_EQ(Text("SubMenu/Card/matchText"), "Match 2");
  Tap("StartSubMenu");
  // A 0 is an out, so the second match is lost at once. The restart button then starts over, and
  // `country`, the match index, drops from 1 to 0.
  GameWorldCup::AddScore(0);
  Step();
  Tap("BtnRestart");
  EXPECT_EQ(Scene(), "WcupScene");
  EXPECT_EQ(WorldCupLogic::country, 0) << "no win pending: a new draw from match 0";
  EXPECT_EQ(Text("SubMenu/Card/matchText"), "Match 1");

  // A pending win is cleared by the team choice: the page showing is the team.
  YouWin::win = true;
  Load("Worldcup");
  EXPECT_FALSE(YouWin::win);
  EXPECT_EQ(Text("Team0/Text"), "Pakistan");
  for (int i = 0; i < 3; ++i) Tap("BtnNext");
  EXPECT_EQ(Find("Teams")->GetComponent<engine::PagedScrollRect>()->currentPage(), 3);
  Tap("WScenePlay");
  EXPECT_EQ(Scene(), "WcupScene");
  EXPECT_EQ(WorldCupLogic::playerNum, 3);
  EXPECT_EQ(WorldCupLogic::country, 0);
  // "England VS " is 11 characters. Only this part is compared, because the opponent depends on
  // the draw.
  EXPECT_EQ(Text("SubMenu/Card/titleText").substr(0, 11), "England VS ");
  // The batsman wears the team's kit.
  const auto& shirt = Find("Batsman/Shirt")->GetComponent<engine::SpriteRenderer>()->sprite;
  // One corner pixel of the shirt's texture is enough to tell the kit colour of team 3.
  EXPECT_EQ(shirt->texture->GetPixel(0, 0), engine::Color::Hex("#1B2A5C"));
}

TEST_F(WorldCupTest, TheTeamChoiceOffersTheTenTeamsInOrder) {
  Load("Worldcup");
  // The position in this list is the team number used for playerNum, the flags and the opponents:
  // 3 is England, 9 is Zimbabwe.
  const char* names[] = {"Pakistan", "India", "New Zealand", "England", "South Africa",
                         "West Indies", "Sir Lanka", "Australia", "Bangladesh", "Zimbabwe"};
  auto* pages = Find("Teams")->GetComponent<engine::PagedScrollRect>();
  EXPECT_EQ(pages->pageCount(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Text("Team" + std::to_string(i) + "/Text"), names[i]);
  Drag("Teams", {-300, 0});
  EXPECT_EQ(pages->currentPage(), 1) << "a swipe turns the page";
}

TEST_F(WorldCupTest, ThePlayButtonLooksPressedWhileHeldAndPlaysOnRelease) {
  Load("Worldcup");
  engine::Vector2 at;
  ASSERT_TRUE(engine::InputDriver::Reachable("WScenePlay", &at));
  // The resting sprite is kept and the pressed one only has to differ from it, so the name of the
  // pressed picture doesn't matter.
  const engine::SpritePtr normal = ImageOf("WScenePlay");
  engine::InputDriver in;
  in.PointerDown(at);
  Frames(2);
  EXPECT_NE(ImageOf("WScenePlay"), normal) << "pressed look";
  EXPECT_EQ(engine::AudioListener::playedClips().back(), "click");
  EXPECT_EQ(Scene(), "Worldcup") << "nothing loads before the release";
  in.PointerUp(at);
  Frames(2);
  EXPECT_EQ(Scene(), "WcupScene");
}

// None of the offline scenes talks to the server, the session or the ad networks.
TEST_F(WorldCupTest, NoSceneOfTheModesPostsTouchesTheSessionOrShowsAnAd) {
  for (const char* scene : {"ChallengeSelection", "ChallengeMode", "InfinitPlay", "Worldcup", "WcupScene", "WIN"}) {
    // Restarting for each scene keeps what one scene did from being counted against the next.
    Restart();
    Load(scene);
    // Some of these scenes open on a card. Where there is one it is closed, so that the 12 s cover
    // an innings in play and not a waiting card.
    if (Find("StartSubMenu")) Tap("StartSubMenu");
    RunFor(12);
    Back();
    EXPECT_TRUE(server().requests().empty()) << scene;
    EXPECT_EQ(GameManager::instance, nullptr) << scene;
    for (platform::AdNetwork* n : vendors().ads->all()) EXPECT_TRUE(n->events().empty()) << scene;
    EXPECT_TRUE(events().empty()) << scene;
  }
}

// The watching bat driver of the platform cricket plays world-cup first matches to their end.
TEST_F(WorldCupTest, ADriverPlaysMatchesToTheirEnd) {
  // lowTarget starts far above the targets and highTarget at 0, so the first match replaces both.
  int won = 0, lost = 0, balls = 0, runs = 0, lowTarget = 1000, highTarget = 0;
  double seconds = 0;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    Restart();
    // The same seed feeds the draw and the driver, which makes each of the 30 matches repeatable.
    engine::Random::InitState(seed);
    WorldCupLogic::playerNum = 1;
    Load("WcupScene");
    Tap("StartSubMenu");
    lowTarget = std::min(lowTarget, game()->data.target);
    highTarget = std::max(highTarget, game()->data.target);
    BatDriver driver = BatDriver::Committed(seed);
    auto* bat = Find("Batsman")->GetComponent<BatControl>();
    const double start = engine::Time::timeAsDouble();
    int frame = 0;
    // The innings ends on a loss or a win. The limit of 36000 frames stops a match that would
    // never end, and the check after the loop then fails and names its seed.
    for (; frame < 60 * 600 && !GameWorldCup::Over() && !IsActive("WinMenu"); ++frame) {
      // The driver looks at the balls in play before the frame moves them, so its choice takes
      // part in that step.
      driver.Watch(bat, game()->playballs);
      Step();
    }
    EXPECT_TRUE(GameWorldCup::Over() || IsActive("WinMenu")) << "seed " << seed;
    (IsActive("WinMenu") ? won : lost) += 1;
    // Balls used are 50 minus those left. This holds past zero too: -4 left means 54 used.
    balls += 50 - game()->data.balls;
    runs += game()->data.runs;
    seconds += engine::Time::timeAsDouble() - start;
  }
  std::printf("world cup driver over 30 first matches (targets %d to %d): won %d, lost %d; %.1f runs, %.1f balls, "
              "%.0f s a match\n",
              lowTarget, highTarget, won, lost, runs / 30.0, balls / 30.0, seconds / 30);
  // Both outcomes have to occur among the 30 matches. The averages are printed but not checked.
  EXPECT_GT(won, 0);
  EXPECT_GT(lost, 0) << "not won by every innings";
}

}  // namespace
}  // namespace arena::test
