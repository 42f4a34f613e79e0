#pragma once
// The platform-jump game's cube: the round's clock, its points and streak,
// the tap that makes it jump straight up, the horizontal band it stays in
// and the end of the round (dropped below the screen, or the time is up),
// which hands the score to the scene's session component.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/media/Animator.h"
#include "engine/media/Audio.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderers.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/ui/UI.h"

namespace arena {
class GameOver;
}

namespace arena::jump {

class Halo;

class playerCube : public engine::Component, public engine::ICollisionHandler {
 public:
  // The round's points and the streak of centred landings (0 to 5); both
  // process-wide, and 0 again each time a cube starts.
  static int32_t Score;
  static int32_t CenterLanding;

  // --- the clock: seconds left, and the whole seconds shown
  float Timerss = 60;
  float Timer = 60;
  engine::Ref<engine::Text> txt_Timer;

  bool jumped = false;
  bool gameOvered = false;
  float jumpForce = 10;

  engine::AudioClipPtr jumpAudio, landingAudio, perfectAudio, bullseyeAudio;
  engine::Ref<engine::AudioSource> jumpSource;
  engine::Ref<engine::Text> scoreText;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::GameObject> tapToStart;

  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Collider> cl;
  engine::Ref<engine::Camera> cam;
  float heightOfPlayer = 0;
  float minX = 0, maxX = 0;  // screen pixels
  float maxWidthInches = 3;

  // Skins: one is put on `skin` when the cube starts.
  std::vector<engine::MaterialPtr> AnimalMaterial;
  engine::Ref<engine::MeshRenderer> skin;
  engine::Ref<engine::Animator> ani, EyesAni, smileAni;
  engine::Ref<engine::GameObject> playerEyes, playerSmile, playerTurn;
  engine::Ref<Halo> myHalo;
  float restTimer = 0;
  engine::Ref<engine::GameObject> landing;

  engine::Ref<engine::GameObject> GameOverPanel;
  engine::Ref<engine::Text> GameOverScore, GameOverLevel;
  engine::Ref<engine::GameObject> gameOverScreen;
  engine::Ref<GameOver> gameOver_manager;

  // A tap: the first one starts the session; standing on a platform, the cube jumps.
  void jump();
  // Ends the round, once.
  void gameOver();
  // Animation event hooks.
  void stopRotation();
  void stopTurn();

  // The cube's points text ("pointsCanvas/pointsText") and its particle effect ("partical").
  engine::TextMesh* pointsText() const;
  engine::ParticleSystem* partical() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& c) override;

 private:
  void ShowNumbers();
  int shownTimer_ = -1, shownScore_ = -1;
  bool ended_ = false;
};

}  // namespace arena::jump
