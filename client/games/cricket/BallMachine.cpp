/*
 * Bowls pooled balls at random intervals until the innings limit, and scores what each ball
 * touches. Update releases a ball when one is due, and the ball's own collision handler reports to
 * the zone it meets. A ball that is out goes back through the static ReturnBall, which finds the
 * machine by way of Game::instance. Reused balls must have their flags reset on release, because
 * those flags decide whether a touch counts. Two small helpers change an object's layer and play
 * impact sounds.
 */
#include "client/games/cricket/BallMachine.h"

#include "client/core/GameManager.h"
#include "client/games/cricket/Game.h"
#include "client/games/cricket/RunZones.h"
#include "platform/prefs/PlayerPrefs.h"

namespace arena {

using namespace engine;

// Rewrites the caller's string in place so its storage can be reused from ball to ball. The clear
// is needed because the helper appends.
void SetPerBallOversText(std::string& out, int bowled, int limit) {
  out.clear();
  AppendOversText(out, bowled);
  out += " (";
  AppendOversText(out, limit);
  out += ')';
}

std::string PerBallOversText(int bowled, int limit) {
  std::string s;
  SetPerBallOversText(s, bowled, limit);
  return s;
}

void BallMachine::Start() {
  Application::SetTargetFrameRate(60);
  // The first ball waits for the longest delay; later ones draw a random delay.
  nextShotAt = Time::time() + delay.max;
  // A missing setting reads as 0 and so falls back to 30 balls.
  const int limit = platform::PlayerPrefs::GetInt("InGameTimer", 0);
  // Below zero would bowl nothing and never end the innings: treated like no setting.
  ball_limit = limit > 0 ? limit : 30;
  GameManager* gm = GameManager::instance;
  if (game) {
    // Multiplayer shows bowled and total overs in two separate texts; otherwise one text holds
    // both.
    if (gm && (gm->IS_MULTIPLAYER || gm->IS_MULTIPLAYER_BOT)) {
      if (game->txt_players_ball) game->txt_players_ball->text = OversText(0);
      if (game->txt_totalOvers) game->txt_totalOvers->text = OversText(ball_limit);
    } else if (game->txt_players_ball) {
      game->txt_players_ball->text = PerBallOversText(0, ball_limit);
    }
  }
  RegisterMethod("Over", [this] { Over(); });
}

// Static because a ball holds no reference to its machine. With no machine to be found the ball is
// destroyed instead, and a null ball is ignored.
void BallMachine::ReturnBall(GameObject* b) {
  BallMachine* m = Game::instance ? Game::instance->balMach.get() : nullptr;
  if (!m || !b) {
    if (b) engine::Destroy(b);
    return;
  }
  m->pool_.Return(b);
}

void BallMachine::Update() {
  pool_.Park();
  if (Time::time() < nextShotAt || Game::P1_Out()) return;
  // At a limit of 30, the pass that bowls ball 30 also reaches the next check and schedules the
  // end, leaving that ball 2.5 s to score.
  if (No_ball < ball_limit) Bowl();
  if (No_ball == ball_limit) Invoke("Over", 2.5f);
}

void BallMachine::Bowl() {
  // The count and the next time are set before the release, so a release without a body still uses
  // up a ball and is not retried on the next frame.
  No_ball += 1;
  if (Remaning_ball) SetPerBallOversText(Remaning_ball->text, No_ball, ball_limit);
  nextShotAt = Time::time() + delay.GetRandom();
  const BallPool::Released r = pool_.Release(*this, ball, height, spin, velocity);
  if (!r.body) return;
  if (r.reused)
    // As fresh from the template: not yet hit, its result to come.
    if (auto* b = r.body->GetComponent<arena::ball>()) {
      b->isReturned = false;
      b->Score_Accept = true;
    }
  Game::AddThrownBall(r.body, r.reused);
}

void BallMachine::Over() { Game::AddScore(-1); }

void ball::OnCollisionEnter2D(const Collision2D& c) {
  // Runs need this bat contact first, while "out" counts without it.
  if (c.tag() == "bat") isReturned = true;
  const std::string& t = c.tag();
  const bool out = t == "out";
  const bool run = t == "one" || t == "two" || t == "four" || t == "six";
  if (!out && !(run && isReturned)) return;
  if (!Score_Accept) return;
  // The first accepted zone settles the ball: after touching "two", a later "four" adds nothing.
  Score_Accept = false;
  GameObject* zone = c.gameObject();
  // Ones, twos and outs score through ScoreCollider, fours and sixes through SixAnim.
  if (out || t == "one" || t == "two") {
    if (auto* sc = zone->GetComponent<ScoreCollider>()) {
      sc->Score_Display = true;
      sc->Score_Adding();
    }
    if (out) BallMachine::ReturnBall(gameObject());
  } else if (auto* six = zone->GetComponent<SixAnim>()) {
    six->Score_Adding();
  }
}

// Converts the mask to a layer number by taking its highest set bit: bits 5 and 8 together give 8.
// An empty mask, or bit 0 alone, gives layer 0.
void BallActivationTrigger::OnTriggerEnter2D(Collider2D* other) {
  int layer = 0;
  for (int b = 31; b > 0; --b)
    if (static_cast<uint32_t>(targetLayer) & (1u << b)) {
      layer = b;
      break;
    }
  other->gameObject()->layer = layer;
}

void BallSoundEmitter::OnCollisionEnter2D(const Collision2D& c) {
  if (c.name().find("Ball") == std::string::npos) return;
  // A touch that is too soft returns before the timer is set, so it does not silence a harder one
  // right after it.
  if (Time::time() < nextCanSound || c.relativeVelocity.magnitude() < relaviteVelocityRequired) return;
  nextCanSound = Time::time() + timeBetweenSounds;
  if (sound)
    if (auto* src = GetComponent<AudioSource>()) src->PlayOneShot(sound);
}

}  // namespace arena
