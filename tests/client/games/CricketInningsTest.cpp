#include <algorithm>
#include <map>

#include "client/games/cricket/RunZones.h"
#include "engine/media/Audio.h"
#include "engine/ui/UIDraw.h"
#include "tests/client/games/CricketFixture.h"

namespace arena::test {
namespace {

using engine::Vector2;

// Figures of seeded innings played by one driver rule.
struct InningsFigures {
  int innings = 0, runs = 0, wickets = 0, ballsOver = 0;
  double fastestArrival = 1e9;  // seconds from a release to the ball reaching the bat
  std::map<int, int> zone;  // runs of a scoring ball -> count; 0 = wickets
  double RunsPerInnings() const { return innings ? double(runs) / innings : 0; }
  int Zone(int runs) const {
    auto it = zone.find(runs);
    return it == zone.end() ? 0 : it->second;
  }
};

template <class MakeDriver>
InningsFigures PlayInnings(CricketTest& t, uint32_t firstSeed, int count, MakeDriver make) {
  InningsFigures f;
  for (uint32_t seed = firstSeed; seed < firstSeed + count; ++seed) {
    t.Restart();
    engine::Random::InitState(seed);
    t.LoadScene("Cricket");
    BatDriver driver = make(seed);
    Game* g = Game::instance;
    int last = 0, released = 0;
    double releasedAt = -1;
    engine::Ref<engine::Rigidbody2D> bowled;  // null once the ball is gone
    for (int frame = 0; frame < 60 * 200 && !g->innings_ended(); ++frame) {
      driver.Tick();
      t.Step();
      if (g->balMach->No_ball != released) {
        released = g->balMach->No_ball;
        releasedAt = engine::Time::timeAsDouble();
        bowled = g->playballs.empty() ? engine::Ref<engine::Rigidbody2D>() : g->playballs.back();
      }
      if (bowled && bowled->position().x <= -4.15f) {
        f.fastestArrival = std::min(f.fastestArrival, engine::Time::timeAsDouble() - releasedAt);
        bowled = engine::Ref<engine::Rigidbody2D>();
      }
      if (g->gamedata.runs != last) {
        ++f.zone[g->gamedata.runs - last];
        last = g->gamedata.runs;
      }
    }
    EXPECT_TRUE(g->innings_ended()) << "seed " << seed;
    ++f.innings;
    f.runs += g->gamedata.runs;
    if (g->balMach->No_ball < g->balMach->ball_limit) {
      ++f.wickets;
      ++f.zone[0];
    } else {
      ++f.ballsOver;
    }
  }
  return f;
}

void Print(const char* who, const InningsFigures& f) {
  std::printf("%s over %d innings: %.1f runs per innings, out %d, through all balls %d; one %d, two %d, four %d, six %d\n",
              who, f.innings, f.RunsPerInnings(), f.wickets, f.ballsOver, f.Zone(1), f.Zone(2), f.Zone(4),
              f.Zone(6));
}

// Whole seeded innings with the bat driver: the layout lets a player reach every zone.
TEST_F(CricketTest, SeededInningsReachEveryZone) {
  const InningsFigures f = PlayInnings(*this, 1, 100, [](uint32_t seed) { return BatDriver(seed); });
  Print("watching", f);
  EXPECT_EQ(f.innings, 100);
  for (int runs : {0, 1, 2, 4, 6}) EXPECT_GT(f.Zone(runs), 0) << runs;
  EXPECT_EQ(f.zone.size(), 5u);  // nothing but 0, 1, 2, 4 and 6 is ever scored
  EXPECT_GT(f.ballsOver, 0);
}

// Skill, not rhythm: a swing timed from the release, at the best such time,
// scores at most half of what a batsman who watches the ball scores, and the
// watching batsman is still out now and then.
TEST_F(CricketTest, WatchingTheBallBeatsABlindSwing) {
  // The sweep picks the blind swing's best time on a few innings, then both play the same 100.
  float best = 0;
  double bestRuns = -1;
  for (int step = 2; step <= 30; ++step) {
    const float after = step * 0.05f;
    const InningsFigures f = PlayInnings(*this, 1000, 12, [after](uint32_t s) { return BatDriver::Blind(s, after); });
    if (f.RunsPerInnings() > bestRuns) {
      bestRuns = f.RunsPerInnings();
      best = after;
    }
  }
  const InningsFigures blind = PlayInnings(*this, 1, 100, [best](uint32_t s) { return BatDriver::Blind(s, best); });
  const InningsFigures watching = PlayInnings(*this, 1, 100, [](uint32_t s) { return BatDriver(s); });
  std::printf("blind swing %.2f s after the release; the fastest ball reached the bat %.2f s after its release\n",
              best, watching.fastestArrival);
  Print("blind", blind);
  Print("watching", watching);
  EXPECT_LE(blind.RunsPerInnings(), watching.RunsPerInnings() / 2);
  EXPECT_GE(watching.wickets, 20);
  EXPECT_GE(watching.fastestArrival, 0.35);  // time enough to see it coming
  for (int runs : {1, 2, 4, 6}) EXPECT_GT(watching.Zone(runs), 0) << runs;
}

// Entered the way a join enters it: from the portrait lobby, with the join's
// session values. The result panel shows from the frame the innings ends,
// never before, and the innings ends in one score post.
TEST_F(CricketTest, EnteredFromTheLobbyThePlayerBatsTheWholeInnings) {
  server().AnswerJson("insert_contest_score", R"({"status":"success","error":"","leaderboard":[]})");
  Load("LoginScene");
  ASSERT_LT(engine::Screen::width(), engine::Screen::height());
  platform::PlayerPrefs::SetInt("InGameTimer", 12);
  gm()->SELECTED_GAME_ID = 5;
  gm()->MULTIPLIER = 3;
  gm()->IS_EXTRA_CHANCE = false;
  gm()->SALT = "5f2c";
  gm()->CURRENT_CONTEST_ID = 101;
  engine::Random::InitState(5);
  engine().LoadScene("Cricket");
  auto resultShows = [] {
    const engine::Rect screen(0, 0, static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height()));
    for (const engine::DrawCommand& c : engine::CollectUIDraw())
      if (c.text == "INNINGS OVER" && c.rect.Overlaps(screen)) return true;
    return false;
  };
  BatDriver driver(5);
  int frames = 0;
  for (; frames < 60 * 200 && (!game() || !game()->innings_ended()); ++frames) {
    driver.Tick();
    Frames(1);
    ASSERT_EQ(resultShows(), game() && game()->innings_ended()) << "frame " << frames;
  }
  ASSERT_TRUE(game()->innings_ended());
  EXPECT_GT(engine::Screen::width(), engine::Screen::height());
  EXPECT_GT(machine()->No_ball, 1);
  EXPECT_EQ(machine()->ball_limit, 12);
  RunFor(3);
  ASSERT_EQ(server().CountTo("insert_contest_score"), 1);
  EXPECT_EQ(server().RequestsTo("insert_contest_score")[0]->Field("score"), std::to_string(game()->gamedata.runs));
}

TEST_F(CricketTest, BallsNobodyHitsAreBowledByTheStumps) {
  for (uint32_t seed : {3u, 11u, 43u}) {
    TearDown();
    SetUp();
    engine::Random::InitState(seed);
    Load("Cricket");
    // Balls leave the machine passing the bat's layer and become live for it near the batsman.
    int farLayer = -1, nearLayer = -1;
    for (int f = 0; f < 60 * 12 && !game()->innings_ended(); ++f) {
      Frames(1);
      for (auto& b : game()->playballs) {
        if (!b) continue;
        if (b->position().x > 1.5f) farLayer = b->gameObject()->layer;
        if (b->position().x < -3.8f) nearLayer = b->gameObject()->layer;
      }
    }
    EXPECT_EQ(farLayer, 8);
    EXPECT_EQ(nearLayer, 9);
    ASSERT_TRUE(game()->innings_ended()) << seed;
    EXPECT_EQ(machine()->No_ball, 1) << seed;
    EXPECT_TRUE(game()->AM->GetBool("WICKET")) << seed;
    EXPECT_TRUE(Logged("Wicket gone"));
  }
}

TEST_F(CricketTest, MachineTimingsAndOversTexts) {
  Load("Cricket");
  EXPECT_EQ(Text("Canvas/ScoreBar/txt_players_ball"), "0.0 (5.0)");
  RunFor(4.1);  // the first ball waits the longest delay, 4.2 s
  EXPECT_EQ(machine()->No_ball, 0);
  RunFor(0.2);
  EXPECT_EQ(machine()->No_ball, 1);
  EXPECT_EQ(game()->gamedata.balls, 1);
  EXPECT_EQ(Text("Canvas/ScoreBar/txt_players_ball"), "0.1 (5.0)");
  const float next = machine()->nextShotAt - engine::Time::time();
  EXPECT_GE(next, 3.1f);
  EXPECT_LE(next, 4.2f);
}

// A fielder that picks up every ball before it reaches anything: the innings runs to its ball limit.
void FieldEveryBall(Game* g) {
  for (auto& b : g->playballs)
    if (b) engine::Destroy(b->gameObject());
}

TEST_F(CricketTest, TheOverEndsTheInningsTwoAndAHalfSecondsAfterTheLastBall) {
  struct Case {
    int limitPref, limit, compulsoryTimer;
    const char* lastText;
    bool compulsory;
  } cases[] = {{20, 20, 20, "3.2 (3.2)", true}, {2, 2, 3, "0.2 (0.2)", false}, {0, 30, 30, "5.0 (5.0)", true}, {-4, 30, 31, "5.0 (5.0)", false}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    platform::PlayerPrefs::SetInt("InGameTimer", c.limitPref);
    Load("Cricket");
    gm()->COMPULSORY_AD_TIMER = c.compulsoryTimer;
    EXPECT_EQ(machine()->ball_limit, c.limit);
    double lastBallAt = 0;
    while (machine()->No_ball < c.limit) {
      FieldEveryBall(game());
      Frames(1);
      lastBallAt = engine::Time::timeAsDouble();
    }
    EXPECT_EQ(Text("Canvas/ScoreBar/txt_players_ball"), c.lastText);
    while (!game()->innings_ended()) {
      FieldEveryBall(game());
      Frames(1);
    }
    EXPECT_NEAR(engine::Time::timeAsDouble() - lastBallAt, 2.5, 0.05) << c.limit;
    EXPECT_TRUE(Logged("Balls over"));
    EXPECT_FALSE(Logged("Wicket gone"));
    EXPECT_EQ(game()->gameOver->compulsoryShowAd, c.compulsory) << c.limit;
  }
}

TEST_F(CricketTest, StrikeRateAndScoreShadow) {
  Load("Cricket");
  gm()->MULTIPLIER = 3;
  game()->gameOver->randomNumber = 5;
  game()->gamedata.balls = 8;
  Game::AddScore(4);
  EXPECT_EQ(game()->gameOver->frame, 21);  // 3 x (4 + 3)
  EXPECT_EQ(game()->gameOver->frame_counter, 5);
  Game::AddScore(4);
  Game::AddScore(1);
  EXPECT_EQ(WorldText("GamePanel/txt_runs"), "9");
  EXPECT_EQ(WorldText("GamePanel/txt_strikeRate"), "1.13");  // 1.125, the half rounded up
  EXPECT_EQ(Text("Canvas/ScoreBar/txt_players_runs"), "9");
  EXPECT_EQ(game()->gamedata.hits, 3);
  game()->gamedata.balls = 4;
  machine()->No_ball = machine()->ball_limit;
  Game::AddScore(-1);  // balls over: no shadow advance
  EXPECT_EQ(game()->gameOver->frame, 21 + 21 + 3 * (1 + 3));
  EXPECT_EQ(game()->gameOver->frame_counter, 15);
}

TEST_F(CricketTest, SceneStartTextsAndHighScore) {
  platform::PlayerPrefs::SetInt("High Score", 57);
  Load("Cricket");
  EXPECT_EQ(WorldText("GamePanel/txt_runs"), "0");
  EXPECT_EQ(WorldText("GamePanel/txt_strikeRate"), "0.00");
  EXPECT_EQ(WorldText("GamePanel/txt_highScore"), "57");
  EXPECT_TRUE(IsActive("Canvas/Tutorial"));
  RunFor(1.6);
  EXPECT_FALSE(IsActive("Canvas/Tutorial"));
  EXPECT_TRUE(Logged("Disabling tutorial"));
  EXPECT_TRUE(Logged("diff "));
  EXPECT_EQ(engine::Screen::width(), 1280);
}

TEST_F(CricketTest, ExtraChanceTakenAndRefused) {
  for (bool taken : {true, false}) {
    TearDown();
    SetUp();
    Load("Cricket");
    gm()->IS_EXTRA_CHANCE = true;
    game()->gamedata.balls = machine()->No_ball = 3;
    Game::AddScore(6);
    Game::AddScore(0);  // a wicket
    EXPECT_FALSE(gm()->IS_EXTRA_CHANCE);
    EXPECT_TRUE(Game::P1_Out());
    EXPECT_FALSE(game()->innings_ended());
    Game::AddScore(4);  // a ball still moving during the offer counts nothing
    EXPECT_EQ(game()->gamedata.runs, 6);
    if (taken) {
      game()->ContinueGame();
      EXPECT_FALSE(game()->AM->GetBool("WICKET"));
      RunFor(1.9);
      EXPECT_TRUE(Game::P1_Out());
      RunFor(0.2);
      EXPECT_FALSE(Game::P1_Out());
      Game::AddScore(2);
      EXPECT_EQ(game()->gamedata.runs, 8);
      Game::AddScore(0);  // the second wicket ends it: one chance per innings
      EXPECT_TRUE(game()->innings_ended());
    } else {
      game()->ShowGameOverPanel(false, false);
      EXPECT_TRUE(game()->innings_ended());
    }
    EXPECT_FALSE(bat()->enabled());
    EXPECT_EQ(Text("Canvas/GameOverPanel/txt_totalScore"), taken ? "8" : "6");
  }
}

// The offer shows again a second after the wicket, but not once the player
// has answered it: skipped, or the video watched.
TEST_F(CricketTest, AnExtraChanceAnsweredInItsFirstSecondIsNotOfferedAgain) {
  for (bool skip : {true, false}) {
    TearDown();
    SetUp();
    Load("Cricket");
    gm()->IS_EXTRA_CHANCE = true;
    game()->gamedata.balls = machine()->No_ball = 2;
    Game::AddScore(0);
    RunFor(0.3);
    ASSERT_TRUE(IsActive("Canvas/panel_watchAdForExtraLive")) << skip;
    if (skip) ASSERT_TRUE(Tap("Canvas/panel_watchAdForExtraLive/Panel/BtnSkip"));
    else game()->gameOver->ContinueGame();  // the rewarded video's end
    EXPECT_FALSE(IsActive("Canvas/panel_watchAdForExtraLive")) << skip;
    RunFor(1.5);
    EXPECT_FALSE(IsActive("Canvas/panel_watchAdForExtraLive")) << skip;
    EXPECT_EQ(game()->innings_ended(), skip);
  }
}

TEST_F(CricketTest, ResultPanelSlidesInAndEndScreenShowsASecondLater) {
  Load("Cricket");
  auto* rt = Find("Canvas/GameOverPanel")->GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 1000);
  game()->gamedata.balls = machine()->No_ball = 2;
  Game::AddScore(2);
  Game::AddScore(0);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 0);
  EXPECT_EQ(Text("Canvas/GameOverPanel/txt_runs"), "2");
  EXPECT_EQ(Text("Canvas/GameOverPanel/txt_strikeRate"), "1.00");
  EXPECT_FALSE(IsActive("Canvas/GameOverScreen"));
  RunFor(1.05);
  EXPECT_TRUE(IsActive("Canvas/GameOverScreen"));
  game()->ShowGameOverPanel(false, false);  // a later call changes nothing
  EXPECT_EQ(Text("Canvas/GameOverPanel/txt_totalScore"), "2");
}

