#pragma once
// Sound for the desktop window: a software mixer of the playing clips and an
// audio back end that feeds it to an SDL2 audio device. The window installs
// the back end; headless runs and tests keep the silent one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/Audio.h"

namespace arena {

// Mixes the playing voices into interleaved 16-bit frames. Each voice reads
// its clip's PCM at clip rate x |pitch| per output second (linear
// interpolation between samples), scaled by its volume and the master volume;
// a looping voice wraps, another ends at its last sample. While paused the
// output is silence and no voice moves on. Not thread-safe: the back end
// locks around every call.
class AudioMixer {
 public:
  explicit AudioMixer(int outputRate = 48000, int outputChannels = 2);

  // A clip without PCM samples gets an id but makes no sound.
  engine::VoiceId Play(const engine::AudioClip& clip, float volume, float pitch, bool loop);
  void Stop(engine::VoiceId voice);
  void SetVolume(engine::VoiceId voice, float volume);
  void SetPaused(bool paused) { paused_ = paused; }
  void SetMasterVolume(float volume);

  // Overwrites `frames` frames of `out` (outputChannels samples each).
  void Mix(int16_t* out, int frames);

  bool IsPlaying(engine::VoiceId voice) const;
  size_t voiceCount() const { return voices_.size(); }
  int outputRate() const { return rate_; }
  int outputChannels() const { return channels_; }

  // The voice's samples, copied at Play so a clip freed while it sounds
  // cannot be read after it is gone.
  struct Voice {
    engine::VoiceId id = 0;
    std::shared_ptr<const std::vector<int16_t>> samples;
    int channels = 1;
    double position = 0;  // in source frames
    double step = 1;      // source frames per output frame
    float volume = 1;
    bool loop = false;
  };
  // Adds a voice made elsewhere (the device back end copies outside its lock).
  void Add(Voice v);
  static Voice MakeVoice(const engine::AudioClip& clip, float volume, float pitch, bool loop, int outputRate);
  engine::VoiceId NextId() { return ++lastId_; }

 private:
  int rate_, channels_;
  float master_ = 1;
  bool paused_ = false;
  engine::VoiceId lastId_ = 0;
  std::vector<Voice> voices_;
  std::vector<float> acc_;  // mixing buffer, grown once
};

// An audio back end on the default SDL2 audio device.
class SdlAudioBackend : public engine::AudioBackend {
 public:
  // Opens the device, or returns null with the reason.
  static std::unique_ptr<SdlAudioBackend> Open(std::string* error);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;

  engine::VoiceId Play(const engine::AudioClip& clip, float volume, float pitch, bool loop) override;
  void Stop(engine::VoiceId voice) override;
  void SetVolume(engine::VoiceId voice, float volume) override;
  void SetPaused(bool paused) override;
  void SetMasterVolume(float volume) override;

 private:
  SdlAudioBackend(uint32_t device, int rate, int channels);
  static void Callback(void* self, uint8_t* stream, int bytes);
  uint32_t device_;
  AudioMixer mixer_;
};

// Makes SDL audio the engine's back end. With no device it keeps the silent
// one and says so in one line on stderr. Returns whether sound is on.
bool InstallSdlAudio();

}  // namespace arena
