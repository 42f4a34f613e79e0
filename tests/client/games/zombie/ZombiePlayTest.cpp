// Playing a level: the stick moves the player, a tap shoots the nearest
// zombie in range with a burst on the hit, zombies walk in and hurt on
// contact, and the failed panel's buttons.
#include "tests/client/games/zombie/ZombieFixture.h"

namespace arena::test {
namespace {

TEST_F(ZombieTest, TheStickMovesThePlayerTheWayItIsDragged) {
  Play(1);
  ClearZombies();
  struct Case {
    engine::Vector2 drag;
    float dx, dz;  // sign of the move on the ground
  };
  for (const Case c : {Case{{0, 120}, 0, 1}, Case{{0, -120}, 0, -1}, Case{{-120, 0}, -1, 0}, Case{{120, 0}, 1, 0}}) {
    hero()->PlaceAt(engine::Vector3(0, 0, 0));
    RunFor(0.1);
    const engine::Vector3 from = hero()->transform().position();
    ASSERT_TRUE(Drag("Canvas/Joystick", c.drag, 1.0f));
    const engine::Vector3 moved = hero()->transform().position() - from;
    SCOPED_TRACE(std::to_string(moved.x) + ", " + std::to_string(moved.z));
    // Straight along the drag; the finger reaches the stick's rim only at the
    // end of the second, so about half the full speed on average.
    const float along = moved.x * c.dx + moved.z * c.dz, across = moved.x * c.dz - moved.z * c.dx;
    EXPECT_GT(along, 2.5f);
    EXPECT_LT(along, 5.5f);
    EXPECT_NEAR(across, 0, 0.1f);
    EXPECT_NEAR(moved.y, 0, 0.01f);
    RunFor(0.3);
    EXPECT_LT((hero()->transform().position() - from - moved).magnitude(), 0.2f) << "stops when let go";
  }
}

TEST_F(ZombieTest, ATapShootsTheNearestZombieInRange) {
  Play(1);
  // Two of mission 1's waiting zombies, 6 apart: stand 4 from the first.
  std::vector<ZombieWalker*> live = ZombieWalker::Live();
  ASSERT_EQ(live.size(), 4u);
  ZombieWalker* near = live[0];
  ZombieWalker* far = live[1];
  hero()->PlaceAt(near->transform().position() + engine::Vector3(0, 0, -4));
  RunFor(0.1);
  const int farHealth = far->health, nearHealth = near->health;
  ASSERT_TRUE(Tap("Canvas/BtnFire"));
  EXPECT_EQ(near->health, nearHealth - 1);
  EXPECT_EQ(far->health, farHealth);
  EXPECT_TRUE(IsActive("HitBurst0")) << "a burst on the hit";
  EXPECT_LT((Find("HitBurst0")->transform().position() - near->transform().position()).magnitude(), 2.5f);
  EXPECT_TRUE(IsActive("Tracer0"));
  // The gun needs 0.3 s between shots.
  ASSERT_TRUE(Tap("Canvas/BtnFire"));
  EXPECT_EQ(hero()->shots(), 1);
  RunFor(0.3);
  // A tap anywhere on the ground shoots as well.
  ASSERT_TRUE(Tap("Canvas/TouchArea"));
  EXPECT_EQ(near->health, nearHealth - 2);
  for (int i = 0; i < 10 && !near->dead(); ++i) {
    RunFor(0.3);
    Tap("Canvas/BtnFire");
  }
  ASSERT_TRUE(near->dead());
  engine::Ref<engine::GameObject> body(near->gameObject());
  EXPECT_EQ(Pref("ZombieCount"), 1);
  Frames(1);
  EXPECT_EQ(Text("Canvas/txt_kills"), "1");
  EXPECT_FALSE(body->transform().Find("HudManger")->gameObject()->activeSelf());
  EXPECT_FALSE(body->CompareTag("Enemy"));
  const auto& played = engine::AudioListener::playedClips();
  EXPECT_NE(std::find(played.begin(), played.end(), "zombie_dead"), played.end());
  RunFor(1.3);
  EXPECT_FALSE(body) << "the body goes";

  // Out of range: nothing to shoot at.
  hero()->PlaceAt(far->transform().position() + engine::Vector3(0, 0, -20));
  RunFor(0.5);
  const int shots = hero()->shots();
  ASSERT_TRUE(Tap("Canvas/BtnFire"));
  EXPECT_EQ(hero()->shots(), shots);
  EXPECT_EQ(far->health, farHealth);
}

// Standing still beside a zombie: it walks in and hits about once a second
// until the player falls; then nothing moves, the failed panel offers a
// retry of the same mission or the menu.
TEST_F(ZombieTest, ZombiesHurtOnContactUntilTheMissionFails) {
  prefs().SetInt("DoneMission", 1);
  Play(2);
  ZombieWalker* z = ZombieWalker::Live().front();
  hero()->PlaceAt(z->transform().position() + engine::Vector3(0, 0, -5));
  RunFor(1.5);
  EXPECT_EQ(Text("HealthBar/txt_health"), "100") << "still walking in";
  double t = 0;
  while (!IsActive("FailedPanel") && t < 40) {
    RunFor(0.5);
    t += 0.5;
  }
  ASSERT_TRUE(IsActive("FailedPanel"));
  EXPECT_GT(t, 3) << "hurt a little at a time";
  EXPECT_EQ(Text("HealthBar/txt_health"), "0");
  EXPECT_EQ(Find("HealthBar/Fill")->GetComponent<engine::Image>()->fillAmount, 0);
  EXPECT_EQ(Text("FailedPanel/Panel/txt_title"), "MISSION FAILED");
  const engine::Vector3 at = z->transform().position();
  RunFor(1);
  EXPECT_LT((z->transform().position() - at).magnitude(), 0.05f);
  EXPECT_EQ(Pref("DoneMission"), 1);
  ASSERT_TRUE(Tap("FailedPanel/Panel/BtnRetry"));
  RunFor(0.2);
  ASSERT_EQ(Scene(), "1");
  EXPECT_EQ(Pref("Mission"), 2);
  EXPECT_FALSE(IsActive("FailedPanel"));
  EXPECT_EQ(Text("HealthBar/txt_health"), "100");
  EXPECT_TRUE(IsActive("MissionPrompt2/PromptA"));
  hero()->Hurt(1000);
  Frames(1);
  ASSERT_TRUE(Tap("FailedPanel/Panel/BtnMenu"));
  RunFor(0.2);
  EXPECT_EQ(Scene(), "Layout");
  ExpectNothingSent();
}

// A player who falls while the mission is ending has not completed it.
TEST_F(ZombieTest, FallingBeforeTheEndCompletesNothing) {
  Play(1);
  Touch("Star-Cube-Girl");
  Touch("Helicopter");
  hero()->Hurt(1000);
  RunFor(1.5);
  EXPECT_TRUE(IsActive("FailedPanel"));
  EXPECT_FALSE(IsActive("MissionSuccessPanel"));
  EXPECT_EQ(Pref("DoneMission"), 0);
  EXPECT_EQ(Pref("Money"), 0);
}

}  // namespace
}  // namespace arena::test
