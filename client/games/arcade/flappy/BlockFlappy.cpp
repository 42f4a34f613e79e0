/*
 * Moves an obstacle by its transform and scores when the bird enters its trigger. It reads
 * Scroll_Speed afresh in each frame, so a speed-up needs no call here.
 */
#include "client/games/arcade/flappy/BlockFlappy.h"

#include "client/games/arcade/flappy/UI_Manager.h"

namespace arena::flappy {

using namespace engine;

void BlockFlappy::Start() {
  if (!ui) ui = UI_Manager::Find();
  RegisterMethod("Sc", [this] { Sc(); });
}

void BlockFlappy::Update() {
  if (!ui || ui->GameOver || !ui->Startb) return;
  Vector3 p = transform().position();
  p.x += ui->Scroll_Speed * Time::smoothDeltaTime();
  if (p.x < kLeaveX) p = Vector3(ui->distance, Random::Range(kLowest, kHighest), p.z);
  transform().SetPosition(p);
}

void BlockFlappy::OnTriggerEnter2D(Collider2D* other) {
  // Score blocks further points until Sc clears it half a second later.
  if (!ui || Score || !other->gameObject()->CompareTag("Bird")) return;
  ui->Score_Add();
  Score = true;
  Invoke("Sc", 0.5f);
}

}  // namespace arena::flappy
