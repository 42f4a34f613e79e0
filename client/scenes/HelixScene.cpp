/*
 * Assembles the Helix round out of engine objects: the camera and its backdrop, the pole, six
 * slice templates, the ball, the effects and the screens. The tower gets the templates and a
 * pointer to the ball, and the ball can only move up and down, so play comes from the slices
 * turning beneath it while the camera follows. Buttons hold a checked reference to one controller
 * and pass their clicks to it. That controller is created before the screens, because the buttons
 * capture it, and is given its fields last, once the screens and the session exist.
 */
#include "client/scenes/HelixScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/games/arcade/helix/Cheese_Behavior.h"
#include "client/games/arcade/helix/Cheese_Spawner.h"
#include "client/games/arcade/helix/Game_Controller.h"
#include "client/games/arcade/helix/Player_Controller.h"
#include "client/games/arcade/helix/Scenery.h"
#include "client/results/GameOver.h"
#include "client/scenes/ArcadeSession.h"
#include "client/scenes/GameArt.h"
#include "client/scenes/SceneKit.h"
#include "client/scenes/Scenes.h"
#include "client/scenes/TextPop.h"
#include "engine/media/Audio.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/Mesh.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;
using namespace arena::helix;

namespace {

// The tower in world units: slices 2.6 apart, the first at height 0, each a
// ring of twelve 30-degree segments between radii 0.6 and 2.2; the ball
// bounces at radius 1.4 on the camera's side (-z), about 1.9 high.
constexpr float kInner = 0.6f, kOuter = 2.2f, kThickness = 0.34f;
// The ball sits midway across the ring, (0.6 + 2.2) / 2 = 1.4, and with its 0.5 width covers radii
// 1.15 to 1.65, clear of both the pole and the outer edge.
constexpr float kBallZ = -1.4f, kBallSize = 0.5f;
// SliceTemplate turns segments by a literal 30 degrees and its gap and hazard lists are indices
// from 0 to 11, so a new count means changing those as well.
constexpr int kSegments = 12;
constexpr float kSpacing = 2.6f;
// Shared by the ball's starting height, its bounce speed and the camera offset, so that the three
// stay in step.
constexpr float kBounceHeight = 1.9f;

const Color kPiece = Color::Hex("#4F86C6");
const Color kHazard = Color::Hex("#FF5A5F");
const Color kBall = Color::Hex("#FFB700");
const char* const kPauseIcon = "\xEE\x80\xB4";  // Material Icons "pause"

// One 30-degree piece, its top just below the slice's height, where the splashes go.
std::shared_ptr<Mesh> PieceMesh() {
  auto m = Mesh::RingSlice(kInner, kOuter, kThickness, 0, 360.f / kSegments, 6);
  // Half the thickness, 0.17, brings the top face down to the slice's height; the rest leaves room
  // for a splash to lie above the piece without sinking into it.
  for (Vector3& v : m->vertices) v.y -= kThickness / 2 + Paint_Management::kSplashBelowPiece + 0.01f;
  // The vertices were edited in place, so the mesh has to be told. SliceTemplate reads them
  // afterwards, which gives the colliders the same lowered shape as the drawn pieces.
  m->MarkChanged();
  return m;
}

// A slice template: `gaps` are the segments left open, `hazards` the dangerous ones.
GameObject* SliceTemplate(const std::string& name, const std::shared_ptr<Mesh>& mesh, std::vector<int> gaps,
                          std::vector<int> hazards, bool diamond) {
  // The result is a parent with twelve segment children, each turned to its place, and one piece
  // under every segment that is not a gap.
  GameObject* slice = GameObject::New(name);
  slice->AddComponent<Cheese_Behavior>()->forceMagnitude = 60;
  std::vector<int> tris(mesh->triangles.begin(), mesh->triangles.end());
  auto pieceMaterial = [](Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
  };
  // One pair of materials serves the whole template, so recolouring either of them recolours all
  // pieces of that kind which share it.
  MaterialPtr plain = pieceMaterial(kPiece), danger = pieceMaterial(kHazard);
  for (int k = 0; k < kSegments; ++k) {
    GameObject* seg = GameObject::New("Segment" + std::to_string(k), slice);
    // Segment k covers 30k to 30k + 30 degrees. Gaps 2 and 3 thus open 60 to 120 degrees, on the
    // far side, while the ball comes down opposite, where segments 8 and 9 meet at 270.
    seg->transform().localRotation = Quaternion::Euler(0, -30.f * k, 0);
    // A gap keeps its empty segment object, so child k is segment k in every slice. The gap test
    // comes first: an index in both lists is left open, not made a hazard.
    if (std::find(gaps.begin(), gaps.end(), k) != gaps.end()) continue;
    const bool hazard = std::find(hazards.begin(), hazards.end(), k) != hazards.end();
    GameObject* piece = GameObject::New("Piece", seg);
    // The tag is what sets a hazard apart for other code; the colour chosen below is only for the
    // player's eyes.
    piece->tag = hazard ? "Enemy" : "Cheese";
    piece->AddComponent<MeshFilter>()->sharedMesh = mesh;
    piece->AddComponent<MeshRenderer>()->sharedMaterial = hazard ? danger : plain;
    piece->AddComponent<MeshCollider>()->SetMesh(mesh->vertices, tris);
  }
  // The diamond hangs at radius 1.46, close to the ball's 1.4, and about 16 degrees round, over
  // the middle of segment 0. Both templates that ask for one have a plain piece there. Its
  // collider is a trigger, so it reports the ball without deflecting it.
  if (diamond) {
    GameObject* d = CreatePrimitive(PrimitiveType::Sphere, "Diamond", slice);
    d->tag = "Diamond";
    d->transform().localPosition = Vector3(1.4f, 0.45f, 0.4f);
    d->transform().localScale = Vector3(0.3f, 0.3f, 0.3f);
    d->GetComponent<MeshRenderer>()->material()->color = Color::Hex("#18C244");
    d->AddComponent<SphereCollider>()->SetIsTrigger(true);
    d->AddComponent<Diamond_Appearance>()->appearanceChance = 30;
    auto* bob = d->AddComponent<Rotate>();
    bob->doLevitate = true;
    bob->magnitude = 0.12f;
    bob->frequency = 240;
  }
  // The template itself must not be drawn or collided with; a copy has to be switched on before it
  // shows.
  slice->SetActive(false);
  return slice;
}

// A burst that waits to be played.
ParticleSystem* Burst(const std::string& name, GameObject* parent, Color colour, int count, float speed) {
  // Sparks supplies a ready particle system, which is then renamed and kept from starting by
  // itself. Its owner has to play it.
  ParticleSystem* p = Sparks(parent, Vector2(0, 0), colour, count);
  p->gameObject()->SetName(name);
  p->playOnAwake = false;
  p->startSpeed = speed;
  return p;
}

// The starting state goes through the controller's own helpers, so a group begins in the same
// condition they would later put it in.
CanvasGroup* Group(const std::string& name, GameObject* root, bool shown) {
  GameObject* g = MakeRect(name, root, UiRect::Stretch())->gameObject();
  auto* cg = g->AddComponent<CanvasGroup>();
  if (shown) Game_Controller::EnableCG(cg);
  else Game_Controller::DisableCG(cg);
  return cg;
}

}  // namespace

