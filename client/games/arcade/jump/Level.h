#pragma once
// The world of the platform-jump game: the level generator that stacks
// platforms upward in batches (moving platforms, then one fixed platform at
// the top that builds the next batch when the cube lands on it), the moving
// platforms that slide between the edges of the screen band, the two-tone
// background, the camera that climbs with the cube and the level progress bar.
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/media/Camera.h"
#include "engine/media/Material.h"
#include "engine/media/Renderers.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/ui/UI.h"

namespace arena::jump {

// The scene object named "levelGenrator".
class levelGenrator : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> platformTemplates;  // short, mid, long
  engine::Ref<engine::GameObject> staticPlatform;
  engine::Ref<engine::GameObject> firstPlatform;
  float levelWidth = 3;
  int32_t nextPlatformHeight = 4;
  float extraPlatformHeight = 0;
  int32_t shortPlatformPercentage = 0, midPlatformPercentage = 0, longPlatformPercentage = 0;
  engine::Vector3 spwanPosition;
  int32_t platformNumber = 0;
  float nextX = 0;
  std::vector<engine::MaterialPtr> groundMaterial;
  engine::Ref<engine::Text> levelNoText;

  // One batch of level L.
  void createlevel(int L);
  void destroyPlatform(engine::GameObject* platform);

  void Start() override;

 private:
  void PlacePlatform(int n);
};

// A moving platform.
class platformScript : public engine::Component {
 public:
  // Set by the generator for each batch.
  static float minSpeed, maxSpeed;
  static float maxWidthInches;

  float speed = 0;
  float initVel = 0;
  float minX = 0, maxX = 0, minY = 0;  // screen pixels
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::GameObject> Ground;  // the child "ground"
  bool PlatformDistoryed = false;

  // The screen size of the surface's collider bounds.
  engine::Vector3 getScreenSize() const;

  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Ref<engine::Collider> surface_;
  engine::Ref<levelGenrator> generator_;
};

// One colour set of the background.
struct backgroundColors {
  engine::Color topColor;
  engine::Color bottomColor;
};

// The scene object named "background": its own colour over the whole view and
// "bottomBG", which fades its colour in from the bottom.
class background : public engine::Component {
 public:
  std::vector<backgroundColors> bgColors;  // at least 3
  engine::Color colorNow, colorLater, bottomColorNow, bottomColorLater;
  bool startChanging = false;
  int32_t bgColorNumber = 0, nextBgColorNumber = 0;
  float t = 0.5f;
  engine::Ref<engine::MeshRenderer> top;     // its own picture
  engine::Ref<engine::MeshRenderer> bottom;  // the child "bottomBG"

  // Starts the blend from colour set k mod 3 to the next one.
  void changeColors(int k);

  void Start() override;
  void Update() override;

 private:
  void Apply();
};

// On the camera: rises with the cube, never falls, and scrolls the stars.
class cameraFollow : public engine::Component {
 public:
  static float backgroundSpeed;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::GameObject> backgroundStars, backgroundStars2;
  void LateUpdate() override;
};

// The level progress bar.
class sliderManager : public engine::Component {
 public:
  static int32_t donePlatfrom;  // platforms scored in the current batch
  static float value;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> currentLevel, nextLevel;

  void Start() override;
  void Update() override;

 private:
  int shownLevel_ = -1;
};

}  // namespace arena::jump
