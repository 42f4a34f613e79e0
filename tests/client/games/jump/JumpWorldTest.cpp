// The jump game's world: the first batch, the level's mix, the screen band
// and the platforms' turn at its edges.
#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "tests/client/games/jump/JumpFixture.h"

namespace arena::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// Loads the jump scene under chosen seeds and screen settings and inspects what it built, mostly
// without playing. The batch tests read heights, names and speeds from the platforms the generator
// placed; the band tests set the screen first and compare the pixel limits kept by the cube and
// the moving platforms. The last two let the physics run, to see a platform turn at the band's
// edge and a riding cube stay inside it.
TEST_F(JumpTest, SceneHasItsNamedObjectsAndNoStandIn) {
  Load("JumpJump");
  EXPECT_EQ(Find("Canvas/Game/BtnScore"), nullptr);  // the stand-in's button
  EXPECT_TRUE(Find("GameOverManager")->GetComponent<GameOver>());
  EXPECT_TRUE(Find("Canvas/niceText"));
  EXPECT_TRUE(Find("background")->GetComponent<engine::AudioSource>());
  EXPECT_TRUE(Find("levelGenrator")->GetComponent<jump::levelGenrator>());
  EXPECT_EQ(engine::GameObject::FindWithTag("Player"), Find("playerCube"));
  for (const char* child : {"pointsCanvas/pointsText", "partical", "playerEyes", "playerSmile", "turn"})
    EXPECT_TRUE(Find("playerCube")->FindChild(child)) << child;
  EXPECT_TRUE(Find("fristPlatform/firstGround")->GetComponent<jump::ground>());
  for (GameObject* p : Platforms())
    if (IsMoving(p)) {
      EXPECT_TRUE(p->FindChild("wave")) << p->name();
    }
  EXPECT_EQ(Text("Canvas/levelNoText"), "Level 7");
  EXPECT_EQ(Text("Canvas/slider/currentLevel"), "7");
  EXPECT_EQ(Text("Canvas/slider/nextLevel"), "8");
  EXPECT_TRUE(IsActive("Canvas/tapToStart"));
  EXPECT_EQ(prefs().GetInt("levelNumber", 0), 7);
  EXPECT_EQ(prefs().GetInt("lv", 0), 1);
}

TEST_F(JumpTest, FirstBatchIsFiveMovingPlatformsAndABatchEndEveryFourUp) {
  engine::Random::InitState(3);
  Load("JumpJump");
  std::vector<GameObject*> ps = Platforms();
  ASSERT_EQ(ps.size(), 6u);
  for (size_t i = 0; i < ps.size(); ++i) {
    // Heights run 4, 8, 12, 16 and 20 for the moving platforms, and the batch end stands at 24.
    EXPECT_FLOAT_EQ(ps[i]->transform().position().y, 4.f * static_cast<float>(i + 1)) << i;
    EXPECT_EQ(IsMoving(ps[i]), i < 5) << i;
  }
  EXPECT_EQ(generator()->platformNumber, 0);
}

TEST_F(JumpTest, LevelSevenMovesEveryPlatformAtTwoAndNeverPlacesALongOne) {
  engine::Random::InitState(8);
  Load("JumpJump");
  // With the batch the scene built itself these make 21, so 21 batch ends and 21 x 5 = 105 moving
  // platforms are due below.
  for (int i = 0; i < 20; ++i) generator()->createlevel(7);
  EXPECT_EQ(generator()->shortPlatformPercentage, 35);
  EXPECT_EQ(generator()->midPlatformPercentage, 65);
  EXPECT_EQ(generator()->longPlatformPercentage, 0);
  Frames(1);
  int shorts = 0, mids = 0, ends = 0;
  for (GameObject* p : Platforms()) {
    EXPECT_NE(p->name(), "Platform_long");
    shorts += p->name() == "Platform_short";
    mids += p->name() == "Platform_mid";
    ends += p->name() == "Platform_static";
    if (auto* s = p->GetComponent<jump::platformScript>()) {
      EXPECT_FLOAT_EQ(s->speed, 2);
    }
  }
  EXPECT_EQ(ends, 21);
  EXPECT_EQ(shorts + mids, 105);
  // The average for 105 platforms is about 37. The bounds are wide because this is a random draw,
  // though the fixed seed repeats it.
  EXPECT_GT(shorts, 20);  // 35 in 100 on average
  EXPECT_LT(shorts, 55);
}

// Limits are in pixels. The band reaches 1.5 inches to each side of the screen's centre: 1920 wide
// at 96 dpi gives 960 - 144 = 816 and 960 + 144 = 1104. A screen of 3 inches or less, or one
// without a known dpi, is used whole.
struct BandCase {
  int width;
  float dpi;
  float minX, maxX;
};

