/*
 * Builds the offline cricket scenes in code when they are loaded by name: object trees, textures
 * drawn pixel by pixel and the wiring from controls to game components. Both innings builders take
 * one path: OfflineField makes the field, zones, machine and controller, the builder adds its HUD,
 * cards and result panel, and FinishInnings hands the cards over and lays the shared controls on
 * top. A team id from 0 to 9 is the common key for kit colours, flags, country names and the pages
 * of the team choice. The ladder innings takes its level from PlayerPrefs; only constant tables
 * live in this code between scenes.
 */
#include "client/scenes/OfflineCricketScenes.h"

#include <cmath>

#include "client/games/cricket/BatControl.h"
#include "client/games/cricket/RunZones.h"
#include "client/games/cricket/offline/GameChallenge.h"
#include "client/games/cricket/offline/GameWorldCup.h"
#include "client/scenes/CricketScene.h"
#include "client/scenes/GameArt.h"
#include "client/scenes/OfflineControls.h"
#include "engine/media/Audio.h"
#include "engine/media/Screen.h"
#include "engine/ui/UiFactory.h"
#include "platform/prefs/PlayerPrefs.h"

namespace arena {

using namespace engine;

namespace {

const Color kSky = Color::Hex("#6FA8DC");
// A bowled ball bounces between x = -3.4 and -0.4: the scoring ground begins past it.
constexpr CricketGround kOfflineGround{0.5f, 3.8f};
const Color kSkyFlash = Color::Hex("#FFE27A");

// --- team looks: kit colours and flags, by team id
struct TeamLook {
  const char* kit;   // shirt and helmet
  const char* trim;  // the shirt's band and the thighs
};
// Indexed by team id in the same order as FlagOf and WorldCupLogic::countries, so a team moved
// here has to be moved in all three. KitSprite reads the table without a range check; its caller
// loops over 0 to 9.
const TeamLook kTeams[10] = {
    {"#01411C", "#FFFFFF"}, {"#1F4E9C", "#FF9933"}, {"#1A1A1A", "#C9CED6"}, {"#1B2A5C", "#CE1124"},
    {"#007749", "#FFB81C"}, {"#7B1E3A", "#F2C200"}, {"#0F3A8A", "#FFBE29"}, {"#FFCD00", "#00843D"},
    {"#006A4E", "#F42A41"}, {"#D40000", "#009739"}};

// Horizontal bands from the top, an optional band at the hoist, an optional
// centred disc and an optional cross.
struct FlagLook {
  // Needs at least one colour, because TeamFlag picks a band for each pixel before it looks at the
  // other parts. The bands share the height equally.
  std::vector<const char*> bands;
  const char* hoist = nullptr;
  float hoistWidth = 0;
  const char* disc = nullptr;
  // A fraction of the flag's height, not of its width: 0.3 on 64 rows is a radius of about 19
  // pixels.
  float discRadius = 0;
  float discX = 0.5f;
  const char* cross = nullptr;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. There is no range check here: TeamFlag turns away ids outside 0 to 9 before it
// calls.
const FlagLook& FlagOf(int id) {
  static const FlagLook looks[10] = {
      {{"#01411C"}, "#FFFFFF", 0.25f, "#FFFFFF", 0.16f, 0.62f},            // Pakistan
      {{"#FF9933", "#FFFFFF", "#138808"}, nullptr, 0, "#000080", 0.1f},     // India
      {{"#012169"}, nullptr, 0, "#CC142B", 0.08f, 0.72f},                  // New Zealand
      {{"#FFFFFF"}, nullptr, 0, nullptr, 0, 0.5f, "#CE1124"},              // England
      {{"#E03C31", "#007749", "#001489"}, "#000000", 0.22f},               // South Africa
      {{"#7B1E3A", "#F2C200", "#7B1E3A"}, nullptr, 0, "#2C7A3F", 0.12f},   // West Indies
      {{"#FFBE29"}, "#00534E", 0.2f, "#8D153A", 0.28f, 0.64f},             // Sri Lanka
      {{"#012169"}, nullptr, 0, "#FFFFFF", 0.1f, 0.3f},                    // Australia
      {{"#006A4E"}, nullptr, 0, "#F42A41", 0.3f, 0.45f},                   // Bangladesh
      {{"#009739", "#FCE300", "#D40000", "#000000", "#D40000", "#FCE300", "#009739"}, "#FFFFFF", 0.3f}};  // Zimbabwe
  return looks[id];
}

}  // namespace

// Paints each pixel in layers, a later one covering an earlier: band, cross, hoist, disc. Each
// call draws a new texture, so keep the pointer if the flag is needed again.
TexturePtr TeamFlag(int id) {
  const int w = 96, h = 64;
  auto tex = std::make_shared<Texture2D>(w, h, std::string("flag_") + std::to_string(id));
  // An unknown id still yields a texture of the usual size, with no pixel set here, so callers
  // need no null test.
  if (id < 0 || id > 9) return tex;
  const FlagLook& f = FlagOf(id);
  const int n = static_cast<int>(f.bands.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u = (x + 0.5f) / w, v = 1.f - (y + 0.5f) / h;  // v from the top
      // With three bands, row y = 32 has v = 0.49, and 0.49 * 3 = 1.48 picks band 1, the middle
      // one; y = 63, the top row, has v = 0.008 and picks band 0. The min keeps the index inside
      // the list should v ever reach 1.
      Color c = Color::Hex(f.bands[std::min(n - 1, static_cast<int>(v * n))]);
      // The half-widths differ because u and v are fractions of different lengths: 0.16 of 96
      // columns and 0.24 of 64 rows both come to about 15 pixels, so the two arms look equally
      // thick.
      if (f.cross && (std::fabs(u - 0.5f) < 0.08f || std::fabs(v - 0.5f) < 0.12f)) c = Color::Hex(f.cross);
      if (f.hoist && u < f.hoistWidth) c = Color::Hex(f.hoist);
      if (f.disc) {
        // Multiplying by w / h = 1.5 puts dx in units of the flag's height, like dy. Without it
        // the disc would come out as an ellipse, half as wide again as it is high.
        const float dx = (u - f.discX) * w / h, dy = v - 0.5f;
        if (dx * dx + dy * dy < f.discRadius * f.discRadius) c = Color::Hex(f.disc);
      }
      tex->SetPixel(x, y, c);
    }
  return tex;
}

namespace {

// A kit part: the team colour with a band of its trim across the middle.
SpritePtr KitSprite(int id, bool banded, bool trim) {
  const int w = 16, h = 16;
  auto tex = std::make_shared<Texture2D>(w, h, "kit");
  // With trim set the whole part takes the trim colour and a band would vanish into it, so banded
  // only shows on parts in the kit colour.
  const Color main = Color::Hex(trim ? kTeams[id].trim : kTeams[id].kit);
  const Color band = Color::Hex(kTeams[id].trim);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) tex->SetPixel(x, y, banded && y >= 9 && y < 12 ? band : main);
  auto s = Sprite::Create(tex);
  s->pixelsPerUnit = 16;  // one unit across, as the plain blocks
  return s;
}

Text* Label(const std::string& name, GameObject* parent, const UiRect& r, const std::string& text, int size,
            Color colour = Style::text(), TextAnchor a = TextAnchor::MiddleCenter) {
  return MakeText(name, parent, r, text, size, colour, a);
}

// An empty place, named as the shared control that fills it at the merge of the menus.


// The floating score the zones show: "X" for an out, else the runs.
ScoreVFX* FloatingScore() {
  GameObject* g = GameObject::New("ScoreVFX");
  auto* fx = g->AddComponent<ScoreVFX>();
  fx->scale = {0.7f, 1.3f};
  WorldText("Text", g, Vector2(0, 0.3f), "", 56, Color::Hex("#FFE27A"), TextAnchor::MiddleCenter, 30);
  g->SetActive(false);
  return fx;
}

// The world-space HUD: a value over its label, top-left of the field.
TextMesh* HudValue(GameObject* hud, const char* name, const char* label, float x, const std::string& start) {
  TextMesh* t = WorldText(name, hud, Vector2(x, 3.35f), start, 56, Color::white(), TextAnchor::UpperLeft);
  // The name must start with a four-character prefix such as "txt_": name + 4 steps past it, so
  // "txt_fours" gives "lbl_fours". BuildChallengeInnings looks the labels up by these names to
  // show or hide them.
  WorldText(std::string("lbl_") + (name + 4), hud, Vector2(x, 2.75f), label, 26, Color::Hex("#0E1A2B"),
            TextAnchor::UpperLeft);
  return t;
}

// The field of an offline innings: the cricket field with zones that score
// on contact, the machine and the innings' shared references.
template <class Innings, class Machine>
struct Offline {
  // The builders unpack this struct with structured bindings as g, machine and man, so the order
  // of the fields is part of its contract.
  Innings* game;
  Machine* machine;
  GameObject* man;
};

// The innings' cards handed to its controller and machine, and the shared
// controls added last, so the pause panel covers the cards.
template <class Innings, class Machine>
void FinishInnings(Innings* g, Machine* machine, GameObject* ui, GameObject* man, GameObject* card, GameObject* win) {
  // The win card goes to both the controller and the machine, the start card to the machine alone.
  // Call this after everything else is on the canvas, since later additions would lie over the
  // pause panel.
  g->winMenu = win;
  machine->subMenu = card;
  machine->win = win;
  AddSoundToggle(ui);
  AddPausePanel(ui, man);
}

template <class Innings, class Machine, class RunZone, class SixZone>
Offline<Innings, Machine> OfflineField(const char* controllerName) {
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  // Collects the zones while the field is being built, because the sky they need is known only
  // once BuildCricketField has returned. The loop after it fills that in.
  std::vector<SixZone*> sixes;
  CricketField f = BuildCricketField([&sixes](GameObject* zone, int runs, GameObject* banner) {
    if (runs == 4 || runs == 6) {
      auto* z = zone->AddComponent<SixZone>();
      z->value = runs;
      z->sixer = banner;
      sixes.push_back(z);
    } else {
      zone->AddComponent<RunZone>()->value = runs;
    }
  }, kOfflineGround);
  for (SixZone* z : sixes) {
    z->sky = f.sky;
    z->skybox1 = kSky;
    z->skybox2 = kSkyFlash;
  }
  auto* machine = f.machine->AddComponent<Machine>();
  machine->ball = f.ball;
  // The machine takes its bowling settings as lists. Each gets a single entry from kBowling, so
  // the four lists have the same length and one index fits them all.
  machine->spin = {kBowling.spin};
  machine->velocity = {kBowling.velocity};
  machine->height = {kBowling.height};
  machine->delay = {kBowling.delay};

  GameObject* gameObj = GameObject::New(controllerName);
  gameObj->AddComponent<AudioSource>();
  auto* g = gameObj->AddComponent<Innings>();
  g->howzat = AudioClip::Create("howzat", 1.2f);
  // The runs themselves are the index, so a six needs slot 6 and the list seven slots. Slots 0, 3
  // and 5 get no clip here, and code that plays a sound has to allow for that.
  g->soundForScore.resize(7);
  for (int r : {1, 2, 4, 6}) g->soundForScore[r] = AudioClip::Create("score_" + std::to_string(r), 0.8f);
  g->scoreVFX = FloatingScore();
  g->gameOverPanel.visiblePosition = Vector3(0, 0, 0);
  // The same 1000 offset at which ResultPanel builds the panel, so the panel starts out in its
  // hidden place. Change the two together.
  g->gameOverPanel.invisiblePosition = Vector3(0, 1000, 0);
  return {g, machine, f.man};
}

// A result panel in its hidden place above the screen, with a title and rows of label and value.
GameObject* ResultPanel(GameObject* ui, const char* title, Color titleColour) {
  // Hidden by position, not by being inactive. The centre sits 1000 above the middle and half the
  // height is 210, so the lower edge is at 790, far beyond the upper edge of a 720-high canvas at
  // 360.
  GameObject* p = MakePanel("GameOverPanel", ui, UiRect::Centered(624, 420, 0, 1000), Style::panel())->gameObject();
  Label("txt_title", p, UiRect::TopLeft(0, 24, 624, 60), title, Style::titleSize, titleColour);
  return p;
}

Text* ResultRow(GameObject* panel, const char* name, const char* label, float y) {
  Label(std::string("lbl_") + (name + 4), panel, UiRect::TopLeft(24, y, 300, 48), label, Style::bodySize,
        Style::textSecondary(), TextAnchor::MiddleLeft);
  return Label(name, panel, UiRect::TopLeft(320, y, 280, 48), "0", Style::bodySize, Style::text(),
               TextAnchor::MiddleRight);
}

GameObject* Card(GameObject* ui, const char* name, float w, float h) {
  // The dimmed full-screen layer is what gets returned, so switching it hides or shows the box
  // with it. Callers reach the box through FindChild("Card") and put their controls inside.
  Image* dim = MakePanel(name, ui, UiRect::Stretch(), Style::dim());
  MakePanel("Card", dim->gameObject(), UiRect::Centered(w, h), Style::panel());
  return dim->gameObject();
}

}  // namespace

// ------------------------------------------------------------------ ladder

namespace {

void BuildChallengeSelection() {
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  GameObject* cam = GameObject::New("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->backgroundColor = Style::background();
  GameObject* ui = OfflineCanvas();
  MakePanel("Background", ui, UiRect::Stretch(), Style::background());
  AddOfflineBack<offline::LBack>(ui);
  Label("txt_title", ui, UiRect::TopLeft(0, 40, 1280, 64), "CHALLENGES", Style::titleSize, Style::primary());
  // The ladder: two rows of five, level 1 at the top left.
  auto* map = ui->AddComponent<LevelUnlock>();
  auto lockedTex = std::make_shared<Texture2D>(64, 64, "locked");
  auto openTex = std::make_shared<Texture2D>(64, 64, "open");
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = x - 31.5f, dy = y - 31.5f, d = std::sqrt(dx * dx + dy * dy);
      // Softens the edge of the disc: opaque up to a distance of 31, clear from 32, and between
      // them fading, so d = 31.4 gives 0.6.
      const float a = Mathf::Clamp01(32.f - d);
      openTex->SetPixel(x, y, d > 27 ? Color(0.8f, 0.56f, 0, a) : Color::Hex("#FFB700"));
      // The padlock: a body and its shackle, dark on grey.
      const bool body = std::fabs(dx) < 11 && dy > -14 && dy < 2;
      const float sd = std::sqrt(dx * dx + (dy - 4) * (dy - 4));
      // A ring centred at dy = 4, between 5.5 and 9.5 pixels out, cut off below dy = 2, where the
      // body of the padlock begins.
      const bool shackle = dy > 2 && sd > 5.5f && sd < 9.5f;
      Color c = body || shackle ? Color::Hex("#0E1A2B") : Color::Hex("#3A4656");
      c.a = a;
      lockedTex->SetPixel(x, y, c);
    }
  map->locked = Sprite::Create(lockedTex);
  const auto& texts = ChallengeTexts();
  for (int i = 0; i < 10; ++i) {
    // For i = 7, level 8, the column is 2 and the row 1, so x = 80 + 464 = 544 and y = 150 + 270 =
    // 420.
    const float x = 80 + (i % 5) * 232, y = 150 + (i / 5) * 270;
    GameObject* cell = MakeRect("Level" + std::to_string(i + 1), ui, UiRect::TopLeft(x, y, 200, 250))->gameObject();
    Image* pic = MakeImage("Button", cell, UiRect::TopLeft(30, 0, 140, 140), map->locked);
    // This list and levelArray_tex run in step: entry i holds the picture of level i + 1 here and
    // its open sprite there.
    map->levelArray.emplace_back(pic);
    map->levelArray_tex.push_back(Sprite::Create(openTex));
    Label("Number", pic->gameObject(), UiRect::Stretch(), std::to_string(i + 1), Style::bigSize,
          Style::primaryText())->raycastTarget = false;
    Label("Text", cell, UiRect::TopLeft(0, 150, 200, 96), texts[i], Style::smallSize, Style::text())->raycastTarget =
        false;
  }
}

// "ChallengeMode" plays the stored level; quick play ("InfinitPlay") the same innings with no check.
void BuildChallengeInnings(bool ladder) {
  auto [g, machine, man] = OfflineField<GameChallenge, BallMachineChallenge, ScoreColliderChallenge, SixAnimChallenge>(
      "GameChallenge");
  g->playsLadder = ladder;
  // Stored levels count from 0, and with no stored value the first one is played. Quick play uses
  // -1, which matches none of the level tests below and so leaves both streak counters hidden.
  const int level = ladder ? platform::PlayerPrefs::GetInt("level", 0) : -1;
  // The HUD shows what the level counts.
  GameObject* hud = GameObject::New("GamePanel");
  g->gamePanel.runs = HudValue(hud, "txt_runs", "RUNS", -5.75f, "0");
  g->gamePanel.balls = HudValue(hud, "txt_balls", "BALLS", -4.1f, "0");
  g->gamePanel.fours = HudValue(hud, "txt_fours", "FOURS IN A ROW", -2.45f, "0");
  g->gamePanel.sixes = HudValue(hud, "txt_sixes", "SIXES IN A ROW", -2.45f, "0");
  // The two streak counters stand in the same spot of the HUD, so no level may switch on both.
  // Level 7 here is the one the player sees as LEVEL 8.
  const bool fours = level == 0, sixes = level == 1 || level == 7;
  // Value and label are both direct children of the HUD, so hiding one does not hide the other.
  hud->FindChild("txt_fours")->SetActive(fours);
  hud->FindChild("lbl_fours")->SetActive(fours);
  hud->FindChild("txt_sixes")->SetActive(sixes);
  hud->FindChild("lbl_sixes")->SetActive(sixes);

  GameObject* ui = OfflineCanvas();

  // The card over the field until the player starts.
  GameObject* card = Card(ui, "SubMenu", 760, 360);
  GameObject* inner = card->FindChild("Card");
  if (ladder) {
    auto* logic = ui->AddComponent<ChallengeLogic>();
    Label("txt_head", inner, UiRect::TopLeft(0, 24, 760, 60), "LEVEL " + std::to_string(level + 1),
          Style::titleSize, Style::primary());
    logic->challengeText = Label("challengeText", inner, UiRect::TopLeft(40, 100, 680, 48), "", Style::bodySize,
                                 Style::text(), TextAnchor::MiddleLeft);
    logic->nextTargetText = Label("nextTargetText", inner, UiRect::TopLeft(40, 156, 680, 48), "", Style::smallSize,
                                  Style::textSecondary(), TextAnchor::MiddleLeft);
  } else {
    Label("txt_head", inner, UiRect::TopLeft(0, 24, 760, 60), "QUICK PLAY", Style::titleSize, Style::primary());
    Label("txt_body", inner, UiRect::TopLeft(40, 100, 680, 104), "Bat until you are out", Style::bodySize);
  }
  Button* start = MakeButton("StartSubMenu", inner, UiRect::TopLeft(230, 250, 300, 80), "START");
  // Starting does nothing but hide the card. FinishInnings gives the same object to the machine as
  // subMenu, so its active state is what the two share about whether play has begun.
  start->onClick.AddListener([card] { card->SetActive(false); });

  // Won: the next level.
  GameObject* win = Card(ui, "WinMenu", 624, 320);
  GameObject* winCard = win->FindChild("Card");
  Label("txt_title", winCard, UiRect::TopLeft(0, 32, 624, 60), "CHALLENGE COMPLETE", Style::titleSize, Style::cash());
  Label("txt_body", winCard, UiRect::TopLeft(0, 104, 624, 48), "The next level is open", Style::bodySize);
  auto* youWin = win->AddComponent<YouWinChallenge>();
  Button* next = MakeButton("BtnNext", winCard, UiRect::TopLeft(40, 200, 260, 80), "NEXT LEVEL");
  next->onClick.AddListener([youWin] { youWin->Win(); });
  Button* levels = MakeButton("Challange", winCard, UiRect::TopLeft(324, 200, 260, 80), "LEVELS",
                              ButtonColors::Secondary());
  levels->gameObject()->AddComponent<Challange>();
  win->SetActive(false);

  // Out: tap anywhere to play the level again.
  GameObject* result = ResultPanel(ui, "OUT!", Style::error());
  g->gameOverPanel.controller = result;
  g->gameOverPanel.runs = ResultRow(result, "txt_runs", "Runs", 110);
  g->gameOverPanel.balls = ResultRow(result, "txt_balls", "Balls", 170);
  g->gameOverPanel.totalScore = ResultRow(result, "txt_totalScore", "Score", 230);
  Label("txt_hint", result, UiRect::TopLeft(0, 320, 624, 48), "Tap to play again", Style::smallSize,
        Style::textSecondary());

  FinishInnings(g, machine, ui, man, card, win);
}

// ------------------------------------------------------------------ world cup

void BuildWorldcup() {
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  GameObject* cam = GameObject::New("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->backgroundColor = Style::background();
  GameObject* ui = OfflineCanvas();
  MakePanel("Background", ui, UiRect::Stretch(), Style::background());
  AddOfflineBack<offline::WBack>(ui);
  Label("txt_title", ui, UiRect::TopLeft(0, 40, 1280, 64), "CHOOSE YOUR TEAM", Style::titleSize, Style::primary());
  PagedScrollRect* pages = MakePagedScroll("Teams", ui, UiRect::TopLeft(290, 130, 700, 400));
  // Page i is team i, with flag and name taken from the same index, so the pager's page number can
  // stand for the team id. Adding the pages in another order would pair the choice with the wrong
  // team.
  for (int i = 0; i < 10; ++i) {
    GameObject* page =
        MakeRect("Team" + std::to_string(i), pages->content->gameObject(), UiRect::Stretch())->gameObject();
    // Flag and name let touches through, so a swipe that starts on them still reaches the pager.
    MakeRawImage("Flag", page, UiRect::TopLeft(170, 20, 360, 240), TeamFlag(i))->raycastTarget = false;
    Label("Text", page, UiRect::TopLeft(0, 290, 700, 64), WorldCupLogic::countries[i], Style::titleSize)
        ->raycastTarget = false;
  }
  // Has to follow the loop, since it lays out the pages that are present when it runs.
  pages->LayoutPages();
  SetPageIndicators(pages);
  Button* prev = MakeButton("BtnPrev", ui, UiRect::TopLeft(170, 290, 96, 96), "<", ButtonColors::Secondary(),
                            Style::titleSize);
  prev->onClick.AddListener([pages] { pages->PreviousPage(); });
  Button* nxt = MakeButton("BtnNext", ui, UiRect::TopLeft(1014, 290, 96, 96), ">", ButtonColors::Secondary(),
                           Style::titleSize);
  nxt->onClick.AddListener([pages] { pages->NextPage(); });

  // The play button: amber, darker while pressed.
  auto look = [](const char* hex) {
    auto t = std::make_shared<Texture2D>(4, 4, "play", Color::Hex(hex));
    return Sprite::Create(t);
  };
  // Made without a sprite because its two faces are created further down; entry 0 of play_tex, the
  // lighter amber, is set once they exist.
  Image* play = MakeImage("WScenePlay", ui, UiRect::TopLeft(490, 570, 300, 96), nullptr);
  play->cornerRadius = Style::buttonRadius;
  auto* wplay = play->gameObject()->AddComponent<WScenePlay>();
  play->gameObject()->AddComponent<AudioSource>();
  wplay->swipeCtrl = pages;
  wplay->play = play;
  wplay->play_tex = {look("#FFB700"), look("#C98F00")};
  wplay->click = AudioClip::Create("click", 0.1f);
  play->sprite = wplay->play_tex[0];
  Label("Text", play->gameObject(), UiRect::Stretch(), "PLAY", Style::titleSize, Style::primaryText());
}

void BuildWcupScene() {
  // The card's set-up first: the innings reads the target the card stores.
  GameObject* ui = OfflineCanvas();
  auto* logic = ui->AddComponent<WorldCupLogic>();
  for (int i = 0; i < 10; ++i) logic->flags.push_back(TeamFlag(i));

  auto [g, machine, man] =
      OfflineField<GameWorldCup, BallMachineWorldCup, ScoreColliderWorldCup, SixAnimCup>("GameWorldCup");
  GameObject* hud = GameObject::New("GamePanel");
  g->gamePanel.runs = HudValue(hud, "txt_runs", "RUNS", -5.75f, "0");
  g->gamePanel.target = HudValue(hud, "txt_target", "TARGET", -4.1f, "0");
  // Counts down from 50, whereas the challenge HUD starts its balls at 0.
  g->gamePanel.balls = HudValue(hud, "txt_balls", "BALLS LEFT", -2.45f, "50");

  // The batsman in the team's kit.
  auto* kit = man->AddComponent<UniformCotroller_>();
  kit->head = man->FindChild("Helmet");
  kit->body = man->FindChild("Shirt");
  kit->RFoot = man->FindChild("Shoes");
  // The figure has one object for both shoes and one for both arms, so left and right point to the
  // same part. LFootArr is a copy of RFootArr for the same reason: whichever side is dressed last,
  // the shoes look alike.
  kit->LFoot = kit->RFoot;
  kit->RThigh = man->FindChild("Legs");
  kit->LThigh = man->FindChild("Stripe");
  kit->RUpperArm = man->FindChild("Arms");
  kit->LUpperArm = kit->RUpperArm;
  for (int i = 0; i < 10; ++i) {
    kit->headArr.push_back(KitSprite(i, false, false));
    kit->bodyArr.push_back(KitSprite(i, true, false));
    kit->RThighArr.push_back(KitSprite(i, false, true));
    kit->LThighArr.push_back(KitSprite(i, false, true));
    kit->RFootArr.push_back(KitSprite(i, false, false));
    kit->LFootArr = kit->RFootArr;
  }

  // The HUD's controls and the match card, drawn over the field.
  GameObject* card = Card(ui, "SubMenu", 820, 460);
  GameObject* inner = card->FindChild("Card");
  // The logic was added before the field was built, so its references to the card and its contents
  // can only be filled in here.
  logic->subMenu = card;
  logic->matchText = Label("matchText", inner, UiRect::TopLeft(0, 24, 820, 60), "", Style::titleSize, Style::primary());
  logic->yourFlag = MakeRawImage("yourFlag", inner, UiRect::TopLeft(60, 110, 210, 140));
  logic->opponentFlag = MakeRawImage("opponentFlag", inner, UiRect::TopLeft(550, 110, 210, 140));
  Label("txt_vs", inner, UiRect::TopLeft(270, 150, 280, 60), "VS", Style::bigSize, Style::textSecondary());
  logic->titleText = Label("titleText", inner, UiRect::TopLeft(0, 270, 820, 48), "", Style::bodySize);
  logic->scoreText = Label("scoreText", inner, UiRect::TopLeft(0, 320, 820, 40), "", Style::bodySize, Style::primary());
  Button* start = MakeButton("StartSubMenu", inner, UiRect::TopLeft(260, 372, 300, 72), "START");
  start->onClick.AddListener([card] { card->SetActive(false); });

  GameObject* win = Card(ui, "WinMenu", 624, 320);
  GameObject* winCard = win->FindChild("Card");
  Label("txt_title", winCard, UiRect::TopLeft(0, 32, 624, 60), "MATCH WON", Style::titleSize, Style::cash());
  Label("txt_body", winCard, UiRect::TopLeft(0, 104, 624, 48), "On to the next match", Style::bodySize);
  auto* youWin = win->AddComponent<YouWin>();
  Button* next = MakeButton("BtnNext", winCard, UiRect::TopLeft(162, 200, 300, 80), "NEXT MATCH");
  next->onClick.AddListener([youWin] { youWin->Win(); });
  win->SetActive(false);

  GameObject* result = ResultPanel(ui, "MATCH LOST", Style::error());
  g->gameOverPanel.controller = result;
  g->gameOverPanel.runs = ResultRow(result, "txt_runs", "Runs", 110);
  g->gameOverPanel.balls = ResultRow(result, "txt_balls", "Balls left", 166);
  // In this mode the totalScore field shows the target, as the label says, although the object
  // keeps its name.
  g->gameOverPanel.totalScore = ResultRow(result, "txt_totalScore", "Target", 222);
  // A loss ends the tournament: a new one starts from the team's first match.
  Button* again = MakeButton("BtnRestart", result, UiRect::TopLeft(132, 310, 360, 80), "NEW TOURNAMENT");
  again->onClick.AddListener([] { SceneManager::LoadScene("WcupScene"); });

  FinishInnings(g, machine, ui, man, card, win);
}

void BuildWin() {
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  GameObject* camObj = GameObject::New("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().localPosition = Vector3(0, 0, -10);
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = true;
  // Half of the visible height in world units: the view is 7.2 units tall, so one unit covers 100
  // pixels on a 720-high screen.
  cam->orthographicSize = 3.6f;
  cam->backgroundColor = Style::background();
  GameObject* stage = GameObject::New("Stage");
  // The cup: a bowl on a stem and a base, with a burst of gold around it.
  Disc("Bowl", stage, Vector2(0, 1.0f), 1.8f, Style::primary(), 2);
  Block("Rim", stage, Vector2(0, 1.75f), Vector2(2.0f, 0.22f), Color::Hex("#FFD34D"), 3);
  Block("Stem", stage, Vector2(0, -0.1f), Vector2(0.3f, 0.9f), Style::primary(), 2);
  Block("Base", stage, Vector2(0, -0.6f), Vector2(1.3f, 0.3f), Color::Hex("#C98F00"), 2);
  for (int i = 0; i < 3; ++i)
    Sparks(stage, Vector2(-2.5f + 2.5f * i, 1.2f), i == 1 ? Style::cash() : Style::primary(), 40)->loop = true;
  auto* champ = stage->AddComponent<worldcupWin>();
  champ->title = WorldText("title", stage, Vector2(0, -1.4f), "", 72, Color::white(), TextAnchor::MiddleCenter);
  GameObject* ui = OfflineCanvas();
  auto* home = ui->AddComponent<offline::HomeSubMenu>();
  Button* homeButton = MakeButton("HomeSubMenu", ui, UiRect::TopLeft(24, 24, 96, 96), Icons::home,
                                  ButtonColors::Secondary());
  homeButton->onClick.AddListener([home] { home->Home(); });
  Button* again = MakeButton("BtnNewTournament", ui, UiRect::TopLeft(460, 600, 360, 80), "NEW TOURNAMENT");
  // Returns to the team choice, while the button on the lost-match panel loads the innings scene
  // again and skips that choice.
  again->onClick.AddListener([] { SceneManager::LoadScene("Worldcup"); });
}

}  // namespace

void RegisterOfflineCricketScenes(Engine& engine, const AppConfig&) {
  // Registering only stores the builders; each runs when its scene is loaded. The strings are what
  // LoadScene is called with, as in BuildWcupScene and BuildWin, so a renamed scene needs its
  // callers changed too.
  engine.RegisterScene("ChallengeSelection", [](Scene&) { BuildChallengeSelection(); });
  engine.RegisterScene("ChallengeMode", [](Scene&) { BuildChallengeInnings(true); });
  engine.RegisterScene("InfinitPlay", [](Scene&) { BuildChallengeInnings(false); });
  engine.RegisterScene("Worldcup", [](Scene&) { BuildWorldcup(); });
  engine.RegisterScene("WcupScene", [](Scene&) { BuildWcupScene(); });
  engine.RegisterScene("WIN", [](Scene&) { BuildWin(); });
}

}  // namespace arena