// A ball placed over a zone, as if the bat had (or had not) sent it there.
engine::GameObject* DropBall(BallMachine* m, Vector2 at, Vector2 velocity, bool returned) {
  engine::GameObject* b = engine::Instantiate(m->ball->gameObject(), engine::Vector3(at.x, at.y, 0),
                                              engine::Quaternion::identity());
  b->SetActive(true);
  b->layer = 9;
  b->GetComponent<arena::ball>()->isReturned = returned;
  b->GetComponent<engine::Rigidbody2D>()->SetVelocity(velocity);
  Game::AddThrownBall(b->GetComponent<engine::Rigidbody2D>());
  return b;
}

engine::Color SpriteColour(engine::GameObject* g) { return g->GetComponent<engine::SpriteRenderer>()->color; }

TEST_F(CricketTest, EachZoneScoresItsRunsWithItsEffect) {
  struct Case {
    const char* zone;
    Vector2 at, velocity;
    int runs;
    const char* flash;
  } cases[] = {
      {"ZoneOne", {-2.5f, -2.2f}, {0, -3}, 1, "#F3F313"},
      {"ZoneTwo", {3.0f, -2.2f}, {0, -3}, 2, "#FFAE0D"},
      {"ZoneFour", {5.6f, -1.5f}, {8, 0}, 4, "#88FF00"},
      {"ZoneSix", {5.6f, 2.0f}, {8, 0}, 6, "#70D603"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Load("Cricket");
    game()->gamedata.balls = 1;
    engine::GameObject* zoneObj = Find(c.zone);
    const engine::Color before = SpriteColour(zoneObj);
    // The first ball counted at a one or two zone also shows its effect: the
    // ball marks the zone before the zone hears of the contact.
    engine::Ref<engine::GameObject> ballRef(DropBall(machine(), c.at, c.velocity, true));
    RunFor(0.3);
    EXPECT_EQ(game()->gamedata.runs, c.runs) << c.zone;
    EXPECT_TRUE(ballRef && !ballRef->activeInHierarchy()) << c.zone << ": a zone takes the ball it scored out of play";
    EXPECT_EQ(SpriteColour(zoneObj), engine::Color::Hex(c.flash)) << c.zone;
    if (c.runs <= 2) {
      // A copy of the floating-score template shows the zone's value.
      bool shown = false;
      for (const auto& root : engine().activeScene()->roots()) {
        if (!root->activeInHierarchy() || !root->GetComponent<ScoreVFX>()) continue;
        engine::GameObject* t = root->FindChild("Text");
        if (t && t->GetComponent<engine::TextMesh>()->text == (c.runs == 1 ? "100" : "200")) shown = true;
      }
      EXPECT_TRUE(shown) << c.zone;
    } else {
      EXPECT_TRUE(IsActive(c.runs == 4 ? "FourBanner" : "SixBanner"));
      if (c.runs == 6) {
        EXPECT_EQ(SpriteColour(Find("ZoneSixSky")), engine::Color::Hex(c.flash));
      }
      RunFor(0.6);
      EXPECT_FALSE(IsActive(c.runs == 4 ? "FourBanner" : "SixBanner"));
    }
    RunFor(1.0);
    EXPECT_EQ(SpriteColour(zoneObj), before) << c.zone;
  }
}

TEST_F(CricketTest, OnlyABallsFirstCountedContactScores) {
  Load("Cricket");
  game()->gamedata.balls = machine()->No_ball = 1;
  // Not returned: a run zone gives nothing, and the ball stays.
  engine::Ref<engine::GameObject> plain(DropBall(machine(), {-2.5f, -2.2f}, {0, -3}, false));
  RunFor(0.3);
  EXPECT_EQ(game()->gamedata.runs, 0);
  EXPECT_TRUE(plain);
  EXPECT_FALSE(Game::P1_Out());
  engine::Destroy(plain.get());
  // Returned into "one", bouncing on into "two": 1 run only.
  DropBall(machine(), {-1.5f, -2.3f}, {6, -3}, true);
  RunFor(1.0);
  EXPECT_EQ(game()->gamedata.runs, 1);
  // A returned ball whose first zone is the out zone is out.
  DropBall(machine(), {-5.6f, 0.5f}, {-8, 0}, true);
  RunFor(0.3);
  EXPECT_TRUE(game()->innings_ended());
  EXPECT_EQ(game()->gamedata.runs, 1);
}

TEST_F(CricketTest, AScoredBallIsBowledAgainAsANewBall) {
  Load("Cricket");
  game()->gamedata.balls = machine()->No_ball = 1;
  engine::Ref<engine::GameObject> first(DropBall(machine(), {-2.5f, -2.2f}, {0, -3}, true));
  RunFor(0.3);
  ASSERT_EQ(game()->gamedata.runs, 1);
  ASSERT_TRUE(first && !first->activeInHierarchy());
  const size_t listed = game()->playballs.size();
  const int bowled = game()->gamedata.balls;

  // The next delivery takes the parked ball: in flight from the machine, not
  // yet hit, its result still to come.
  machine()->nextShotAt = 0;
  Step();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_EQ(first->layer, 8);
  EXPECT_FALSE(first->GetComponent<arena::ball>()->isReturned);
  EXPECT_TRUE(first->GetComponent<arena::ball>()->Score_Accept);
  EXPECT_GT(first->transform().position().x, 0) << "released at the machine, not where it scored";
  EXPECT_EQ(game()->gamedata.balls, bowled + 1);
  EXPECT_EQ(game()->playballs.size(), listed) << "listed once however often it is bowled";

  // It scores again like any new ball.
  first->transform().SetPosition(engine::Vector3(3.0f, -2.2f, 0));
  first->layer = 9;
  first->GetComponent<arena::ball>()->isReturned = true;
  first->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, -3});
  RunFor(0.3);
  EXPECT_EQ(game()->gamedata.runs, 3);
  EXPECT_FALSE(first->activeInHierarchy());
}

