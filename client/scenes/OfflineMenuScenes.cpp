/*
 * Builds the screens around the offline modes, from the title and main menu through mode selection
 * and credits to a tap-to-shoot game. Each builder first copies the links from the app
 * configuration into the shared OfflineLinks and sets landscape, then creates its canvas and fills
 * it from back to front. Main menu tabs call methods of one MainMenuController, which receives the
 * panels it works with; other buttons carry a component of their own that does the work. The
 * tap-to-shoot scene adds a world with its own camera behind the canvas and gives its pictures,
 * sounds and counters to Move1.
 */
#include "client/scenes/OfflineMenuScenes.h"

#include <cmath>

#include "client/games/cricket/offline/OfflineMenus.h"
#include "client/games/cricket/offline/TapShoot.h"
#include "client/scenes/GameArt.h"
#include "client/scenes/OfflineControls.h"
#include "client/scenes/TextPop.h"
#include "engine/media/Animator.h"
#include "engine/media/Camera.h"
#include "engine/media/Screen.h"
#include "engine/physics2d/Physics2D.h"

namespace arena {

using namespace engine;
using namespace arena::offline;

namespace {

constexpr float kW = 1280, kH = 720;

void Landscape() { Screen::SetOrientation(ScreenOrientation::LandscapeLeft); }

// Writes through a reference to the one shared OfflineLinks object, so the values outlast the
// call. Each builder here calls it first, which means the links are set whichever of these scenes
// is opened first.
void ApplyLinks(const AppConfig& config) {
  OfflineLinks& l = OfflineLinks::current();
  l.moreGames = config.offlineMoreGamesUrl;
  l.moreApps = config.offlineMoreAppsUrl;
  l.rate = config.offlineRateUrl;
  l.social = config.offlineSocialUrl;
}

Text* Words(const std::string& name, GameObject* parent, const UiRect& r, const std::string& text, int size,
            Color colour = Style::text(), bool bold = false) {
  Text* t = MakeText(name, parent, r, text, size, colour, TextAnchor::MiddleCenter);
  t->SetBold(bold);
  return t;
}

Image* Round(const std::string& name, GameObject* parent, const UiRect& r, Color colour) {
  Image* i = MakePanel(name, parent, r, colour);
  // Half the shorter side turns a square into a circle: 132 by 132 gives a radius of 66. The size
  // is read from sizeDelta, so pass a rectangle with a fixed width and height, as the callers do.
  i->cornerRadius = std::min(r.sizeDelta.x, r.sizeDelta.y) / 2;
  i->raycastTarget = false;
  return i;
}

// The menus' backdrop: the night sky over the ground, the pitch and a ball.
void Backdrop(GameObject* ui) {
  MakePanel("Background", ui, UiRect::Stretch(), Style::background())->raycastTarget = false;
  Image* ground = MakePanel("Ground", ui, UiRect::Inset(0, kH - 140, 0, 0), Color::Hex("#1E7B45"));
  ground->raycastTarget = false;
  MakePanel("Pitch", ground->gameObject(), UiRect::Centered(760, 22, 0, 20), Color::Hex("#D9B77A"))->raycastTarget =
      false;
  // The stumps stand at x = -380, -364 and -348. The pitch is 760 wide and centred, so the first
  // of them marks its left end at -380.
  for (int i = 0; i < 3; ++i)
    MakePanel("Stump" + std::to_string(i), ground->gameObject(), UiRect::Centered(8, 70, -380 + i * 16.f, 60),
              Color::Hex("#F2E2C4"))
        ->raycastTarget = false;
}

// --- the title screen

void BuildTitle(const AppConfig& config) {
  ApplyLinks(config);
  Landscape();
  GameObject* ui = OfflineCanvas();
  Backdrop(ui);
  Round("Ball", ui, UiRect::Centered(132, 132, 0, 170), Color::Hex("#D7263D"));
  Words("txt_title", ui, UiRect::Centered(1000, 110, 0, 20), "ARENA CRICKET", 96, Style::primary(), true);
  Words("txt_subtitle", ui, UiRect::Centered(1000, 48, 0, -60), "Offline modes: challenges, quick play, world cup",
        Style::bodySize, Style::textSecondary());
  Words("txt_start", ui, UiRect::Centered(1000, 48, 0, -150), "Tap anywhere to start", Style::bodySize);
  // The title has no button. Its pictures and words sit on the canvas, while the tap that leaves
  // the screen is left to this component.
  GameObject::New("Menu")->AddComponent<title::Menu>();
}

// --- the main menu

Button* MenuButton(const std::string& name, GameObject* parent, const UiRect& r, const std::string& label,
                   MainMenuController* c, void (MainMenuController::*op)(), ButtonColors colours = {},
                   int textSize = Style::bodySize) {
  Button* b = MakeButton(name, parent, r, label, colours, textSize);
  // Both the controller pointer and the pointer to its method are copied into the listener, as the
  // parameters are gone by the time of a click. The controller must live as long as the button;
  // BuildMainMenu puts both in one scene.
  b->onClick.AddListener([c, op] { (c->*op)(); });
  return b;
}

GameObject* MenuPanel(const std::string& name, GameObject* ui, const std::string& title) {
  Image* p = MakePanel(name, ui, UiRect::Centered(760, 400, 0, -10), Style::panel());
  // The five panels are built in the same place with this flag set, and BuildMainMenu hides none
  // of them. It hands them to MainMenuController at the end instead.
  p->gameObject()->AddComponent<Animator>()->SetBool("Fwd", true);
  Words("txt_title", p->gameObject(), UiRect::TopLeft(0, 24, 760, 60), title, Style::titleSize, Style::text(), true);
  return p->gameObject();
}

void BuildMainMenu(const AppConfig& config) {
  ApplyLinks(config);
  Landscape();
  GameObject* ui = OfflineCanvas();
  Backdrop(ui);
  GameObject* obj = GameObject::New("MainMenuController");
  auto* c = obj->AddComponent<MainMenuController>();

  // The click sound: a template copied per click, playing as it wakes.
  GameObject* click = GameObject::New("SoundClick");
  auto* src = click->AddComponent<AudioSource>();
  src->clip = AudioClip::Create("click", 0.1f);
  src->playOnAwake = true;
  // The template stays inactive, so a copy has to be switched on before it can be heard.
  click->SetActive(false);
  c->SoundClick = click;

  // The top bar: the tabs with their strips, credits, options, more games and the sound.
  GameObject* bar = MakePanel("TopBarButtons", ui, UiRect::TopBand(112), Color(0.05f, 0.1f, 0.17f, 0.9f))->gameObject();
  c->TopBarButtons = {bar};
  struct Tab {
    const char* name;
    const char* label;
    void (MainMenuController::*op)();
    const char* strip;
  };
  // The order is relied on below: entries 0 and 1 get a lit face, and wireTabs picks the strips by
  // index. The strip names are easy to mix up, as "Cstrip" belongs to OPTIONS, "Crstrip" to
  // CREDITS and "Shstrip" to STORE.
  const Tab tabs[] = {{"PlayTab", "PLAY", &MainMenuController::PlayBtn, "Pstrip"},
                      {"StoryTab", "STORY", &MainMenuController::StoryBtn, "Sstrip"},
                      {"StoreTab", "STORE", &MainMenuController::StoreBtn, "Shstrip"},
                      {"CreditsTab", "CREDITS", &MainMenuController::CreditsBtn, "Crstrip"},
                      {"OptionsTab", "OPTIONS", &MainMenuController::OptionBtn, "Cstrip"}};
  std::vector<GameObject*> strips, buttons;
  for (int i = 0; i < 5; ++i) {
    Button* b = MenuButton(tabs[i].name, bar, UiRect::TopLeft(24 + i * 200.f, 16, 184, 72), tabs[i].label, c, tabs[i].op,
                           ButtonColors::Secondary());
    Image* strip = MakePanel(tabs[i].strip, bar, UiRect::TopLeft(24 + i * 200.f, 94, 184, 8), Style::primary());
    strip->raycastTarget = false;
    strip->gameObject()->SetActive(i == 0);
    strips.push_back(strip->gameObject());
    buttons.push_back(b->gameObject());
  }
  // The lit face of the play and story tabs, under their words.
  std::vector<GameObject*> lit;
  for (int i = 0; i < 2; ++i) {
    Image* face = MakePanel(i == 0 ? "PlayTabOn" : "StoryTabOn", buttons[size_t(i)], UiRect::Stretch(),
                            Color(1, 1, 1, 0.14f));
    face->cornerRadius = Style::buttonRadius;
    face->raycastTarget = false;
    // Children are drawn in order, so the face is moved to the front of the list to end up behind
    // the label made with the button.
    face->transform().SetSiblingIndex(0);
    face->gameObject()->SetActive(i == 0);
    lit.push_back(face->gameObject());
  }
  // A generic lambda, because Play1 and Story are separate types that have these fields in common.
  // Both get the full set, so either tab can change the marks of all five.
  auto wireTabs = [&](auto* t) {
    t->playTab = lit[0];
    t->storyTab = lit[1];
    t->Pstrip = strips[0];
    t->Sstrip = strips[1];
    t->Shstrip = strips[2];
    t->Crstrip = strips[3];
    t->Cstrip = strips[4];
  };
  wireTabs(buttons[0]->AddComponent<Play1>());
  wireTabs(buttons[1]->AddComponent<Story>());
  MenuButton("MoreGamesButton", bar, UiRect::TopLeft(1040, 16, 104, 72), Icons::apps, c,
             &MainMenuController::MoreGames, ButtonColors::Secondary(), 44);
  // Positions of this kind are fractions of the parent measured from its lower left corner. Here
  // 0.922 * 720 is about 664, or 56 below the top, the middle of the 112-high bar.
  AddSoundToggle(ui, {0.955f, 0.922f, 5});

  // The panels.
  GameObject* play = MenuPanel("PlayMenu", ui, "PLAY");
  MenuButton("QuickPlayButton", play, UiRect::TopLeft(80, 120, 600, 88), "QUICK PLAY", c, &MainMenuController::Quick_Play);
  MenuButton("WorldCupButton", play, UiRect::TopLeft(80, 224, 600, 88), "WORLD CUP", c, &MainMenuController::WorldCup);
  // The fraction refers to the panel, not the screen: 0.115 of its height of 400 puts the button's
  // centre 46 above the lower edge.
  AddTextureButton<offline::Play>("AllModesButton", play, {0.5f, 0.115f, 5}, {600, 80}, "ALL MODES",
                                  Style::secondary());
  GameObject* story = MenuPanel("StroyMode", ui, "STORY");
  Words("txt_story", story, UiRect::TopLeft(40, 110, 680, 120),
        "Ten batting challenges, each harder than the last: runs of fours and sixes, fifties and long innings.",
        Style::bodySize, Style::textSecondary());
  AddTextureButton<offline::Play>("ChallengesButton", story, {0.5f, 0.2f, 5}, {600, 88}, "PLAY THE CHALLENGES");
  GameObject* store = MenuPanel("Store", ui, "STORE");
  Words("txt_store", store, UiRect::TopLeft(40, 150, 680, 120), "Kits and bats are on their way.", Style::bodySize,
        Style::textSecondary());
  MenuButton("StoreBackButton", store, UiRect::TopLeft(80, 320, 600, 88), "BACK TO PLAY", c,
             &MainMenuController::PlayBtn, ButtonColors::Secondary());
  GameObject* options = MenuPanel("Options", ui, "OPTIONS");
  Words("txt_options", options, UiRect::TopLeft(40, 150, 680, 120), "Sound is switched at the top right.",
        Style::bodySize, Style::textSecondary());
  GameObject* credits = MenuPanel("Credits", ui, "CREDITS");
  Words("txt_credits", credits, UiRect::TopLeft(40, 110, 680, 200),
        "Arena Cricket\nGame design and code: the Arena team\nThanks for playing!", Style::bodySize,
        Style::textSecondary());
  AddTextureButton<offline::Credits>("AllCreditsButton", credits, {0.5f, 0.16f, 5}, {600, 88}, "ALL CREDITS",
                                     Style::secondary());
  c->PlayMenu = play;
  c->StroyMode = story;
  c->Store = store;
  c->Options = options;
  c->Credits = credits;

  // The hint arrows beside the play panel's choices (gone once the player has been shown the way).
  const Vector2 arrows[] = {{0, 164}, {0, 268}, {0, 354}, {230, 54}};
  for (int i = 0; i < 4; ++i) {
    // The y values are row centres measured from the panel's top, and taking off 40 centres the
    // 80-high arrow on them. The first is 120 + 44 = 164 for QUICK PLAY, the third 400 - 46 = 354
    // for ALL MODES, so a moved button needs its arrow moved too.
    Text* a = MakeText("HandAndArrows" + std::to_string(i), play, UiRect::TopLeft(arrows[i].x, arrows[i].y - 40, 80, 80),
                       "\xE2\x9E\x9C", 56, Style::primary(), TextAnchor::MiddleCenter);  // a heavy right arrow
    a->SetBold(true);
    c->HandAndArrows.emplace_back(a->gameObject());
  }

  // Created last, so that once it is shown it covers the top bar and all the panels.
  Image* loading = MakeDim("Loading", ui);
  Words("Text", loading->gameObject(), UiRect::Centered(600, 60), "Loading...", Style::titleSize);
  loading->gameObject()->SetActive(false);
  c->Loading = loading->gameObject();
}

// --- the mode selection

void BuildSelection(const AppConfig& config) {
  ApplyLinks(config);
  Landscape();
  GameObject* ui = OfflineCanvas();
  Backdrop(ui);
  Words("txt_title", ui, UiRect::TopLeft(0, 24, kW, 72), "CHOOSE A MODE", Style::titleSize, Style::text(), true);
  PagedScrollRect* pages = MakePagedScroll("SwipeCtrl", ui, UiRect::Centered(880, 380, 0, 30));
  struct PageText {
    const char* title;
    const char* line;
    Color colour;
  };
  // The order of the pages is their meaning: ScenePlay gets only the pager, so a page's place is
  // what identifies the mode. The last two are placeholders, and the loop gives them a lock.
  const PageText texts[] = {
      {"CHALLENGE LADDER", "Ten batting challenges, one after another", Style::primary()},
      {"QUICK PLAY", "Bat against the machine until you are out", Style::cash()},
      {"WORLD CUP", "Lead one of ten nations to the trophy", Color::Hex("#6FA8DC")},
      {"LOCKED", "A new mode is on its way", Style::disabledText()},
      {"LOCKED", "Another new mode is on its way", Style::disabledText()},
  };
  for (int i = 0; i < 5; ++i) {
    GameObject* page = MakeRect("Page" + std::to_string(i), pages->content->gameObject(), UiRect::Stretch())->gameObject();
    Image* card = MakePanel("Card", page, UiRect::Stretch(16), Style::panel());
    card->raycastTarget = false;
    Round("Badge", card->gameObject(), UiRect::Centered(120, 120, 0, 70), texts[i].colour);
    // Shares the badge's rectangle and is added after it, so the symbol lies centred on the
    // coloured disc.
    Words("Icon", card->gameObject(), UiRect::Centered(120, 120, 0, 70),
          i < 3 ? std::string(i == 2 ? Icons::trophy : (i == 0 ? Icons::star : Icons::play)) : Icons::lock, 64,
          Style::primaryText());
    Words("txt_title", card->gameObject(), UiRect::Centered(800, 60, 0, -40), texts[i].title, Style::titleSize,
          Style::text(), true);
    Words("txt_line", card->gameObject(), UiRect::Centered(800, 44, 0, -100), texts[i].line, Style::bodySize,
          Style::textSecondary());
  }
  pages->LayoutPages();
  SetPageIndicators(pages);
  Words("txt_hint", ui, UiRect::Centered(880, 40, 0, -200), "Swipe to pick a mode", Style::smallSize,
        Style::textSecondary());

  auto* play = AddTextureButton<ScenePlay>("PlayButton", ui, {0.5f, 0.115f, 5}, {320, 88}, "PLAY");
  // Links the button to the pager, so the mode can be read when PLAY is pressed instead of being
  // fixed while the scene is built.
  play->swipeCtrl = pages;
  AddOfflineBack<offline::Back>(ui);
  AddSoundToggle(ui);
  AddTextureButton<offline::Credits>("CreditsButton", ui, {0.045f, 0.115f, 5}, {88, 88}, Icons::info,
                                     Style::secondary(), 44);
  AddTextureButton<More>("MoreButton", ui, {0.955f, 0.115f, 5}, {88, 88}, Icons::apps, Style::secondary(), 44);
  // On a 1280-wide canvas 0.88 and 0.955 put the centres at about 1126 and 1222. They are 96 apart
  // and the buttons 88 wide, which leaves a gap of 8 between them.
  AddTextureButton<Rate>("RateButton", ui, {0.88f, 0.115f, 5}, {88, 88}, Icons::star, Style::secondary(), 44);
}

// --- credits

void BuildCredits(const AppConfig& config) {
  ApplyLinks(config);
  Landscape();
  GameObject* ui = OfflineCanvas();
  Backdrop(ui);
  Words("txt_title", ui, UiRect::TopLeft(0, 40, kW, 72), "CREDITS", Style::titleSize, Style::text(), true);
  const char* lines[] = {"Arena Cricket", "Game design, code and art: the Arena team",
                         "Sounds and music: the Arena team", "Thanks for playing!"};
  for (int i = 0; i < 4; ++i)
    Words("txt_line" + std::to_string(i), ui, UiRect::TopLeft(0, 170 + i * 64.f, kW, 48), lines[i],
          i == 0 ? Style::titleSize : Style::bodySize, i == 0 ? Style::primary() : Style::textSecondary(), i == 0);
  AddOfflineBack<offline::Back>(ui);
  AddTextureButton<Rate>("RateButton", ui, {0.5f, 0.16f, 5}, {320, 88}, "RATE US");
}

// --- tap-to-shoot

// The gun seen from behind: barrel to the upper left, grip below; `flash` adds
// the muzzle flash, `tilt` (0 to 1) turns it down for the reload.
TexturePtr GunPicture(const std::string& name, bool flash, float tilt) {
  constexpr int n = 96;
  auto tex = std::make_shared<Texture2D>(n, n, name);
  const float a = tilt * 0.9f, ca = std::cos(a), sa = std::sin(a);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Turned about the grip's top.
      const float px = x + 0.5f - 60, py = y + 0.5f - 40;
      // Each picture pixel is turned back into the gun's own axes, where the parts are plain
      // upright boxes, so the tests need no angles and a turned gun has no holes. At tilt 0 this
      // leaves u = px and v = py; at tilt 1 the angle is 0.9 radians, about 52 degrees.
      const float u = px * ca - py * sa, v = px * sa + py * ca;
      Color c = Color::clear();
      if (u >= -48 && u <= 8 && v >= 0 && v <= 14) c = Color::Hex("#2E4A75");          // slide
      if (u >= -52 && u <= -46 && v >= 4 && v <= 10) c = Color::Hex("#0E1A2B");        // muzzle
      if (u >= -6 && u <= 12 && v >= -34 && v <= 2) c = Color::Hex("#17263C");         // grip
      // A box with a disc of radius about 5.5 cut out of it, so only a thin rim remains as the
      // guard. The parts are painted in sequence, and where two overlap the later one wins.
      if (u >= -22 && u <= -6 && v >= -10 && v <= -2 && (u + 14) * (u + 14) + (v + 2) * (v + 2) >= 30)
        c = Color::Hex("#A9B6C8");                                                       // trigger guard
      if (flash && (u + 64) * (u + 64) + (v - 7) * (v - 7) <= 110) c = Color::Hex("#FFB700");
      tex->SetPixel(x, y, c);
    }
  return tex;
}

TexturePtr RingPicture() {
  constexpr int n = 64;
  auto tex = std::make_shared<Texture2D>(n, n, "crosshair");
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = x + 0.5f - 32, dy = y + 0.5f - 32, d = std::sqrt(dx * dx + dy * dy);
      Color c = Color::clear();
      // The ring runs from 19.5 to 24.5 pixels out. The cross lines are four pixels wide, since dx
      // takes values such as -1.5, -0.5, 0.5 and 1.5, and they start beyond 6 so that the aiming
      // point itself stays clear.
      if (std::fabs(d - 22) <= 2.5f || (d > 6 && d < 30 && (std::fabs(dx) <= 1.5f || std::fabs(dy) <= 1.5f)))
        c = Color(1, 1, 1, 0.9f);
      tex->SetPixel(x, y, c);
    }
  return tex;
}

