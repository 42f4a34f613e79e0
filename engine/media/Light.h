#pragma once
// Lighting as state: directional lights (the sun of a 3D game scene) and the
// scene-wide settings a front end reads when it shades meshes: the ambient
// colour and linear fog. Kept per engine, so each test starts unlit.
#include "engine/Engine.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1;

  // The light shines along the object's forward axis.
  Vector3 direction() const { return transform().rotation() * Vector3::forward(); }

  // The brightest enabled directional light, or null.
  static Light* sun();

  void OnEnable() override;
  void OnDisable() override;
};

enum class FogMode { Linear };

struct RenderSettings {
  // Unset (alpha 0): the main camera's background colour stands in for the sky.
  static Color ambientLight();
  static void SetAmbientLight(Color c);
  static bool fog();
  static void SetFog(bool on, Color colour, float startDistance, float endDistance);
  static Color fogColor();
  static float fogStartDistance();
  static float fogEndDistance();
};

}  // namespace engine
