/*
 * Builds the snake game's scene as a tree of objects and hands the components references to one
 * another; the play itself runs in those components. Camera, lanes, side walls and spawner form
 * one branch, so they travel together, while balls, blocks, bars and pickups come from factories
 * that are given an inactive template, a size and a root. The session and round objects are built
 * last, because they are linked with the chain, the HUD texts and the panels made earlier. Play
 * begins when the start button calls GameController::StartGame.
 */
#include "client/scenes/SnakeScene.h"

#include <cmath>
#include <memory>

#include "client/games/arcade/snake/BallChain.h"
#include "client/games/arcade/snake/FieldObjects.h"
#include "client/games/arcade/snake/SnakeCamera.h"
#include "client/games/arcade/snake/SnakeRound.h"
#include "client/games/arcade/snake/Spawner.h"
#include "client/results/GameOver.h"
#include "client/scenes/AdObjects.h"
#include "client/scenes/GameArt.h"
#include "client/scenes/GameOverPanels.h"
#include "client/scenes/SceneKit.h"
#include "client/scenes/Scenes.h"
#include "engine/media/Camera.h"
#include "engine/media/Screen.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;
namespace sn = arena::snake;
using sn::Ball;
using sn::BallFactory;
using sn::BallFx;
using sn::BallFxFactory;
using sn::BallItem;
using sn::BallItemFactory;
using sn::BallMovement;
using sn::Bar;
using sn::BarFactory;
using sn::BlockFactory;

namespace {

// The scene editor's values the game leaves open.
constexpr float kBallRadius = 0.3f;
constexpr float kBlockSize = 2.0f;      // a block fills its cell: a barrage leaves no gap
// The drawing is 0.16 narrower than the cell; the collider keeps the full 2 units, so the visible
// gap is not one a ball can enter.
constexpr float kBlockDrawn = 1.84f;    // drawn a little smaller, so neighbours read apart
constexpr float kPickupRadius = 0.45f;
constexpr float kChainStartY = -5.0f;   // the head starts in the lower part of the view
constexpr float kBarProbability = 0.15f;
constexpr int kBallPool = 64, kBlockPool = 40, kPickupPool = 16, kBarPool = 12, kFxPool = 8;

const Color kField = Color::Hex("#0E1A2B");
const Color kLane = Color::Hex("#122238");
const Color kEdge = Color::Hex("#A9B6C8");

// A lit ball: the player colour with a soft highlight up and to the left.
SpritePtr BallSprite() {
  // The cache is a weak pointer: callers share one sprite for as long as something uses it, and
  // once the last user is gone the sprite is freed and the next call draws it again.
  static std::weak_ptr<Sprite> cached;
  if (auto s = cached.lock()) return s;
  auto s = RoundSprite("snake_ball", [](float dx, float d) {
    const float hx = dx + 9, hy = d * d - dx * dx;  // the distance to the highlight, roughly
    const float light = Mathf::Clamp01(1 - std::sqrt(hx * hx + std::fabs(hy - 81)) / 40.f);
    // Darkening starts 24 from the centre and reaches 0.25 at 32; at d = 28 it takes 0.125 off
    // each colour channel.
    const float rim = Mathf::Clamp01((d - 24) / 8.f) * 0.25f;
    const Color base = Color::Hex("#FFB700");
    // Clamped because the base red is already 1, so the added light would overshoot. Blue starts
    // at 0 and gains the most, which pulls the highlight towards white.
    return Color(Mathf::Clamp01(base.r + 0.35f * light - rim), Mathf::Clamp01(base.g + 0.3f * light - rim),
                 Mathf::Clamp01(base.b + 0.5f * light - rim), 1);
  });
  cached = s;
  return s;
}

// A white square with rounded corners, one unit across.
SpritePtr RoundedSquareSprite() {
  static std::weak_ptr<Sprite> cached;
  if (auto s = cached.lock()) return s;
  constexpr int n = 64;
  constexpr float r = 12;
  auto tex = std::make_shared<Texture2D>(n, n, "snake_block");
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // cx and cy measure how far the pixel lies beyond the inner square, whose half side is 31.5
      // - 12 = 19.5, and are 0 inside it. Opacity then falls over one pixel around distance 12:
      // the middle of an edge has d = 12 and alpha 0.5, a corner pixel has d near 17 and alpha 0.
      const float cx = std::fmax(std::fabs(x - 31.5f) - (31.5f - r), 0.f);
      const float cy = std::fmax(std::fabs(y - 31.5f) - (31.5f - r), 0.f);
      const float d = std::sqrt(cx * cx + cy * cy);
      tex->SetPixel(x, y, Color(1, 1, 1, Mathf::Clamp01(r + 0.5f - d)));
    }
  auto s = Sprite::Create(tex);
  s->pixelsPerUnit = n;
  cached = s;
  return s;
}

