/*
 * Mixes playing clips into 16-bit sound and feeds it to an SDL device. Play copies a clip into a
 * voice and adds it to the mixer; SDL calls Callback from its own thread when it needs a block,
 * and Mix sums the voices into it. Both sides share the mixer, so engine calls hold the device
 * lock while they change it, and SDL holds the same lock during the callback. The destructor
 * closes the device before the mixer goes.
 */
#include "app/SdlAudio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace arena {

using engine::VoiceId;

// ---------------------------------------------------------------- mixer

AudioMixer::AudioMixer(int outputRate, int outputChannels)
    : rate_(outputRate > 0 ? outputRate : 48000), channels_(std::clamp(outputChannels, 1, 2)) {}

AudioMixer::Voice AudioMixer::MakeVoice(const engine::AudioClip& clip, float volume, float pitch, bool loop,
                                        int outputRate) {
  Voice v;
  v.channels = std::max(1, clip.channels);
  // A clip shorter than one frame leaves `samples` null and Add drops the voice, so Mix does not
  // meet a length of 0 frames, for which fmod would give NaN.
  if (clip.samples.size() >= static_cast<size_t>(v.channels))
    v.samples = std::make_shared<const std::vector<int16_t>>(clip.samples);
  // A 22050 Hz clip at pitch 2 on a 48000 Hz device moves 0.91875 source frames per output frame.
  // A negative pitch plays forward at the same speed.
  v.step = static_cast<double>(std::max(1, clip.frequency)) * std::fabs(pitch) / std::max(1, outputRate);
  v.volume = std::max(0.f, volume);
  v.loop = loop;
  return v;
}

VoiceId AudioMixer::Play(const engine::AudioClip& clip, float volume, float pitch, bool loop) {
  Voice v = MakeVoice(clip, volume, pitch, loop, rate_);
  v.id = NextId();
  VoiceId id = v.id;
  Add(std::move(v));
  return id;
}

void AudioMixer::Add(Voice v) {
  if (!v.samples || v.samples->empty()) return;  // nothing to hear
  voices_.push_back(std::move(v));
}

void AudioMixer::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
  for (Voice& v : voices_)
    if (v.id == voice) v.volume = std::max(0.f, volume);
}

void AudioMixer::SetMasterVolume(float volume) { master_ = std::clamp(volume, 0.f, 1.f); }

bool AudioMixer::IsPlaying(VoiceId voice) const {
  return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::Mix(int16_t* out, int frames) {
  if (frames <= 0) return;
  const size_t n = static_cast<size_t>(frames) * channels_;
  if (paused_ || voices_.empty()) {
    std::fill_n(out, n, int16_t{0});
    return;
  }
  // The buffer only grows, so the audio thread allocates just when a block is larger than those
  // before it. Summing in float lets voices pass the 16-bit range partway; the clamp comes once,
  // at the end.
  if (acc_.size() < n) acc_.resize(n);
  std::fill_n(acc_.begin(), n, 0.f);
  for (Voice& v : voices_) {
    const std::vector<int16_t>& s = *v.samples;
    const int ch = v.channels;
    const size_t clipFrames = s.size() / static_cast<size_t>(ch);
    const float gain = v.volume * master_ / 32768.f;
    // A mono clip answers channel 1 with its channel 0, so it sounds on both sides.
    auto sample = [&](size_t frame, int c) { return static_cast<float>(s[frame * ch + std::min(c, ch - 1)]); };
    for (int f = 0; f < frames; ++f) {
      if (v.position >= static_cast<double>(clipFrames)) {
        if (!v.loop) break;
        // Keeps the overshoot, so a loop does not drift: in a 100-frame clip, position 100.5 goes
        // on at 0.5. fmod also copes with a step longer than the clip.
        v.position = std::fmod(v.position, static_cast<double>(clipFrames));
      }
      size_t i0 = static_cast<size_t>(v.position);
      // At the last frame a loop blends into frame 0, while a one-shot voice holds that frame.
      size_t i1 = i0 + 1 < clipFrames ? i0 + 1 : (v.loop ? 0 : i0);
      float t = static_cast<float>(v.position - static_cast<double>(i0));
      for (int c = 0; c < channels_; ++c) {
        float a, b;
        if (channels_ == 1 && ch > 1) {  // a stereo clip on a mono device: both sides
          a = (sample(i0, 0) + sample(i0, 1)) / 2;
          b = (sample(i1, 0) + sample(i1, 1)) / 2;
        } else {
          a = sample(i0, c);
          b = sample(i1, c);
        }
        acc_[static_cast<size_t>(f) * channels_ + c] += (a + (b - a) * t) * gain;
      }
      v.position += v.step;
    }
  }
  std::erase_if(voices_, [](const Voice& v) {
    return !v.loop && v.position >= static_cast<double>(v.samples->size() / static_cast<size_t>(v.channels));
  });
  // A sum of 1.0 would become 32768, one more than int16_t holds, so the upper limit is
  // 32767/32768; -1 gives -32768, which fits.
  for (size_t i = 0; i < n; ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(acc_[i], -1.f, 32767.f / 32768.f) * 32768.f));
}