TEST_F(CricketTest, BatVelocityWhileHeldAndReleased) {
  Load("Cricket");
  // A free bat body (no hinge) shows the rule itself.
  engine::GameObject* body = engine::GameObject::New("FreeBat");
  auto* rb = body->AddComponent<engine::Rigidbody2D>();
  rb->SetGravityScale(0);
  body->AddComponent<engine::BoxCollider2D>();
  body->layer = 11;
  auto* free = body->AddComponent<BatControl>();
  free->controlObject = rb;
  Frames(2);
  EXPECT_FLOAT_EQ(free->maxSpeed, 2);
  const engine::Vector2 v0 = rb->velocity();
  EXPECT_NEAR(v0.x, -12, 1e-3);
  EXPECT_NEAR(v0.y, -10, 1e-3);
  rb->SetPosition({0, 0});
  Frames(1);
  auto* cam = engine::Camera::main();
  auto aim = [&](float x, float y) {
    const engine::Vector3 s = cam->WorldToScreenPoint(engine::Vector3(x, y, 0));
    free->inputPosition = {s.x, s.y};
  };
  free->PointerDown();
  aim(rb->position().x, rb->position().y);
  engine::Time::SetTimeScale(1);
  Frames(2);
  aim(rb->position().x, rb->position().y);
  Frames(1);
  EXPECT_LT(rb->velocity().magnitude(), 0.5f);  // held still under the finger
  aim(rb->position().x + 5, rb->position().y);
  Frames(3);
  EXPECT_NEAR(rb->velocity().magnitude(), 2, 1e-3);  // far away: no faster than maxSpeed
  EXPECT_GT(rb->velocity().x, 0);
  free->PointerUp();
  Frames(2);
  EXPECT_NEAR(rb->velocity().x, -12, 1e-3);
  EXPECT_NEAR(rb->velocity().y, -10, 1e-3);
  // The scene's bat swings on its hinge within the limits.
  auto* hinge = Find("Bat")->GetComponent<engine::HingeJoint2D>();
  EXPECT_TRUE(hinge->useLimits());
  EXPECT_GE(hinge->jointAngle(), hinge->limits().min - 1);
  EXPECT_LT(hinge->jointAngle(), -40);  // at rest it hangs back, pushed down and behind
}

