#pragma once
// Media state kept per engine: the logical screen, the cameras and the audio
// back end. Installed on first use, so each new Engine starts fresh.
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/media/Audio.h"
#include "engine/media/Screen.h"

namespace engine {

class Camera;
class Light;
class ParticleSystem;

class MediaState : public EngineService {
 public:
  static MediaState& Get();
  int order() const override { return 50; }

  int width = 720, height = 1280;
  float dpi = 320;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  bool sleepNever = false;
  std::map<int, Screen::Listener> listeners;
  int nextListener = 0;
  void NotifyScreen();

  std::vector<Ref<Camera>> cameras;
  std::vector<Ref<Light>> lights;
  std::vector<Ref<ParticleSystem>> particleSystems;
  struct DrawPose {
    Vector3 fromPos, toPos;
    Quaternion fromRot, toRot;
    bool stepping = false, valid = false;
  };
  std::unordered_map<const GameObject*, DrawPose> drawPoses;
  // Entries of bodies that left, reused by the next: pooled balls come and go.
  std::vector<std::unordered_map<const GameObject*, DrawPose>::node_type> spareDrawPoses;
  Color ambientLight = Color::clear();
  bool fog = false;
  Color fogColor = Color::Hex("#C8D8EC");
  float fogStart = 20, fogEnd = 80;

  std::unique_ptr<AudioBackend> audio = std::make_unique<NullAudioBackend>();
  bool audioPaused = false;
  float masterVolume = 1;
  std::vector<std::string> played;
};

}  // namespace engine
