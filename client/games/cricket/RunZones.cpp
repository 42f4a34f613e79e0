/*
 * Turns ball contacts into runs and short effects. Score_Adding passes a zone's value to Game,
 * while the contact handlers colour the zone, give the ball back through BallMachine::ReturnBall
 * and start a task that restores the colour a second later. The stumps work through the animator:
 * WICKET sets its bool on contact, and StumpsFall reads that bool each frame and moves the pieces.
 */
#include "client/games/cricket/RunZones.h"

#include <cmath>

#include "client/games/cricket/BallMachine.h"
#include "client/games/cricket/Game.h"
#include "platform/text/Fmt.h"

namespace arena {

using namespace engine;

Color ZoneColour(const char* html) { return Color::Hex(html); }

namespace {

// A case-sensitive substring test, so any object with "Ball" somewhere in its name passes.
bool IsBall(const Collision2D& c) { return c.name().find("Ball") != std::string::npos; }

SpriteRenderer* SpriteOf(GameObject* g) { return g ? g->GetComponent<SpriteRenderer>() : nullptr; }

}  // namespace

// Values are in hundreds: 200 adds 2 runs, and 0 passes on as 0, which Game treats as an out.
void ScoreCollider::Score_Adding() { Game::AddScore(value != 0 ? value / 100 : 0); }

void ScoreCollider::OnCollisionEnter2D(const Collision2D& c) {
  if (!IsBall(c) || value < 0) return;
  GameObject* b = c.gameObject();
  const Vector3 p = b->transform().position();
  ball_pos = Vector2(p.x, p.y);
  if (!Score_Display) return;
  auto* bc = b->GetComponent<ball>();
  // A ball without isReturned set gets no effect and stays in play.
  if (!bc || !bc->isReturned) return;
  Game* g = Game::instance;
  const char* colour = nullptr;
  if (value == 0) {
    if (g && g->scoreVFX_3) g->scoreVFX_3->gameObject()->SetActive(true);
    colour = "#F54C00";
  } else if (value == 100 || value == 200) {
    ScoreVFX* tmpl = g ? (value == 100 ? g->scoreVFX_1.get() : g->scoreVFX_2.get()) : nullptr;
    if (tmpl) {
      GameObject* fx = Instantiate(tmpl->gameObject(), Vector3(ball_pos.x, ball_pos.y, 0), Quaternion::identity());
      fx->SetActive(true);
      if (GameObject* t = fx->FindChild("Text"))
        if (auto* tm = t->GetComponent<TextMesh>()) tm->text = platform::Fmt::Int(value);
    }
    colour = value == 100 ? "#F3F313" : "#FFAE0D";
  } else {
    // Other values leave before ReturnBall, so the ball is not removed.
    return;
  }
  BallMachine::ReturnBall(b);
  if (SpriteRenderer* s = SpriteOf(gameObject())) {
    // Read before the change and handed to the task, which has no other record of the old colour.
    const Color before = s->color;
    s->color = ZoneColour(colour);
    StartTask(RestoreColour(before));
  }
}

Task ScoreCollider::RestoreColour(Color before) {
  co_await WaitForSeconds(1);
  // The sprite is looked up again after the wait rather than held across it.
  if (SpriteRenderer* s = SpriteOf(gameObject())) s->color = before;
}

void SixAnim::Score_Adding() {
  Game::AddScore(value / 100);
  if (sixer) {
    sixer->SetActive(true);
    StartTask(HideBanner());
  }
}

Task SixAnim::HideBanner() {
  co_await WaitForSeconds(0.8f);
  if (sixer) sixer->SetActive(false);
}

void SixAnim::OnCollisionEnter2D(const Collision2D& c) {
  if (!IsBall(c) || value < 0) return;
  GameObject* b = c.gameObject();
  auto* bc = b->GetComponent<ball>();
  if (!bc || !bc->isReturned) return;
  const char* colour = value == 400 ? "#88FF00" : value == 600 ? "#70D603" : nullptr;
  SpriteRenderer* s = SpriteOf(gameObject());
  // This one colour is put back on the sibling too, so the pair needs the same resting colour.
  const Color before = s ? s->color : Color::white();
  if (colour) {
    if (s) s->color = ZoneColour(colour);
    if (hasSibiling)
      if (SpriteRenderer* o = SpriteOf(sibiling)) o->color = ZoneColour(colour);
  }
  // Reached for values without a colour as well: the ball is handed back even when nothing was
  // tinted.
  BallMachine::ReturnBall(b);
  StartTask(RestoreColour(before));
}

Task SixAnim::RestoreColour(Color before) {
  co_await WaitForSeconds(1);
  if (SpriteRenderer* s = SpriteOf(gameObject())) s->color = before;
  if (hasSibiling)
    if (SpriteRenderer* o = SpriteOf(sibiling)) o->color = before;
}

void ScoreVFX::Update() {
  timer += Time::deltaTime();
  const float t = timer / lifeTime;
  if (t > 1) {
    if (keepForReuse) {
      // Without the reset, the next use would start past its lifetime and hide at once.
      timer = 0;
      gameObject()->SetActive(false);
    } else {
      engine::Destroy(gameObject());
    }
    return;
  }
  // The angle runs from 0.5 to pi. With a scale of 0.6 to 1.2 the text starts near 0.89, peaks at
  // 1.2 about 40% of the way through, and ends at 0.6.
  const float k = scale.min + (scale.max - scale.min) * std::sin(2.6415927f * t + 0.5f);
  transform().localScale = Vector3(k, k, k);
}

void WICKET::OnCollisionEnter2D(const Collision2D& c) {
  if (c.tag() == "ball" && AM) AM->SetBool("WICKET", true);
}

void StumpsFall::Update() {
  const bool down = AM && AM->GetBool("WICKET");
  const float target = down ? 1.f : 0.f;
  // A full fall takes 1/6 s and standing up again 1/3 s, whatever the frame rate.
  const float step = Time::deltaTime() * (down ? 6.f : 3.f);
  amount = amount < target ? std::min(target, amount + step) : std::max(target, amount - step);
  // Rest places are taken once, before the first shift below. An empty slot gets a zero entry, so
  // both lists keep the same indices.
  if (bailRest_.empty())
    for (auto& b : bails) bailRest_.push_back(b ? b->transform().localPosition : Vector3());
  // Each stump leans further than the one before: 40, 55 and 70 degrees for the first three when
  // fully down.
  for (size_t i = 0; i < stumps.size(); ++i)
    if (stumps[i]) stumps[i]->transform().SetLocalEulerAngles(Vector3(0, 0, amount * (40.f + 15.f * i)));
  for (size_t i = 0; i < bails.size(); ++i)
    if (bails[i])
      bails[i]->transform().localPosition =
          bailRest_[i] + Vector3(amount * (-0.6f - 0.4f * i), amount * (0.8f + 0.3f * i), 0);
}

}  // namespace arena