// The order of the sections matters: templates and ball come before the tower that points to them,
// the ball before the camera's follower, and the controller object before the buttons.
void BuildHelixScene(const AppConfig& config) {
  MakeGameManagerObject(config);

  // --- camera, light and the changing backdrop
  GameObject* camObj = GameObject::New("Main Camera");
  camObj->tag = "MainCamera";
  // Tilted 22 degrees down from 8.5 in front, the view meets the pole's axis at about 4.5 - 8.5 *
  // tan(22) = 1.07, between the first slice at 0 and the ball's start at 1.9.
  camObj->transform().SetPosition(Vector3(0, 4.5f, -8.5f));
  camObj->transform().SetLocalEulerAngles(Vector3(22, 0, 0));
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = false;
  cam->fieldOfView = 60;
  // Has to stay beyond the backdrop, which hangs 60 in front of the camera, or the backdrop would
  // be clipped away.
  cam->farClipPlane = 80;
  cam->backgroundColor = Color::Hex("#0E1A2B");
  GameObject* backdrop = CreatePrimitive(PrimitiveType::Quad, "Backdrop", camObj);
  // As a child of the camera the quad moves with it and stays behind the tower. At distance 60 a
  // 60-degree view is about 69 high, so 90 by 140 fills a portrait screen with room to spare.
  backdrop->transform().localPosition = Vector3(0, 0, 60);
  backdrop->transform().localScale = Vector3(90, 140, 1);
  Material* sky = backdrop->GetComponent<MeshRenderer>()->material();
  sky->color = Color::Hex("#17263C");
  // Unlit, so the sun and the ambient light do not tint the backdrop colours.
  sky->unlit = true;
  auto* colours = backdrop->AddComponent<Background_Color_Change>();
  // The list begins with the colour the sky already has, so the cycle starts without a jump.
  colours->backgroundColors = {Color::Hex("#17263C"), Color::Hex("#22375A"), Color::Hex("#2A2350"),
                               Color::Hex("#123845")};
  colours->changeAfter = 6;
  GameObject* sun = GameObject::New("Directional Light");
  sun->transform().SetLocalEulerAngles(Vector3(50, -35, 0));
  sun->AddComponent<Light>()->intensity = 0.85f;
  RenderSettings::SetAmbientLight(Color(0.42f, 0.46f, 0.55f));

  // --- the pole and the slice templates
  GameObject* pole = GameObject::New("Pole");
  {
    // From just above the first slice down, further than any round reaches.
    auto shape = Mesh::Cylinder(kInner, 800, 32);
    // The 800-high cylinder is centred on 0, so lowering it by 399.8 puts its top at 0.4 and its
    // bottom at -799.8, enough for about 307 slices at 2.6 each. It has no collider and needs
    // none, as the ball cannot move sideways into it.
    for (Vector3& v : shape->vertices) v.y -= 399.8f;
    shape->MarkChanged();
    pole->AddComponent<MeshFilter>()->sharedMesh = shape;
    pole->AddComponent<MeshRenderer>()->material()->color = Color::Hex("#E8EEF6");
  }
  auto mesh = PieceMesh();
  // The first slice (template 0, unturned) is solid under the ball: its gap faces away.
  std::vector<Ref<GameObject>> plain = {SliceTemplate("Cheese0", mesh, {2, 3}, {}, false),
                                        SliceTemplate("Cheese1", mesh, {1, 2, 3}, {}, true),
                                        SliceTemplate("Cheese2", mesh, {2, 3, 7}, {}, false)};
  // All six templates leave segments 2 and 3 open, so each slice has a way through at least 60
  // degrees wide, about 1.4 across at the ball's radius against a ball of 0.5. Hazard indices stay
  // out of the gap lists, where they would have no effect.
  std::vector<Ref<GameObject>> enemy = {SliceTemplate("CheeseEnemy0", mesh, {2, 3}, {6, 7}, false),
                                        SliceTemplate("CheeseEnemy1", mesh, {1, 2, 3}, {8}, true),
                                        SliceTemplate("CheeseEnemy2", mesh, {2, 3}, {5, 10, 11}, false)};

  // --- the ball with its sounds, paint and trail
  GameObject* ball = CreatePrimitive(PrimitiveType::Sphere, "Ball");
  ball->transform().SetPosition(Vector3(0, kBounceHeight, kBallZ));
  ball->transform().localScale = Vector3(kBallSize, kBallSize, kBallSize);
  ball->GetComponent<MeshRenderer>()->sharedMaterial = std::make_shared<Material>();
  ball->GetComponent<MeshRenderer>()->sharedMaterial->color = kBall;
  auto* body = ball->AddComponent<Rigidbody>();
  // With x, z and rotation frozen, a hit on the edge of a piece cannot push the ball off its line;
  // only its height changes.
  body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                       RigidbodyConstraints::FreezeRotation);
  body->SetInterpolation(RigidbodyInterpolation::Interpolate);
  // A fast fall could otherwise carry the ball through a 0.34-thick piece between two physics
  // steps.
  body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
  // Keeps the body from being put to sleep when it is nearly still, as at the top of a bounce.
  body->SetSleepThreshold(0);
  ball->AddComponent<SphereCollider>();
  auto* player = ball->AddComponent<Player_Controller>();
  player->thisRigidbody = body;
  // Launch speed for a wanted height, v = sqrt(2gh), with the sign turned because gravity points
  // down. At a gravity of -10, for example, it would be sqrt(2 * 10 * 1.9), about 6.2. It reaches
  // kBounceHeight only while kRoundGravity is in force.
  player->bounceForce = std::sqrt(2 * -Game_Controller::kRoundGravity.y * kBounceHeight);
  // Each sound gets its own source on a child of the ball, so one can play without cutting off the
  // other.
  auto sound = [&](const char* name, float length) {
    auto* s = GameObject::New(name, ball)->AddComponent<AudioSource>();
    s->clip = AudioClip::Create(std::string("helix_") + name, length);
    return s;
  };
  player->bounceSound = sound("bounce", 0.2f);
  player->cheesePerfectExplodeSound = sound("perfect_break", 0.7f);
  auto* paint = ball->AddComponent<Paint_Management>();
  paint->paintSplashScale = 0.55f;
  paint->paintParticleSystem = Burst("PaintBurst", ball, kBall, 14, 2.2f);
  GameObject* trail = GameObject::New("Trail", ball);
  auto* trailPs = trail->AddComponent<ParticleSystem>();
  trailPs->loop = true;
  // Thirty particles a second living 0.3 seconds keep about nine alive. They hardly move by
  // themselves and shrink from 0.3 to 0.05, which gives the trail its taper.
  trailPs->emissionRate = 30;
  trailPs->startLifetime = 0.3f;
  trailPs->startSpeed = 0.05f;
  trailPs->startSize = 0.3f;
  trailPs->endSize = 0.05f;
  paint->trailRenderer = trailPs;
  GameObject* splash = Disc("PaintSplash", nullptr, Vector2(0, 0), 1, kBall, 5);
  // Only a pattern for the paint component, so it stays hidden and belongs to no slice.
  splash->SetActive(false);
  paint->paintSplashTemplate = splash;

  GameObject* towerObj = GameObject::New("Tower");
  auto* tower = towerObj->AddComponent<Cheese_Spawner>();
  tower->player = ball;
  tower->cheeseTemplates = plain;
  tower->cheeseEnemyTemplates = enemy;
  tower->initialYSpawn = 0;
  tower->distanceBetweenCheeses = kSpacing;
  // Eight slices at 2.6 apart reach from height 0 down to -18.2.
  tower->initialCheeses = 8;
  tower->startSpawningEnemiesAt = 10;
  tower->angleModifier = 0.5f;

  auto* follow = camObj->AddComponent<Camera_Behavior>();
  follow->player = ball;
  follow->yOffset = kBounceHeight;  // the ball starts above the first slice: the camera starts where it stands

  GameObject* soundsObj = GameObject::New("PerfectSounds");
  soundsObj->AddComponent<AudioSource>();
  auto* perfect = soundsObj->AddComponent<Perfect_Sounds_Manager>();
  for (int i = 1; i <= 5; ++i) perfect->perfectSounds.push_back(AudioClip::Create("helix_pass_" + std::to_string(i), 0.4f));

  // Has no parent, unlike the paint burst, so it neither moves with the ball nor is hidden along
  // with it.
  ParticleSystem* des = Burst("DES_PS", nullptr, kBall, 60, 3.5f);
  // Fades to a transparent red close to the hazard colour.
  des->endColor = Color(1, 0.35f, 0.37f, 0);

  // --- the screens
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* root = canvas->gameObject();
  auto* controllerObj = GameObject::New("Game_Controller");
  auto* controller = controllerObj->AddComponent<Game_Controller>();
  // The button handlers copy this reference and test it before use, so a click does nothing once
  // the controller is gone.
  Ref<Game_Controller> gc(controller);

  CanvasGroup* game = Group("GAME", root, false);
  // Invisible but still able to receive touches across the screen. It is made first in the group
  // so that the pause button, added later, lies above it.
  MakePanel("TouchArea", game->gameObject(), UiRect::Stretch(), Color(0, 0, 0, 0));
  Text* score = MakeText("txt_score", game->gameObject(), UiRect::TopLeft(24, 24, 260, 96), "0", Style::bigSize,
                         Style::text(), TextAnchor::MiddleLeft);
  score->SetBold(true);
  score->gameObject()->AddComponent<TextPop>();
  Text* timer = MakeText("Timer_T", game->gameObject(), UiRect::TopLeft(720 - 24 - 200, 24, 200, 96), "",
                         Style::bigSize, Style::text(), TextAnchor::MiddleRight);
  timer->SetBold(true);
  player->Timer_T = timer;
  CanvasGroup* menu = Group("MENU", root, true);
  MakePanel("TitleBand", menu->gameObject(), UiRect::TopLeft(0, 130, 720, 220), Color(0.05f, 0.1f, 0.17f, 0.75f))
      ->raycastTarget = false;
  MakeText("txt_title", menu->gameObject(), UiRect::TopLeft(0, 150, 720, 120), "HELIX", 96, Style::primary(),
           TextAnchor::MiddleCenter)
      ->SetBold(true);
  MakeText("txt_hint", menu->gameObject(), UiRect::TopLeft(0, 270, 720, 60), "Drag to turn the tower",
           Style::bodySize, Style::textSecondary(), TextAnchor::MiddleCenter);
  scenekit::Action("BtnPlay", menu->gameObject(), UiRect::TopLeft(160, 940, 400, 112), "PLAY", [gc] {
    if (gc) gc->SetGame();
  }, ButtonColors::Primary(), Style::titleSize);
  scenekit::Action("BtnShop", menu->gameObject(), UiRect::TopLeft(210, 1076, 300, 88), "SHOP", [gc] {
    if (gc) gc->SetShop();
  }, ButtonColors::Secondary());

  CanvasGroup* over = Group("GAMEOVER", root, false);
  Text* overScore = MakeText("GameoverText", over->gameObject(), UiRect::TopLeft(0, 300, 720, 120), "0", 96,
                             Style::primary(), TextAnchor::MiddleCenter);

  // The pause panel, shown by its button and hidden by its own two.
  Ref<GameObject> pausePanel(MakeDim("PausePanel", root)->gameObject());
  GameObject* pauseCard = MakePanel("Panel", pausePanel, UiRect::Centered(Style::popupWidth, 420))->gameObject();
  MakeText("txt_title", pauseCard, UiRect::TopLeft(0, 40, Style::popupWidth, 64), "PAUSED", Style::titleSize,
           Style::text(), TextAnchor::MiddleCenter)
      ->SetBold(true);
  // Both the controller and canClick are checked before anything changes, so a refused click
  // leaves the panel and the round as they were. The other two pause handlers keep the same rule.
  scenekit::Action("BtnResume", pauseCard, UiRect::TopLeft(112, 150, 400, 96), "RESUME", [gc, pausePanel] {
    if (!gc || !gc->canClick) return;
    gc->SetGameFromPause();
    if (pausePanel) pausePanel->SetActive(false);
  });
  scenekit::Action("BtnMenu", pauseCard, UiRect::TopLeft(112, 270, 400, 96), "MENU", [gc, pausePanel] {
    if (!gc || !gc->canClick) return;
    gc->SetMenuFromPause();
    if (pausePanel) pausePanel->SetActive(false);
  }, ButtonColors::Secondary());
  pausePanel->SetActive(false);
  // Belongs to the GAME group, so it is shown and hidden together with the score and timer.
  scenekit::Action("BtnPause", game->gameObject(), UiRect::TopLeft(312, 28, 96, 88), kPauseIcon, [gc, pausePanel] {
    if (!gc || !gc->canClick) return;
    gc->SetPause();
    if (pausePanel) pausePanel->SetActive(true);
  }, ButtonColors::Secondary(), Style::titleSize);

  // Opaque and made after the menu, so it covers it. Its buttons only call the controller, which
  // receives this object as shopScreen below.
  GameObject* shop = MakePanel("ShopScreen", root, UiRect::Stretch(), Style::background())->gameObject();
  MakeText("txt_title", shop, UiRect::TopLeft(0, 120, 720, 80), "CHARACTERS", Style::titleSize, Style::text(),
           TextAnchor::MiddleCenter)
      ->SetBold(true);
  const char* balls[] = {"#FFB700", "#18C244", "#FF5A5F"};
  const int prices[] = {0, 250, 500};
  // Colours and prices pair up by index. Cards start at x = 24, 256 and 488; with a width of 208
  // this leaves 24 between them and at both edges of the 720 canvas.
  for (int i = 0; i < 3; ++i) {
    GameObject* card = MakePanel("Character" + std::to_string(i), shop, UiRect::TopLeft(24 + 232.f * i, 280, 208, 300))
                           ->gameObject();
    GameObject* tag = MakeRect("PriceTag", card, UiRect::TopLeft(0, 220, 208, 64))->gameObject();
    MakeText("txt_price", tag, UiRect::Stretch(), "", Style::bodySize, Style::coins(), TextAnchor::MiddleCenter);
    MakeImage("img_ball", card, UiRect::TopLeft(44, 40, 120, 120), DiscSprite(), Color::Hex(balls[i]));
    card->AddComponent<Character_Shop>()->price = prices[i];
  }
  scenekit::Action("BtnBack", shop, UiRect::TopLeft(210, 1076, 300, 88), "BACK", [gc] {
    if (gc) gc->SetMenuFromShop();
  }, ButtonColors::Secondary());
  shop->SetActive(false);

  // Made after the screens so that it covers them when it fades, and before the session's panels,
  // which therefore lie above it. It is inactive while idle, since even a transparent full-screen
  // image could catch touches.
  Image* fade = MakePanel("FadeImage", root, UiRect::Stretch(), Color(0, 0, 0, 0));
  fade->gameObject()->SetActive(false);

  const ArcadeSession session = BuildArcadeSession(root);
  GameObject* endScreen = session.endScreen;
  GameOver* gameOver = session.gameOver;

  // Everything the controller drives is handed over here in one place; a screen added above has to
  // be wired here too if the controller is to switch it.
  controller->MENU = menu;
  controller->GAME = game;
  controller->GAMEOVER = over;
  controller->ScoreText = score;
  controller->GameoverText = overScore;
  controller->fadeImage = fade;
  // The controller is given the ball's rigidbody, not its game object.
  controller->Player = body;
  controller->DES_PS = des;
  controller->gameOverScreen = endScreen;
  controller->gameOver_manager = gameOver;
  controller->shopScreen = shop;
}

// The configuration is captured by value because the builder runs when the scene is loaded, when
// the caller's reference may no longer be valid.
void RegisterHelixScene(Engine& engine, const AppConfig& config) {
  engine.RegisterScene("Helix", [config](Scene&) { BuildHelixScene(config); });
}

}  // namespace arena
