/*
 * Shows a race as it runs and how it ended. The dashboard polls the player handler at a fixed
 * interval, while the near-miss display and the result panel wait for RacerEvents and then run
 * down their own timers in Update. Both listeners register with themselves as the key and must
 * call Forget when destroyed.
 */
#include "client/games/arcade/racer/RaceDashboard.h"

#include "client/core/GameManager.h"
#include "client/games/arcade/racer/RacerGameplayHandler.h"
#include "client/games/arcade/racer/RacerPlayerHandler.h"
#include "engine/media/Screen.h"
#include "engine/ui/RectTransform.h"
#include "platform/text/Fmt.h"

namespace arena {

using namespace engine;
using platform::Fmt;

namespace {

void Set(const Ref<Text>& t, const std::string& s) {
  // Assigns only on a change, so an unchanged figure doesn't touch the text.
  if (t && t->text != s) t->text = s;
}

void Pop(Text* t, float amount) {
  if (!t) return;
  // An amount of 1 gives a scale of 1.35, and 0 gives the normal size.
  const float s = 1 + 0.35f * amount;
  t->transform().localScale = Vector3(s, s, 1);
}

}  // namespace

void RaceDashboard::Update() {
  if (!player)
    if (auto* h = RacerGameplayHandler::instance) player = h->player;
  sinceRefresh_ += Time::deltaTime();
  if (pop_ > 0) {
    // The pop fades in a third of a second; the clamp to 0 makes the last Pop call restore the
    // scale to exactly 1.
    pop_ = std::max(0.f, pop_ - Time::deltaTime() * 3);
    Pop(txt_score, pop_);
  }
  if (sinceRefresh_ >= refreshInterval) {
    sinceRefresh_ = 0;
    Refresh();
  }
}

void RaceDashboard::Refresh() {
  const RacerPlayerHandler* p = player.get();
  if (!p) return;
  const int m = GameManager::instance ? GameManager::instance->MULTIPLIER : 0;
  // Near-miss points jump the score: it pops.
  if (p->score - lastScore_ >= 5) pop_ = 1;
  // Stored at each refresh, so the jump of 5 is measured between two refreshes and not over a
  // frame.
  lastScore_ = p->score;
  Set(txt_score, Fmt::Fixed(p->score, 0));
  Set(txt_speed, Fmt::Fixed(p->speed, 0));
  Set(txt_distance, Fmt::Fixed(p->distance, 2));
  Set(txt_highSpeed, Fmt::Fixed(p->highSpeedCurrent, 1));
  Set(txt_opposite, Fmt::Fixed(p->opposideDirectionCurrent, 1));
  // The clock is kept times the multiplier; with none there is no clock to show.
  Set(txt_timer, Fmt::Fixed(m != 0 ? p->timeLeft / static_cast<float>(m) : 0.f, 1));
  Set(txt_combo, Fmt::Int(p->combo));
  if (comboBadge && comboBadge->activeSelf() != (p->combo > 0)) comboBadge->SetActive(p->combo > 0);
  if (bombBar) {
    const bool bomb = RacerGameplayHandler::instance && RacerGameplayHandler::instance->mode == RacerMode::Bomb;
    if (bombBar->activeSelf() != bomb) bombBar->SetActive(bomb);
    // Health runs to 100 and the fill to 1: a health of 40 fills 0.4 of the bar.
    if (auto* img = bombBar->GetComponent<Image>()) img->SetFillAmount(p->bombHealth / 100);
  }
}

void RacerNearMissDisplay::Awake() {
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  // The name must be registered for the Invoke below to reach Listen.
  RegisterMethod("Listen", [this] { Listen(); });
  Invoke("Listen", 1);
  for (auto* t : {leftText.get(), rightText.get()})
    if (t) t->gameObject()->SetActive(false);
}

void RacerNearMissDisplay::Listen() {
  RacerEvents::ListenNearMiss(this, [this](GameObject*, int points, NearMissSide side) {
    Show(points, static_cast<int>(side));
  });
}

// The callback holds this, so it has to be dropped before the object goes.
void RacerNearMissDisplay::OnDestroy() { RacerEvents::Forget(this); }

void RacerNearMissDisplay::Show(int points, int side) {
  // Side 0 is the left text; any other value is the right one.
  Text* t = side == 0 ? leftText.get() : rightText.get();
  if (!t) return;
  t->text = "+" + Fmt::Int(points);
  t->gameObject()->SetActive(true);
  (side == 0 ? leftLeft_ : rightLeft_) = showFor;
}

void RacerNearMissDisplay::Update() {
  const float dt = Time::deltaTime();
  auto step = [&](Text* t, float& left) {
    // A side that isn't showing has no time left and is skipped; Show starts it again by refilling
    // its time.
    if (!t || left <= 0) return;
    left -= dt;
    const float k = left / showFor;  // 1 at the pass, 0 when it goes
    // Squaring makes the size drop quickly at first: halfway through, the pop is down to 0.25, a
    // scale of about 1.09.
    Pop(t, k * k);
    // The text stays opaque for the first half of its time and fades over the second.
    t->color.a = Mathf::Clamp01(k * 2);
    if (left <= 0) t->gameObject()->SetActive(false);
  };
  step(leftText.get(), leftLeft_);
  step(rightText.get(), rightLeft_);
}

void RacerResultPanel::Start() {
  RacerEvents::ListenPlayerDied(this, [this](GameObject* car) {
    // A null car, or one without a player handler, is ignored.
    if (auto* p = car ? car->GetComponent<RacerPlayerHandler>() : nullptr) Fill(*p);
  });
}

void RacerResultPanel::OnDestroy() { RacerEvents::Forget(this); }

void RacerResultPanel::Fill(const RacerPlayerHandler& p) {
  // Stays as the title when endedBy is None.
  const char* title = "RACE OVER";
  switch (p.endedBy) {
    case RaceEnd::Clock: title = "TIME UP!"; break;
    case RaceEnd::TooSlow: title = "TOO SLOW!"; break;
    case RaceEnd::OffRoad: title = "OFF THE ROAD!"; break;
    case RaceEnd::Crash: title = "CRASHED!"; break;
    case RaceEnd::None: break;
  }
  if (txt_title) txt_title->text = title;
  if (txt_bannerScore) txt_bannerScore->text = Fmt::Int(static_cast<int>(p.score)) + " POINTS";
  if (txt_distance) txt_distance->text = Fmt::Fixed(p.distance, 2) + " km";
  if (txt_nearMisses) txt_nearMisses->text = Fmt::Int(p.nearMisses);
  if (txt_maxCombo) txt_maxCombo->text = Fmt::Int(p.maxCombo);
  if (txt_topSpeed) txt_topSpeed->text = Fmt::Fixed(p.topSpeedReached, 0) + " km/h";
  if (banner) banner->SetActive(true);
  bannerLeft_ = 1.0f;
}

void RacerResultPanel::Update() {
  if (bannerLeft_ <= 0) return;
  // Unscaled time takes the banner down even if the game's time scale is 0.
  bannerLeft_ -= Time::unscaledDeltaTime();
  if (banner) {
    // The scale starts at 1.25 with 1.0 s left, is 1.125 at 0.85 s and rests at 1 from 0.7 s on.
    const float s = 1 + 0.25f * Mathf::Clamp01(bannerLeft_ - 0.7f) / 0.3f;  // lands with a pop
    banner->transform().localScale = Vector3(s, s, 1);
  }
  if (bannerLeft_ <= 0 && banner) banner->SetActive(false);
}

}  // namespace arena
