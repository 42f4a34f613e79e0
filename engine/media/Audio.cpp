/*
 * Drives sound for sources and the global listener through the back end held in the engine's
 * MediaState. A source keeps its own clock next to the back end's voice: Play starts both, and
 * Update pushes volume changes and advances the clock, because the back end never reports that a
 * sound has ended. One-shots run beside the main voice, each with its own countdown. Disabling the
 * source stops them all.
 */
#include "engine/media/Audio.h"

#include "engine/media/MediaState.h"

namespace engine {

bool AudioListener::pause() { return MediaState::Get().audioPaused; }
void AudioListener::SetPause(bool paused) {
  auto& m = MediaState::Get();
  m.audioPaused = paused;
  m.audio->SetPaused(paused);
}
float AudioListener::volume() { return MediaState::Get().masterVolume; }
void AudioListener::SetVolume(float v) {
  auto& m = MediaState::Get();
  m.masterVolume = Mathf::Clamp01(v);
  m.audio->SetMasterVolume(m.masterVolume);
}
void AudioListener::SetBackend(std::unique_ptr<AudioBackend> backend) {
  auto& m = MediaState::Get();
  // A null argument becomes the silent back end, so the calls below and later ones need no null
  // check.
  m.audio = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  // The new back end knows nothing of earlier settings, so the current volume and pause are sent
  // again.
  m.audio->SetMasterVolume(m.masterVolume);
  m.audio->SetPaused(m.audioPaused);
}
AudioBackend& AudioListener::backend() { return *MediaState::Get().audio; }
const std::vector<std::string>& AudioListener::playedClips() { return MediaState::Get().played; }

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  if (!clip) return;
  auto& m = MediaState::Get();
  // Restarting replaces only the main voice; one-shots keep sounding.
  if (voice_) m.audio->Stop(voice_);
  playing_ = true;
  paused_ = false;
  time_ = 0;
  sentVolume_ = mute ? 0.f : volume;
  voice_ = m.audio->Play(*clip, sentVolume_, pitch, loop);
  m.played.push_back(clip->name);
}

void AudioSource::Stop() {
  if (voice_) MediaState::Get().audio->Stop(voice_);
  voice_ = 0;
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

// Pausing a stopped source does nothing, so a later Play is not affected.
void AudioSource::Pause() { paused_ = playing_; }
void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
  if (!c) return;
  auto& m = MediaState::Get();
  VoiceId v = m.audio->Play(*c, mute ? 0.f : volume * volumeScale, pitch, false);
  // Playing time in seconds: a 2 s clip at pitch 2 lasts 1 s. The 0.01 floor avoids dividing by
  // zero at pitch 0.
  oneShots_.push_back({v, c->length / std::max(0.01f, std::fabs(pitch))});
  m.played.push_back(c->name);
}

bool AudioSource::isPlaying() const { return (playing_ && !paused_) || !oneShots_.empty(); }

void AudioSource::Update() {
  // Volume, mute and pause set after Play reach the back end here. The back
  // end has no per-voice pause, so a paused source is silenced while its
  // voice runs on.
  if (voice_) {
    const float want = (mute || paused_) ? 0.f : volume;
    if (want != sentVolume_) {
      MediaState::Get().audio->SetVolume(voice_, want);
      sentVolume_ = want;
    }
  }
  bool listenerPaused = AudioListener::pause() && !ignoreListenerPause;
  // Returning here freezes the clip clock and the one-shot countdowns during a listener pause.
  if (listenerPaused) return;
  float dt = Time::unscaledDeltaTime();
  if (playing_ && !paused_ && clip) {
    time_ += dt * std::fabs(pitch);
    if (time_ >= clip->length) {
      if (loop && clip->length > 0) {
        // Keeps the overshoot, so a 2 s loop at 2.3 s goes on from 0.3. A zero-length clip takes
        // the other branch, as fmod by zero gives NaN.
        time_ = std::fmod(time_, clip->length);
      } else {
        playing_ = false;
        time_ = 0;
        voice_ = 0;
      }
    }
  }
  for (auto& s : oneShots_) s.left -= dt;
  std::erase_if(oneShots_, [](const OneShot& s) { return s.left <= 0; });
}

void AudioSource::OnDisable() {
  Stop();
  auto& m = MediaState::Get();
  for (auto& s : oneShots_) m.audio->Stop(s.voice);
  oneShots_.clear();
}

}  // namespace engine
