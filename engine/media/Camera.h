#pragma once
// A camera as state. Screen coordinates are logical screen units with the
// origin at the lower-left corner and y up; z of a screen point is the
// distance in front of the camera along its forward axis.
#include "engine/Engine.h"
#include "engine/media/Rect.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  bool orthographic = true;
  float orthographicSize = 5;  // half the view height in world units
  float fieldOfView = 60;      // vertical, degrees
  float nearClipPlane = 0.3f, farClipPlane = 1000;
  float depth = 0;
  Color backgroundColor = Color::Hex("#0E1A2B");
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  int cullingMask = -1;

  // The first enabled camera tagged "MainCamera", else the first enabled one.
  static Camera* main();
  static std::vector<Camera*> allCameras();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  Vector3 position() const { return transform().position(); }

  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // Ray from the camera through a screen point (direction normalised).
  void ScreenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float UnitsPerPixel(float depth) const;
};

}  // namespace engine
