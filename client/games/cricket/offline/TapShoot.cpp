/*
 * Runs the gallery as three components that each poll input or time in their own Update. A press
 * in Move1 starts ShootAnim, which tests the pointer against 2D colliders tagged "Enemy" and sets
 * the integer "Hurt" on the animator it finds. ShootTarget reads that integer in its own Update,
 * sets it back to 0 and plays the fall, so the animator is the link between gun and target. The
 * bullet count also serves as the reload state: below 1, a press starts no shot.
 */
#include "client/games/cricket/offline/TapShoot.h"

#include <algorithm>
#include <cmath>

#include "client/games/cricket/offline/OfflineMenus.h"
#include "engine/input/Input.h"
#include "engine/media/Camera.h"
#include "engine/media/Screen.h"
#include "engine/physics2d/Physics2D.h"
#include "platform/prefs/PlayerPrefs.h"

namespace arena::offline {

using namespace engine;

int Move1::score = 0;

void Move1::Start() {
  key_ = key();
  highScore = platform::PlayerPrefs::GetInt(key_);
}

void Move1::Show(Text* t, int value, const char* suffix) {
  if (!t) return;
  // Written in place: a steady frame allocates nothing.
  char buf[24];
  // An int prints in at most 11 characters, which leaves 12 for the suffix beside the terminator.
  std::snprintf(buf, sizeof buf, "%d%s", value, suffix);
  if (t->text != buf) t->text.assign(buf);
}

void Move1::PlayOnce(const AudioClipPtr& clip) {
  if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(clip);
}

void Move1::Update() {
  if (Input::backPressed()) SceneManager::LoadScene(kSelectionScene);
  if (Input::GetMouseButtonDown(0)) {
    down = true;
    if (bullets >= 1) StartTask(ShootAnim());
    score += 100;
    Show(scoreText.get(), score);
    if (Animator* a = animator.get()) a->SetInteger("Hurt", 1);
    if (score > highScore) {
      highScore = score;
      platform::PlayerPrefs::SetInt(key_, highScore);
    }
  }
  // Read back each frame, so the label follows the stored value.
  highScore = platform::PlayerPrefs::GetInt(key_);
  Show(highScoreText.get(), highScore);
  if (Input::GetMouseButtonUp(0)) down = false;
  if (down && playerGun) {
    const Vector3 m = Input::mousePosition();
    const float x = m.x / float(Screen::width()) + 0.08f;
    // The gun stops at 0.7 of the height: on a screen 1000 high, a pointer at 300 gives 0.4, while
    // one at 800 gives 0.9 and is held at 0.7.
    const float y = std::clamp((m.y + 100) / float(Screen::height()), 0.0f, 0.7f);
    playerGun->SetPosition(Vector3(x, y, 10));
  }
}

Task Move1::ShootAnim() {
  if (Camera* cam = Camera::main()) {
    const Vector3 m = Input::mousePosition();
    const Vector3 w = cam->ScreenToWorldPoint(Vector3(m.x, m.y, 0));
    Collider2D* hit = Physics2D::OverlapPoint(Vector2(w.x, w.y));
    if (hit && hit->gameObject()->tag == "Enemy") {
      animator = hit->gameObject()->GetComponent<Animator>();
      if (Animator* a = animator.get()) a->SetInteger("Hurt", 1);
      ++shots;
      Show(killsText.get(), shots);
    }
  }
  --bullets;
  ++counter;
  Show(shotsText.get(), counter);
  // Whole percent, rounded down: 2 hits in 3 shots give 66. The counter was raised just above, so
  // it is not zero here.
  accuracy = shots * 100 / counter;
  Show(accuracyText.get(), accuracy, "%");
  if (playerGun) playerGun->texture = shootGun;
  PlayOnce(shootSound);
  co_await WaitForSeconds(0.02);
  if (playerGun) playerGun->texture = gun;
  // The text first: the reload sets -1 at once, and the player should see 0.
  Show(bulletText.get(), bullets);
  // Of two shots overlapping in the pause above, the first to see 0 starts the reload; the second
  // then finds -1 and starts none.
  if (bullets == 0) StartTask(ReloadAnim());
}

Task Move1::ReloadAnim() {
  // Stays below 1 until the frames have played, so presses fire nothing meanwhile.
  bullets = -1;
  PlayOnce(reloadSound);
  for (const TexturePtr& t : reload) {
    if (playerGun) playerGun->texture = t;
    co_await WaitForSeconds(0.03);
  }
  if (playerGun) playerGun->texture = gun;
  bullets = kMagazine;
}

void Move::Update() {
  if (Input::GetMouseButtonDown(0) || Input::GetMouseButton(0)) down = true;
  if (Input::GetMouseButtonUp(0)) down = false;
  if (!down) return;
  auto* element = GetComponent<ScreenTexture>();
  if (!element) return;
  const Vector3 m = Input::mousePosition();
  element->SetPosition(Vector3(m.x / float(Screen::width()),
                               std::clamp(m.y / float(Screen::height()), 0.09f, 0.94f), 10));
}

void ShootTarget::Start() {
  if (!animator) animator = GetComponent<Animator>();
  home_ = transform().localPosition.x;
}

void ShootTarget::Update() {
  Animator* a = animator.get();
  if (a && a->GetInteger("Hurt") == 1) {
    // Knocked flat; the hit shows at once.
    a->SetInteger("Hurt", 0);
    // A hit on a target already lying down starts the fall again.
    downLeft_ = downFor;
    if (GameObject* b = burst.get()) {
      // Off and on again, so a burst still showing restarts.
      b->SetActive(false);
      b->SetActive(true);
    }
  }
  Transform& t = transform();
  if (downLeft_ > 0) {
    downLeft_ -= Time::deltaTime();
    // The fall takes 0.12 seconds: after 0.06 of them lie is 0.5 and the angle -42.5 degrees.
    const float lie = std::min(1.0f, (downFor - downLeft_) / 0.12f);
    t.localRotation = Quaternion::Euler(0, 0, -85 * lie);
    return;
  }
  t.localRotation = Quaternion::identity();
  // The phase stands still while the target lies, so it goes on swaying from where it was hit.
  phase_ += Time::deltaTime() * speed;
  Vector3 p = t.localPosition;
  p.x = home_ + std::sin(phase_) * range;
  t.localPosition = p;
}

}  // namespace arena::offline
