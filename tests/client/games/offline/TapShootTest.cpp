/*
 * Plays the TapShoot scene by tapping the screen and reads the counters, preferences and animators
 * that change. Hits aim at an enemy's collider as the camera shows it, misses at a spot of sky,
 * and both go through Shoot, which runs the frames one full shot needs. The fixture loads the
 * scene before each test, but the score is a static that outlives the scene, so scores are
 * measured from the value found at the start.
 */
#include "client/games/cricket/offline/TapShoot.h"

#include "engine/media/Camera.h"
#include "engine/physics2d/Physics2D.h"
#include "tests/client/games/offline/OfflineFixture.h"

namespace arena::test {
namespace {

using engine::InputDriver;
using engine::Vector2;
using offline::Move1;

class TapShootTest : public OfflineTest {
 protected:
  void SetUp() override {
    OfflineTest::SetUp();
    Load("TapShoot");
  }
  // Looked up on each call, since loading the scene again replaces the gun.
  Move1* gun() { return Find("Gun")->GetComponent<Move1>(); }
  // Where enemy i shows on the screen now (its collider's centre).
  Vector2 EnemyOnScreen(int i) {
    auto* col = Find("Enemies/Enemy" + std::to_string(i))->GetComponent<engine::Collider2D>();
    engine::Vector3 c = col->bounds().center;
    // Taps are in screen pixels and colliders in world units, so the main camera converts the
    // centre, and the depth is dropped.
    engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(c);
    return Vector2(s.x, s.y);
  }
  void Shoot(Vector2 at) {
    InputDriver().TapAt(at);
    Frames(3);  // press, the shot's 0.02 s, release
  }
  void Hit(int enemy) { Shoot(EnemyOnScreen(enemy)); }
  void Miss() { Shoot(Vector2(640, 650)); }  // the sky above the stands
  int Hurt(int enemy) {
    return Find("Enemies/Enemy" + std::to_string(enemy))->GetComponent<engine::Animator>()->GetInteger("Hurt");
  }
};

// The text shows 15 - k, so 14 after the first shot and 0 after the fifteenth. From then until the
// reload ends, `bullets` is -1 while the text stays at 0.
TEST_F(TapShootTest, FifteenShotsEmptyTheMagazineAndTheReloadFiresNothing) {
  for (int k = 1; k <= 15; ++k) {
    Miss();
    EXPECT_EQ(Text("txt_bullets"), std::to_string(15 - k)) << k;
  }
  EXPECT_EQ(gun()->bullets, -1) << "reloading";
  const int score = Move1::score;
  Miss();  // during the reload: no shot, but the press scores
  EXPECT_EQ(Text("txt_shots"), "15");
  EXPECT_EQ(Move1::score, score + 100);
  RunFor(0.5);  // seven pictures 0.03 s apart
  EXPECT_EQ(gun()->bullets, 15);
  EXPECT_EQ(Text("txt_bullets"), "0") << "the reload leaves the text alone";
  EXPECT_EQ(TextureOf("Gun"), "gun");
  // The first shot of the new magazine brings the text back in step, 15 - 1 = 14, while the shot
  // count runs on across the reload to 16.
  Miss();
  EXPECT_EQ(Text("txt_bullets"), "14");
  EXPECT_EQ(Text("txt_shots"), "16");
}

TEST_F(TapShootTest, AccuracyIsHitsPerHundredShotsRoundedDown) {
  struct Case {
    const char* shots;  // h hit, m miss
    const char* hits;
    const char* accuracy;
  };
  // For "hmm", 1 hit times 100 over 3 shots is 33.3, shown as 33%. The scene is loaded again for
  // each row, so the counts start from zero.
  const Case cases[] = {{"hmhm", "2", "50%"}, {"hmm", "1", "33%"}, {"m", "0", "0%"}, {"hh", "2", "100%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shots);
    Load("TapShoot");
    for (const char* s = c.shots; *s; ++s) {
      if (*s == 'h') Hit(1);
      else Miss();
      // Each hit aims at Enemy1, so in "hh" it has to be standing again before the second shot.
      RunFor(1.2);  // a knocked target stands up again
    }
    EXPECT_EQ(Text("txt_kills"), c.hits);
    EXPECT_EQ(Text("txt_shots"), std::to_string(std::string(c.shots).size()));
    EXPECT_EQ(Text("txt_accuracy"), c.accuracy);
  }
}

TEST_F(TapShootTest, ScoreGrowsPerPressAndCarriesOverVisits) {
  const int start = Move1::score;
  EXPECT_EQ(Text("txt_score"), std::to_string(start));
  Hit(0);
  Miss();
  EXPECT_EQ(Text("txt_score"), std::to_string(start + 200));
  Load("SceneSelection");
  Load("TapShoot");
  EXPECT_EQ(Text("txt_score"), std::to_string(start + 200)) << "the score survives the visit";
  Miss();
  EXPECT_EQ(Text("txt_score"), std::to_string(start + 300));
  EXPECT_EQ(Text("txt_bullets"), "14") << "the magazine is full again on each visit";
}

TEST_F(TapShootTest, NewHighScoreIsStoredAtThePressThatPassesItUnderThisModesKeyOnly) {
  const int start = Move1::score;
  // The record lies between two and three presses of 100: start + 200 leaves it alone, start + 300
  // passes it.
  prefs().SetInt("highScore1", start + 250);
  prefs().SetInt("highScore2", 7);
  // SetUp loaded the scene before these preferences were written, so it is loaded again to take
  // them up.
  Load("TapShoot");
  EXPECT_EQ(Text("txt_highScore"), std::to_string(start + 250));
  Miss();
  Miss();
  EXPECT_EQ(prefs().GetInt("highScore1", 0), start + 250);
  Miss();
  EXPECT_EQ(prefs().GetInt("highScore1", 0), start + 300);
  EXPECT_EQ(Text("txt_highScore"), std::to_string(start + 300));
  EXPECT_EQ(prefs().GetInt("highScore2", 0), 7);
}

TEST_F(TapShootTest, HurtGoesToTheEnemyHitAndAgainOnLaterPresses) {
  Miss();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Hurt(i), 0) << "no enemy hit yet: no Hurt";
  EXPECT_EQ(Text("txt_shots"), "1");
  // The hit sets "Hurt"; the target reads it at once, falls and clears it.
  InputDriver().TapAt(EnemyOnScreen(2));
  Frames(1);
  EXPECT_EQ(gun()->animator.get(), Find("Enemies/Enemy2")->GetComponent<engine::Animator>());
  EXPECT_EQ(Text("txt_kills"), "1");
  Frames(2);
  RunFor(1.2);
  // A later miss still hurts the last enemy hit.
  InputDriver().TapAt(Vector2(640, 650));
  // The gun still holds Enemy2's animator, so the miss sets Hurt there while the kill count stays
  // at 1.
  Frames(1);
  EXPECT_EQ(Hurt(2), 1);
  EXPECT_EQ(Text("txt_kills"), "1");
}

TEST_F(TapShootTest, TheGunFollowsTheFingerOnlyWhileThePressLasts) {
  InputDriver in;
  in.PointerDown(Vector2(320, 200));
  Frames(2);
  engine::Vector3 p = gun()->playerGun->position();
  // The gun sits 0.08 to the right of the finger and 100 pixels above it, as fractions of a 1280
  // by 720 screen: x = 0.25 + 0.08 = 0.33, y = (200 + 100) / 720 = 0.417.
  EXPECT_NEAR(p.x, 320.f / 1280 + 0.08f, 1e-4);
  EXPECT_NEAR(p.y, 300.f / 720, 1e-4);
  in.PointerMove(Vector2(640, 690));  // near the top: held to 0.7
  Frames(1);
  p = gun()->playerGun->position();
  // Here x = 640 / 1280 + 0.08 = 0.58. Without the limit y would be (690 + 100) / 720 = 1.10, so
  // 0.7 shows the cap at work.
  EXPECT_NEAR(p.x, 0.58f, 1e-4);
  EXPECT_NEAR(p.y, 0.7f, 1e-4);
  in.PointerUp(Vector2(640, 690));
  in.PointerMove(Vector2(100, 100));
  Frames(3);
  EXPECT_EQ(gun()->playerGun->position(), p) << "it stays after the release";
}

TEST_F(TapShootTest, BackReturnsToTheModeSelection) {
  Back();
  Frames(2);
  EXPECT_EQ(Scene(), "SceneSelection");
}

}  // namespace
}  // namespace arena::test
