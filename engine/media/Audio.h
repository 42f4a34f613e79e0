#pragma once
// Audio as state, with a pluggable back end. Sources record what they play;
// the back end (null by default, which plays nothing) is told about every
// start and stop so a window front end can make sound. Global pause and master
// volume are on AudioListener.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace engine {

struct AudioClip {
  std::string name;
  float length = 1;  // seconds
  int frequency = 44100;
  int channels = 1;
  std::vector<int16_t> samples;  // optional PCM, interleaved
  static std::shared_ptr<AudioClip> Create(std::string name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->length = length;
    return c;
  }
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

// Back-end handle of one playing sound.
using VoiceId = uint64_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual void SetMasterVolume(float volume) = 0;
};

// Plays nothing; hands out ids so callers behave as with a real device.
class NullAudioBackend : public AudioBackend {
 public:
  VoiceId Play(const AudioClip&, float, float, bool) override { return ++next_; }
  void Stop(VoiceId) override {}
  void SetVolume(VoiceId, float) override {}
  void SetPaused(bool) override {}
  void SetMasterVolume(float) override {}

 private:
  VoiceId next_ = 0;
};

struct AudioListener {
  static bool pause();
  static void SetPause(bool paused);
  static float volume();
  static void SetVolume(float v);  // clamped to [0, 1]
  // Replaces the back end (null restores the silent one).
  static void SetBackend(std::unique_ptr<AudioBackend> backend);
  static AudioBackend& backend();
  // Every clip started since the engine began, by name, for tests and logs.
  static const std::vector<std::string>& playedClips();
};

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  bool ignoreListenerPause = false;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1);
  bool isPlaying() const;
  float time() const { return time_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  VoiceId voice_ = 0;
  float sentVolume_ = 0;  // what the back end was last told for voice_
  struct OneShot {
    VoiceId voice;
    float left;
  };
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