// An inactive template under its factory.
GameObject* Template(const std::string& name, GameObject* factory) {
  GameObject* g = GameObject::New(name, factory);
  // Switched off before a caller adds components or children, so a half-built template takes no
  // part in the scene.
  g->SetActive(false);
  return g;
}

GameObject* BallTemplate(GameObject* factory) {
  GameObject* g = Template("Ball", factory);
  g->tag = "Ball";
  auto* body = g->AddComponent<Rigidbody>();
  // The ball stays in the x-y field: no gravity, no drift in z and no turning. Continuous
  // detection keeps a fast ball from passing through a thin bar between two physics steps, and a
  // sleep threshold of 0 keeps the body awake even when it hardly moves.
  body->SetUseGravity(false);
  body->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
  body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
  body->SetSleepThreshold(0);
  auto* sphere = g->AddComponent<SphereCollider>();
  sphere->SetRadius(kBallRadius);
  sphere->SetSharedMaterial({0, 0, 0});
  auto* move = g->AddComponent<BallMovement>();
  move->m_Rigidbody = body;
  move->SphereCollider = sphere;
  auto* ball = g->AddComponent<Ball>();
  ball->movementController = move;
  GameObject* look = Block("Look", g, Vector2(0, 0), Vector2(2 * kBallRadius, 2 * kBallRadius), Color::white(), 10);
  look->GetComponent<SpriteRenderer>()->sprite = BallSprite();
  return g;
}

GameObject* BlockTemplate(GameObject* factory) {
  GameObject* g = Template("Block", factory);
  auto* box = g->AddComponent<BoxCollider>();
  box->SetSize(Vector3(kBlockSize, kBlockSize, 1));
  auto* block = g->AddComponent<sn::Block>();
  block->boxCollider = box;
  GameObject* image = Block("Image", g, Vector2(0, 0), Vector2(kBlockDrawn, kBlockDrawn), Color::white(), 4);
  image->GetComponent<SpriteRenderer>()->sprite = RoundedSquareSprite();
  block->colorImage = image->GetComponent<SpriteRenderer>();
  block->valueTextComponent = WorldText("Text", g, Vector2(0, 0), "1", 90, Color::Hex("#0E1A2B"),
                                        TextAnchor::MiddleCenter, 6);
  return g;
}

GameObject* BarTemplate(GameObject* factory) {
  GameObject* g = Template("Bar", factory);
  auto* box = g->AddComponent<BoxCollider>();
  auto* bar = g->AddComponent<Bar>();
  bar->boxCollider = box;
  GameObject* image = Block("Image", g, Vector2(0, 0), Vector2(bar->width, bar->height), kEdge, 3);
  image->GetComponent<SpriteRenderer>()->sprite = RoundedSquareSprite();
  bar->imageRectTransform = image;
  bar->Resize();
  return g;
}

GameObject* PickupTemplate(GameObject* factory) {
  GameObject* g = Template("BallItem", factory);
  auto* trigger = g->AddComponent<SphereCollider>();
  trigger->SetRadius(kPickupRadius);
  // A trigger reports the overlap without pushing the ball, so the chain runs through a pickup.
  trigger->SetIsTrigger(true);
  auto* item = g->AddComponent<BallItem>();
  Disc("Image", g, Vector2(0, 0), 2 * kPickupRadius * 0.8f, Color::Hex("#18C244"), 4);
  Disc("Glow", g, Vector2(0, 0), 2 * kPickupRadius * 1.1f, Color(0.09f, 0.76f, 0.27f, 0.25f), 3);
  item->valueTextComponent = WorldText("Text", g, Vector2(0, 0.75f), "1", 50, Color::Hex("#18C244"),
                                       TextAnchor::MiddleCenter, 6);
  GameObject* top = GameObject::New("Top", g);
  top->transform().localPosition = Vector3(0, kPickupRadius, 0);
  item->top = top;
  return g;
}

GameObject* FxTemplate(GameObject* factory) {
  GameObject* g = Template("BallFx", factory);
  ParticleSystem* sparks = Sparks(g, Vector2(0, 0), Color::Hex("#FFB700"), 18);
  sparks->startSpeed = 4;
  sparks->startLifetime = 0.45f;
  sparks->gravityModifier = 0;
  g->AddComponent<BallFx>()->particleSystemComponent = sparks;
  return g;
}

