/*
 * Connects the offline menus, buttons and pause panels to scenes, links and panel visibility. The
 * main menu keeps its panels exclusive through Alone and delays some changes through Rewind, which
 * lets a panel's animation run back first. Pausing works through the global time scale and muting
 * through the audio listener, so both reach beyond the object that sets them. The show and hide
 * helpers accept null, so a panel that is not set is simply passed over.
 */
#include "client/games/cricket/offline/OfflineMenus.h"

#include "engine/input/Input.h"
#include "platform/device/Device.h"
#include "platform/prefs/PlayerPrefs.h"

namespace arena::offline {

using namespace engine;

namespace {
void HideObj(GameObject* g) {
  if (g) g->SetActive(false);
}
void ShowObj(GameObject* g) {
  if (g) g->SetActive(true);
}
}  // namespace

OfflineLinks& OfflineLinks::current() {
  // Built on first use and shared by all callers; a change made through the reference applies to
  // links opened later.
  static OfflineLinks links;
  return links;
}

// --- title screen

void title::Menu::Update() {
  // Back is a key too: it opens the selection and then quits, in that order.
  if (Input::anyKeyDown()) SceneManager::LoadScene(kSelectionScene);
  if (Input::backPressed()) platform::Device::Quit();
}

// --- main menu

void MainMenuController::Awake() {
  // Rewind invokes these by name, so each string has to match the one passed there, odd spelling
  // included.
  RegisterMethod("PlayAnim", [this] { PlayAnim(); });
  RegisterMethod("StroyAnim", [this] { StroyAnim(); });
  RegisterMethod("StoreFunc", [this] { StoreFunc(); });
}

void MainMenuController::Start() {
  // Cleared on entering the menu, so a 1 from an earlier Quick_Play does not linger.
  platform::PlayerPrefs::SetInt("QucikBtn", 0);
  if (platform::PlayerPrefs::GetInt("Off_Hand") == 1)
    for (size_t i = 0; i < HandAndArrows.size() && i < 4; ++i) HideObj(HandAndArrows[i].get());
  ShowObj(PlayMenu.get());
  for (GameObject* g : {StroyMode.get(), Store.get(), Options.get(), Credits.get()}) HideObj(g);
  if (!TopBarButtons.empty()) ShowObj(TopBarButtons[0].get());
}

void MainMenuController::Click() {
  if (GameObject* t = SoundClick.get()) {
    GameObject* copy = Instantiate(t, transform().position(), Quaternion::identity());
    copy->SetActive(true);
    Destroy(copy, 1.0f);
  }
}

void MainMenuController::Alone(GameObject* shown) {
  // The chosen panel is skipped rather than hidden and shown again, so one already open is not
  // restarted. A null choice closes all five.
  for (GameObject* g : {PlayMenu.get(), StroyMode.get(), Store.get(), Options.get(), Credits.get()})
    if (g != shown) HideObj(g);
  ShowObj(shown);
}

void MainMenuController::Rewind(GameObject* panel, const char* then) {
  Click();
  if (panel)
    if (auto* a = panel->GetComponent<Animator>()) {
      a->SetBool("Fwd", false);
      a->SetBool("Inv", true);
    }
  // The half second leaves time for the reverse animation; the wait is the same when the panel has
  // no animator.
  Invoke(then, 0.5f);
}

void MainMenuController::Quick_Play() {
  platform::PlayerPrefs::SetInt("QucikBtn", 1);
  ShowObj(Loading.get());
  SceneManager::LoadScene("InfinitPlay");
}

void MainMenuController::WorldCup() {
  ShowObj(Loading.get());
  SceneManager::LoadScene("Worldcup");
  Debug::Log("WorldCup");
}

void MainMenuController::MoreGames() { platform::Device::OpenURL(OfflineLinks::current().moreGames); }
void MainMenuController::Challenge() { Alone(Store.get()); }
void MainMenuController::StoreFunc() { Alone(Store.get()); }
void MainMenuController::PlayBtn() { Rewind(StroyMode.get(), "PlayAnim"); }
void MainMenuController::StoryBtn() { Rewind(PlayMenu.get(), "StroyAnim"); }
void MainMenuController::StoreBtn() { Rewind(Store.get(), "StoreFunc"); }

void MainMenuController::PlayAnim() {
  Click();
  Alone(PlayMenu.get());
}

void MainMenuController::StroyAnim() {
  Click();
  Alone(StroyMode.get());
}

void MainMenuController::OptionBtn() {
  Click();
  platform::Device::OpenURL(OfflineLinks::current().social);
  for (GameObject* g : {PlayMenu.get(), StroyMode.get(), Store.get(), Credits.get()}) HideObj(g);
}

void MainMenuController::CreditsBtn() {
  Click();
  Alone(Credits.get());
}

// --- tab strips and scene buttons

void Play1::OnPointerDown(PointerEventData&) {
  ShowObj(playTab.get());
  HideObj(storyTab.get());
  ShowObj(Pstrip.get());
  for (GameObject* g : {Sstrip.get(), Cstrip.get(), Shstrip.get(), Crstrip.get()}) HideObj(g);
  Debug::Log("clicked");
}

void Story::OnPointerDown(PointerEventData&) {
  ShowObj(storyTab.get());
  HideObj(playTab.get());
  ShowObj(Sstrip.get());
  for (GameObject* g : {Pstrip.get(), Cstrip.get(), Shstrip.get(), Crstrip.get()}) HideObj(g);
  Debug::Log("clicked");
}

void QuickMatch::OnPointerDown(PointerEventData&) { SceneManager::LoadScene("InfinitPlay"); }
void WorldCup::OnPointerDown(PointerEventData&) { SceneManager::LoadScene("Worldcup"); }

// --- texture buttons

void More::OnRelease() { platform::Device::OpenURL(OfflineLinks::current().moreApps); }
void Rate::OnRelease() { platform::Device::OpenURL(OfflineLinks::current().rate); }

void pause::Menu::OnRelease() {
  // The scale is global: without this, leaving from the pause would carry the stopped time into
  // the menu.
  Time::SetTimeScale(1);
  SceneManager::LoadScene(kMainMenuScene);
}

void ScenePlay::Awake() {
  TextureButton::Awake();
  if (!swipeCtrl) swipeCtrl = GetComponent<PagedScrollRect>();
}

void ScenePlay::OnRelease() {
  PagedScrollRect* pages = swipeCtrl.get();
  if (!pages) return;
  // Pages without a scene, such as 3 and 4, leave the player here.
  switch (pages->currentPage()) {
    case 0:
      SceneManager::LoadScene("ChallengeSelection");
      Debug::Log("level1");
      break;
    case 1:
      SceneManager::LoadScene("InfinitPlay");
      break;
    case 2:
      SceneManager::LoadScene("Worldcup");
      break;
    case 4:
      Debug::Log("level5");
      break;
    default:
      break;
  }
}

// --- sound toggle

void Sound::Awake() {
  if (!sound) sound = GetComponent<ScreenTexture>();
}

void Sound::Start() {
  // The listener may already be paused when this scene starts, so the picture has to be matched to
  // it.
  if (AudioListener::pause() && sound && sound_tex.size() > 1) sound->texture = sound_tex[1];
}

void Sound::OnPointerDown(PointerEventData&) {
  if (!sound || sound_tex.size() < 2) return;
  // The picture's name is the toggle's state: the first texture must be called SPEAKER and the
  // second MUTE, or the next press does nothing.
  const std::string& name = sound->textureName();
  if (name == "SPEAKER") {
    AudioListener::SetPause(true);
    sound->texture = sound_tex[1];
  } else if (name == "MUTE") {
    AudioListener::SetPause(false);
    sound->texture = sound_tex[0];
  }
}

// --- pause panel and match card

void Resume::Continue(GameObject* pauseMenu, GameObject* man) {
  Time::SetTimeScale(1);
  HideObj(pauseMenu);
  ShowObj(man);
}

void Resume::OnRelease() { Continue(pauseMenu.get(), man.get()); }
// Qualified because inside this class Resume names its own method.
void ResumeSubMenu1::Resume() { offline::Resume::Continue(pauseMenu.get(), man.get()); }
void HomeSubMenu::Home() { SceneManager::LoadScene(kMainMenuScene); }
void StartSubMenu::Hide() { HideObj(subMenu.get()); }

void PauseButton::OnRelease() {
  // Resume::Continue reverses these three steps, so a change to one belongs in the other too.
  Time::SetTimeScale(0);
  HideObj(man.get());
  ShowObj(pauseMenu.get());
}

void Cross::OnPointerDown(PointerEventData&) {
  HideObj(adObject.get());
  ShowObj(admob.get());
}

// --- the walking figure

void playerController::Start() { animator = GetComponent<Animator>(); }

void playerController::Update() {
  Animator* a = animator.get();
  if (!a) return;
  const float v = Input::GetAxis("Vertical");
  const float h = Input::GetAxis("Horizontal");
  // Vertical wins over horizontal: v at 0.5 with h at -1 gives 2. With both at zero the last
  // direction stays.
  if (v > 0) a->SetInteger("Direction", 2);
  else if (v < 0) a->SetInteger("Direction", 0);
  else if (h > 0) a->SetInteger("Direction", 1);
  else if (h < 0) a->SetInteger("Direction", 3);
}

}  // namespace arena::offline
