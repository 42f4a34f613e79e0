/*
 * Steers the hero of a run. Move turns a swipe into a target lane, a jump or a roll, and Update
 * carries it out frame by frame; trigger contacts lead to coins or to Crash. Modules::statusGame
 * gates it all: swipes, movement and contacts count only during play. A caught, crashed or
 * timed-out hero sets it to over at once, and ShowBoxSaveMe submits the score after a delay that
 * leaves time for the fall.
 */
#include "client/games/arcade/runner/HeroController.h"

#include <cmath>

#include "client/games/arcade/runner/Modules.h"
#include "client/games/arcade/runner/PageMainGame.h"
#include "client/games/arcade/runner/RunnerParts.h"
#include "client/games/arcade/runner/TerrainController.h"
#include "client/core/GameManager.h"
#include "client/results/GameOver.h"

namespace arena::runner {

using namespace engine;

HeroController* HeroController::instance = nullptr;

void HeroController::Awake() {
  instance = this;
  // Invoke finds its target by these names, so the strings here must match the ones passed to
  // Invoke, CancelInvoke and EndAfter.
  RegisterMethod("ShowBoxSaveMe", [this] { ShowBoxSaveMe(); });
  RegisterMethod("HideFlash", [this] {
    if (flash) flash->SetActive(false);
  });
  x_ = transform().localPosition.x;
  written_ = transform().localPosition;
}

void HeroController::OnDestroy() {
  // Clears the pointer only if it is still this hero's, so one that awoke later stays registered.
  if (instance == this) instance = nullptr;
}

void HeroController::PlayAnimation(TypeAniRun kind, const std::string& clip, bool loop, float speedFactor,
                                   float addSpeed, float maxSpeed) {
  (void)addSpeed;
  (void)maxSpeed;
  lastAniKind = kind;
  lastAniLoop = loop;
  if (animator) {
    animator->speed = speedFactor;
    animator->Play(clip);
  }
}

void HeroController::SetRollShape(bool roll) {
  if (!body) return;
  // The centre sits at half the height (0.9 of 1.8, 0.4 of 0.8), so the box keeps its bottom at
  // the feet when it shrinks.
  body->SetSize(Vector3(0.8f, roll ? 0.8f : 1.8f, 0.8f));
  body->SetCenter(Vector3(0, roll ? 0.4f : 0.9f, 0));
}

void HeroController::Move(SwipeDirection d) {
  if (Modules::statusGame != StatusGame::play) return;
  if (PageMainGame::instance) PageMainGame::instance->GuideSwipe(static_cast<int>(d));
  switch (d) {
    case SwipeDirection::Left:
    case SwipeDirection::Right: {
      const int to = lane_ + (d == SwipeDirection::Left ? -1 : 1);
      // Lanes are -1, 0 and 1. A swipe right from lane 1 asks for 2, which costs a stumble and
      // leaves the lane as it was.
      if (to < -1 || to > 1) {
        Stumble();  // into the fence at the road's edge
        return;
      }
      // Crash needs the lane left behind to tell a side hit from a frontal one and to throw the
      // hero back.
      previousLane_ = lane_;
      lane_ = to;
      statusHero = d == SwipeDirection::Left ? StatusHero::left : StatusHero::right;
      PlayAnimation(d == SwipeDirection::Left ? TypeAniRun::left : TypeAniRun::right,
                    d == SwipeDirection::Left ? "left" : "right", false, 1, 0, -1);
      Modules::PlayAudioClipFree(Modules::audioSwipe, false);
      break;
    }
    case SwipeDirection::Up:
      if (airborne()) return;
      vy_ = jumpSpeed;
      rollLeft_ = 0;
      SetRollShape(false);
      statusHero = StatusHero::jump;
      PlayAnimation(TypeAniRun::jump, "jump", false, 1, 0, -1);
      Modules::PlayAudioClipFree(Modules::audioJump, false);
      break;
    case SwipeDirection::Down:
      // In the air a roll pulls the hero down first.
      if (airborne()) vy_ = std::min(vy_, -jumpSpeed * 1.6f);
      rollLeft_ = rollTime;
      SetRollShape(true);
      statusHero = StatusHero::down;
      PlayAnimation(TypeAniRun::roll, "roll", false, 1, 0, -1);
      Modules::PlayAudioClipFree(Modules::audioSwipe, false);
      break;
  }
}

void HeroController::Update() {
  const float dt = Time::deltaTime();
  if (dt <= 0) return;
  const StatusGame s = Modules::statusGame;
  if (s == StatusGame::play) {
    Vector3 p = transform().localPosition;
    // Moved by something other than the run (the kit's bonus roads, a
    // teleport): carry on from there.
    if (p.x != written_.x || p.y != written_.y) {
      x_ = p.x;
      y_ = p.y;
    }
    // Out of the world: below the floor or beyond the fences.
    if (p.y < -50 || std::fabs(p.x) > 10) {
      // Ends the run here with the same steps as ShowBoxSaveMe, but without a delay.
      Modules::statusGame = StatusGame::over;
      statusHero = StatusHero::fall;
      Modules::HandleGameOver();
      if (gameOver_manager) gameOver_manager->SubmitScore(static_cast<int>(Modules::scorePlayer));
      if (gameOverScreen) gameOverScreen->SetActive(true);
      return;
    }
    // Sideways towards the lane, up and down with the jump, the roll's timer.
    const float target = lane_ * laneWidth;
    const float step = laneSpeed * dt;
    // Lands exactly on the target once it is within one step: at 1.9 with target 2 and step 0.2,
    // x_ becomes 2. The equality test for the run state below relies on this.
    x_ = std::fabs(target - x_) <= step ? target : x_ + (target > x_ ? step : -step);
    vy_ -= gravity * dt;
    y_ += vy_ * dt;
    if (y_ <= 0 && vy_ < 0) {
      y_ = 0;
      vy_ = 0;
    }
    if (rollLeft_ > 0 && (rollLeft_ -= dt) <= 0) {
      rollLeft_ = 0;
      SetRollShape(false);
    }
    if (!airborne() && rollLeft_ <= 0 && x_ == target) statusHero = StatusHero::run;
    sinceStumble_ += dt;
    // After stumbleRecover seconds without a stumble the chaser drops back, so the next one is
    // forgiven again.
    if (Modules::distanceEnemy == 1 && sinceStumble_ > stumbleRecover) Modules::distanceEnemy = 2;
    p.x = x_;
    p.y = y_;
    transform().localPosition = p;
    // Remembers what was written, so the next Update can tell by plain comparison whether
    // something else moved the hero in x or y.
    written_ = p;
    runPhase_ += dt * 12;
    if (look) {
      const float squash = rollLeft_ > 0 ? 0.5f : 1.0f;
      look->transform().localScale = Vector3(1, squash, 1);
      look->transform().localPosition = Vector3(0, airborne() ? 0 : 0.06f * std::fabs(std::sin(runPhase_)), 0);
    }
  } else if (s == StatusGame::over && look) {
    // The fall: the figure tips over.
    Quaternion tip = Quaternion::Euler(statusHero == StatusHero::fallB ? -80.f : 80.f, 0, 0);
    // After a time-out (fallC) the figure stays upright.
    if (statusHero != StatusHero::fallC) look->transform().localRotation = tip;
  }
}

void HeroController::OnTriggerEnter(Collider* other) {
  if (Modules::statusGame != StatusGame::play || !other) return;
  GameObject* g = other->gameObject();
  if (g->tag == "Coin") {
    auto* slot = g->GetComponent<RoadSlot>();
    // A coin whose slot is not placed pays nothing.
    if (!slot || !slot->placed) return;
    slot->Place(false);
    RunFunctionItem("coin", g->transform().position());
    return;
  }
  if (auto* b = g->GetComponent<Barrier>(); b && b->placed) Crash(b);
}

void HeroController::RunFunctionItem(const std::string& item, Vector3 at) {
  if (item != "coin") return;
  Modules::scorePlayer += 10;
  if (SCORE_DISPLAY) {
    GameObject* pop = Instantiate(SCORE_DISPLAY.get(), nullptr);
    pop->transform().localPosition = at + Vector3(0, 0.6f, 0);
    pop->SetActive(true);
  }
  if (GameOver* go = gameOver_manager.get()) {
    const GameManager* gm = GameManager::instance;
    const int32_t m = gm ? gm->MULTIPLIER : 0;
    go->frame_counter += go->randomNumber;
    // A multiplier of 3 adds 3 * 13 = 39; without a GameManager the term is 0.
    go->frame1 += static_cast<double>(m * (m + 10));
  }
  Modules::PlayAudioClipFree(Modules::audioCoin, true);
}

void HeroController::Flash() {
  if (!flash) return;
  flash->SetActive(true);
  // Drops a hide still pending from an earlier flash, which would otherwise cut this one short.
  CancelInvoke("HideFlash");
  Invoke("HideFlash", 0.25f);
}

void HeroController::Stumble() {
  sinceStumble_ = 0;
  Flash();
  // The first stumble sets the distance to 1; a second before it is back at 2 ends the run.
  if (Modules::distanceEnemy <= 1) {
    // Caught: the chaser was already at the hero's back.
    Modules::statusGame = StatusGame::over;
    statusHero = StatusHero::fall;
    Modules::distanceEnemy = 0;
    if (chaser) chaser->SetNearPoint();
    PlayAnimation(TypeAniRun::dieCatch, aniDieCatch, false, 1, 0, -1);
    Modules::PlayAudioClipFree(Modules::audioCrash, false);
    EndAfter("ShowBoxSaveMe", 3);
    return;
  }
  Modules::distanceEnemy = 1;
  Modules::PlayAudioClipFree(Modules::audioCrash, false);
}

void HeroController::Crash(Barrier* b) {
  // Met from the side while changing lanes: thrown back into the lane left.
  const bool sideways = b->lane != previousLane_ && std::fabs(x_ - lane_ * laneWidth) > 0.25f && b->lane == lane_;
  if (sideways) {
    // Only the target lane changes; Update slides the hero back from where he is.
    lane_ = previousLane_;
    Stumble();
    return;
  }
  Modules::statusGame = StatusGame::over;
  Modules::PlayAudioClipFree(Modules::audioCrash, false);
  Flash();
  if (airborne() && b->kind == BarrierKind::Block) {
    // Into the front of a train from a jump: the hero falls back off it.
    statusHero = StatusHero::fallB;
    PlayAnimation(TypeAniRun::dieBack, "dieBack", false, 1, 0, -1);
    EndAfter("ShowBoxSaveMe", 2);
  } else {
    statusHero = StatusHero::fallA;
    PlayAnimation(TypeAniRun::dieFront, "dieFront", false, 1, 0, -1);
    EndAfter("ShowBoxSaveMe", 1);
  }
}

void HeroController::EndAfter(const char* method, float delay) { Invoke(method, delay); }

// Does not check the state itself; Game_Play calls it only during play.
void HeroController::Timer_GameOver() {
  statusHero = StatusHero::fallC;
  PlayAnimation(TypeAniRun::dieCatch, aniDieCatch, false, 1, 0, -1);
  Modules::distanceEnemy = 0;
  if (chaser) chaser->SetNearPoint();
  Modules::statusGame = StatusGame::over;
  Invoke("ShowBoxSaveMe", 3);
}

void HeroController::ShowBoxSaveMe() {
  Modules::HandleGameOver();
  if (gameOver_manager) gameOver_manager->SubmitScore(static_cast<int>(Modules::scorePlayer));
  if (gameOverScreen) gameOverScreen->SetActive(true);
}

}  // namespace arena::runner
