#include "client/games/arcade/helix/Player_Controller.h"

#include <cmath>

#include "client/games/arcade/helix/Cheese_Behavior.h"
#include "client/games/arcade/helix/Game_Controller.h"
#include "client/games/arcade/helix/Scenery.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Fmt.h"

namespace arena::helix {

using namespace engine;

int32_t Player_Controller::cheeseCombo = 0;

namespace {
using GS = Game_Controller::GameState;

void ShowWholeSeconds(Text* t, float seconds) {
  if (t) t->text = platform::Fmt::Int(static_cast<int64_t>(std::trunc(seconds)));
}
}  // namespace

void Player_Controller::Start() {
  if (!thisRigidbody) thisRigidbody = GetComponent<Rigidbody>();
  // A run left over from the last scene must not carry into this one.
  cheeseCombo = 0;
  Perfect_Sounds_Manager::playPerfectSoundTrigger = false;
  // Below zero would end the round at its first frame: read like no setting.
  const int limit = platform::PlayerPrefs::GetInt("InGameTimer", 0);
  Timer = static_cast<float>(limit > 0 ? limit : kDefaultSeconds);
  ShowWholeSeconds(Timer_T, Timer);
}

void Player_Controller::Update() {
  if (Game_Controller::gameState != GS::GAME) return;
  ShowWholeSeconds(Timer_T, Timer);
  if (Game_Controller::gameoverTrigger) return;
  Timer -= Time::deltaTime();
  if (Timer <= 0) Game_Controller::gameoverTrigger = true;
}

void Player_Controller::Bounce() {
  if (thisRigidbody) thisRigidbody->SetVelocity(Vector3(0, bounceForce, 0));
  if (bounceSound) bounceSound->Play();
}

void Player_Controller::OnCollisionEnter(const Collision& c) {
  GameObject* piece = c.gameObject();
  const bool ordinary = piece->CompareTag("Cheese");
  if (!ordinary && !piece->CompareTag("Enemy")) return;
  if (cheeseCombo < kPerfectRun) {
    if (ordinary) Bounce();
    else Game_Controller::gameoverTrigger = true;
    cheeseCombo = 0;
    return;
  }
  // A fall through three or more breaks the slice it lands on, dangerous or not.
  Bounce();
  GameObject* segment = piece->parent();
  if (auto* slice = segment ? segment->GetComponentInParent<Cheese_Behavior>() : nullptr) {
    slice->Explode();
    slice->TurnCheeseColored(Color(0, 125 / 255.f, 1, 1));
  }
  if (cheesePerfectExplodeSound) cheesePerfectExplodeSound->Play();
  cheeseCombo = 0;
}

}  // namespace arena::helix
