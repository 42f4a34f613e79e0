/*
 * Runs the cube's side of a round: Update counts the clock down, turns taps into jumps, keeps the
 * cube inside the screen band and detects both ways a round can end. Landings are scored
 * elsewhere, through the static Score and CenterLanding, which this code resets, displays and
 * reads to pick the jump animation. Whether the cube may jump depends on its parent, which the
 * landing surfaces set on contact and clear on leaving. Both endings lead to gameOver(), which
 * passes the score on once.
 */
#include "client/games/arcade/jump/PlayerCube.h"

#include <algorithm>
#include <cmath>

#include "client/core/GameManager.h"
#include "client/games/arcade/jump/Effects.h"
#include "client/games/arcade/jump/ScreenBand.h"
#include "client/results/GameOver.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Screen.h"
#include "engine/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Fmt.h"

namespace arena::jump {

using namespace engine;
using platform::Fmt;

int32_t playerCube::Score = 0;
int32_t playerCube::CenterLanding = 0;

void playerCube::Awake() {
  // Invoke finds these methods by name, so the strings must match those used in Update and jump().
  RegisterMethod("gameOver", [this] { gameOver(); });
  RegisterMethod("stopRotation", [this] { stopRotation(); });
  RegisterMethod("stopTurn", [this] { stopTurn(); });
}

void playerCube::Start() {
  // The round's length in plain seconds; none (or 0) keeps the scene's own.
  const int limit = platform::PlayerPrefs::GetInt("InGameTimer", 0);
  if (limit != 0) Timerss = static_cast<float>(limit);
  // Timer is the truncated clock, so 59.98 seconds left shows as 59.
  Timer = std::trunc(Timerss);
  Physics::SetGravity(Vector3(0, -50, 0));
  if (scoreText) {
    RectTransform* st = scoreText->rectTransform();
    st->anchoredPosition.y = -186.99f;
    if (slider)
      if (auto* bar = slider->gameObject()->GetComponent<RectTransform>())
        bar->anchoredPosition = Vector2(st->anchoredPosition.x, -90);
  }
  CenterLanding = 0;
  Score = 0;
  if (!AnimalMaterial.empty() && skin)
    skin->SetMaterial(AnimalMaterial[static_cast<size_t>(Random::RangeMaxExclusive(0, static_cast<int>(AnimalMaterial.size())))]);
  if (!cam) cam = Camera::main();
  if (cl) heightOfPlayer = cl->bounds().size().y;
  // The band is worked out once, here. With the default 3 inches, a 1600 pixel wide screen at 400
  // dpi measures 4 inches, so the band is 800 plus or minus 600: 200 to 1400.
  if (cam) ScreenBand(static_cast<float>(cam->pixelWidth()), Screen::dpi(), maxWidthInches, minX, maxX);
  ShowNumbers();
}

// Rewrites a text only when its number has changed. The shown values start at -1, so the first
// call fills in both, even for a score of 0.
void playerCube::ShowNumbers() {
  const int t = static_cast<int>(Timer);
  if (txt_Timer && t != shownTimer_) {
    shownTimer_ = t;
    txt_Timer->text = Fmt::Int(t);
  }
  if (scoreText && Score != shownScore_) {
    shownScore_ = Score;
    scoreText->text = Fmt::Int(Score);
  }
}

void playerCube::Update() {
  if (Timerss <= 0) {
    // Time is up: the cube falls through everything and the round ends a moment later.
    if (cl && cl->enabled()) {
      // The disabled collider doubles as the flag that the end is already scheduled; without it
      // every later frame would queue another gameOver.
      cl->SetEnabled(false);
      Invoke("gameOver", 0.2f);
    }
    return;
  }
  if (!cam) return;
  const Vector3 at = cam->WorldToScreenPoint(transform().position());
  const Vector3 size = cl ? ScreenSizeOf(*cam, cl->bounds()) : Vector3();
  if (Input::GetMouseButtonDown(0)) jump();
  // Half the height is added so that the round ends only when the cube's top edge, not its centre,
  // has dropped below the screen's bottom at 0.
  if (at.y + size.y / 2 < 0 && !gameOvered) {
    gameOvered = true;
    gameOver();
    return;
  }
  // The edges are compared, not the centre: with minX 200 and a cube 80 pixels wide, the centre is
  // held at 240. Passing at.z back keeps the cube at its own depth.
  if (at.x - size.x / 2 <= minX)
    transform().SetPosition(cam->ScreenToWorldPoint(Vector3(minX + size.x / 2, at.y, at.z)));
  else if (at.x + size.x / 2 >= maxX)
    transform().SetPosition(cam->ScreenToWorldPoint(Vector3(maxX - size.x / 2, at.y, at.z)));
  // The clock stands still until the first tap.
  if (jumped) {
    Timerss -= Time::deltaTime();
    Timer = std::trunc(Timerss);
  }
  ShowNumbers();
}

void playerCube::FixedUpdate() {
  // The idle blink.
  restTimer += Time::fixedDeltaTime();
  if (restTimer >= 3) {
    if (EyesAni) EyesAni->SetBool("blink", true);
    restTimer = 0;
  }
}

void playerCube::jump() {
  // The first tap starts the clock and the session even if the cube is in the air and the jump
  // itself is refused below.
  if (!jumped) {
    jumped = true;
    if (tapToStart) tapToStart->SetActive(false);
    if (gameOver_manager) gameOver_manager->StartTimer();
  }
  // Only a cube standing on a platform jumps.
  if (!rb || !transform().parent()) return;
  restTimer = 0;
  // A streak of 2 or more picks the second jump animation; stopRotation() puts the value back to
  // 0.
  if (ani) ani->SetInteger("Jump", CenterLanding >= 2 ? 2 : 1);
  if (CenterLanding >= 3 && playerTurn) {
    playerTurn->SetActive(true);
    Invoke("stopTurn", 0.8f);
  }
  if (jumpSource) {
    jumpSource->clip = jumpAudio;
    jumpSource->Play();
  }
  // Replaces the velocity rather than adding to it, so each jump leaves at the same speed and
  // without sideways drift.
  rb->SetVelocity(Vector3(0, jumpForce, rb->velocity().z));
}

void playerCube::gameOver() {
  // A fall and the delayed time-out can both arrive here; only the first may submit the score.
  if (ended_) return;
  ended_ = true;
  if (GameOverScore) GameOverScore->text = Fmt::Int(Score);
  if (GameOverLevel) GameOverLevel->text = "Level " + Fmt::Int(1);
  if (GameOverPanel) GameOverPanel->SetActive(true);
  gameObject()->SetActive(false);
  // Start changed gravity for the whole physics world, so it is put back for whatever runs next.
  Physics::SetGravity(Vector3(0, -9.8f, 0));
  if (GameManager* gm = GameManager::instance) gm->isGameOver = true;
  if (gameOver_manager) gameOver_manager->SubmitScore(Score);
  if (gameOverScreen) gameOverScreen->SetActive(true);
}

void playerCube::stopRotation() {
  if (ani) ani->SetInteger("Jump", 0);
}

void playerCube::stopTurn() {
  if (playerTurn) playerTurn->SetActive(false);
}

TextMesh* playerCube::pointsText() const {
  GameObject* g = gameObject()->FindChild("pointsCanvas/pointsText");
  return g ? g->GetComponent<TextMesh>() : nullptr;
}

ParticleSystem* playerCube::partical() const {
  GameObject* g = gameObject()->FindChild("partical");
  return g ? g->GetComponent<ParticleSystem>() : nullptr;
}

void playerCube::OnCollisionEnter(const Collision& c) {
  // The puff where it touched.
  if (!landing || c.contactCount == 0) return;
  // Switched off before it is moved, so that switching it on counts as a fresh activation even
  // when the last puff is still active.
  landing->SetActive(false);
  landing->transform().SetPosition(c.GetContact(0).point);
  landing->SetActive(true);
}

}  // namespace arena::jump
