#pragma once
// The offline cricket's menus and the small controls its game scenes share:
// the title screen, the main menu with its panels, the tab strips, the scene
// buttons, the texture buttons, the sound toggle, the pause panel's controls
// and the match card's start button. None of them touches the contest side
// of the app (no GameManager, no server, no ads).
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/media/Animator.h"
#include "engine/media/Audio.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ScreenTexture.h"

namespace arena::offline {

// The addresses the menus open, set from the app's settings.
struct OfflineLinks {
  std::string moreGames;  // the developer's page in the app store
  std::string moreApps;   // the developer's second store page (the "More" button)
  std::string rate;       // the app's own store page, for rating
  std::string social;     // the studio's page on a social network
  static OfflineLinks& current();
};

// Scene names of the offline modes.
inline constexpr const char* kTitleScene = "Menu";
inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kSelectionScene = "SceneSelection";
inline constexpr const char* kCreditsScene = "Credits";

namespace title {
// The title screen: any key or press opens the mode selection; Back quits.
class Menu : public engine::Component {
 public:
  void Update() override;
};
}  // namespace title

class MainMenuController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> PlayMenu, StroyMode, Store, Options, Credits, Loading;
  std::vector<engine::Ref<engine::GameObject>> TopBarButtons, HandAndArrows;
  engine::Ref<engine::GameObject> SoundClick;  // template of a click-sound object

  void Awake() override;
  void Start() override;

  void Quick_Play();
  void WorldCup();
  void MoreGames();
  void Challenge();
  void PlayBtn();
  void PlayAnim();
  void StoryBtn();
  void StroyAnim();
  void StoreBtn();
  void StoreFunc();
  void OptionBtn();
  void CreditsBtn();

 private:
  void Click();
  void Alone(engine::GameObject* shown);
  void Rewind(engine::GameObject* panel, const char* then);
};

// The tab strips of the main menu, on press.
class Play1 : public engine::Component, public engine::IPointerDownHandler {
 public:
  engine::Ref<engine::GameObject> playTab, storyTab, Pstrip, Sstrip, Cstrip, Shstrip, Crstrip;
  void OnPointerDown(engine::PointerEventData&) override;
};
class Story : public engine::Component, public engine::IPointerDownHandler {
 public:
  engine::Ref<engine::GameObject> playTab, storyTab, Pstrip, Sstrip, Cstrip, Shstrip, Crstrip;
  void OnPointerDown(engine::PointerEventData&) override;
};

// Scene buttons, on press.
class QuickMatch : public engine::Component, public engine::IPointerDownHandler {
 public:
  void OnPointerDown(engine::PointerEventData&) override;
};
class WorldCup : public engine::Component, public engine::IPointerDownHandler {
 public:
  void OnPointerDown(engine::PointerEventData&) override;
};

// A texture button that loads a scene on release.
class SceneTextureButton : public engine::TextureButton {
 protected:
  explicit SceneTextureButton(const char* scene) : scene_(scene) {}
  void OnRelease() override { engine::SceneManager::LoadScene(scene_); }

 private:
  const char* scene_;
};
class Back : public SceneTextureButton {
 public:
  Back() : SceneTextureButton(kMainMenuScene) {}
};
class WBack : public SceneTextureButton {
 public:
  WBack() : SceneTextureButton(kMainMenuScene) {}
};
class LBack : public SceneTextureButton {
 public:
  LBack() : SceneTextureButton(kSelectionScene) {}
};
class Credits : public SceneTextureButton {
 public:
  Credits() : SceneTextureButton(kCreditsScene) {}
};
// Click only: the look stays.
class Play : public SceneTextureButton {
 public:
  Play() : SceneTextureButton(kSelectionScene) { showsPressed = false; }
};
class More : public engine::TextureButton {
 public:
  More() { showsPressed = false; }
 protected:
  void OnRelease() override;
};
class Rate : public engine::TextureButton {
 public:
  Rate() { showsPressed = false; }
 protected:
  void OnRelease() override;
};

namespace pause {
// The pause panel's menu button: back to the main menu at normal speed.
class Menu : public engine::TextureButton {
 protected:
  void OnRelease() override;
};
}  // namespace pause

// The mode selection's play button: the page showing picks the mode.
class ScenePlay : public engine::TextureButton {
 public:
  engine::Ref<engine::PagedScrollRect> swipeCtrl;
  void Awake() override;
 protected:
  void OnRelease() override;
};

// The sound toggle: the engine's global audio pause, by the texture showing.
class Sound : public engine::Component, public engine::IPointerDownHandler {
 public:
  engine::Ref<engine::ScreenTexture> sound;
  std::vector<engine::TexturePtr> sound_tex;  // 0 "SPEAKER", 1 "MUTE"
  void Awake() override;
  void Start() override;
  void OnPointerDown(engine::PointerEventData&) override;
};
class Pause : public Sound {};

// The pause panel.
class Resume : public engine::TextureButton {
 public:
  engine::Ref<engine::GameObject> pauseMenu, man;
  static void Continue(engine::GameObject* pauseMenu, engine::GameObject* man);
 protected:
  void OnRelease() override;
};
class ResumeSubMenu1 : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pauseMenu, man;
  void Resume();
};
class HomeSubMenu : public engine::Component {
 public:
  void Home();
};
class StartSubMenu : public engine::Component {
 public:
  engine::Ref<engine::GameObject> subMenu;
  void Hide();
};
// What opens the pause panel: the clock stops, the batsman hides.
class PauseButton : public engine::TextureButton {
 public:
  engine::Ref<engine::GameObject> pauseMenu, man;
 protected:
  void OnRelease() override;
};

class Cross : public engine::Component, public engine::IPointerDownHandler {
 public:
  engine::Ref<engine::GameObject> adObject, admob;
  void OnPointerDown(engine::PointerEventData&) override;
};

class playerController : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  void Start() override;
  void Update() override;
};

}  // namespace arena::offline
