/*
 * Builds the whole runner scene in code: camera and sky, the terrain pieces, the hero and the
 * chaser, sounds, the interface, and the session and ranking objects. BuildRunnerScene creates the
 * parts and joins them through their fields, so a part has to exist before another one is given
 * its pointer. Barriers and coins are made in advance for each piece and switched off, ready for
 * the terrain to place them. The sound sources and clips live in static members of Modules and are
 * refilled on each build. RegisterRunnerScene hands the builder to the engine, which runs it when
 * the scene is loaded.
 */
#include "client/scenes/RunnerScene.h"

#include <map>
#include <tuple>

#include "client/games/arcade/runner/Game_Play.h"
#include "client/games/arcade/runner/GetCountryPlayer.h"
#include "client/games/arcade/runner/AllLanguages.h"
#include "client/games/arcade/runner/HeroController.h"
#include "client/games/arcade/runner/LanguageList.h"
#include "client/games/arcade/runner/Modules.h"
#include "client/games/arcade/runner/PageMainGame.h"
#include "client/games/arcade/runner/RunnerParts.h"
#include "client/games/arcade/runner/RunnerRankingServer.h"
#include "client/games/arcade/runner/TerrainController.h"
#include "client/results/GameOver.h"
#include "client/scenes/AdObjects.h"
#include "client/scenes/GameArt.h"
#include "client/scenes/GameOverPanels.h"
#include "client/scenes/Scenes.h"
#include "engine/media/Audio.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;
using namespace runner;

