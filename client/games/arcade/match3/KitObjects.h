#pragma once
// The kit's objects that outlive a scene load, each the single instance of
// its kind (a copy brought by a later load removes itself when it wakes):
// the background music, the sound manager, the puzzle manager (which writes
// the kit's preferences on its first wake) and the canvas of the scene
// transition fade.
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/media/Audio.h"
#include "engine/ui/Graphic.h"

namespace arena::match3 {

class BackgroundMusic : public engine::Component {
 public:
  static BackgroundMusic* instance;
  engine::AudioClipPtr music;
  void Awake() override;
  void OnDestroy() override;
};

class SoundManager : public engine::Component {
 public:
  static SoundManager* instance;
  // The kit's sounds by name ("swap", "swap_back", "match", "cascade", "win", "time_up").
  std::vector<engine::AudioClipPtr> clips;
  // Plays the named sound on the live manager while sound is on.
  static void Play(std::string_view name);
  void Awake() override;
  void OnDestroy() override;
};

class PuzzleMatchManager : public engine::Component {
 public:
  static PuzzleMatchManager* instance;
  void Awake() override;
  void OnDestroy() override;
};

// A fade over everything: the first fade of a run makes the "Transition"
// canvas, which stays across scene loads and is reused by later fades.
class Transition : public engine::Component {
 public:
  static Transition* instance;
  engine::Ref<engine::Image> cover;
  float duration = 0.5f;
  // Fades in from the dark colour (a scene that has just loaded).
  static void FadeIn(float seconds = 0.5f);
  void Update() override;
  void OnDestroy() override;

 private:
  float left_ = 0;
};

}  // namespace arena::match3
