#pragma once
// The tap-to-shoot gallery: `Move1` is the gun, a screen texture that follows
// the finger and fires at each tap (15 bullets, then a reload), keeping the
// score, the hits, the shots and the accuracy; `Move` is a plain
// pointer-following element; `ShootTarget` is the gallery's enemy, which
// falls back when its animator's "Hurt" is set and then stands up again.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Task.h"
#include "engine/media/Animator.h"
#include "engine/media/Audio.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScreenTexture.h"

namespace arena::offline {

inline constexpr const char* kTapShootScene = "TapShoot";

class Move1 : public engine::Component {
 public:
  static constexpr int kMagazine = 15;

  engine::Ref<engine::ScreenTexture> playerGun;
  engine::TexturePtr gun, shootGun;
  std::vector<engine::TexturePtr> reload;
  engine::AudioClipPtr shootSound, reloadSound;
  int bullets = kMagazine;
  static int score;
  int highScore = 0;
  int num = 0;
  int shots = 0, counter = 0, accuracy = 0;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Text> scoreText, highScoreText, bulletText, killsText, shotsText, accuracyText;
  bool down = false;

  void Start() override;
  void Update() override;
  // "highScore" followed by the mode number.
  std::string key() const { return "highScore" + std::to_string(num); }

 private:
  engine::Task ShootAnim();
  engine::Task ReloadAnim();
  void PlayOnce(const engine::AudioClipPtr& clip);
  static void Show(engine::Text* t, int value, const char* suffix = "");
  std::string key_;
};

class Move : public engine::Component {
 public:
  bool down = false;
  void Update() override;
};

class ShootTarget : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> burst;  // shown for a moment at each hit
  float speed = 1.2f, range = 2.0f;       // side to side along the outfield
  float downFor = 0.9f;                   // seconds lying flat after a hit
  void Start() override;
  void Update() override;

 private:
  float home_ = 0, phase_ = 0, downLeft_ = 0;
};

}  // namespace arena::offline
