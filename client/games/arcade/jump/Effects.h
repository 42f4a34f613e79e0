#pragma once
// The small effect components of the platform-jump game and the looks that
// play their animator states: the cube's eyes and smile, the wave ring of a
// bullseye, the halo of a streak, the popping texts and the restart hook.
// Each animator state ends with an animation event that calls the hook named
// here (stopRotation, stopBlinking, stopSmile, deactivateObject).
#include <vector>

#include "engine/Engine.h"
#include "engine/media/Animator.h"
#include "engine/media/Renderers.h"
#include "engine/ui/UI.h"

namespace arena::jump {

class playerEyes : public engine::Component {
 public:
  engine::Ref<engine::Animator> EyesAni;
  void stopBlinking();
  void Awake() override;
  void Start() override;
};

class smile : public engine::Component {
 public:
  engine::Ref<engine::Animator> smileAni;
  void stopSmile();
  void Awake() override;
  void Start() override;
};

// The ring that spreads from a platform on a bullseye.
class wave : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> ring;
  float grow = 2.2f;  // scale reached at the end of the state
  void deactivateObject();
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::Color colour_;
  bool hasColour_ = false;
};

// The scene's restart hook: loads the scene "main" (no join).
class restart : public engine::Component {
 public:
  void restratGame();
};

// The glow around the cube while a streak lasts: switching the component
// shows or hides the glow on its object.
class Halo : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

// Turns the cube's look (its body, eyes and smile) about the cube's centre
// through the flips of the cube's animator: one turn in "Flip", two in
// "DoubleFlip". The cube's own body never turns.
class FlipLook : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  std::vector<engine::Ref<engine::GameObject>> parts;
  void Start() override;
  void Update() override;

 private:
  std::vector<engine::Vector3> rest_;
};

// Closes the eyes while their animator is in "Blink".
class BlinkLook : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  void Update() override;
};

// The mouth's shape by the smile animator's "smileLevel": 0 a smile, 1 flat, 2 a grin.
class SmileLook : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  void Update() override;

 private:
  int shown_ = -1;
};

// A text that pops each time it is shown (a world text or a UI text), rises
// a little and, with a lifetime, hides itself again.
class PopText : public engine::Component {
 public:
  float lifetime = 0;  // seconds; 0 stays
  float rise = 0;      // world units over the lifetime (world texts)
  void OnEnable() override;
  void Update() override;

 private:
  float age_ = 0;
  float baseSize_ = 0;
  int baseFont_ = 0;
  engine::Vector3 basePos_;
  bool based_ = false;
};

}  // namespace arena::jump
