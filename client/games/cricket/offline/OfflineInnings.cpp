/*
 * Bowls balls and turns their contacts into results for whichever innings the subclass supplies.
 * The machine releases a ball from the pool and reports it with Thrown; a zone hit by the ball
 * hands it back to the pool, unless the zone's value is negative, and reports that value with
 * Score. The pool belongs to the innings and is shared by machine and zones, and its Returning
 * check keeps a ball already handed back from scoring again.
 */
#include "client/games/cricket/offline/OfflineInnings.h"

#include "client/games/cricket/RunZones.h"
#include "platform/text/Fmt.h"

namespace arena {

using namespace engine;

namespace {
bool IsBall(const Collision2D& c) { return c.name().find("Ball") != std::string::npos; }
}  // namespace

void OfflineInnings::ClearField() {
  for (auto& b : playballs)
    if (b) engine::Destroy(b->gameObject());
  playballs.clear();
  MoveResultPanel(false);
}

void OfflineInnings::MoveResultPanel(bool visible) {
  GameObject* panel = gameOverPanel.controller;
  if (!panel) return;
  const Vector3 to = visible ? gameOverPanel.visiblePosition : gameOverPanel.invisiblePosition;
  // The panel is hidden by moving it, not by switching it off; a UI panel uses only x and y.
  if (auto* rt = panel->GetComponent<RectTransform>()) rt->anchoredPosition = Vector2(to.x, to.y);
  else panel->transform().SetPosition(to);
}

void OfflineInnings::PlaySound(const AudioClipPtr& clip) {
  if (!clip) return;
  if (auto* src = GetComponent<AudioSource>()) src->PlayOneShot(clip);
}

void OfflineInnings::ShowFloatingScore(Vector3 at, int value) {
  if (!scoreVFX) return;
  // A copy whose life is over is shown again: steady play creates no objects.
  ScoreVFX* fx = nullptr;
  for (auto& f : floating_)
    if (f && !f->gameObject()->activeSelf()) {
      fx = f.get();
      break;
    }
  if (!fx) {
    fx = Instantiate(scoreVFX->gameObject(), at, Quaternion::identity())->GetComponent<ScoreVFX>();
    fx->keepForReuse = true;
    floating_.emplace_back(fx);
  }
  fx->timer = 0;
  fx->transform().SetPosition(at);
  if (GameObject* t = fx->gameObject()->FindChild("Text"))
    if (auto* tm = t->GetComponent<TextMesh>()) tm->text = value == 0 ? "X" : platform::Fmt::Int(value);
  fx->gameObject()->SetActive(true);
}

void OfflineBallMachine::Start() { nextShotAt = Time::time() + delay.max; }

void OfflineBallMachine::Update() {
  OfflineInnings* g = innings();
  if (!g) return;
  // Runs ahead of the checks below, so parking goes on under a card or a win panel and after an
  // out.
  g->pool().Park();
  if ((subMenu && subMenu->activeInHierarchy()) || (win && win->activeInHierarchy())) return;
  // The due time does not move while a card shows: a ball due at 5 s is bowled at once if the card
  // closes at 9 s.
  if (Time::time() < nextShotAt || g->IsOver()) return;
  nextShotAt = Time::time() + delay.GetRandom();
  const BallPool::Released r = g->pool().Release(*this, ball, height, spin, velocity);
  if (r.body) g->Thrown(r.body, r.reused);
}

void OfflineRunZone::OnCollisionEnter2D(const Collision2D& c) {
  OfflineInnings* g = innings();
  if (!g || !IsBall(c)) return;
  GameObject* b = c.gameObject();
  // A ball already taken by a zone is gone for the game, though it leaves the field only next frame.
  if (g->pool().Returning(b)) return;
  if (value >= 0) {
    // The position is read before the ball is handed back, so the score appears where the ball was
    // taken.
    const Vector3 at = b->transform().position();
    g->pool().Return(b);
    g->ShowFloatingScore(at, value);
  }
  g->Score(value);
}

void OfflineSixZone::OnCollisionEnter2D(const Collision2D& c) {
  OfflineInnings* g = innings();
  if (!g || !IsBall(c)) return;
  GameObject* b = c.gameObject();
  if (g->pool().Returning(b)) return;
  if (value >= 0) g->pool().Return(b);
  g->Score(value);
  if (sixer) {
    sixer->SetActive(true);
    bannerOffAt_ = Time::time() + 0.8f;
  }
  // The sky: eight looks 0.2 s apart, from the flash back to the first.
  skyStep_ = 0;
  nextSkyAt_ = Time::time();
  Update();
}

void OfflineSixZone::Update() {
  const float now = Time::time();
  if (bannerOffAt_ >= 0 && now >= bannerOffAt_) {
    bannerOffAt_ = -1;
    if (sixer) sixer->SetActive(false);
  }
  // Catches up after a slow frame: if the next frame comes 0.5 s after the hit, the looks due at
  // 0.2 and 0.4 s are both set and the later one remains. The eighth is due at 1.4 s and is
  // skybox1.
  while (skyStep_ < 8 && now >= nextSkyAt_) {
    if (sky) sky->color = skyStep_ % 2 == 0 ? skybox2 : skybox1;
    ++skyStep_;
    nextSkyAt_ += 0.2f;
  }
}

}  // namespace arena
