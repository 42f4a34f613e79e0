/*
 * Builds the mission list screen of the zombie game and registers it with the engine under
 * kLayoutScene. The builder makes a camera, a canvas laid out for 1280 x 720, one card per
 * mission, a hidden message and a menu popup that starts closed. The cards fill the star and lock
 * arrays of a MissionSelectionPanel, and a tap goes back to that panel with the card's number. The
 * popup's buttons call a BackAnim, which takes its links from the app config.
 */
#include <string>

#include "client/games/arcade/zombie/ZombieFlow.h"
#include "client/scenes/SceneKit.h"
#include "client/scenes/ZombieScenes.h"
#include "engine/media/Animator.h"
#include "engine/media/Camera.h"
#include "engine/media/Screen.h"
#include "engine/ui/Icons.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;
using namespace arena::zombie;

namespace {

// Spells the mission number in object names, so mission 3 gives "MissionThree" and
// "MissionThreeStars". The array is sized by kMissionCount: raising the count without adding a
// word leaves a null entry, which the string building below cannot take.
constexpr const char* kWords[kMissionCount] = {"One", "Two", "Three", "Four", "Five",
                                               "Six", "Seven", "Eight", "Nine", "Ten"};
// Cards of the list: two rows of five.
constexpr float kCardW = 224, kCardH = 220, kCardGap = 24, kLeft = 32, kTop = 150;

Text* Label(const std::string& name, GameObject* parent, const UiRect& r, const std::string& text, int size, Color c,
            bool bold = false) {
  Text* t = MakeText(name, parent, r, text, size, c, TextAnchor::MiddleCenter);
  // Labels lie on top of buttons, so they must not catch the tap meant for the card under them.
  t->raycastTarget = false;
  if (bold) t->SetBold(true);
  return t;
}

}  // namespace

