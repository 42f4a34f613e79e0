#pragma once
// The racing kit's small parts: the preload scene's loader, the directional
// light's script, the watermark that outlives scene loads, the chase camera
// and the pointer pads that steer and brake the player's car.
#include "engine/Engine.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/Graphic.h"

namespace arena {

class RacerPreloadScene : public engine::Component {
 public:
  void Awake() override;
  void Start() override;
};

class RacerDirectionalLight : public engine::Component {
 public:
  void Start() override {}
  void Update() override {}
};

// One for the whole run: a second copy removes itself. It shows its mark
// only while the racer scene is on screen.
class RacerWatermark : public engine::Component {
 public:
  static RacerWatermark* instance;
  engine::Ref<engine::GameObject> mark;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

// Follows the player's car from behind and above, where the car is drawn
// (between physics steps), widening its view with speed.
class RacerCamera : public engine::Component {
 public:
  engine::Vector3 offset{0, 3.1f, -7.2f};
  float lookAhead = 14;
  float followSideways = 6;  // how quickly it comes across behind the car
  float baseFov = 58, fastFov = 70;
  void Start() override;
  void LateUpdate() override;

 private:
  float x_ = 0;
  bool placed_ = false;
};

// A touch area of the gameplay canvas. Dragging sideways moves the car's
// lateral target with the finger; a pad that brakes brakes while pressed.
class RacerPointerControls : public engine::Component,
                             public engine::IPointerDownHandler,
                             public engine::IDragHandler,
                             public engine::IPointerUpHandler {
 public:
  bool brakes = false;
  float metresPerUnit = 3.4f / 150;  // a lane for 150 canvas units of drag
  float mostSideways = 14;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnDisable() override;

 private:
  float pressX_ = 0, baseTarget_ = 0;
};

// The high-beam flash: a tap lights the high beams for a moment, and the car
// ahead moves over.
class RacerHighBeamButton : public engine::Component, public engine::IPointerDownHandler {
 public:
  float flashFor = 1.2f;
  void OnPointerDown(engine::PointerEventData& e) override;
};

}  // namespace arena

namespace arena {

// The start overlay: how to play, and the count to the start of the race.
class RacerStartOverlay : public engine::Component {
 public:
  engine::Ref<engine::Text> txt_countdown;
  float startsIn = 4;  // the gameplay handler's wait
  void Update() override;

 private:
  float t_ = 0;
};

}  // namespace arena
