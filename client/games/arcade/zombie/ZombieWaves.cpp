/*
 * Spawns zombies on a repeating timer and runs each one from its first step to its removal. A
 * spawn chain begins at level start or when an area raises the shared ActiveZombies flag, and then
 * keeps rescheduling itself. Living zombies keep themselves in one static list that the player
 * searches for targets. They chase and hurt the player through ZombiePlayer::instance, and a fatal
 * Hit leads through Die to HideHud, which raises the "ZombieCount" that the kill display and the
 * mission rating read.
 */
#include "client/games/arcade/zombie/ZombieWaves.h"

#include <algorithm>
#include <cmath>

#include "client/games/arcade/zombie/ZombiePlayer.h"
#include "platform/prefs/PlayerPrefs.h"

namespace arena::zombie {

using namespace engine;
using platform::PlayerPrefs;

bool Instantiate_Zombies::ActiveZombies = false;

void Instantiate_Zombies::Awake() { RegisterMethod("ZombiesComing", [this] { ZombiesComing(); }); }

void Instantiate_Zombies::Start() {
  // A static outlives its scene, so a request left from an earlier level is dropped here.
  ActiveZombies = false;
  PlayerPrefs::SetInt("ZombieCount", 0);
  // Quick play and mission 5 start spawning at once; other missions wait for an area's request.
  if (PlayerPrefs::GetInt("QucikBtn") == 1 || PlayerPrefs::GetInt("Mission") == 5) ZombiesComing();
}

void Instantiate_Zombies::Update() {
  if (!ActiveZombies) return;
  // Lowered before the call, so one request starts one chain.
  ActiveZombies = false;
  ZombiesComing();
}

void Instantiate_Zombies::ZombiesComing() {
  // Rescheduled before the early returns, so a full field or an empty slot skips one attempt
  // without ending the chain.
  Invoke("ZombiesComing", Instantiate_Time);
  // With five about, another is still placed and makes six; with six, the attempt is skipped.
  if (GameObject::CountActiveWithTag("Enemy") > kMostAboutToSpawn) return;
  // One index picks both the zombie and its spot, so each kind keeps its own spawn point.
  const auto i = static_cast<size_t>(Random::RangeMaxExclusive(0, kSpawnPairs));
  const Ref<GameObject>& zombie = Zombies_Character[i];
  const Ref<GameObject>& at = Zombies_Random_Position[i];
  if (!zombie || !at) return;
  GameObject* copy = Instantiate(zombie.get(), at->transform().position(), Quaternion::identity());
  // A copy of an inactive template starts inactive too.
  copy->SetActive(true);
}

void starting_zombies::OnEnable() { Instantiate_Zombies::ActiveZombies = true; }

void HideHudSytem::Awake() { RegisterMethod("HideHud", [this] { HideHud(); }); }

void HideHudSytem::HideHud() {
  if (HudManger) HudManger->SetActive(false);
  PlayerPrefs::SetInt("ZombieCount", PlayerPrefs::GetInt("ZombieCount") + 1);
  if (zombie_dead_sound) {
    // The sound gets its own object because the zombie is gone after 1.2 s, while the sound is
    // kept for 2 s.
    GameObject* sound = Instantiate(zombie_dead_sound.get(), transform().position(), Quaternion::identity());
    sound->SetActive(true);
    Destroy(sound, 2);
  }
}

// --- the zombie

namespace {
// Built on first use, so it is ready whichever zombie asks first. The reserve spares reallocations
// while up to 64 are listed.
std::vector<ZombieWalker*>& LiveList() {
  static std::vector<ZombieWalker*> live = [] {
    std::vector<ZombieWalker*> v;
    v.reserve(64);
    return v;
  }();
  return live;
}
}  // namespace

const std::vector<ZombieWalker*>& ZombieWalker::Live() { return LiveList(); }

void ZombieWalker::Awake() {
  if (!body) body = GetComponent<Rigidbody>();
  // At least 1, because Hit divides by it for the health bar.
  full_ = std::max(1, health);
}

void ZombieWalker::OnEnable() {
  if (!dead_) LiveList().push_back(this);
}

// Harmless when already unlisted, which matters because Die, disabling and destruction all come
// through here.
void ZombieWalker::OnDisable() {
  auto& live = LiveList();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void ZombieWalker::FixedUpdate() {
  if (!body) return;
  ZombiePlayer* player = ZombiePlayer::instance;
  if (dead_ || !player || !player->playing()) {
    body->SetVelocity(Vector3(0, 0, 0));
    return;
  }
  Vector3 to = player->transform().position() - transform().position();
  // Height is ignored, so zombies chase along the ground plane. The small-distance check below
  // keeps the division away from zero.
  to.y = 0;
  const float d = to.magnitude();
  if (d < 0.05f) return;
  to = to / d;
  body->SetVelocity(to * speed);
  yaw_ = std::atan2(to.x, to.z) * Mathf::Rad2Deg;
  if (look) look->transform().localRotation = Quaternion::Euler(0, yaw_, 0);
}

void ZombieWalker::Update() {
  cooldown_ -= Time::deltaTime();
  if (flash_ > 0) {
    flash_ -= Time::deltaTime();
    // Swells the figure to 1.12 on a hit and eases back; at 0.06 s left the scale is 1.06. The
    // clamp makes the last frame land on exactly 1.
    if (look) look->transform().localScale = Vector3(1, 1, 1) * (1 + 0.12f * std::max(0.f, flash_) / 0.12f);
  }
  if (!dead_) return;
  // Falls over backwards in 0.4 s.
  fallen_ = std::min(1.f, fallen_ + Time::deltaTime() / 0.4f);
  if (look) look->transform().localRotation = Quaternion::Euler(-90 * fallen_, yaw_, 0);
}

// Serves both first and continued contact, so the cooldown sets the pace: with the defaults one
// zombie takes 10 health a second, and a player with 100 falls on the tenth hit, after about 9 s.
void ZombieWalker::Touch(const Collision& c) {
  if (dead_ || cooldown_ > 0 || !c.gameObject()->CompareTag("Player")) return;
  ZombiePlayer* player = c.gameObject()->GetComponent<ZombiePlayer>();
  if (!player || !player->playing()) return;
  cooldown_ = attackEvery;
  player->Hurt(damage);
}

bool ZombieWalker::Hit(int amount) {
  if (dead_) return false;
  health -= amount;
  flash_ = 0.12f;
  // Two health left of three gives a bar of about 0.67; the clamp keeps damage beyond zero from
  // flipping it.
  if (hudFill) hudFill->transform().localScale.x = std::max(0.f, static_cast<float>(health) / static_cast<float>(full_));
  if (health > 0) return false;
  Die();
  return true;
}

void ZombieWalker::Die() {
  dead_ = true;
  // No longer one of the zombies about: the waves may place another.
  gameObject()->tag = "Untagged";
  // Leaves the live list now, because the object stays active while it falls and would otherwise
  // still be aimed at.
  OnDisable();
  if (body) {
    body->SetVelocity(Vector3(0, 0, 0));
    body->SetIsKinematic(true);
  }
  // A falling body must not block the player or stop anything else.
  for (Collider* c : gameObject()->GetComponents<Collider>()) c->SetEnabled(false);
  if (auto* hud = GetComponent<HideHudSytem>()) hud->HideHud();
  // Leaves time for the 0.4 s fall and a short rest on the ground.
  Destroy(gameObject(), 1.2f);
}

}  // namespace arena::zombie