void BuildZombieLayoutScene(const AppConfig& config) {
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  GameObject* camObj = GameObject::New("Main Camera");
  camObj->tag = "MainCamera";
  camObj->AddComponent<Camera>()->backgroundColor = Style::background();

  Canvas* canvas = MakeCanvas("Canvas");
  canvas->referenceResolution = Vector2(1280, 720);
  GameObject* root = canvas->gameObject();
  MakePanel("Background", root, UiRect::Stretch(), Style::background())->raycastTarget = false;
  Label("txt_title", root, UiRect::TopLeft(0, 28, 1280, 68), "ZOMBIE MISSIONS", Style::bigSize, Style::primary(), true);
  Label("txt_hint", root, UiRect::TopLeft(0, 96, 1280, 40), "Clear each mission to open the next one",
        Style::smallSize, Style::textSecondary());

  GameObject* listObj = MakeRect("MissionSelectionPanel", root, UiRect::Stretch())->gameObject();
  // Hidden while its cards are made, so its first refresh sees them all.
  listObj->SetActive(false);
  auto* list = listObj->AddComponent<MissionSelectionPanel>();
  // The card callbacks hold a Ref and test it before use, so a tap that finds the panel gone does
  // nothing.
  Ref<MissionSelectionPanel> listRef(list);
  for (int k = 1; k <= kMissionCount; ++k) {
    // Missions count from 1 but the grid from 0. Mission 7 gives row 1 and column 1, so x = 32 +
    // 248 = 280 and y = 150 + 244 = 394. A row ends at 32 + 5 * 224 + 4 * 24 = 1248, which leaves
    // the same margin of 32 on the right.
    const int row = (k - 1) / 5, col = (k - 1) % 5;
    const float x = kLeft + col * (kCardW + kCardGap), y = kTop + row * (kCardH + kCardGap);
    Button* card = scenekit::Action(std::string("Mission") + kWords[k - 1], listObj,
                                    UiRect::TopLeft(x, y, kCardW, kCardH), "", [listRef, k] {
                                      if (listRef) listRef->MissionButton(k);
                                    }, ButtonColors::Secondary());
    GameObject* c = card->gameObject();
    Label("txt_mission", c, UiRect::TopLeft(0, 18, kCardW, 34), "MISSION", Style::smallSize, Style::textSecondary());
    Label("txt_number", c, UiRect::TopLeft(0, 52, kCardW, 80), std::to_string(k), 64, Style::text(), true);
    GameObject* stars = MakeRect(std::string("Mission") + kWords[k - 1] + "Stars", c,
                                 UiRect::TopLeft(22, 140, 180, 60))->gameObject();
    // A pale star lies under each bright one in the same place. Only the bright ones go into
    // MissionStars, from left to right, so hiding one leaves its pale shape visible.
    for (int s = 0; s < 3; ++s) {
      Label("StarBack" + std::to_string(s + 1), stars, UiRect::TopLeft(s * 60.f, 0, 60, 60), Icons::star, 52,
            Color(1, 1, 1, 0.18f));
      Text* star = Label("Star" + std::to_string(s + 1), stars, UiRect::TopLeft(s * 60.f, 0, 60, 60), Icons::star, 52,
                         Style::primary());
      list->MissionStars[static_cast<size_t>(k - 1)].emplace_back(star->gameObject());
    }
    Image* lock = MakePanel("Lock", c, UiRect::Stretch(), Color(0.05f, 0.08f, 0.13f, 0.72f));
    // The lock covers the whole card but lets taps through, so a locked card still calls
    // MissionButton.
    lock->raycastTarget = false;
    // In the corner, so the stars a mission kept stay readable under it.
    Label("Icon", lock->gameObject(), UiRect::TopLeft(kCardW - 60, 8, 52, 52), Icons::lock, 40, Style::textSecondary());
    list->MissionLocks[static_cast<size_t>(k - 1)] = lock->gameObject();
  }
  Image* message = MakePanel("ClearPreviousMission", root, UiRect::TopLeft(340, 640, 600, 64), Style::panel());
  message->raycastTarget = false;
  Label("Text", message->gameObject(), UiRect::Stretch(), "Clear the previous mission first!", Style::bodySize,
        Style::error());
  message->gameObject()->SetActive(false);
  list->ClearPreviousMission = message->gameObject();

  // The menu panel: links and the sound switch.
  Image* dim = MakeDim("BackAnim", root);
  GameObject* menuObj = dim->gameObject();
  menuObj->AddComponent<Animator>();
  auto* menu = menuObj->AddComponent<BackAnim>();
  Ref<BackAnim> menuRef(menu);
  // A link missing from the config becomes an empty string, so the list below keeps its six places
  // in order.
  auto link = [&](const char* key) {
    auto it = config.zombieLinks.find(key);
    return it == config.zombieLinks.end() ? std::string() : it->second;
  };
  menu->links = {link("terms"), link("privacy"), link("facebook"), link("profile"), link("web"), link("youtube")};
  GameObject* card = MakePanel("Panel", menuObj, UiRect::Centered(Style::popupWidth, 560))->gameObject();
  Label("txt_title", card, UiRect::TopLeft(0, 24, Style::popupWidth, 60), "MENU", Style::titleSize, Style::text(),
        true);
  struct LinkButton {
    const char* name;
    const char* label;
    void (BackAnim::*call)();
  };
  const LinkButton links[] = {{"Terms", "TERMS", &BackAnim::Terms},      {"Privacy", "PRIVACY", &BackAnim::Privacy},
                              {"FB", "FACEBOOK", &BackAnim::FB},        {"gMAIL", "FOLLOW US", &BackAnim::gMAIL},
                              {"Web", "WEBSITE", &BackAnim::Web},       {"YOUtube", "YOUTUBE", &BackAnim::YOUtube}};
  for (int i = 0; i < 6; ++i) {
    const LinkButton& b = links[i];
    const float x = 32 + (i % 2) * 296.f, y = 104 + (i / 2) * 88.f;
    // Copies the member pointer out of the table: the table is local to this function, while the
    // button's callback runs after it has returned.
    auto call = b.call;
    scenekit::Action(b.name, card, UiRect::TopLeft(x, y, 264, 72), b.label, [menuRef, call] {
      if (menuRef) (menuRef.get()->*call)();
    }, ButtonColors::Secondary(), Style::smallSize);
  }
  Button* sound = scenekit::Action("SoundChnage", card, UiRect::TopLeft(32, 376, 560, 72), "SOUND: ON", [menuRef] {
    if (menuRef) menuRef->SoundChnage();
  });
  menu->soundLabel = sound->gameObject()->GetComponentInChildren<Text>(true);
  scenekit::Action("BtnClose", card, UiRect::TopLeft(192, 468, 240, 68), "CLOSE", [menuObj = Ref<GameObject>(menuObj)] {
    if (menuObj) menuObj->SetActive(false);
  }, ButtonColors::Secondary(), Style::smallSize);
  menuObj->SetActive(false);
  scenekit::Action("BtnMenu", root, UiRect::TopLeft(1280 - 24 - 88, 24, 88, 88), Icons::settings,
                   [menuObj = Ref<GameObject>(menuObj)] {
                     if (menuObj) menuObj->SetActive(true);
                   }, ButtonColors::Secondary(), Style::titleSize);
  // BtnMenu was made after the popup and would draw over it; moving the popup to the end puts its
  // dim layer on top.
  menuObj->transform().SetAsLastSibling();
  listObj->SetActive(true);
}

void RegisterZombieLayoutScene(Engine& engine, const AppConfig& config) {
  // The lambda keeps its own copy of the config, because the scene is built after this call has
  // returned.
  engine.RegisterScene(kLayoutScene, [config](Scene&) { BuildZombieLayoutScene(config); });
}

}  // namespace arena
