#pragma once
// The offline cricket's shared controls, each added to a scene with one call
// on the scene's landscape canvas (1280 x 720, see OfflineCanvas):
//
//   GameObject* ui = OfflineCanvas();
//   AddOfflineBack<offline::LBack>(ui);                 // top-left: back to "SceneSelection"
//   AddSoundToggle(ui);                                 // top-right: the global mute
//   AddPausePanel(ui, batsman);                         // pause icon, panel with resume / menu / home
//   AddMatchCardStart(matchCard);                       // the card's start button (StartSubMenu.Hide)
//
// Texture buttons are screen texture elements with a painted picture (entry 0
// normal, 1 pressed) and an icon or word over it, clicking through their own
// audio source.
#include <string>

#include "client/games/cricket/offline/OfflineMenus.h"
#include "engine/ui/Icons.h"
#include "engine/ui/UiFactory.h"

namespace arena {

// A rounded-corner picture in `fill`, named `name` (what scripts see as the texture's name).
engine::TexturePtr OfflinePicture(const std::string& name, engine::Vector2 size, engine::Color fill);
// The sound toggle's pictures: a speaker, with sound waves ("SPEAKER") or crossed out ("MUTE").
engine::TexturePtr SpeakerPicture(bool muted);

// The landscape canvas the offline scenes draw their controls on.
engine::GameObject* OfflineCanvas(const std::string& name = "Canvas");

// A texture button of type B: a `size` picture at screen fractions `at`, with
// `label` (a word or an icon) over it.
engine::TextureButton* AddTextureButton(engine::TextureButton* button, engine::Vector3 at, engine::Vector2 size,
                                        const std::string& label, engine::Color fill, int textSize);
template <class B>
B* AddTextureButton(const std::string& name, engine::GameObject* parent, engine::Vector3 at, engine::Vector2 size,
                    const std::string& label, engine::Color fill = engine::Style::primary(),
                    int textSize = engine::Style::bodySize) {
  engine::GameObject* g = engine::GameObject::New(name, parent);
  return static_cast<B*>(AddTextureButton(g->AddComponent<B>(), at, size, label, fill, textSize));
}

// The round back button at the top-left, named "BackButton" (Back, WBack or LBack).
template <class B>
B* AddOfflineBack(engine::GameObject* canvas) {
  return AddTextureButton<B>("BackButton", canvas, {0.045f, 0.915f, 5}, {88, 88}, engine::Icons::back,
                             engine::Style::secondary(), 44);
}
// The sound toggle "SoundButton" at the top-right.
offline::Sound* AddSoundToggle(engine::GameObject* canvas, engine::Vector3 at = {0.955f, 0.915f, 5});
// The pause button "PauseButton" beside the sound toggle and the hidden panel
// "PauseMenu" with "ResumeButton", "MenuButton" (to "MainMenu" at normal speed)
// and "HomeButton"; pausing stops the clock and hides `man`, resuming undoes both.
engine::GameObject* AddPausePanel(engine::GameObject* canvas, engine::GameObject* man);
// The match card's start button "StartButton", centred at the card's bottom: it hides the card.
offline::StartSubMenu* AddMatchCardStart(engine::GameObject* card);

}  // namespace arena
