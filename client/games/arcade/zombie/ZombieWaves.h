#pragma once
// Zombie waves and the zombies themselves: spawn attempts from ten spawn
// points while at most five zombies are about, the areas that start a wave,
// a zombie's death as the flow counts it, and the zombie's own behaviour
// (walk to the player, hurt on contact, fall to shots).
#include <array>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics3d/Physics3D.h"

namespace arena::zombie {

class Instantiate_Zombies : public engine::Component {
 public:
  static constexpr int kSpawnPairs = 10;
  // A spawn attempt places a zombie only while this many or fewer are about.
  static constexpr int kMostAboutToSpawn = 5;
  std::array<engine::Ref<engine::GameObject>, kSpawnPairs> Zombies_Character;
  std::array<engine::Ref<engine::GameObject>, kSpawnPairs> Zombies_Random_Position;
  float Instantiate_Time = 3;
  static bool ActiveZombies;  // a request to start a wave

  void Awake() override;
  void Start() override;
  void Update() override;
  void ZombiesComing();
};

// A level area that starts a wave when it shows.
class starting_zombies : public engine::Component {
 public:
  void OnEnable() override;
};

// A zombie's death as the flow sees it.
class HideHudSytem : public engine::Component {
 public:
  engine::Ref<engine::GameObject> HudManger;
  engine::Ref<engine::GameObject> zombie_dead_sound;
  void Awake() override;
  void HideHud();
};

// A zombie: walks straight at the player, hits on contact now and then,
// takes shots, and on its last one falls over and goes.
class ZombieWalker : public engine::Component, public engine::ICollisionHandler {
 public:
  int health = 3;
  float speed = 2.2f;
  int damage = 10;
  float attackEvery = 1;  // seconds between hits while touching
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<engine::GameObject> look;     // the figure, turned to face the way it walks
  engine::Ref<engine::GameObject> hudFill;   // the overhead health bar, scaled along x

  bool dead() const { return dead_; }
  // Takes a shot; true when it killed.
  bool Hit(int amount);

  // The live zombies, for aiming without a search.
  static const std::vector<ZombieWalker*>& Live();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& c) override { Touch(c); }
  void OnCollisionStay(const engine::Collision& c) override { Touch(c); }

 private:
  void Touch(const engine::Collision& c);
  void Die();
  bool dead_ = false;
  int full_ = 3;
  float cooldown_ = 0, fallen_ = 0, flash_ = 0, yaw_ = 0;
};

}  // namespace arena::zombie