// A target board on a post, tagged "Enemy", that falls back when shot.
void Target(int i, GameObject* parent, float x, float y, float speed) {
  GameObject* t = GameObject::New("Enemy" + std::to_string(i), parent);
  t->tag = "Enemy";
  t->transform().localPosition = Vector3(x, y, 0);
  Block("Post", t, Vector2(0, 0.45f), Vector2(0.1f, 0.9f), Color::Hex("#A9B6C8"), 4);
  const float rings[] = {1.1f, 0.82f, 0.54f, 0.26f};
  // The rings shrink as their sorting order rises, so each smaller disc lies on the larger one.
  // The post has order 4 and stays behind them all.
  for (int k = 0; k < 4; ++k)
    Disc("Ring" + std::to_string(k), t, Vector2(0, 1.35f), rings[k],
         k % 2 == 0 ? Color::Hex("#FF5A5F") : Color::white(), 5 + k);
  auto* col = t->AddComponent<BoxCollider2D>();
  // With its offset the box spans y from -0.15 to 1.85 above the target's foot, so a shot at the
  // post counts as well as one at the board.
  col->SetSize(Vector2(1.1f, 2.0f));
  col->SetOffset(Vector2(0, 0.85f));
  auto* am = t->AddComponent<Animator>();
  am->SetInteger("Hurt", 0);
  GameObject* burst = GameObject::New("Burst", t);
  burst->transform().localPosition = Vector3(0, 1.35f, 0);
  Sparks(burst, Vector2(0, 0), Color::Hex("#FFB700"), 24);
  // The sparks are children of this object, so switching it on shows them all at once; it stays
  // dark until then.
  burst->SetActive(false);
  auto* target = t->AddComponent<ShootTarget>();
  target->animator = am;
  target->burst = burst;
  target->speed = speed;
}

