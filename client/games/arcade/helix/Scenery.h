#pragma once
// What sits around the helix play: the pass sounds, the paint splashes of the
// ball, the camera that follows the ball down, the background's colour
// cycle, a levitating or spinning ornament, the diamonds that may appear and
// the shop's price labels.
#include <vector>

#include "engine/Engine.h"
#include "engine/Task.h"
#include "engine/media/Audio.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderers.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/ui/UI.h"

namespace arena::helix {

class Perfect_Sounds_Manager : public engine::Component {
 public:
  std::vector<engine::AudioClipPtr> perfectSounds;
  static bool playPerfectSoundTrigger;

  void PlayPerfectSound(int n);
  void Update() override;
};

class Paint_Management : public engine::Component, public engine::ICollisionHandler {
 public:
  engine::Ref<engine::GameObject> paintSplashTemplate;
  float paintSplashScale = 0.5f;
  engine::Ref<engine::ParticleSystem> paintParticleSystem;
  engine::Ref<engine::ParticleSystem> trailRenderer;  // the ball's trail

  static constexpr float kSplashBelowPiece = 0.18f;

  void Start() override;
  void OnCollisionEnter(const engine::Collision& c) override;

 private:
  engine::Color BallColour() const;
};

class Camera_Behavior : public engine::Component {
 public:
  engine::Ref<engine::GameObject> player;
  float yOffset = 0;
  engine::Vector3 initialPos;
  float initialDeltaY = 0;
  float minimumPlayerY = 0;

  void Start() override;
  void LateUpdate() override;
};

class Background_Color_Change : public engine::Component {
 public:
  std::vector<engine::Color> backgroundColors;
  float changeAfter = 6;
  float thisTime = 0;
  float transitionClock = 0;
  engine::Ref<engine::SpriteRenderer> thisSpriteRenderer;
  // In a lit 3D scene the backdrop is a flat mesh behind everything: its material takes the colour.
  engine::Ref<engine::MeshRenderer> thisMeshRenderer;

  void Start() override;
  void Update() override;

 private:
  engine::Color* Colour();
  engine::Task ChangeColour();
};

class Rotate : public engine::Component {
 public:
  bool doLevitate = false;
  float magnitude = 0.1f, frequency = 180;
  engine::Vector3 initialPos;
  bool doRotate = false;
  engine::Vector3 angles;

  void Start() override;
  void Update() override;
};

class Diamond_Appearance : public engine::Component {
 public:
  int32_t appearanceChance = 30;
  void Start() override;
};

class Character_Shop : public engine::Component {
 public:
  int32_t price = 0;
  engine::Ref<engine::Text> priceText;
  void Start() override;
};

}  // namespace arena::helix