// Makes one pool: a factory object under pools, its template beneath it, and a separate root. The
// template function must build an object carrying the component that F pools; the member pointer
// says which field takes the root, since the factories name that field differently.
template <class F>
F* MakeFactory(const std::string& name, GameObject* pools, const std::string& rootName, int size,
               GameObject* (*makeTemplate)(GameObject*), Ref<GameObject> F::*root) {
  GameObject* g = GameObject::New(name, pools);
  auto* f = g->AddComponent<F>();
  // The pooled type is read from the return type of CreatePoolInstance. decltype does not evaluate
  // its operand, so that method is not called here.
  f->model = makeTemplate(g)->GetComponent<std::remove_pointer_t<decltype(f->CreatePoolInstance())>>();
  f->size = size;
  // The root stands at the top level of the scene, so objects under it do not inherit the pools'
  // offset of -1000.
  f->*root = GameObject::New(rootName);
  return f;
}

}  // namespace

void BuildSnakeScene(const AppConfig& config) {
  MakeGameManagerObject(config);
  // A portrait game, whatever scene came before.
  Screen::SetOrientation(ScreenOrientation::Portrait);

  // --- the camera: 10.8 units across, riding up with the head; the spawner
  // and the side walls ride with it.
  GameObject* camObj = GameObject::New("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().localPosition = Vector3(0, 0, -10);
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = true;
  // Half the view height: 19.2 units high by 10.8 wide is a 9:16 screen. The width is given
  // separately below, for screens of another shape.
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = kField;
  auto* fit = camObj->AddComponent<sn::CameraAdaptSizeToKeepSameWidth>();
  fit->cameraComponent = cam;
  fit->width = 10.8f;
  camObj->AddComponent<sn::CameraFollowController>()->smoothTime = 0.5f;

  GameObject* lanes = GameObject::New("Lanes", camObj);
  // The 10 cancels the camera's own -10, which puts the lanes back in the field's plane at z 0;
  // the spawner below does the same.
  lanes->transform().localPosition = Vector3(0, 0, 10);
  // Shades alternate columns: c = 0, 2, 4 gives x = -4, 0, 4. The strips are 19.4 high, so they
  // overrun the 19.2 view a little at both ends.
  for (int c = 0; c < 5; c += 2)
    Block("Lane" + std::to_string(c), lanes, Vector2(c * 2.f - 4, 0), Vector2(2, 19.4f), kLane, -10);
  Block("EdgeLeft", lanes, Vector2(-5.36f, 0), Vector2(0.08f, 19.4f), kEdge, 2);
  Block("EdgeRight", lanes, Vector2(5.36f, 0), Vector2(0.08f, 19.4f), kEdge, 2);
  // The walls get neither place nor size here; the fitting component receives both colliders along
  // with the view width.
  auto wall = [&](const char* name) {
    GameObject* w = GameObject::New(name, camObj);
    return w->AddComponent<BoxCollider>();
  };
  fit->LeftBoxCollider = wall("LeftWall");
  fit->RightBoxCollider = wall("RightWall");

  GameObject* spawnerObj = GameObject::New("Spawner", camObj);
  spawnerObj->transform().localPosition = Vector3(0, 0, 10);
  spawnerObj->AddComponent<sn::Spawner>();

  // --- the scene-wide managers and the tuning
  GameObject* managers = GameObject::New("SnakeManagers");
  managers->AddComponent<sn::BallMovementManager>();
  managers->AddComponent<sn::BallManager>();
  managers->AddComponent<sn::BlockColorManager>();
  managers->AddComponent<sn::SpawnManager>()->barProbability = kBarProbability;

  // --- the pools
  GameObject* pools = GameObject::New("Pools");
  pools->transform().localPosition = Vector3(0, -1000, 0);  // parked objects wait far below the field
  MakeFactory<BallFactory>("BallFactory", pools, "Balls", kBallPool, BallTemplate, &BallFactory::ballsRoot);
  MakeFactory<BlockFactory>("BlockFactory", pools, "Blocks", kBlockPool, BlockTemplate, &BlockFactory::blocksRoot);
  MakeFactory<BarFactory>("BarFactory", pools, "Bars", kBarPool, BarTemplate, &BarFactory::barsRoot);
  MakeFactory<BallItemFactory>("BallItemFactory", pools, "BallItems", kPickupPool, PickupTemplate,
                               &BallItemFactory::ballItemsRoot);
  MakeFactory<BallFxFactory>("BallFxFactory", pools, "BallFxs", kFxPool, FxTemplate, &BallFxFactory::blockFxsRoot);

  // --- the chain, with its number over the head
  GameObject* chainObj = GameObject::New("BallSnake");
  chainObj->transform().localPosition = Vector3(0, kChainStartY, 0);
  auto* chain = chainObj->AddComponent<sn::BallSnake>();
  chain->valueTextComponent = WorldText("Text", chainObj, Vector2(0, 0.75f), "", 56, Color::white(),
                                        TextAnchor::MiddleCenter, 12);

  // --- the UI: the drag area under everything, the HUD, the start panel
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* ui = canvas->gameObject();
  // Transparent but active, so it can still be hit. It is the first child, so later controls lie
  // above it and take their own taps.
  MakePanel("TouchArea", ui, UiRect::Stretch(), Color(0, 0, 0, 0));
  Text* score = MakeText("txt_score", ui, UiRect::TopLeft(24, 24, 300, 80), "0", Style::bigSize, Style::text(),
                         TextAnchor::MiddleLeft);
  score->SetBold(true);
  // The HUD text ignores touches, so a drag that starts on it reaches the touch area; the timer
  // and the best score do likewise.
  score->raycastTarget = false;
  score->gameObject()->AddComponent<sn::TextPop>();
  Text* timer = MakeText("txt_timer", ui, UiRect::TopLeft(720 - 24 - 300, 24, 300, 80), "", Style::bigSize,
                         Style::text(), TextAnchor::MiddleRight);
  timer->SetBold(true);
  timer->raycastTarget = false;

  GameObject* startPanel = MakeRect("StartGameUI", ui, UiRect::Stretch())->gameObject();
  MakePanel("Dim", startPanel, UiRect::Stretch(), Color(0, 0, 0, 0.45f));
  scenekit::Label(startPanel, "txt_title", UiRect::Centered(672, 100, 0, 260), "SNAKE VS BLOCKS", Style::bigSize,
                  TextAnchor::MiddleCenter, Style::primary())
      ->SetBold(true);
  scenekit::Label(startPanel, "txt_hint", UiRect::Centered(672, 60, 0, -200),
                  "Drag sideways to steer. Each hit costs a ball.", Style::smallSize, TextAnchor::MiddleCenter,
                  Style::textSecondary());
  // Its listener is added at the end, because the controller it calls does not exist yet.
  Button* startButton = MakeButton("BtnStart", startPanel, UiRect::Centered(360, 112, 0, -60), "START", {},
                                   Style::titleSize);
  Text* best = MakeText("BestScoreUI", ui, UiRect::Centered(672, 60, 0, 120), "BestScore:0", Style::bodySize,
                        Style::text(), TextAnchor::MiddleCenter);
  best->raycastTarget = false;

  GameObject* continuePanel = MakePanel("ContinueGameUI", ui, UiRect::Centered(624, 240))->gameObject();
  scenekit::Label(continuePanel, "Text", UiRect::Stretch(16), "Continue?");
  continuePanel->SetActive(false);

  GameObject* timesUp = MakePanel("TimesUp", ui, UiRect::Centered(560, 160), Color(0.05f, 0.1f, 0.17f, 0.9f))
                            ->gameObject();
  scenekit::Label(timesUp, "Text", UiRect::Stretch(8), "TIME'S UP!", Style::bigSize, TextAnchor::MiddleCenter,
                  Style::primary())
      ->SetBold(true);
  timesUp->SetActive(false);

  // --- the session component, the ad managers, the round
  GameObject* session = GameObject::New("GameOverManager");
  // The order matters: the panels need the ad managers and the GameOver component, and adding them
  // to the canvas last draws them above the HUD.
  AdManagers ads = MakeAdManagers(session);
  auto* gameOver = session->AddComponent<GameOver>();
  BuildGameOverPanels(ui, gameOver, ads);
  chain->gameOver_manager = gameOver;

  GameObject* round = GameObject::New("GameController");
  auto* controller = round->AddComponent<sn::GameController>();
  controller->StartGameUI = startPanel;
  controller->BestScoreUI = best->gameObject();
  controller->ContinueGameUI = continuePanel;
  controller->timesUp = timesUp;
  controller->timer = timer;
  controller->gameOver = gameOver;
  auto* scoring = round->AddComponent<sn::ScoreManager>();
  scoring->ScoreText = score;
  scoring->gameOver = gameOver;
  Ref<sn::GameController> ref(controller);
  startButton->onClick.AddListener([ref] {
    if (ref) ref->StartGame();
  });
}

void RegisterSnakeScene(Engine& engine, const AppConfig& config) {
  // config is captured by value, since the scene may be loaded long after this call has returned
  // and the caller's object may be gone by then.
  engine.RegisterScene("Snake", [config](Scene&) { BuildSnakeScene(config); });
}

}  // namespace arena
