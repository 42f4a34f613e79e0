#pragma once
// The landing surfaces of the platform-jump game: the surface of a moving
// platform (`ground`: points, streak and its effects), of the platform that
// ends a batch (`staticGround`: one point and the next batch), the centre
// trigger (`perfectTarget`), the starting platform (`fristPlatform`) and the
// batch end that also steps the background colours (`edit`).
//
// A surface lets the cube pass through it from below: it is a trigger while
// the cube is below it and turns solid once the cube has risen well above it.
// Landing on a platform makes the cube its child, so the cube rides it;
// leaving the contact lets go.
#include <string>

#include "engine/Engine.h"
#include "engine/media/Audio.h"
#include "engine/media/Material.h"
#include "engine/media/Renderers.h"
#include "engine/physics3d/Physics3D.h"

namespace arena {
class GameOver;
}

namespace arena::jump {

class playerCube;

// What both landing surfaces share: the cube, the two heights and the
// pass-through rule.
class Surface : public engine::Component, public engine::ICollisionHandler {
 public:
  float heightOfPlayer = 0, heightOfPlatform = 0;
  engine::Ref<engine::GameObject> player;  // the object tagged "Player"
  engine::Ref<playerCube> pcs;
  engine::Ref<GameOver> gameOver;  // the component of "GameOverManager"

  void Start() override;
  void Update() override;
  void OnCollisionExit(const engine::Collision& c) override;

 protected:
  // The cube rides this surface's platform.
  void Carry(const engine::Collision& c);
};

// The surface of a moving platform (and of the starting one, "firstGround",
// which never scores).
class ground : public Surface {
 public:
  bool scoreAdded = false;
  bool isPerfect = false;  // set by the centre trigger; the points do not read it
  engine::Material* mat = nullptr;  // this surface's own material
  // The surface's colour without its glow (the glow lightens it while "_EmissionColor" fades).
  engine::Color baseColor = engine::Color::white();

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& c) override;

  // The streak word of a centred landing that leaves `centerLanding` (1 to 5).
  static const char* Word(int centerLanding);
};

// The surface of the platform that ends a batch.
class staticGround : public Surface {
 public:
  bool scoreAdded = false;
  bool blockReached = false;
  float platformJump = 1;  // extra height of the next batch's first platform
  engine::Ref<engine::GameObject> parent;
  engine::Ref<engine::AudioSource> soundSource;
  engine::AudioClipPtr fireSound;

  void Start() override;
  void OnCollisionEnter(const engine::Collision& c) override;
};

// A trigger at a platform's centre: a collider entering from above marks the
// surface it sits on.
class perfectTarget : public engine::Component, public engine::ITriggerHandler {
 public:
  void OnTriggerEnter(engine::Collider* other) override;
};

// The starting platform: it carries the cube like the others.
class fristPlatform : public engine::Component, public engine::ICollisionHandler {
 public:
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnCollisionExit(const engine::Collision& c) override;
};

// A batch end that also moves the background on to its next colours.
class edit : public engine::Component, public engine::ICollisionHandler {
 public:
  bool blockReached = false;
  int32_t g = 0;
  void OnCollisionEnter(const engine::Collision& c) override;
};

}  // namespace arena::jump