TEST_F(CricketTest, ThePlayersDragSwingsTheBat) {
  Load("Cricket");
  auto* hinge = Find("Bat")->GetComponent<engine::HingeJoint2D>();
  RunFor(0.3);
  const float rest = hinge->jointAngle();
  // Press near the batsman and drag down and forward, as a player would.
  ASSERT_TRUE(Drag("BatTouchArea", {260, -40}, 0.25f));
  EXPECT_GT(hinge->jointAngle(), rest + 40);
  RunFor(0.5);
  EXPECT_NEAR(hinge->jointAngle(), rest, 2);  // let go, it swings back
}

TEST_F(CricketTest, SoundEmitterThresholdAndSpacing) {
  Load("Cricket");
  auto count = [] {
    int n = 0;
    for (const auto& c : engine::AudioListener::playedClips()) n += c == "ball_bounce";
    return n;
  };
  const int start = count();
  DropBall(machine(), {-1.0f, -2.3f}, {0, -2}, false);  // slower than 4: silent
  RunFor(0.2);
  EXPECT_EQ(count(), start);
  DropBall(machine(), {-2.0f, -2.3f}, {0, -6}, false);
  DropBall(machine(), {-3.0f, -2.3f}, {0, -6}, false);  // the same step: one sound
  RunFor(0.1);
  EXPECT_EQ(count(), start + 1);
}

TEST_F(CricketTest, OutfitFollowsTheCosmeticIndex) {
  platform::PlayerPrefs::SetInt("selected_cosmeticsIndex", 1);
  Load("Cricket");
  EXPECT_EQ(SpriteColour(Find("Batsman/Shirt")), engine::Color::Hex("#18C244"));
  TearDown();
  SetUp();
  platform::PlayerPrefs::SetInt("selected_cosmeticsIndex", 99);  // outside the table: the scene still starts
  Load("Cricket");
  EXPECT_EQ(SpriteColour(Find("Batsman/Shirt")), engine::Color::Hex("#FFB700"));
  EXPECT_FALSE(Game::P1_Out());
}

}  // namespace
}  // namespace arena::test