void BuildTapShoot(const AppConfig& config) {
  ApplyLinks(config);
  Landscape();
  GameObject* camObj = GameObject::New("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().localPosition = Vector3(0, 0, -10);
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = true;
  // Gives a view 7.2 units high and, at 16:9, 12.8 wide, which is why the stands and the outfield
  // are 12.8 across. The sky is simply the camera's background colour.
  cam->orthographicSize = 3.6f;
  cam->backgroundColor = Color::Hex("#6FA8DC");

  // The cricket ground: sky, stands with the crowd, the outfield and the pitch.
  GameObject* scenery = GameObject::New("Scenery");
  Block("Stands", scenery, Vector2(0, -0.2f), Vector2(12.8f, 2.0f), Color::Hex("#2E4A75"), -15);
  // Sixteen heads 0.8 apart from x = -6 to 6, odd ones 0.4 lower to suggest two rows. For i = 5
  // that is x = -2, y = 0.1 and the dark colour, since 5 % 3 = 2.
  for (int i = 0; i < 16; ++i)
    Disc("Crowd" + std::to_string(i), scenery, Vector2(-6.0f + i * 0.8f, 0.5f - (i % 2) * 0.4f), 0.34f,
         i % 3 == 0 ? Color::Hex("#FFB700") : (i % 3 == 1 ? Color::Hex("#A9B6C8") : Color::Hex("#17263C")), -14);
  Block("Outfield", scenery, Vector2(0, -2.4f), Vector2(12.8f, 2.4f), Color::Hex("#1E7B45"), -12);
  Block("Pitch", scenery, Vector2(0, -2.9f), Vector2(8.6f, 0.3f), Color::Hex("#D9B77A"), -11);

  GameObject* gallery = GameObject::New("Enemies");
  // Each row holds x, y and speed. The feet stand between y = -2.2 and -1.5, on the outfield,
  // whose upper edge is at -1.2, or close above it.
  const float lanes[][3] = {{-3.6f, -1.7f, 0.9f}, {0.0f, -2.2f, 1.3f}, {3.6f, -1.5f, 1.1f}};
  for (int i = 0; i < 3; ++i) Target(i, gallery, lanes[i][0], lanes[i][1], lanes[i][2]);

  GameObject* ui = OfflineCanvas();
  auto hud = [&](const std::string& name, const std::string& label, float x, float y, const std::string& value,
                 int size, TextAnchor anchor) {
    Text* v = MakeText(name, ui, UiRect::TopLeft(x, y, 240, 64), value, size, Style::text(), anchor);
    v->SetBold(true);
    MakeText("lbl_" + name, ui, UiRect::TopLeft(x, y + 60, 240, 32), label, Style::smallSize, Style::primaryText(),
             anchor);
    return v;
  };
  auto* gunObj = GameObject::New("Gun", ui);
  auto* move1 = gunObj->AddComponent<Move1>();
  move1->num = 1;
  move1->gun = GunPicture("gun", false, 0);
  move1->shootGun = GunPicture("gun_fire", true, 0);
  for (int k = 1; k <= 4; ++k) move1->reload.push_back(GunPicture("gun_reload" + std::to_string(k), false, k / 4.f));
  // Plays the tilt back without drawing the frames again: the list becomes 0.25, 0.5, 0.75, 1,
  // 0.75, 0.5, 0.25. The upright gun is not in it, as move1->gun already holds that picture.
  for (int k = 3; k >= 1; --k) move1->reload.push_back(move1->reload[size_t(k - 1)]);
  gunObj->AddComponent<AudioSource>();
  move1->shootSound = AudioClip::Create("shot", 0.2f);
  move1->reloadSound = AudioClip::Create("reload", 0.3f);
  auto* gunTex = gunObj->AddComponent<ScreenTexture>();
  gunTex->rectTransform()->sizeDelta = Vector2(192, 192);
  gunTex->raycastTarget = false;
  gunTex->texture = move1->gun;
  gunTex->SetPosition(Vector3(0.58f, 0.2f, 10));
  move1->playerGun = gunTex;

  // The score is read from the class and not from the new component, so the display opens with the
  // value it holds at that moment, while hits and shots open at 0.
  move1->scoreText = hud("txt_score", "SCORE", 24, 16, std::to_string(Move1::score), Style::bigSize, TextAnchor::MiddleLeft);
  // Starts at 1016 and is 240 wide, so the right-aligned number ends 24 short of the edge,
  // mirroring SCORE on the left.
  move1->highScoreText = hud("txt_highScore", "BEST", kW - 264, 16, "0", Style::bigSize, TextAnchor::MiddleRight);
  move1->killsText = hud("txt_kills", "HITS", 400, 16, "0", Style::bodySize, TextAnchor::MiddleCenter);
  move1->shotsText = hud("txt_shots", "SHOTS", 520, 16, "0", Style::bodySize, TextAnchor::MiddleCenter);
  move1->accuracyText = hud("txt_accuracy", "ACCURACY", 640, 16, "0%", Style::bodySize, TextAnchor::MiddleCenter);
  move1->bulletText = hud("txt_bullets", "BULLETS", 24, kH - 120, "15", Style::bigSize, TextAnchor::MiddleLeft);
  // Each point and each hit pops its number.
  for (Text* t : {move1->scoreText.get(), move1->killsText.get()}) t->gameObject()->AddComponent<TextPop>();

  auto* crosshair = GameObject::New("Crosshair", ui);
  auto* ring = crosshair->AddComponent<ScreenTexture>();
  ring->rectTransform()->sizeDelta = Vector2(72, 72);
  ring->raycastTarget = false;
  ring->texture = RingPicture();
  ring->SetPosition(Vector3(0.5f, 0.5f, 11));
  crosshair->AddComponent<Move>();
  MakeText("txt_hint", ui, UiRect::TopLeft(0, kH - 64, kW, 40), "Tap the targets to shoot", Style::smallSize,
           Style::text(), TextAnchor::MiddleCenter)
      ->raycastTarget = false;
}

}  // namespace

void RegisterOfflineCricketMenus(Engine& engine, const AppConfig& config) {
  // Each listener keeps its own copy of the configuration, because the builder runs when the scene
  // is loaded, by which time the caller's object behind the reference may be gone.
  engine.RegisterScene(kTitleScene, [config](Scene&) { BuildTitle(config); });
  engine.RegisterScene(kMainMenuScene, [config](Scene&) { BuildMainMenu(config); });
  engine.RegisterScene(kSelectionScene, [config](Scene&) { BuildSelection(config); });
  engine.RegisterScene(kCreditsScene, [config](Scene&) { BuildCredits(config); });
  engine.RegisterScene(kTapShootScene, [config](Scene&) { BuildTapShoot(config); });
}

}  // namespace arena
