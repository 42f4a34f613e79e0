#pragma once
// Small scripts of the cricket scenes.
#include <vector>

#include "engine/Engine.h"
#include "engine/media/Texture2D.h"

namespace arena {

// The bat's pointer handlers without a bat.
class ClickEvnt : public engine::Component {
 public:
  bool drag = false;
  float speedx = -12, speedy = -10;
  void PointerDown() { drag = true; }
  void PointerUp() {
    drag = false;
    speedx = -12;
    speedy = -10;
  }
};

// The batsman's helmet takes the first of its textures at scene start.
class UniformController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> head;
  std::vector<engine::TexturePtr> headArr;
  void Start() override;
};

// Removes its object 2 s after it is switched on.
class DestroySOund : public engine::Component {
 public:
  void OnEnable() override { engine::Destroy(gameObject(), 2); }
};

// Turns its object about z at Speed degrees per second (clockwise).
class Roate_hELI : public engine::Component {
 public:
  float Speed = 180;
  void Update() override;
};

class CricketMultiplayer : public engine::Component {};

}  // namespace arena
