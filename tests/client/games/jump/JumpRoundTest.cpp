// The cube's round: landings, streaks and their points, the batch-end point,
// the clock, the band and the two ways a round ends.
#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "tests/client/games/jump/JumpFixture.h"

namespace arena::test {
namespace {

using engine::GameObject;
using engine::Vector3;

struct Landing {
  float offset;       // from the cube's x to the platform's centre
  int points;         // of this landing
  int streak;         // CenterLanding after it
  const char* word;   // on "Canvas/niceText" right after it, or null when none shows
};

class JumpLandings : public JumpTest {
 protected:
  void SetUp() override {
    JumpTest::SetUp();
    engine::Random::InitState(11);
    Load("JumpJump");
    GameManager::instance->MULTIPLIER = 2;
    FreezePlatforms();
    RunFor(0.5);  // the cube settles on the starting platform
  }
  // Lands on the next platforms in turn, each lined up at its offset.
  void Play(const std::vector<Landing>& landings) {
    int total = jump::playerCube::Score;
    for (size_t i = 0; i < landings.size(); ++i) {
      const Landing& l = landings[i];
      FreezePlatforms();
      GameObject* target = NextAbove();
      ASSERT_TRUE(target) << "landing " << i;
      MoveTo(target, CubeX() + l.offset);
      ASSERT_TRUE(JumpOnto(target)) << "landing " << i;
      total += l.points;
      EXPECT_EQ(jump::playerCube::Score, total) << "landing " << i;
      EXPECT_EQ(jump::playerCube::CenterLanding, l.streak) << "landing " << i;
      if (l.word) {
        EXPECT_TRUE(IsActive("Canvas/niceText")) << "landing " << i;
        EXPECT_EQ(Text("Canvas/niceText"), l.word) << "landing " << i;
      }
      if (IsMoving(target)) {
        EXPECT_TRUE(IsActive("playerCube/pointsCanvas/pointsText")) << "landing " << i;
        EXPECT_EQ(WorldText("playerCube/pointsCanvas/pointsText"), "+" + std::to_string(l.points)) << i;
      }
      EXPECT_EQ(Text("Canvas/scoreText"), std::to_string(total));
    }
  }
  std::string WorldText(const std::string& path) {
    GameObject* g = Find(path);
    auto* t = g ? g->GetComponent<engine::TextMesh>() : nullptr;
    return t ? t->text : "<missing>";
  }
};

TEST_F(JumpLandings, StreakOfCentredLandingsWithItsWordsPointsAndShadow) {
  Play({{0.3f, 2, 1, "Good"}, {0.3f, 3, 2, "Nice"}, {0.05f, 6, 5, "Bullseye"}, {0.7f, 1, 0, nullptr}});
  EXPECT_EQ(jump::playerCube::Score, 12);
  // Four scoring events: frame += 2 x (points + 2) each, frame_counter one step each.
  EXPECT_EQ(session()->frame, 2 * (2 + 2) + 2 * (3 + 2) + 2 * (6 + 2) + 2 * (1 + 2));
  EXPECT_EQ(session()->frame_counter, 4 * session()->randomNumber);
  EXPECT_GE(Played("jump_perfect"), 2);
  EXPECT_EQ(Played("jump_bullseye"), 1);
}

TEST_F(JumpLandings, BullseyeSpreadsTheWaveAndTheStreakShowsItsEffects) {
  Play({{0.0f, 6, 5, "Bullseye"}});
  GameObject* platform = cube()->transform().parent()->gameObject();
  EXPECT_TRUE(platform->FindChild("wave")->activeInHierarchy());
  EXPECT_TRUE(IsActive("playerCube/partical"));
  EXPECT_FLOAT_EQ(Find("playerCube/partical")->GetComponent<engine::ParticleSystem>()->emissionRate, 20);
  EXPECT_TRUE(cube()->myHalo->enabled());
  // The glow fades from the surface a thousandth a frame.
  auto* surface = platform->FindChild("ground")->GetComponent<jump::ground>();
  const float glow = surface->mat->GetColor("_EmissionColor").r;
  EXPECT_GT(glow, 0.1f);
  EXPECT_LT(glow, 0.205f);
  RunFor(1);
  EXPECT_NEAR(surface->mat->GetColor("_EmissionColor").r, glow - 0.06f, 0.002f);
  RunFor(1);
  EXPECT_FALSE(platform->FindChild("wave")->activeInHierarchy());  // its animation ends it
  // A landing off centre ends the streak and its effects.
  Play({{0.8f, 1, 0, nullptr}});
  EXPECT_FALSE(IsActive("playerCube/partical"));
  EXPECT_FALSE(cube()->myHalo->enabled());
}

TEST_F(JumpLandings, SixthCentredLandingStaysAwesomeAndTheBatchEndKeepsTheStreak) {
  Play({{0.3f, 2, 1, "Good"}, {0.3f, 3, 2, "Nice"}, {0.3f, 4, 3, "Great"}, {0.3f, 5, 4, "Wow"},
        {0.3f, 6, 5, "Awesome"}});
  const int64_t counter = session()->frame_counter, frame = session()->frame;
  // The sixth platform ends the batch: one point, no shadow advance, the streak kept.
  ASSERT_FALSE(IsMoving(NextAbove()));
  Play({{0.3f, 1, 5, nullptr}});
  EXPECT_EQ(session()->frame_counter, counter);
  EXPECT_EQ(session()->frame, frame);
  // The next batch starts 4 + 1 higher, and the streak goes on at its top.
  Play({{0.3f, 6, 5, "Awesome"}});
  EXPECT_EQ(jump::playerCube::Score, 2 + 3 + 4 + 5 + 6 + 1 + 6);
  EXPECT_EQ(session()->frame_counter, 6 * session()->randomNumber);
}

TEST_F(JumpLandings, OnlyTheFirstLandingOnAPlatformScoresAndEveryLandingSounds) {
  std::vector<GameObject*> ps = Platforms();
  const int sounds = Played("jump_landing");  // the settling on the starting platform was one
  // Nothing above: the cube comes back down on the starting platform, which never scores.
  MoveTo(ps[0], CubeX() + 3);
  ASSERT_TRUE(JumpOnto(Find("fristPlatform")));
  EXPECT_EQ(jump::playerCube::Score, 0);
  EXPECT_EQ(Played("jump_landing"), sounds + 1);
  MoveTo(ps[0], CubeX() + 0.8f);
  ASSERT_TRUE(JumpOnto(ps[0]));
  EXPECT_EQ(jump::playerCube::Score, 1);
  EXPECT_EQ(Played("jump_landing"), sounds + 2);
  MoveTo(ps[1], CubeX() + 3);
  ASSERT_TRUE(JumpOnto(ps[0]));
  EXPECT_EQ(jump::playerCube::Score, 1);
  EXPECT_EQ(Played("jump_landing"), sounds + 3);
  EXPECT_EQ(session()->frame_counter, session()->randomNumber);
}

TEST_F(JumpLandings, ATapInTheAirDoesNotJumpAgain) {
  MoveTo(Platforms()[0], CubeX() + 3);
  auto apex = [&](bool secondTap) {
    float top = -1e9f;
    Tap("Canvas/TapArea");
    for (int f = 0; f < 90; ++f) {
      if (secondTap && f == 8) Tap("Canvas/TapArea");
      Frames(1);
      top = std::max(top, cube()->transform().position().y);
    }
    return top;
  };
  const float once = apex(false);
  EXPECT_GT(once, 6.5f);  // a jump rises 26 * 26 / 100 = 6.76 above where it stood
  EXPECT_NEAR(apex(true), once, 0.05f);
}

TEST_F(JumpLandings, CubeRisingFromBelowPassesThroughASurfaceAndLandsOnItFromAbove) {
  GameObject* p = Platforms()[0];
  MoveTo(p, CubeX() + 0.8f);
  auto* surface = p->FindChild("ground")->GetComponent<engine::Collider>();
  EXPECT_TRUE(surface->isTrigger());  // the cube is below it
  Tap("Canvas/TapArea");
  float solidAt = -1;  // how far above the surface the cube was when it turned solid
  for (int f = 0; f < 120 && cube()->transform().parent() != &p->transform(); ++f) {
    Frames(1);
    if (solidAt < 0 && !surface->isTrigger())
      solidAt = cube()->transform().position().y - p->transform().position().y;
  }
  // Half the cube's height, half the surface's and 1: a little over 1.8.
  EXPECT_GT(solidAt, 1.8f);
  EXPECT_LT(solidAt, 2.3f);
  EXPECT_EQ(cube()->transform().parent(), &p->transform());
  EXPECT_EQ(jump::playerCube::Score, 1);
}

// --- the batch end

TEST_F(JumpLandings, BatchEndScoresOnceAndBuildsTheNextBatchOnce) {
  GameObject* end = Platforms()[5];
  ASSERT_FALSE(IsMoving(end));
  auto* sg = end->FindChild("ground")->GetComponent<jump::staticGround>();
  sg->platformJump = 2;
  const float top = end->transform().position().y;
  auto above = [&] {
    std::vector<GameObject*> out;
    for (GameObject* p : Platforms())
      if (p->transform().position().y > top + 0.5f) out.push_back(p);
    return out;
  };
  ASSERT_TRUE(above().empty());
  DropOnto(end, 0.2f);
  EXPECT_EQ(jump::playerCube::Score, 1);
  EXPECT_EQ(jump::sliderManager::donePlatfrom, 0);
  std::vector<GameObject*> next = above();
  // Its own batch starts 4 + 2 above it; the colour step's batch follows. Both
  // go on with five moving platforms and one batch end.
  ASSERT_EQ(next.size(), 12u);
  EXPECT_FLOAT_EQ(next[0]->transform().position().y, top + 6);
  for (size_t i = 0; i < next.size(); ++i) {
    EXPECT_EQ(IsMoving(next[i]), i % 6 != 5) << i;
    if (i > 0) {
      EXPECT_FLOAT_EQ(next[i]->transform().position().y - next[i - 1]->transform().position().y, 4) << i;
    }
  }
  EXPECT_EQ(prefs().GetInt("lv", 0), 2);
  EXPECT_TRUE(Find("background")->GetComponent<jump::background>()->startChanging);
  // Landing on it again changes nothing.
  DropOnto(end, -0.3f);
  EXPECT_EQ(jump::playerCube::Score, 1);
  EXPECT_EQ(above().size(), 12u);
  EXPECT_EQ(prefs().GetInt("lv", 0), 2);
  EXPECT_EQ(session()->frame_counter, 0);
}

}  // namespace
}  // namespace arena::test