class JumpBand : public JumpTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(JumpBand, CubeAndPlatformsKeepToTheBandOfTheScreen) {
  const BandCase c = GetParam();
  // Set before Load, since the limits are read right after it with no frame in between.
  engine::Screen::SetResolution(c.width, c.width * 2);  // portrait: taller than wide
  engine::Screen::SetDpi(c.dpi);
  Load("JumpJump");
  EXPECT_FLOAT_EQ(cube()->minX, c.minX);
  EXPECT_FLOAT_EQ(cube()->maxX, c.maxX);
  for (GameObject* p : Platforms())
    if (auto* s = p->GetComponent<jump::platformScript>()) {
      EXPECT_FLOAT_EQ(s->minX, c.minX);
      EXPECT_FLOAT_EQ(s->maxX, c.maxX);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, JumpBand,
                         ::testing::Values(BandCase{720, 320, 0, 720},       // a phone: 2.25 inches, all of it
                                           BandCase{2400, 400, 600, 1800},   // 6 inches: the middle 3
                                           BandCase{1200, 400, 0, 1200},     // exactly 3 inches
                                           BandCase{1920, 96, 816, 1104},    // a desktop monitor
                                           BandCase{1080, 0, 0, 1080}));     // no dpi known

// A platform whose edge is at the band's edge turns back in the same step.
TEST_F(JumpTest, PlatformTouchingTheBandEdgeReversesInTheSameStep) {
  Load("JumpJump");
  engine::Camera* cam = engine::Camera::main();
  for (int side : {-1, 1}) {
    GameObject* p = Platforms()[0];
    auto* s = p->GetComponent<jump::platformScript>();
    s->speed = 2;
    s->initVel = 2.f * static_cast<float>(side);  // heading for that edge
    const float halfWidth = s->getScreenSize().x / 2;
    // The position is the platform's centre, so half its width is taken off to put its side one
    // pixel past the limit. With minX 0 and a half width of 100 the centre goes to 99 and the left
    // side to -1.
    const float edge = side < 0 ? s->minX + halfWidth - 1 : s->maxX - halfWidth + 1;
    // The platform's own screen height and depth are passed back in, so that only x changes.
    const Vector3 at = cam->ScreenToWorldPoint(Vector3(edge, cam->WorldToScreenPoint(p->transform().position()).y,
                                                       cam->WorldToScreenPoint(p->transform().position()).z));
    p->transform().SetPosition(at);
    const float before = p->transform().position().x;
    // A frame need not contain a physics step, so frames run until the fixed clock has moved.
    const double fixedBefore = engine::Time::fixedTime();
    while (engine::Time::fixedTime() == fixedBefore) Frames(1);
    EXPECT_FLOAT_EQ(s->initVel, -2.f * static_cast<float>(side)) << side;
    // Multiplying by side makes a move away from either edge negative: -0.04 at the right edge and
    // +0.04 at the left both give -0.04.
    EXPECT_LT((p->transform().position().x - before) * static_cast<float>(side), 0) << side;
  }
}

TEST_F(JumpTest, CubeRiddenToTheBandEdgeStaysInTheBand) {
  engine::Screen::SetResolution(2400, 4000);
  engine::Screen::SetDpi(400);  // the band is 600 to 1800
  Load("JumpJump");
  RunFor(0.5);
  FreezePlatforms();
  GameObject* p = Platforms()[0];
  MoveTo(p, CubeX() - 0.7f);  // the cube lands on its right end
  ASSERT_TRUE(JumpOnto(p));
  auto* s = p->GetComponent<jump::platformScript>();
  s->speed = 2;
  s->initVel = 2;
  engine::Camera* cam = engine::Camera::main();
  float right = 0;
  // 240 frames are 4 s, up to 8 units of travel at speed 2.
  for (int f = 0; f < 240; ++f) {
    Frames(1);
    const engine::Vector3 at = cam->WorldToScreenPoint(cube()->transform().position());
    const engine::Vector3 size = jump::ScreenSizeOf(*cam, cube()->cl->bounds());
    // The cube's sides are compared, not its centre, with 8 pixels of slack at each limit.
    EXPECT_GE(at.x - size.x / 2, 600 - 8) << f;
    EXPECT_LE(at.x + size.x / 2, 1800 + 8) << f;
    right = std::max(right, at.x + size.x / 2);
  }
  // Without this the checks above would also pass for a cube that stayed in the middle.
  EXPECT_GT(right, 1780);  // it did reach the edge
  // Still the platform's child: being held at the edge has not ended the ride.
  EXPECT_EQ(cube()->transform().parent(), &p->transform());
}

}  // namespace
}  // namespace arena::test
