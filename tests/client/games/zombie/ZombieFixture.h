#pragma once
// The zombie game on the scene test harness: the app's own "Layout" and "1",
// missions started from the list's buttons, the player walked onto level
// objects (the physics trigger does the rest), zombies shot with the fire
// button, and the check that nothing left the device.
#include <string>

#include "client/games/arcade/zombie/Star_Cube.h"
#include "client/games/arcade/zombie/ZombieFlow.h"
#include "client/games/arcade/zombie/ZombiePlayer.h"
#include "client/games/arcade/zombie/ZombieWaves.h"
#include "engine/media/Audio.h"
#include "platform/vendors/Ads.h"
#include "tests/client/ClientFixtures.h"

namespace arena::test {

using zombie::ZombiePlayer;
using zombie::ZombieWalker;

inline const char* const kMissionWords[] = {"One", "Two", "Three", "Four", "Five",
                                            "Six", "Seven", "Eight", "Nine", "Ten"};

class ZombieTest : public LoginSceneTest {
 protected:
  void SetUp() override {
    LoginSceneTest::SetUp();
    engine::AudioListener::SetVolume(1);
    zombie::Instantiate_Zombies::ActiveZombies = false;
  }
  void TearDown() override {
    engine::AudioListener::SetVolume(1);
    LoginSceneTest::TearDown();
  }
  int Pref(const char* key) { return prefs().GetInt(key); }
  static std::string MissionButton(int k) { return std::string("MissionSelectionPanel/Mission") + kMissionWords[k - 1]; }
  static std::string Scene() { return engine::SceneManager::ActiveSceneName(); }
  ZombiePlayer* hero() { return ZombiePlayer::instance; }

  // From the list, as a player does; the list must let it start.
  void Play(int mission) {
    Load("Layout");
    ASSERT_TRUE(Tap(MissionButton(mission)));
    RunFor(0.2);
    ASSERT_EQ(Scene(), "1");
    ASSERT_NE(hero(), nullptr);
  }
  // Walks the player onto a level object (by its name) and lets the trigger fire.
  void Touch(const std::string& name) {
    engine::GameObject* g = Find(name);
    ASSERT_NE(g, nullptr) << name;
    ASSERT_TRUE(g->activeInHierarchy()) << name << " is hidden";
    hero()->PlaceAt(g->transform().position());
    RunFor(0.1);
  }
  // Removes every zombie about, so a wait is not a fight.
  void ClearZombies() {
    for (ZombieWalker* z : std::vector<ZombieWalker*>(ZombieWalker::Live())) engine::Destroy(z->gameObject());
    Frames(1);
  }
  // Shoots `n` zombies dead with the fire button, standing 3 units from each;
  // waits for the waves when none is about.
  void Kill(int n) {
    for (int i = 0; i < n; ++i) {
      for (int wait = 0; ZombieWalker::Live().empty() && wait < 20; ++wait) RunFor(0.5);
      ASSERT_FALSE(ZombieWalker::Live().empty()) << "no zombie came";
      ZombieWalker* z = ZombieWalker::Live().front();
      engine::Ref<engine::GameObject> target(z->gameObject());
      hero()->PlaceAt(z->transform().position() + engine::Vector3(0, 0, -3));
      for (int shot = 0; shot < 12 && target && !z->dead(); ++shot) {
        Tap("Canvas/BtnFire");
        RunFor(0.3);
      }
      ASSERT_TRUE(!target || z->dead()) << "zombie " << i << " did not fall";
    }
  }
  // Nothing is posted, no ad network is asked, and the platform's game state is never made.
  void ExpectNothingSent() {
    EXPECT_TRUE(server().requests().empty()) << server().requests().size() << " requests, first to "
                                             << server().requests().front().url;
    for (platform::AdNetwork* n : platform::Ads::service()->all())
      EXPECT_TRUE(n->calls().empty()) << n->calls().size() << " calls to " << n->vendor();
    EXPECT_EQ(engine::GameObject::Find("GameManager"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("GameOverManager"), nullptr);
  }
};

}  // namespace arena::test
