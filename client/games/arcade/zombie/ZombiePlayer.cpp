/*
 * Turns stick drags into player movement, fires at the nearest live zombie and ends play when
 * health runs out. The stick leaves a value that the player reads on each physics step, while
 * shots go straight to ZombieWalker::Hit and zombies answer through Hurt. The player's playing
 * flag is the shared gate: movement, shooting, damage, the survival clock and the exit all check
 * it. The clock and the exit finish a mission through the Star_Cube on the player object. The
 * camera and the gate just animate from frame to frame.
 */
#include "client/games/arcade/zombie/ZombiePlayer.h"

#include <algorithm>
#include <cmath>

#include "client/games/arcade/zombie/Star_Cube.h"
#include "client/games/arcade/zombie/ZombieWaves.h"
#include "platform/prefs/PlayerPrefs.h"

namespace arena::zombie {

using namespace engine;

// --- the stick

void ZombieStick::OnPointerDown(PointerEventData& e) { Follow(e.position - e.pressPosition); }
void ZombieStick::OnDrag(PointerEventData& e) { Follow(e.position - e.pressPosition); }
void ZombieStick::OnPointerUp(PointerEventData&) { Follow(Vector2(0, 0)); }
// A stick hidden in mid-drag may get no pointer-up, and the player would keep walking on the old
// value.
void ZombieStick::OnDisable() { Follow(Vector2(0, 0)); }

// Longer drags are cut back to the rim. With radius 110, an offset of (220, 0) is halved to (110,
// 0) and value becomes (1, 0); shorter drags give proportionally slower walking.
void ZombieStick::Follow(Vector2 offset) {
  const float d = offset.magnitude();
  if (d > radius) offset = offset * (radius / d);
  value = offset / radius;
  if (knob) knob->anchoredPosition = offset;
}

// --- the player

ZombiePlayer* ZombiePlayer::instance = nullptr;

void ZombiePlayer::Awake() {
  instance = this;
  if (!body) body = GetComponent<Rigidbody>();
  health_ = maxHealth;
}

void ZombiePlayer::Start() { ShowHealth(); }

// Clears the pointer only if it is still this player, since a newer one may already have claimed
// it in Awake.
void ZombiePlayer::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ZombiePlayer::PlaceAt(Vector3 p) {
  if (body) {
    body->SetPosition(p);
    body->SetVelocity(Vector3(0, 0, 0));
  } else {
    transform().SetPosition(p);
  }
}

// The stick's y becomes world z. Vertical speed is set to zero on each step, so falling speed does
// not build up, and once play ends the zero vector brings the body to rest.
void ZombiePlayer::FixedUpdate() {
  if (!body) return;
  const Vector2 v = playing_ && stick ? stick->value : Vector2(0, 0);
  body->SetVelocity(Vector3(v.x, 0, v.y) * speed);
  // Turns to where it walks, unless it has just shot.
  if (v.magnitude() > 0.2f && aimHold_ <= 0) yaw_ = std::atan2(v.x, v.y) * Mathf::Rad2Deg;
  // yaw_ keeps its last value while the stick is near its centre or a shot holds the aim, so the
  // figure does not snap back to 0. A stick pushed fully right gives 90 degrees.
  if (look) look->transform().localRotation = Quaternion::Euler(0, yaw_, 0);
}

void ZombiePlayer::Update() {
  const float dt = Time::deltaTime();
  cooldown_ -= dt;
  aimHold_ -= dt;
  // The countdown happens inside the condition, so the tracers are switched off once, on the frame
  // the timer runs out. The muzzle flash below works the same way.
  if (tracerLeft_ > 0 && (tracerLeft_ -= dt) <= 0)
    for (auto& t : tracers)
      if (t) t->SetActive(false);
  if (muzzleLeft_ > 0 && (muzzleLeft_ -= dt) <= 0 && muzzleFlash) muzzleFlash->SetActive(false);
  if (flash_ > 0) {
    flash_ = std::max(0.f, flash_ - dt);
    // Fades linearly from 0.45 at the moment of the hit; halfway, at 0.15 s left, alpha is 0.225.
    if (hurtFlash) hurtFlash->color.a = 0.45f * flash_ / 0.3f;
  }
  // The count is raised by HideHudSytem in the store. killsShown_ starts at -1 so that a count of
  // 0 is written too, and the text is rebuilt only on a change.
  const int kills = platform::PlayerPrefs::GetInt("ZombieCount");
  if (kills != killsShown_ && txt_kills) {
    killsShown_ = kills;
    txt_kills->text = std::to_string(kills);
  }
}

// The best distance starts at range, so a zombie exactly at the limit still counts and an empty
// field gives null.
ZombieWalker* ZombiePlayer::NearestZombie() const {
  ZombieWalker* best = nullptr;
  float bestD = range;
  const Vector3 at = transform().position();
  for (ZombieWalker* z : ZombieWalker::Live()) {
    if (z->dead() || !z->gameObject()->activeInHierarchy()) continue;
    const float d = Vector3::Distance(at, z->transform().position());
    if (d <= bestD) {
      bestD = d;
      best = z;
    }
  }
  return best;
}

// The cooldown is spent only once a target is found, so trying with nobody in range does not delay
// the next shot. The hit is immediate; tracer, flash and burst are just for show.
bool ZombiePlayer::Shoot() {
  if (!playing_ || cooldown_ > 0) return false;
  ZombieWalker* target = NearestZombie();
  if (!target) return false;
  cooldown_ = fireEvery;
  ++shots_;
  const Vector3 to = target->transform().position() + Vector3(0, 1.1f, 0);
  Vector3 dir = to - transform().position();
  yaw_ = std::atan2(dir.x, dir.z) * Mathf::Rad2Deg;
  // Keeps FixedUpdate from turning the figure back to its walking direction for 0.4 s.
  aimHold_ = 0.4f;
  if (look) look->transform().localRotation = Quaternion::Euler(0, yaw_, 0);
  const Vector3 from = muzzle ? muzzle->transform().position() : transform().position() + Vector3(0, 1.1f, 0);
  if (!tracers.empty()) {
    // Takes the pool in turn: with three tracers the order is 0, 1, 2, 0.
    GameObject* t = tracers[nextTracer_++ % tracers.size()].get();
    if (t) {
      const Vector3 d = to - from;
      const float len = d.magnitude();
      // Centred halfway and stretched along z by the distance, so a mesh one unit long reaches
      // from muzzle to target. The minimum length below avoids dividing by zero when the two
      // points coincide.
      t->transform().SetPosition(from + d * 0.5f);
      t->transform().SetRotation(Quaternion::Euler(-std::asin(d.y / std::max(len, 0.001f)) * Mathf::Rad2Deg,
                                                   std::atan2(d.x, d.z) * Mathf::Rad2Deg, 0));
      t->transform().localScale = Vector3(0.06f, 0.06f, len);
      t->SetActive(true);
      tracerLeft_ = 0.06f;
    }
  }
  if (muzzleFlash) {
    muzzleFlash->SetActive(true);
    muzzleLeft_ = 0.05f;
  }
  if (!bursts.empty()) {
    ParticleSystem* b = bursts[nextBurst_++ % bursts.size()].get();
    if (b) {
      // Off before on, so a burst still active from an earlier shot is enabled afresh at the new
      // spot.
      b->gameObject()->SetActive(false);
      b->transform().SetPosition(to);
      b->gameObject()->SetActive(true);
    }
  }
  if (shotSound) shotSound->Play();
  target->Hit(shotDamage);
  return true;
}

// Zero and negative amounts are ignored, so this can't heal. Clearing playing_ at zero health also
// means the failed panel is opened once.
void ZombiePlayer::Hurt(int amount) {
  if (!playing_ || amount <= 0) return;
  health_ = std::max(0, health_ - amount);
  flash_ = 0.3f;
  if (hurtSound) hurtSound->Play();
  ShowHealth();
  if (health_ > 0) return;
  playing_ = false;
  if (failedPanel) failedPanel->SetActive(true);
}

// Health is untouched, so failed() stays false after a success.
void ZombiePlayer::Stop() { playing_ = false; }

void ZombiePlayer::ShowHealth() {
  if (healthFill) healthFill->SetFillAmount(static_cast<float>(health_) / static_cast<float>(std::max(1, maxHealth)));
  if (txt_health) txt_health->text = std::to_string(health_);
}

// --- the camera

void ZombieCamera::LateUpdate() {
  if (!target) return;
  const Vector3 want = target->transform().position() + offset;
  // Exponential easing makes the follow independent of frame rate. At sharpness 6 and 1/60 s it
  // covers about 9.5% of the gap, and two half-length frames cover as much as one full frame.
  const float k = 1 - std::exp(-sharpness * Time::deltaTime());
  const Vector3 was = transform().position();
  transform().SetPosition(was + (want - was) * k);
}

// --- mission pieces

void SurviveTimer::Start() {
  left_ = seconds;
  ShowLeft();
}

void SurviveTimer::Update() {
  ZombiePlayer* player = ZombiePlayer::instance;
  if (done_ || !player || !player->playing()) return;
  left_ = std::max(0.f, left_ - Time::deltaTime());
  ShowLeft();
  if (left_ > 0) return;
  // Set before asking for the success, so later frames don't ask again.
  done_ = true;
  if (auto* star = player->GetComponent<Star_Cube>()) star->MissionDone();
}

void SurviveTimer::ShowLeft() {
  // Rounded up, so zero appears only when time is really out; 64.2 s left shows as "1:05".
  const int s = static_cast<int>(std::ceil(left_));
  if (s == shown_ || !txt_time) return;
  shown_ = s;
  const int sec = s % 60;
  txt_time->text = std::to_string(s / 60) + (sec < 10 ? ":0" : ":") + std::to_string(sec);
}

void MissionExit::OnTriggerEnter(Collider* other) {
  if (reached_ || !other || !other->gameObject()->CompareTag("Player")) return;
  auto* star = other->gameObject()->GetComponent<Star_Cube>();
  ZombiePlayer* player = other->gameObject()->GetComponent<ZombiePlayer>();
  if (!star || !player || !player->playing()) return;
  // Marks the exit as used before the delayed call, so stepping out and in again does not schedule
  // a second one. A visit rejected above leaves it unused.
  reached_ = true;
  star->Invoke("MissionDone", delay);
}

// Colliders go off at once, so the way is clear before the swing has finished.
void DoorOpen::OnEnable() {
  t_ = 0;
  for (Collider* c : gameObject()->GetComponentsInChildren<Collider>()) c->SetEnabled(false);
}

void DoorOpen::Update() {
  if (t_ >= 1) return;
  // Runs from 0 to 1 over `seconds`; with the defaults, half a second gives 50 degrees.
  t_ = std::min(1.f, t_ + Time::deltaTime() / seconds);
  transform().localRotation = Quaternion::Euler(0, angle * t_, 0);
}

}  // namespace arena::zombie
