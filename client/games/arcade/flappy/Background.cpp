/*
 * Gives a scenery layer its velocity by tag and leaves the movement to the physics body. The speed
 * is taken over only in Start and Move1, so a change of Scroll_Speed shows once Move1 is called.
 */
#include "client/games/arcade/flappy/Background.h"

#include "client/games/arcade/flappy/UI_Manager.h"

namespace arena::flappy {

using namespace engine;

// At a scroll speed of -2.5 the tags give -2.5, -1.1, -0.6 and -0.35 in this order. When it
// returns false, out is left as it was.
bool Background::SpeedOf(const std::string& tag, float s, bool atStart, float& out) {
  if (atStart && tag == "grounded") out = s;
  else if (tag == "Scenery") out = s + 1.4f;
  else if (tag == "Scenery1") out = s + 1.9f;
  else if (tag == "star") out = s + 2.15f;
  else return false;
  return true;
}

void Background::Start() {
  if (!ui) ui = UI_Manager::Find();
  if (!CompareTag("Block")) rb2d = GetComponent<Rigidbody2D>();
  float v = 0;
  if (rb2d && ui && SpeedOf(gameObject()->tag, ui->Scroll_Speed, true, v)) rb2d->SetVelocity(Vector2(v, 0));
}

void Background::Move1() {
  float v = 0;
  if (rb2d && ui && SpeedOf(gameObject()->tag, ui->Scroll_Speed, false, v)) rb2d->SetVelocity(Vector2(v, 0));
}

void Background::Update() {
  if (!rb2d) return;
  if (ui && ui->GameOver) rb2d->SetVelocity(Vector2(0, 0));
  if (tileWidth <= 0) return;
  const Vector2 p = rb2d->position();
  // With a width of 10, a tile at -10.1 goes to 9.9, so the overshoot is kept and no gap opens.
  if (p.x < -tileWidth) rb2d->SetPosition(Vector2(p.x + 2 * tileWidth, p.y));
  else if (p.x > tileWidth) rb2d->SetPosition(Vector2(p.x - 2 * tileWidth, p.y));
}

}  // namespace arena::flappy
