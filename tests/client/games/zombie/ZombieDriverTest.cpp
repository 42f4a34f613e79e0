// Mission 1 played to its end over seeded runs by a simple rule, through the
// stick and the fire button as a player with a mouse would: walk to the
// goal, and when a zombie comes close let go of the stick and shoot it. The
// figures show the mission can be won and lost, and how long it takes.
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/input/InputDriver.h"
#include "tests/client/games/zombie/ZombieFixture.h"

namespace arena::test {
namespace {

class ZombieDriver {
 public:
  explicit ZombieDriver(uint32_t seed) : rng_(seed) {
    std::uniform_real_distribution<float> u(0, 1);
    alert_ = 3.5f + 6 * u(rng_);    // how close a zombie gets before it is noticed
    careless_ = 0.8f * u(rng_);
    react_ = 6 + static_cast<int>(40 * u(rng_));  // frames before a noticed zombie is shot at   // how often a noticed zombie is ignored for a while
    engine::InputDriver::Reachable("Canvas/Joystick", &stick_);
  }

  // One decision; returns false while the driver waits on its own input.
  void Tick() {
    if (engine::InputDriver::pendingFrames() > 0) return;
    ZombiePlayer* p = ZombiePlayer::instance;
    if (!p || !p->playing()) return Let();
    std::uniform_real_distribution<float> u(0, 1);
    const engine::Vector3 at = p->transform().position();
    ZombieWalker* z = p->NearestZombie();
    if (ignoreFor_ > 0) --ignoreFor_;
    if (z && (z->transform().position() - at).magnitude() < alert_ && ignoreFor_ == 0) {
      if (seen_ == 0) seen_ = react_;
      if (--seen_ > 0) {
        // Not yet reacted: keeps walking.
      } else if (u(rng_) < careless_ * 0.1f) {
        ignoreFor_ = 40;
      } else {
        seen_ = 1;
        Let();
        in_.Tap("Canvas/BtnFire");
        return;
      }
    } else {
      seen_ = 0;
    }
    const engine::Vector3 goal = Goal(at);
    engine::Vector3 d = goal - at;
    d.y = 0;
    if (d.magnitude() < 0.01f) return;
    d = d / d.magnitude();
    const float wobble = (u(rng_) - 0.5f) * 0.3f;
    const engine::Vector2 to = stick_ + engine::Vector2(d.x + wobble * d.z, d.z - wobble * d.x) * 100;
    if (!held_) {
      in_.PointerDown(stick_);
      held_ = true;
    }
    in_.PointerMove(to);
  }

 private:
  // The girl in her pen (entered from the south), then out again and to the helicopter.
  engine::Vector3 Goal(engine::Vector3 at) {
    engine::GameObject* girl = engine::GameObject::Find("Star-Cube-Girl");
    if (girl && girl->activeInHierarchy()) {
      const engine::Vector3 g = girl->transform().position();
      return at.z < g.z - 3 && std::abs(at.x - g.x) > 1 ? engine::Vector3(g.x, 0, g.z - 4) : g;
    }
    if (!outOfPen_ && at.z > 9) return engine::Vector3(10, 0, 8);
    outOfPen_ = true;
    engine::GameObject* heli = engine::GameObject::Find("Helicopter");
    return heli ? heli->transform().position() : at;
  }
  void Let() {
    if (!held_) return;
    in_.PointerUp(stick_);
    held_ = false;
  }
  std::mt19937 rng_;
  engine::InputDriver in_;
  engine::Vector2 stick_;
  float alert_ = 6, careless_ = 0;
  int ignoreFor_ = 0, react_ = 10, seen_ = 0;
  bool held_ = false, outOfPen_ = false;
};

TEST_F(ZombieTest, MissionOnePlayedToItsEndBySeededRuns) {
  constexpr int kRuns = 40;
  int won = 0, lost = 0, unfinished = 0, threeStars = 0;
  std::vector<double> lengths;
  std::vector<int> kills, healthLeft;
  double quickestWin = 1e9;
  for (uint32_t seed = 1; seed <= kRuns; ++seed) {
    TearDown();
    SetUp();
    engine::Random::InitState(seed);
    Play(1);
    ZombieDriver driver(seed);
    int frames = 0;
    while (!IsActive("MissionSuccessPanel") && !IsActive("FailedPanel") && frames < 60 * 180) {
      driver.Tick();
      Frames(1);
      ++frames;
    }
    const int k = Pref("ZombieCount");
    if (IsActive("MissionSuccessPanel")) {
      ++won;
      threeStars += k >= 2;
      healthLeft.push_back(hero()->health());
      quickestWin = std::min(quickestWin, frames / 60.0);
      EXPECT_EQ(Pref("DoneMission"), 1) << "seed " << seed;
      EXPECT_EQ(Pref("Money"), 500) << "seed " << seed;
    } else if (IsActive("FailedPanel")) {
      ++lost;
      EXPECT_EQ(Pref("DoneMission"), 0) << "seed " << seed;
    } else {
      ++unfinished;
    }
    lengths.push_back(frames / 60.0);
    kills.push_back(k);
    ExpectNothingSent();
  }
  std::sort(lengths.begin(), lengths.end());
  std::sort(kills.begin(), kills.end());
  std::sort(healthLeft.begin(), healthLeft.end());
  std::printf(
      "mission 1 over %d runs: won %d (three stars %d), lost %d, unfinished %d; length min %.1f s, median %.1f s, "
      "max %.1f s; quickest win %.1f s; kills min %d, median %d, max %d; health left when won min %d, median %d\n",
      kRuns, won, threeStars, lost, unfinished, lengths.front(), lengths[kRuns / 2], lengths.back(), quickestWin, kills.front(),
      kills[kRuns / 2], kills.back(), healthLeft.empty() ? 0 : healthLeft.front(),
      healthLeft.empty() ? 0 : healthLeft[healthLeft.size() / 2]);
  EXPECT_GT(won, 0);
  EXPECT_GT(lost, 0);
  EXPECT_EQ(unfinished, 0);
  EXPECT_GT(quickestWin, 10) << "the way there and back takes its time";
}

}  // namespace
}  // namespace arena::test