namespace {

// Editor-set values of the scene, written once here.
constexpr int kPieces = 7;
// Distance between lane centres, giving x = -2, 0 and 2. Barriers, coins, rails and the hero's
// laneWidth use this one value, so they stay lined up.
constexpr float kLane = 2.0f;
// Several sources let effects overlap, such as a coin during a jump, without one cutting the other
// off.
constexpr int kSoundPool = 6;

const Color kSky = Color::Hex("#8EC3EA");
const Color kRoad = Color::Hex("#3A4656");
const Color kRail = Color::Hex("#A9B6C8");
const Color kSleeper = Color::Hex("#5C4A3A");
const Color kVerge = Color::Hex("#2E4A75");
const Color kHazard = Color::Hex("#FF5A5F");
const Color kHero = Color::Hex("#FFB700");
const Color kCoin = Color::Hex("#F8E900");

// A trigger box on its own object, moved with the piece it sits on.
void TriggerBox(GameObject* g, Vector3 size, Vector3 centre) {
  // A trigger reports an overlap without stopping anything, so the hero passes through and the
  // game decides what the contact means. Size and centre are in the object's own space.
  auto* c = g->AddComponent<BoxCollider>();
  c->SetSize(size);
  c->SetCenter(centre);
  c->SetIsTrigger(true);
}

// One barrier slot: the kind's look and its trigger.
GameObject* MakeBarrier(GameObject* piece, int row, int lane, BarrierKind kind, float z, Palette& pal) {
  // Indexed by the number of the kind, so the order has to follow the enum. Kind Low in row 0,
  // lane 2 is named "BarrierLow02".
  static const char* kNames[] = {"Low", "High", "Block"};
  GameObject* g = GameObject::New(std::string("Barrier") + kNames[static_cast<int>(kind)] + std::to_string(row) +
                                      std::to_string(lane),
                                  piece);
  g->tag = "Barrier";
  // The lane argument runs from 0 to 2, while positions and Barrier::lane run from -1 to 1: lane 0
  // stands at x = -2 and is stored as -1.
  g->transform().localPosition = Vector3((lane - 1) * kLane, 0, z);
  auto* b = g->AddComponent<Barrier>();
  b->kind = kind;
  b->lane = lane - 1;
  GameObject* look = GameObject::New("Look", g);
  switch (kind) {
    case BarrierKind::Low:  // a striped hurdle to jump
      Box("Board", look, Vector3(0, 0.5f, 0), Vector3(1.7f, 0.45f, 0.25f), pal(kHazard));
      // The stripe stands out 0.015 in front of the board and is a little taller, so their faces
      // do not coincide and flicker.
      Box("Stripe", look, Vector3(0, 0.5f, -0.13f), Vector3(0.5f, 0.46f, 0.02f), pal(Color::white()));
      for (int s : {-1, 1}) Box("Leg", look, Vector3(s * 0.7f, 0.15f, 0), Vector3(0.12f, 0.3f, 0.3f), pal(kRail));
      // Reaches from about 0 to 0.755 in height, so a jump has to lift the bottom of the hero's
      // box above that.
      TriggerBox(g, Vector3(1.6f, 0.75f, 0.4f), Vector3(0, 0.38f, 0));
      break;
    case BarrierKind::High:  // a bar on two posts to roll under
      Box("Bar", look, Vector3(0, 1.55f, 0), Vector3(1.8f, 0.7f, 0.25f), pal(kHazard));
      Box("Stripe", look, Vector3(0, 1.55f, -0.13f), Vector3(0.5f, 0.71f, 0.02f), pal(Color::white()));
      for (int s : {-1, 1}) Box("Post", look, Vector3(s * 0.85f, 0.6f, 0), Vector3(0.1f, 1.2f, 0.1f), pal(kRail));
      // Covers heights 1.2 to 2.0. The standing hero's box reaches 1.8 and touches it, so a roll
      // has to bring the top of the box below 1.2.
      TriggerBox(g, Vector3(1.6f, 0.8f, 0.4f), Vector3(0, 1.6f, 0));
      break;
    case BarrierKind::Block:  // a train car to go round
      Box("Car", look, Vector3(0, 1.45f, 0), Vector3(1.8f, 2.9f, 5.0f), pal(Color::Hex("#2E6FB0")));
      Box("Roof", look, Vector3(0, 2.95f, 0), Vector3(1.7f, 0.1f, 4.9f), pal(kRail));
      // Set just outside the face at z = -2.5, on the side that the oncoming hero and the camera
      // see.
      Box("Window", look, Vector3(0, 2.0f, -2.51f), Vector3(1.3f, 0.7f, 0.02f), pal(Color::Hex("#0E1A2B")));
      Box("Lamp", look, Vector3(0, 0.7f, -2.51f), Vector3(0.5f, 0.25f, 0.02f), pal(Color::Hex("#FFF6D5"), true));
      // The box is 1.6 wide in a lane of 2. A hero in the next lane has the near edge at 2 - 0.4 =
      // 1.6 from the car's centre and the car ends at 0.8, so running alongside does not touch.
      TriggerBox(g, Vector3(1.6f, 2.9f, 5.0f), Vector3(0, 1.45f, 0));
      break;
  }
  // Collects the renderers first, inactive ones included, so that Place(false) has them to work on
  // when it puts the slot in its unused state.
  for (auto* r : look->GetComponentsInChildren<MeshRenderer>(true)) b->looks.emplace_back(r);
  b->Place(false);
  return g;
}

// A piece starts at its root and extends forward: long parts are centred at half the length, so
// they run from z = 0 to kPieceLength. Pieces can then be laid end to end by moving the roots one
// length apart.
TerrainPiece MakePiece(int index, GameObject* parent, Palette& pal) {
  TerrainPiece p;
  GameObject* root = GameObject::New("Terrain" + std::to_string(index), parent);
  p.root = root;
  const float half = TerrainController::kPieceLength / 2;
  // The top lies at y = 0 (-0.2 + 0.2), the height from which the barriers, coins and figures are
  // measured.
  Box("Ground", root, Vector3(0, -0.2f, half), Vector3(6.6f, 0.4f, TerrainController::kPieceLength), pal(kRoad));
  // The inner edge, 7.5 - 4.2 = 3.3, meets the edge of the 6.6-wide ground, so there is no gap.
  // The verge's top is 0.1 lower.
  for (int s : {-1, 1})
    Box(s < 0 ? "VergeL" : "VergeR", root, Vector3(s * 7.5f, -0.3f, half),
        Vector3(8.4f, 0.4f, TerrainController::kPieceLength), pal(kVerge));
  for (int lane = -1; lane <= 1; ++lane)
    for (int s : {-1, 1})
      Box("Rail", root, Vector3(lane * kLane + s * 0.55f, 0.04f, half),
          Vector3(0.08f, 0.08f, TerrainController::kPieceLength), pal(kRail));
  // Eight sleepers at 1.5 to 22.5 in steps of 3, with half a step left before the first one to
  // keep the spacing even across a joint.
  for (int k = 0; k < 8; ++k)
    Box("Sleeper", root, Vector3(0, 0.01f, 1.5f + k * 3), Vector3(6.4f, 0.04f, 0.5f), pal(kSleeper));
  // Buildings along the verges, so the run's speed shows.
  for (int s : {-1, 1})
    for (int k = 0; k < 2; ++k) {
      // Varies the height by a fixed formula, not by chance, so a piece looks the same in each
      // build. For index 1, k = 1 on the right: (3 + 5 + 2) % 4 = 2, so 3 + 2.4 = 5.4. Heights
      // range from 3.0 to 6.6.
      const float h = 3.0f + ((index * 3 + k * 5 + (s > 0 ? 2 : 0)) % 4) * 1.2f;
      const Color c = (index + k) % 2 ? Color::Hex("#17263C") : Color::Hex("#22375A");
      Box("House", root, Vector3(s * 6.5f, h / 2, 6 + k * 12), Vector3(3.0f, h, 8.0f), pal(c));
    }
  // The rows are 12 apart. A 5-long car in them covers 0.5 to 5.5 and 12.5 to 17.5, which leaves
  // free road between them, where the coin lines begin.
  const float rows[2] = {3, 15};
  // Each spot gets all three kinds, 2 * 3 * 3 = 18 barriers, so a layout is made by switching
  // slots on and not by creating objects during the run. The list order is row, lane, kind: row 1,
  // lane 2, High is entry 9 + 6 + 1 = 16.
  for (int row = 0; row < 2; ++row)
    for (int lane = 0; lane < 3; ++lane)
      for (BarrierKind kind : {BarrierKind::Low, BarrierKind::High, BarrierKind::Block})
        p.barriers.emplace_back(MakeBarrier(root, row, lane, kind, rows[row], pal));
  for (int lane = 0; lane < 3; ++lane)
    for (int c = 0; c < TerrainController::kCoinsPerLine; ++c) {
      GameObject* coin = GameObject::New("Coin", root);
      coin->tag = "Coin";
      // Height 0.9 is the middle of the standing hero's box, so running through the line collects
      // it. Coins are 1 apart from z = 7, and the list holds one lane's coins after another.
      coin->transform().localPosition = Vector3((lane - 1) * kLane, 0.9f, 7.0f + c);
      TriggerBox(coin, Vector3(0.55f, 0.55f, 0.2f), Vector3());
      GameObject* disc = Shape(PrimitiveType::Cylinder, "Look", coin, Vector3(), Vector3(0.55f, 0.06f, 0.55f),
                               pal(kCoin));
      // A cylinder stands along y, so a quarter turn about x makes its flat side face the runner.
      // The turn is on the child, which leaves the trigger on the coin itself upright.
      disc->transform().localRotation = Quaternion::Euler(90, 0, 0);
      auto* slot = coin->AddComponent<RoadSlot>();
      slot->looks.emplace_back(disc->GetComponent<MeshRenderer>());
      slot->Place(false);
      p.coins.emplace_back(coin);
    }
  return p;
}

// A figure of blocks: legs, body, head, arms.
GameObject* Figure(const std::string& name, GameObject* parent, Color shirt, Color cap, Palette& pal) {
  // The origin is at the feet: the legs run from y = 0 to 0.8 and the cap ends at 1.96. The figure
  // faces +z, the way the cap's brim is shifted.
  GameObject* look = GameObject::New(name, parent);
  for (int s : {-1, 1}) Box("Leg", look, Vector3(s * 0.17f, 0.4f, 0), Vector3(0.24f, 0.8f, 0.26f), pal(Color::Hex("#17263C")));
  Box("Body", look, Vector3(0, 1.15f, 0), Vector3(0.7f, 0.75f, 0.4f), pal(shirt));
  for (int s : {-1, 1}) Box("Arm", look, Vector3(s * 0.45f, 1.15f, 0), Vector3(0.18f, 0.7f, 0.22f), pal(shirt));
  Shape(PrimitiveType::Sphere, "Head", look, Vector3(0, 1.72f, 0), Vector3(0.42f, 0.42f, 0.42f),
        pal(Color::Hex("#C68642")));
  Box("Cap", look, Vector3(0, 1.9f, 0.05f), Vector3(0.46f, 0.12f, 0.52f), pal(cap));
  return look;
}

// A small flag per language, painted from its stripes (or a disc on a field).
SpritePtr Flag(int lang) {
  struct Look {
    const char* a;
    const char* b;
    const char* c;
    int kind;  // 0 three bands across, 1 three bands down, 2 two bands down, 3 a disc on a field
  };
  // One entry per language number, in the same order as the font lists. Kinds 2 and 3 use the
  // first two colours and repeat the second to fill the third. A language added without an entry
  // would leave null colours here.
  static const Look looks[kLanguages] = {
      {"#012169", "#FFFFFF", "#C8102E", 0}, {"#FFFFFF", "#0039A6", "#D52B1E", 0},
      {"#0055A4", "#FFFFFF", "#EF4135", 1}, {"#000000", "#DD0000", "#FFCE00", 0},
      {"#AA151B", "#F1BF00", "#AA151B", 0}, {"#046A38", "#DA291C", "#DA291C", 2},
      {"#006C35", "#FFFFFF", "#006C35", 3}, {"#FFFFFF", "#BC002D", "#BC002D", 3},
      {"#FFFFFF", "#CD2E3A", "#0047A0", 3}, {"#EE1C25", "#FFFF00", "#FFFF00", 3},
      {"#DA251D", "#FFFF00", "#FFFF00", 3}};
  // lang is not checked, so it has to be from 0 to kLanguages - 1, as in the loop that fills
  // listIconLang.
  const Look& l = looks[lang];
  auto tex = std::make_shared<Texture2D>(48, 32, "flag");
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x) {
      const char* c = l.a;
      // 32 rows do not divide by three, so the bands get 11, 11 and 10. The 48 columns below
      // divide evenly into 16 each.
      if (l.kind == 0) c = y < 11 ? l.a : (y < 22 ? l.b : l.c);
      if (l.kind == 1) c = x < 16 ? l.a : (x < 32 ? l.b : l.c);
      if (l.kind == 2) c = x < 19 ? l.a : l.b;
      if (l.kind == 3) {
        // The centre lies between the middle pixels, and the radius is 8 (8 * 8 = 64). In row 15,
        // x = 31 gives 56.25 + 0.25 and is inside; x = 32 gives 72.25 + 0.25 and is outside.
        const float dx = x - 23.5f, dy = y - 15.5f;
        c = dx * dx + dy * dy < 64 ? l.b : l.a;
      }
      tex->SetPixel(x, y, Color::Hex(c));
    }
  return Sprite::Create(tex);
}

