/*
 * Runs the bird and moves the round through its stages by flags shared in UI_Manager. GameOn
 * allows taps, the first Fly sets Bg_Back and Startb to begin play, and Game_Over sets GameOver,
 * at which layers and obstacles stop. Update then waits for the bird to drop below kBottom and
 * calls End_UI.
 */
#include "client/games/arcade/flappy/Hero.h"

#include "client/games/arcade/flappy/Background.h"
#include "client/games/arcade/flappy/Sounds.h"
#include "client/games/arcade/flappy/UI_Manager.h"
#include "client/results/GameOver.h"
#include "engine/input/Input.h"

namespace arena::flappy {

using namespace engine;

void Hero::Start() {
  Application::SetTargetFrameRate(60);
  rb2d = GetComponent<Rigidbody2D>();
  if (!ui) ui = UI_Manager::Find();
  // It hangs still until the first flap.
  if (rb2d) {
    rb2d->SetBodyType(RigidbodyType2D::Kinematic);
    rb2d->SetGravityScale(2);
  }
  if (ui) ui->Bg_Back = false;
  RegisterMethod("GameOn", [this] { GameOn(); });
  RegisterMethod("downs", [this] { downs(); });
  // Taps in the first half second are ignored, since Update calls Fly only once Game_On is set.
  Invoke("GameOn", 0.5f);
}

void Hero::Update() {
  if (!ui) return;
  if (Game_On && Input::GetMouseButtonDown(0)) Fly();
  const float y = transform().position().y;
  if (Game_On && ui->Bg_Back && !ui->GameOver) {
    // The look turns, not the body, so the body's drawn pose stays interpolated.
    Transform* look = transform().childCount() > 0 ? transform().GetChild(0) : &transform();
    const float dt = Time::smoothDeltaTime();
    // At 60 frames a second the upward turn covers about a third of the remaining angle per frame,
    // the downward one about 1.25 percent, so the nose snaps up and sinks slowly.
    look->localRotation = Power_up ? Quaternion::Lerp(look->localRotation, rot_up, dt * 20)
                                   : Quaternion::Slerp(look->localRotation, rot_down, dt * 0.75f);
    if (y < kBottom) Game_Over();
  }
  // Kept outside the block above because after a crash GameOver is already set while the bird is
  // still falling. The call flag makes the report happen once.
  if (!call && y < kBottom) {
    End_UI();
    call = true;
  }
}

void Hero::Fly() {
  if (!ui) return;
  if (!ui->GameOver && audio) Sounds::Play(audio->flap);
  // Bg_Back is still false only at the first flap, so this block starts the round once.
  if (!ui->Bg_Back) {
    if (Tutorial) Tutorial->SetActive(false);
    if (TAP) TAP->gameObject()->SetActive(false);
    ui->Bg_Back = true;
    if (rb2d) rb2d->SetBodyType(RigidbodyType2D::Dynamic);
    for (Background* layer : {sky_1.get(), sky_2.get(), bg_1.get(), bg_2.get(), star_1.get(), star_2.get(),
                              Block_1.get(), Block_2.get()})
      if (layer) layer->Move1();
    ui->Startb = true;
    if (gameOver_manager) gameOver_manager->StartTimer();
  }
  if (!ui->GameOver && Game_On && transform().position().y < kTop && rb2d) {
    // The velocity is set and not added to, so a flap rises equally fast however quickly the bird
    // was falling.
    rb2d->SetVelocity(Vector2(0, kFlapSpeed));
    Power_up = true;
    Invoke("downs", 0.25f);
  }
}

void Hero::OnCollisionEnter2D(const Collision2D&) { Game_Over(); }

void Hero::Game_Over() {
  // Further contacts, or the fall past the bottom after a crash, end here, so the effects play
  // once.
  if (!ui || ui->GameOver) return;
  if (!au_play) {
    if (audio) Sounds::Play(audio->hit);
    au_play = true;
  }
  if (Particle_Sys) Particle_Sys->SetActive(false);
  if (hit) {
    GameObject* fx = Instantiate(hit.get(), transform().position(), hit->transform().rotation());
    fx->SetActive(true);
    engine::Destroy(fx, 2);
  }
  if (rb2d) rb2d->SetVelocity(Vector2(0, 0));
  // Without its collider the bird falls through everything, off the bottom.
  if (rb2d_Col) rb2d_Col->SetEnabled(false);
  ui->GameOver = true;
}

void Hero::End_UI() {
  if (gameOver_manager && ui) gameOver_manager->SubmitScore(ui->score);
  if (gameOverScreen) gameOverScreen->SetActive(true);
}

// UI_Manager::Score_Add calls this after changing Scroll_Speed, as the layers do not follow it by
// themselves.
void Hero::BG_Move() {
  for (Background* layer : {sky_1.get(), sky_2.get(), bg_1.get(), bg_2.get(), star_1.get(), star_2.get()})
    if (layer) layer->Move1();
}

}  // namespace arena::flappy