// ---------------------------------------------------------------- device

namespace {

// The sound libraries under SDL print their own lines to stderr when there is
// no sound card; while the device opens those go nowhere, and a failure is
// told once by InstallSdlAudio.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirected only when the old descriptor was saved, as otherwise it could not be put back.
    // The change is process-wide: lines from other threads vanish too until the destructor runs.
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

SdlAudioBackend::SdlAudioBackend(uint32_t device, int rate, int channels)
    : device_(device), mixer_(rate, channels) {}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  // The device calls back into the object, so the object comes first; the
  // device opens paused, and the mixer is set to its real rate before it starts.
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend(0, 48000, 2));
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = b.get();
  // The device may change just the rate. SDL converts the format and channel count if it must,
  // which is why the mixer can rely on 16-bit stereo.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (dev == 0) {
    if (error) *error = SDL_GetError();
    b.reset();  // its destructor closes nothing and leaves the subsystem
    return nullptr;
  }
  b->device_ = dev;
  // Replacing the mixer needs no lock, as the callback does not run until the next line unpauses
  // the device.
  b->mixer_ = AudioMixer(have.freq, 2);
  SDL_PauseAudioDevice(dev, 0);
  return b;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int bytes) {
  AudioMixer& m = static_cast<SdlAudioBackend*>(self)->mixer_;
  // A block of 4096 bytes in 16-bit stereo is 4096 / 4 = 1024 frames.
  int frames = bytes / static_cast<int>(sizeof(int16_t) * m.outputChannels());
  m.Mix(reinterpret_cast<int16_t*>(stream), frames);
}

VoiceId SdlAudioBackend::Play(const engine::AudioClip& clip, float volume, float pitch, bool loop) {
  // The copy of the samples is made before taking the lock, so the device never waits on it.
  AudioMixer::Voice v = AudioMixer::MakeVoice(clip, volume, pitch, loop, mixer_.outputRate());
  SDL_LockAudioDevice(device_);
  v.id = mixer_.NextId();
  VoiceId id = v.id;
  mixer_.Add(std::move(v));
  SDL_UnlockAudioDevice(device_);
  return id;
}

void SdlAudioBackend::Stop(VoiceId voice) {
  SDL_LockAudioDevice(device_);
  mixer_.Stop(voice);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
  SDL_LockAudioDevice(device_);
  mixer_.SetVolume(voice, volume);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::SetPaused(bool paused) {
  SDL_LockAudioDevice(device_);
  // The mixer pauses, not the device: the callback goes on and delivers silence, and the voices
  // keep their positions.
  mixer_.SetPaused(paused);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::SetMasterVolume(float volume) {
  SDL_LockAudioDevice(device_);
  mixer_.SetMasterVolume(volume);
  SDL_UnlockAudioDevice(device_);
}

bool InstallSdlAudio() {
  std::string why;
  std::unique_ptr<SdlAudioBackend> b = SdlAudioBackend::Open(&why);
  if (!b) {
    std::cerr << "arena: no audio device (" << why << "); sound is off\n";
    engine::AudioListener::SetBackend(nullptr);
    return false;
  }
  engine::AudioListener::SetBackend(std::move(b));  // applies the current pause and master volume
  return true;
}

}  // namespace arena