// Texts here do not catch touches, so a tap on a caption reaches the button behind it, and a swipe
// over the score reaches the swipe area.
Text* Label(const std::string& name, GameObject* parent, const UiRect& r, const std::string& text, int size,
            Color colour = Style::text(), TextAnchor a = TextAnchor::MiddleCenter) {
  Text* t = MakeText(name, parent, r, text, size, colour, a);
  t->raycastTarget = false;
  return t;
}

}  // namespace

// The order of the blocks carries meaning twice: later blocks use pointers from earlier ones, and
// later children of the canvas lie over earlier ones. Check both before moving a block.
void BuildRunnerScene(const AppConfig& config) {
  MakeGameManagerObject(config);
  Palette pal;

  // --- camera, light, sky
  GameObject* camObj = GameObject::New("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = false;
  cam->fieldOfView = 60;
  // Has to stay beyond the clouds, which stand at z = 120, or they would be clipped away.
  cam->farClipPlane = 200;
  cam->backgroundColor = kSky;
  auto* camCon = camObj->AddComponent<CameraController>();
  GameObject* sun = GameObject::New("Directional Light");
  sun->transform().localRotation = Quaternion::Euler(50, -30, 0);
  auto* light = sun->AddComponent<Light>();
  light->intensity = 1.0f;
  GameObject* skyObj = GameObject::New("SkyBox");
  auto* sky = skyObj->AddComponent<RotateSkyBox>();
  sky->skyMaterial = std::make_shared<Material>();
  sky->skyMaterial->color = kSky;
  GameObject* clouds = GameObject::New("Clouds", skyObj);
  clouds->transform().localPosition = Vector3(0, 16, 120);
  // Spreads six clouds over x -30 to 30 in steps of 12, with every other one 6 higher.
  for (int i = 0; i < 6; ++i)
    Shape(PrimitiveType::Sphere, "Cloud", clouds, Vector3(-30.f + i * 12, (i % 2) * 6.f, 0),
          Vector3(9, 4, 1), pal(Color::white(), true));
  sky->clouds = clouds;

  // --- the terrain stream
  GameObject* terrainObj = GameObject::New("TerrainController");
  auto* terrain = terrainObj->AddComponent<TerrainController>();
  // The index goes into the building heights, so neighbouring pieces differ: the first house on
  // the left is 3.0 high on piece 0 and 6.6 on piece 1.
  for (int i = 0; i < kPieces; ++i) terrain->pieces.push_back(MakePiece(i, terrainObj, pal));

  // --- the hero and the chaser
  GameObject* heroObj = GameObject::New("Hero");
  heroObj->tag = "Player";
  auto* rb = heroObj->AddComponent<Rigidbody>();
  // The hero is moved by code and not by forces, but it still needs a body: trigger contacts are
  // reported only if one of the two sides has one, and the barriers and coins have none.
  rb->SetIsKinematic(true);
  auto* heroBody = heroObj->AddComponent<BoxCollider>();
  // Spans y 0 to 1.8 and is 0.8 wide. The barrier triggers are sized against this box, so a change
  // here alters what can be jumped or rolled under.
  heroBody->SetSize(Vector3(0.8f, 1.8f, 0.8f));
  heroBody->SetCenter(Vector3(0, 0.9f, 0));
  auto* heroAni = heroObj->AddComponent<Animator>();
  // "run" and "idle" repeat; the others play once for 0.6. No transitions between these states are
  // added here.
  for (const char* s : {"idle", "run", "jump", "roll", "left", "right", "dieFront", "dieBack", "dieCatch"})
    heroAni->AddState(s, 0.6f, std::string(s) == "run" || std::string(s) == "idle");
  heroAni->SetDefaultState("idle");
  auto* hero = heroObj->AddComponent<HeroController>();
  hero->animator = heroAni;
  hero->body = heroBody;
  hero->look = Figure("Look", heroObj, kHero, Color::Hex("#FF5A5F"), pal);
  hero->laneWidth = kLane;
  camCon->target = hero;

  GameObject* chaserObj = GameObject::New("Enemy");
  // Starts 3.2 behind the hero, who stands at the origin.
  chaserObj->transform().localPosition = Vector3(0, 0, -3.2f);
  Figure("Look", chaserObj, Color::Hex("#2E4A75"), Color::Hex("#0E1A2B"), pal);
  // Sits on the back of the body, whose surface is at z = -0.2, so it faces the camera that
  // follows from behind.
  Box("Badge", chaserObj, Vector3(0.15f, 1.3f, -0.21f), Vector3(0.16f, 0.16f, 0.02f), pal(kHero, true));
  auto* chaser = chaserObj->AddComponent<ChaserController>();
  hero->chaser = chaser;

  // The coin pop-up: "+10" in the world, rising for a moment.
  GameObject* pop = GameObject::New("ScoreDisplay");
  // One pop-up is reused for all coins. Its text is fixed, so a change to a coin's value needs a
  // change here too.
  pop->AddComponent<SCORE>();
  WorldText("Text", pop, Vector2(0, 0), "+10", 10, kCoin, TextAnchor::MiddleCenter, 40);
  pop->SetActive(false);
  hero->SCORE_DISPLAY = pop;

  // --- sounds: the effect pool and the clips
  GameObject* sounds = GameObject::New("ListResourcesGame");
  auto* resources = sounds->AddComponent<ListResourcesGame>();
  for (int i = 0; i < kLanguages; ++i) resources->listIconLang.push_back(Flag(i));
  // Font A for titles and names, font B for body labels; each script its own face.
  resources->listFontLangA = {"Roboto-Bold", "Roboto-Bold", "Roboto-Bold", "Roboto-Bold", "Roboto-Bold", "Roboto-Bold",
                              "NotoSansArabic-Bold", "NotoSansCJKjp-Bold", "NotoSansCJKkr-Bold",
                              "NotoSansCJKsc-Bold", "Roboto-Bold"};
  resources->listFontLangB = {"Roboto", "Roboto", "Roboto", "Roboto", "Roboto", "Roboto", "NotoSansArabic",
                              "NotoSansCJKjp", "NotoSansCJKkr", "NotoSansCJKsc", "Roboto"};
  // The list is static and outlives the scene, so sources from an earlier build have to go before
  // the new ones are added.
  Modules::audioSource.clear();
  for (int i = 0; i < kSoundPool; ++i) Modules::audioSource.emplace_back(sounds->AddComponent<AudioSource>());
  Modules::audioTapPlay = AudioClip::Create("runner_tap", 0.2f);
  Modules::audioPoStart = AudioClip::Create("runner_start", 0.8f);
  Modules::audioButton = AudioClip::Create("runner_button", 0.2f);
  Modules::audioBonusText = AudioClip::Create("runner_bonus_text", 0.6f);
  Modules::audioCoin = AudioClip::Create("runner_coin", 0.3f);
  Modules::audioCrash = AudioClip::Create("runner_crash", 0.7f);
  Modules::audioJump = AudioClip::Create("runner_jump", 0.3f);
  Modules::audioSwipe = AudioClip::Create("runner_swipe", 0.2f);

  // --- the UI
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* ui = canvas->gameObject();
  // The touch area under everything else: swipes move the hero.
  Image* area = MakePanel("SwipeArea", ui, UiRect::Stretch(), Color(0, 0, 0, 0));
  // The panel is transparent but still takes touches. As the first child of the canvas it gets
  // those that nothing above it catches, which is why the display panels below turn their raycast
  // target off.
  auto* swipe = area->gameObject()->AddComponent<SwipeControl>();
  swipe->hero = hero;

  GameObject* hud = MakeRect("HUD", ui, UiRect::Stretch())->gameObject();
  Image* scoreBack = MakePanel("ScoreBack", hud, UiRect::TopLeft(24, 24, 300, 88), Color(0.05f, 0.1f, 0.17f, 0.7f));
  scoreBack->raycastTarget = false;
  Text* score = Label("txt_score", scoreBack->gameObject(), UiRect::Stretch(), "0000000", Style::bigSize,
                      Color::white());
  score->SetBold(true);
  // Aligned to the right edge of a 720-wide layout with a margin of 24: x = 536.
  Image* timerBack = MakePanel("TimerBack", hud, UiRect::TopLeft(720 - 24 - 160, 24, 160, 88),
                               Color(0.05f, 0.1f, 0.17f, 0.7f));
  timerBack->raycastTarget = false;
  Text* timer = Label("txt_timer", timerBack->gameObject(), UiRect::Stretch(), "", Style::bigSize, Style::primary());
  timer->SetBold(true);
  // The text and its box are hidden separately, and Game_Play receives both, so both have to be
  // switched on for the timer to be seen.
  timer->gameObject()->SetActive(false);
  timerBack->gameObject()->SetActive(false);
  terrain->txt_score = score;
  // The country's next runner to pass, under the score.
  Image* rivalBack = MakePanel("RivalBack", hud, UiRect::TopLeft(24, 120, 300, 56), Color(0.05f, 0.1f, 0.17f, 0.55f));
  rivalBack->raycastTarget = false;
  Text* rival = Label("txt_rival", rivalBack->gameObject(), UiRect::Stretch(8), "", Style::smallSize, Style::primary());
  rivalBack->gameObject()->SetActive(false);
  // A red flash over the screen at a crash or a stumble.
  Image* flash = MakePanel("Flash", ui, UiRect::Stretch(), Color(1, 0.35f, 0.37f, 0.35f));
  // Covers the whole screen while visible, so it must not catch touches, or a swipe made during
  // the flash would be lost.
  flash->raycastTarget = false;
  flash->gameObject()->SetActive(false);
  hero->flash = flash->gameObject();

  Image* guideBack = MakePanel("Guide", ui, UiRect::Centered(560, 110, 0, 430), Color(0, 0, 0, 0.55f));
  guideBack->raycastTarget = false;
  Text* guideText = Label("txt_guide", guideBack->gameObject(), UiRect::Stretch(8), "", Style::titleSize);
  guideBack->gameObject()->SetActive(false);

  // The menu: the title and the tap to play, a button over the whole screen.
  GameObject* menu = MakeRect("ContainUIMenu", ui, UiRect::Stretch())->gameObject();
  Text* title = Label("txt_title", menu, UiRect::Centered(672, 200, 0, 380), "Ferrowick - Multiplayer Runner",
                      Style::bigSize, Style::primary());
  title->SetBold(true);
  GameObject* rate = MakePanel("RateBox", menu, UiRect::Centered(0, 0), Color(0, 0, 0, 0))->gameObject();
  rate->SetActive(false);

  GameObject* endScreen = MakeRect("GameOverScreen", ui, UiRect::Stretch())->gameObject();
  Label("txt_submitting", endScreen, UiRect::Centered(672, 60, 0, -420), "Sending your score...", Style::smallSize,
        Style::textSecondary());
  endScreen->SetActive(false);

  // --- the session component and the ad managers
  GameObject* session = GameObject::New("GameOverManager");
  AdManagers ads = MakeAdManagers(session);
  auto* gameOver = session->AddComponent<GameOver>();
  // The session is created after the hero and the terrain, so they get their pointer to it here.
  hero->gameOver_manager = gameOver;
  hero->gameOverScreen = endScreen;
  terrain->gameOver_manager = gameOver;

  // The runner kit's ranking server and country finder, outside the system.
  GameObject* rankingObj = GameObject::New("RunnerRankingServer");
  auto* ranking = rankingObj->AddComponent<RunnerRankingServer>();
  ranking->urlServer = config.rankingServerUrl;
  ranking->txt_rival = rival;
  ranking->rivalBox = rivalBack->gameObject();
  auto* country = rankingObj->AddComponent<GetCountryPlayer>();
  country->urlGeocode = config.geocodeUrl;
  country->keyGeocode = config.geocodeKey;

  // The main screen with its intro: the tap plays "TriPlay", whose end calls StartMainGame.
  GameObject* pageObj = GameObject::New("PageMainGame");
  // Despite its name this animator is not on the camera. It sits on the same object as
  // PageMainGame, so that the event "StartMainGame" reaches that component.
  auto* camAni = pageObj->AddComponent<Animator>();
  camAni->AddState("Menu", 1, true);
  camAni->AddState("Play", 0.6f, false);
  camAni->SetDefaultState("Menu");
  camAni->AddTransition({"Menu", "Play", {{Animator::Condition::Trigger, "TriPlay"}}});
  // The event time equals the length of "Play", so the run begins when the intro ends. Change the
  // two numbers together.
  camAni->AddEvent("Play", 0.6f, "StartMainGame");
  auto* page = pageObj->AddComponent<PageMainGame>();
  page->gameOver_manager = gameOver;
  page->rateBox = rate;
  page->containUIMenu = menu;
  page->guide = guideBack->gameObject();
  page->txt_guide = guideText;
  page->txt_title = title;
  page->cameraAnimator = camAni;
  page->hero = hero;
  page->chaser = chaser;
  page->ranking = ranking;

  Ref<PageMainGame> pageRef(page);
  ButtonColors clear;
  clear.background = Color(0, 0, 0, 0);
  // Invisible and as large as the screen, so a tap nearly anywhere starts the game. Controls added
  // to the menu later lie above it and keep their own taps.
  Button* tap = MakeButton("BtnTapToPlay", menu, UiRect::Stretch(), "", clear);
  tap->onClick.AddListener([pageRef] {
    if (pageRef) pageRef->ClickPlayGame(true);
  });
  Image* tapBack = MakePanel("TapToPlay", menu, UiRect::Centered(480, 110, 0, -300), Style::primary());
  // The panel is decoration for the button behind it and has to let the tap through.
  tapBack->raycastTarget = false;
  page->txt_tapToPlay = Label("txt_tapToPlay", tapBack->gameObject(), UiRect::Stretch(), "Tap to play",
                              Style::titleSize, Style::primaryText());
  page->txt_tapToPlay->SetBold(true);
  // The language list over the menu.
  Image* listBack = MakePanel("ListLanguage", ui, UiRect::Centered(560, 1120, 0, -20), Style::panel());
  auto* list = listBack->gameObject()->AddComponent<MessageListLanguage>();
  auto* listAni = listBack->gameObject()->AddComponent<Animator>();
  listAni->AddState("Open", 0.2f, false);
  listAni->AddState("Close", 0.2f, false);
  listAni->SetDefaultState("Open");
  listAni->AddTransition({"", "Close", {{Animator::Condition::Trigger, "TriClose"}}});
  // Fires at the end of the 0.2 closing animation, so the list is closed after the movement and
  // not at its start.
  listAni->AddEvent("Close", 0.2f, "CloseListLanguage");
  list->animator = listAni;
  list->textTitle = Label("txt_title", listBack->gameObject(), UiRect::TopLeft(0, 16, 560, 72), "",
                          Style::titleSize, Style::primary());
  // An 80-high item plus a gap of 12. Eleven languages need 11 * 92 - 12 = 1000, exactly the
  // height of the content below, so one more would not fit.
  list->rowHeight = 92;
  GameObject* content = MakeRect("Content", listBack->gameObject(), UiRect::TopLeft(24, 104, 512, 1000))->gameObject();
  list->contentList = content;
  ButtonColors rowColours;
  rowColours.background = Style::secondary();
  rowColours.text = Style::text();
  Button* item = MakeButton("Item", content, UiRect::TopLeft(0, 0, 512, 80), "", rowColours);
  auto* itemButton = item->gameObject()->AddComponent<ButtonLanguage>();
  Ref<ButtonLanguage> itemRef(itemButton);
  item->onClick.AddListener([itemRef] {
    if (itemRef) itemRef->ClickButton();
  });
  MakeImage("Avatar", item->gameObject(), UiRect::TopLeft(16, 16, 72, 48))->raycastTarget = false;
  Label("Name", item->gameObject(), UiRect::TopLeft(112, 0, 384, 80), "", Style::bodySize, Style::text(),
        TextAnchor::MiddleLeft);
  // Starts hidden and opens through the language button. As a later child of the canvas than the
  // menu it lies over the tap-to-play button, so choosing a language does not start a run.
  listBack->gameObject()->SetActive(false);
  Ref<MessageListLanguage> listRef(list);
  Button* langButton = MakeButton("BtnLanguage", menu, UiRect::Centered(320, 80, 0, 200), "LANGUAGE", ButtonColors::Secondary());
  langButton->onClick.AddListener([listRef] {
    if (listRef) listRef->StartShowMessage();
  });
  // The caption is the button's "Text" child. The page gets it so that the word can change with
  // the language.
  page->txt_language = langButton->gameObject()->FindChild("Text")->GetComponent<Text>();
  Text* wait = Label("txt_waitAMoment", ui, UiRect::Centered(672, 60, 0, -520), "", Style::smallSize,
                     Style::textSecondary());
  resources->textWaitAMoment = wait;


  GameObject* clock = GameObject::New("Game_Play");
  // Comes late because it needs the timer, the camera controller and the hero, all made above.
  auto* play = clock->AddComponent<Game_Play>();
  play->PLAY_TIMER_TXT = timer;
  play->timerBox = timerBack->gameObject();
  play->Cam_Con = camCon;
  play->hero = hero;

  // The result panels over everything.
  BuildGameOverPanels(ui, gameOver, ads);
}

// Nothing is built here. The configuration is captured by value, because the function runs later,
// when the caller's object may no longer exist.
void RegisterRunnerScene(Engine& engine, const AppConfig& config) {
  engine.RegisterScene(kRunnerSceneName, [config](Scene&) { BuildRunnerScene(config); });
}

}  // namespace arena
