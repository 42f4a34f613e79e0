/*
 * Keeps the match-3 objects that survive scene loads. The music, sound and puzzle managers claim
 * their static instance in Awake through KeepFirst, and whichever object holds the pointer clears
 * it in OnDestroy. Transition has no Awake here: its first FadeIn builds the canvas and sets the
 * instance, and Update then counts the fade down. The puzzle manager writes the sound and music
 * preferences that the other two read.
 */
#include "client/games/arcade/match3/KitObjects.h"

#include "client/core/Resources.h"
#include "client/games/arcade/match3/Level.h"
#include "engine/ui/UiFactory.h"
#include "platform/prefs/PlayerPrefs.h"

namespace arena::match3 {

using platform::PlayerPrefs;

namespace {
// One instance per kind: a later copy removes its own object.
template <class T>
bool KeepFirst(T* self) {
  if (T::instance && T::instance != self) {
    engine::Destroy(self->gameObject());
    return false;
  }
  T::instance = self;
  engine::DontDestroyOnLoad(self->gameObject());
  return true;
}
}  // namespace

BackgroundMusic* BackgroundMusic::instance = nullptr;
SoundManager* SoundManager::instance = nullptr;
PuzzleMatchManager* PuzzleMatchManager::instance = nullptr;
Transition* Transition::instance = nullptr;

void BackgroundMusic::Awake() {
  if (!KeepFirst(this)) return;
  auto* source = GetComponent<engine::AudioSource>();
  // The default of 1 matches what PuzzleMatchManager writes, so the music starts even when this
  // object wakes before the key exists.
  if (source && music && PlayerPrefs::GetInt("music_enabled", 1) == 1) {
    source->clip = music;
    source->loop = true;
    source->volume = 0.5f;
    source->Play();
  }
}
void BackgroundMusic::OnDestroy() {
  // A copy that KeepFirst destroyed also gets here, so the check stops it from clearing the
  // pointer to the survivor.
  if (instance == this) instance = nullptr;
}

void SoundManager::Awake() { KeepFirst(this); }
void SoundManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SoundManager::Play(std::string_view name) {
  SoundManager* s = instance;
  if (!s || PlayerPrefs::GetInt("sound_enabled", 1) != 1) return;
  auto* source = s->GetComponent<engine::AudioSource>();
  if (!source) return;
  // Null entries are skipped and the first clip with the name wins; an unknown name plays nothing.
  for (const auto& c : s->clips)
    if (c && c->name == name) {
      source->PlayOneShot(c);
      return;
    }
}

void PuzzleMatchManager::Awake() {
  if (!KeepFirst(this)) return;
  GameConfiguration config;
  // When the text is missing or does not parse, config keeps its own defaults of 5 lives and 0
  // coins.
  if (auto text = Resources::LoadText("game_configuration"))
    if (auto c = ParseGameConfiguration(*text)) config = *c;
  // The HasKey tests keep values saved by an earlier run; without them each start would reset
  // lives, coins and settings.
  if (!PlayerPrefs::HasKey("num_lives")) PlayerPrefs::SetInt("num_lives", config.maxLives);
  if (!PlayerPrefs::HasKey("num_coins")) PlayerPrefs::SetInt("num_coins", config.initialCoins);
  if (!PlayerPrefs::HasKey("sound_enabled")) PlayerPrefs::SetInt("sound_enabled", 1);
  if (!PlayerPrefs::HasKey("music_enabled")) PlayerPrefs::SetInt("music_enabled", 1);
}
void PuzzleMatchManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Transition::FadeIn(float seconds) {
  if (!instance) {
    engine::Canvas* canvas = engine::MakeCanvas("Transition", 100);
    engine::DontDestroyOnLoad(canvas->gameObject());
    auto* t = canvas->gameObject()->AddComponent<Transition>();
    engine::Image* cover = engine::MakePanel("Cover", canvas->gameObject(), engine::UiRect::Stretch(),
                                             engine::Color::Hex("#0E1A2B"));
    cover->raycastTarget = false;  // a fade never takes a touch
    t->cover = cover;
    instance = t;
  }
  // Both are set together so that left_ / duration starts at 1; a call during a running fade
  // restarts it from full cover.
  instance->duration = seconds;
  instance->left_ = seconds;
  if (instance->cover) {
    instance->cover->color.a = 1;
    instance->cover->gameObject()->SetActive(true);
  }
}

void Transition::Update() {
  if (left_ <= 0 || !cover) return;
  // Unscaled time lets the fade run on while the game's time scale is 0.
  left_ -= engine::Time::unscaledDeltaTime();
  // With a duration of 0.5 and 0.2 s left, the alpha is 0.4.
  cover->color.a = left_ > 0 ? left_ / duration : 0;
  if (left_ <= 0) cover->gameObject()->SetActive(false);  // faded out: nothing left to draw
}

void Transition::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace arena::match3
