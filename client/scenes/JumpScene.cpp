/*
 * Puts the jump game together from code when its scene loads. Small helpers make materials, mesh
 * objects, surfaces and inactive platform templates; BuildJumpScene then runs top to bottom, from
 * light and camera through cube, generator and HUD to the session component. Objects made early
 * get some references later: the camera follower receives its target once the cube exists, and the
 * generator and the cube receive their texts once the canvas is built. Pieces meant for certain
 * moments of play start hidden, so the components have to switch them on. RegisterJumpScene ties
 * this builder to the scene name.
 */
#include "client/scenes/JumpScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/games/arcade/jump/Effects.h"
#include "client/games/arcade/jump/Level.h"
#include "client/games/arcade/jump/PlayerCube.h"
#include "client/games/arcade/jump/Surfaces.h"
#include "client/results/GameOver.h"
#include "client/scenes/AdObjects.h"
#include "client/scenes/GameArt.h"
#include "client/scenes/GameOverPanels.h"
#include "client/scenes/Scenes.h"
#include "engine/media/Audio.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;
using namespace arena::jump;
using T = JumpTuning;

namespace {

// The camera looks down a little at the column of platforms, from in front.
constexpr float kCameraPitch = 18;
// The view is orthographic, so this distance does not change sizes, but with the pitch it sets
// where the cube sits on screen. At the start the camera is level with the cube, so the cube shows
// 4 * sin(18°), about 1.24 units, above the middle of the view.
constexpr float kCameraBack = 4;

// Makes a new material on each call, so recolouring one object leaves others of the same hex
// colour alone. Callers that want to share one must pass the same pointer.
MaterialPtr Lit(const char* hex) {
  auto m = std::make_shared<Material>();
  m->color = Color::Hex(hex);
  m->SetColor("_EmissionColor", Color(0, 0, 0, 1));
  return m;
}

// An unlit material keeps its exact colour whatever the sun and ambient light do, which suits the
// background, stars, face and glow. The alpha of the colour is kept for see-through parts.
MaterialPtr Flat(Color c) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->unlit = true;
  return m;
}

// Position and scale are local to the parent, so a child of a scaled object is stretched with it.
// The mesh and material are shared pointers: passing the same ones to several calls shares them.
GameObject* MeshObject(const std::string& name, GameObject* parent, MeshPtr mesh, MaterialPtr mat, Vector3 at,
                       Vector3 scale = Vector3(1, 1, 1)) {
  GameObject* g = GameObject::New(name, parent);
  g->transform().localPosition = at;
  g->transform().localScale = scale;
  g->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
  g->AddComponent<MeshRenderer>()->SetMaterial(std::move(mat));
  return g;
}

// The cube primitive is one unit wide, so the scale is also the box's size in its parent's space.
GameObject* Box(const std::string& name, GameObject* parent, MaterialPtr mat, Vector3 at, Vector3 scale) {
  GameObject* g = CreatePrimitive(PrimitiveType::Cube, name, parent);
  g->transform().localPosition = at;
  g->transform().localScale = scale;
  g->GetComponent<MeshRenderer>()->SetMaterial(std::move(mat));
  return g;
}

// A vertical fade: opaque at the bottom, clear at the top.
TexturePtr FadeTexture() {
  // Both rows hold the same values, so the picture varies along x alone. Dividing by 63, not 64,
  // makes the last column fully clear: x = 0 gives alpha 1 and x = 63 gives 0.
  auto tex = std::make_shared<Texture2D>(64, 2, "jump_fade");
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 64; ++x) tex->SetPixel(x, y, Color(1, 1, 1, 1 - static_cast<float>(x) / 63.f));
  return tex;
}

// A surface collider of the platform's box with its pass-through rule.
BoxCollider* SurfaceBox(GameObject* surface) {
  // No size is set here: the collider keeps its default and takes the platform's dimensions from
  // the scale of the object it sits on. The cube's own collider is given the same three zeros as
  // its material.
  auto* c = surface->AddComponent<BoxCollider>();
  c->SetSharedMaterial({0.0f, 0.0f, 0.0f});
  return c;
}

// A moving platform template of the given length: the root moves, its child
// "ground" is the surface (box, collider, points), "wave" the bullseye ring.
GameObject* PlatformTemplate(const std::string& name, float length) {
  // The root keeps a scale of one and the stretch sits on the child "ground". That way the root
  // can be moved and the ring hung on it without being distorted by the platform's length.
  GameObject* p = GameObject::New(name);
  p->AddComponent<platformScript>();
  GameObject* surface = Box("ground", p, Lit("#5B8DEF"), Vector3(), Vector3(length, T::platformHeight, T::platformDepth));
  SurfaceBox(surface);
  surface->AddComponent<ground>();
  // The centre trigger just above the top face, 0.2 wide.
  GameObject* centre = GameObject::New("perfectTarget", surface);
  // The parent is scaled, so these are fractions of the platform. A centre at 0.65 and a height of
  // 0.3 make the trigger span 0.5 to 0.8, starting exactly at the top face; in world units it is
  // 0.3 * 0.6 = 0.18 high.
  centre->transform().localPosition = Vector3(0, 0.5f + 0.15f, 0);
  auto* trig = centre->AddComponent<BoxCollider>();
  // Dividing by the length cancels the parent's scale, so the target is equally wide on each
  // platform: for the short one 0.2 / 1.6 = 0.125, and 0.125 * 1.6 gives 0.2 again.
  trig->SetSize(Vector3(0.2f / length, 0.3f, 1));
  trig->SetIsTrigger(true);
  centre->AddComponent<perfectTarget>();
  // The bullseye ring spreads around the platform.
  const float r = length * 0.55f;
  // The ring hangs on the root, not on the stretched surface, so it stays round. For length 2.4
  // its inner radius is 1.32, just past the platform's half length of 1.2, and it floats 0.03
  // above the top face.
  GameObject* ringObj = MeshObject("wave", p, Mesh::RingSlice(r, r + 0.18f, 0.05f, 0, 360, 48),
                                   Flat(Color(1, 1, 1, 0.85f)), Vector3(0, T::platformHeight / 2 + 0.03f, 0));
  auto* anim = ringObj->AddComponent<Animator>();
  anim->AddState("Wave", 0.6f, false);
  // The event time equals the state's length, so it fires as the wave ends. Change both together,
  // or the ring is cut short or the event lies outside the state.
  anim->AddEvent("Wave", 0.6f, "deactivateObject");
  auto* w = ringObj->AddComponent<wave>();
  w->ring = ringObj->GetComponent<MeshRenderer>();
  ringObj->SetActive(false);
  // A template stays inactive so that it takes no part in the game itself. Copies made from it
  // have to be activated.
  p->SetActive(false);
  return p;
}

// The batch-end template: a fixed platform with a white top.
GameObject* StaticTemplate() {
  GameObject* p = GameObject::New("Platform_static");
  GameObject* surface = Box("ground", p, Lit("#2E4A75"), Vector3(),
                            Vector3(T::staticLength, T::platformHeight, T::platformDepth));
  SurfaceBox(surface);
  auto* sg = surface->AddComponent<staticGround>();
  // The component gets its step, sound source and clip here, so copies of the template start with
  // them in place.
  sg->platformJump = T::platformJump;
  sg->soundSource = surface->AddComponent<AudioSource>();
  sg->fireSound = AudioClip::Create("jump_fire", 0.6f);
  surface->AddComponent<edit>();
  // A child of the stretched surface, so the sizes are fractions: 0.12 * 0.6 makes the cap 0.072
  // thick, half of it above the top face. The 1.02 lets it overhang the sides slightly, so that
  // its faces do not coincide with the box's and flicker.
  Box("Top", surface, Lit("#F4F4F4"), Vector3(0, 0.5f, 0), Vector3(1.02f, 0.12f, 1.02f));
  p->SetActive(false);
  return p;
}

// A layer of faint stars behind the platforms, its pattern repeating every
// 11.3 units up so the layer's jump back down does not show.
GameObject* StarLayer(const char* name, GameObject* camera, float y, uint32_t seed) {
  // Hung on the camera, the layer travels with the view. At depth 70 it lies behind the platforms
  // and in front of the background at 90.
  GameObject* layer = GameObject::New(name, camera);
  layer->transform().localPosition = Vector3(0, y, 70);
  auto mesh = Mesh::Disc(0.5f, 12);
  auto mat = Flat(Color::Hex("#C8D8EC"));
  uint32_t s = seed;
  auto next = [&s] {
    // Unsigned overflow wraps, which this generator relies on. The upper 24 bits divided by 2^24
    // give a value from 0 up to but not including 1, and the same seed gives the same sky on each
    // load.
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  };
  // Nine stars are placed, each twice, 11.3 units apart, which gives the layer its repeat. The
  // random values are drawn before the inner loop so both copies match in place and size; drawing
  // them inside would break the seam.
  for (int i = 0; i < 9; ++i) {
    const float x = -5.6f + 11.2f * next(), sy = -11.3f * next(), d = 0.05f + 0.07f * next();
    for (int k = 0; k < 2; ++k)
      MeshObject("Star", layer, mesh, mat, Vector3(x, sy + 11.3f * k, 0), Vector3(d, d, 1));
  }
  return layer;
}

// Wraps MakeText to add the weight, which is set on the finished text and is off by default.
Text* Label(const std::string& name, GameObject* parent, const UiRect& r, const std::string& text, int size,
            Color colour, TextAnchor a, bool bold = false) {
  Text* t = MakeText(name, parent, r, text, size, colour, a);
  t->SetBold(bold);
  return t;
}

}  // namespace

// The steps depend on each other: the cube's parts must exist before they are handed to
// playerCube, the canvas before the generator and cube get their texts, and the ad managers before
// the game-over panels that use them.
void BuildJumpScene(const AppConfig& config) {
  MakeGameManagerObject(config);

  // --- light and camera
  GameObject* sun = GameObject::New("Directional Light");
  sun->transform().SetLocalEulerAngles(Vector3(55, 25, 0));
  sun->AddComponent<Light>()->intensity = 0.75f;
  RenderSettings::SetAmbientLight(Color(0.5f, 0.52f, 0.6f, 1));

  // Half the platform, half the one-unit cube and a small gap: 0.3 + 0.5 + 0.02 = 0.82. The gap
  // keeps the cube from starting inside the starting platform, which stands at the origin.
  const Vector3 cubeStart(0, T::platformHeight / 2 + 0.5f + 0.02f, 0);
  GameObject* camObj = GameObject::New("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().localPosition = Vector3(0, cubeStart.y, -kCameraBack);
  camObj->transform().SetLocalEulerAngles(Vector3(kCameraPitch, 0, 0));
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographic = true;
  // Half the view's height, so 15 world units are visible from bottom to top.
  cam->orthographicSize = T::cameraSize;
  cam->nearClipPlane = 0.1f;
  cam->farClipPlane = 200;
  cam->backgroundColor = Color::Hex("#17263C");

  // --- the background: the top colour over the view, the bottom colour fading up
  GameObject* bgObj = MeshObject("background", camObj, Mesh::Quad(14, 22), Flat(Color::Hex("#17263C")),
                                 Vector3(0, 0, 90));
  bgObj->AddComponent<AudioSource>();
  auto* bg = bgObj->AddComponent<jump::background>();
  bg->bgColors = {{Color::Hex("#0E1A2B"), Color::Hex("#2E4A75")},
                  {Color::Hex("#17263C"), Color::Hex("#3C6AA8")},
                  {Color::Hex("#22375A"), Color::Hex("#6F5BB5")}};
  // The component keeps the two renderers, so it can recolour the layers by itself; each gets its
  // own material, so a change to one leaves the other alone.
  bg->top = bgObj->GetComponent<MeshRenderer>();
  auto fadeMat = Flat(Color(1, 1, 1, 0.98f));
  fadeMat->mainTexture = FadeTexture();
  // The lower quad is 14 high and centred at -4, so it spans -11 to 3 and its bottom edge meets
  // that of the 22-high quad behind it. The -1 brings it nearer to the camera so it draws in
  // front.
  GameObject* bottomBG = MeshObject("bottomBG", bgObj, Mesh::Quad(14, 14), fadeMat, Vector3(0, -4, -1));
  bg->bottom = bottomBG->GetComponent<MeshRenderer>();
  auto* follow = camObj->AddComponent<cameraFollow>();
  follow->backgroundStars = StarLayer("backgroundStars", camObj, 0, 7);
  // The second layer starts half a repeat higher, at 5.65, and uses another seed, so the two
  // patterns do not line up.
  follow->backgroundStars2 = StarLayer("backgroundStars2", camObj, 11.3f * 0.5f, 19);

  // --- the starting platform
  GameObject* first = GameObject::New("fristPlatform");
  // A kinematic body is not pulled down by gravity or pushed by the cube landing on it.
  first->AddComponent<Rigidbody>()->SetIsKinematic(true);
  first->AddComponent<fristPlatform>();
  GameObject* firstGround = Box("firstGround", first, Lit("#A9B6C8"), Vector3(),
                                Vector3(T::startLength, T::platformHeight, T::platformDepth));
  SurfaceBox(firstGround);
  firstGround->AddComponent<ground>();

  // --- the cube
  GameObject* cube = GameObject::New("playerCube");
  cube->tag = "Player";
  cube->transform().localPosition = cubeStart;
  auto* body = cube->AddComponent<Rigidbody>();
  // The body can move in x and y but neither tilts nor leaves the plane of the platforms. The
  // visible somersault is done on the child parts instead, so the collider stays upright.
  body->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionZ);
  body->SetInterpolation(RigidbodyInterpolation::Interpolate);
  // The platforms are thin, 0.6 units, so a fast cube could pass through one between two physics
  // steps. Continuous detection guards against that.
  body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
  // With a threshold of zero the resting body does not fall asleep, so it stays in the simulation
  // while it waits on a platform.
  body->SetSleepThreshold(0);
  auto* box = cube->AddComponent<BoxCollider>();
  box->SetSharedMaterial({0.0f, 0.0f, 0.0f});
  auto* pc = cube->AddComponent<playerCube>();
  pc->jumpSource = cube->AddComponent<AudioSource>();
  auto* cubeAnim = cube->AddComponent<Animator>();
  cubeAnim->AddState("Idle", 1, true);
  // Each flip's end event below uses the same time as its state's length, so the two must be
  // changed together.
  cubeAnim->AddState("Flip", 0.45f, false);
  cubeAnim->AddState("DoubleFlip", 0.6f, false);
  cubeAnim->AddEvent("Flip", 0.45f, "stopRotation");
  cubeAnim->AddEvent("DoubleFlip", 0.6f, "stopRotation");
  cubeAnim->SetDefaultState("Idle");
  // The number "Jump" picks the animation: 1 is a single flip, 2 a double and 0 the rest state.
  // Both flips are entered from Idle, so one flip does not lead straight into the other.
  cubeAnim->AddTransition({"Idle", "Flip", {{Animator::Condition::Equals, "Jump", 1}}});
  cubeAnim->AddTransition({"Idle", "DoubleFlip", {{Animator::Condition::Equals, "Jump", 2}}});
  cubeAnim->AddTransition({"", "Idle", {{Animator::Condition::Equals, "Jump", 0}}});

  // The visible cube is a child without a collider added here, so it can turn while the physics
  // box on the parent stays still.
  GameObject* skinObj = Box("body", cube, Lit("#FFB700"), Vector3(), Vector3(1, 1, 1));
  pc->skin = skinObj->GetComponent<MeshRenderer>();
  pc->AnimalMaterial = {Lit("#FFB700"), Lit("#FFC52E"), Lit("#F5A300")};

  GameObject* eyes = GameObject::New("playerEyes", cube);
  // The cube's front face is at -0.5, so -0.505 puts the eyes just before it. The pupils go
  // another 0.005 nearer, which keeps the three surfaces from flickering through one another.
  eyes->transform().localPosition = Vector3(0, 0.12f, -0.505f);
  auto disc = Mesh::Disc(0.5f, 24);
  for (float x : {-0.2f, 0.2f}) {
    MeshObject("Eye", eyes, disc, Flat(Color::white()), Vector3(x, 0, 0), Vector3(0.26f, 0.26f, 1));
    MeshObject("Pupil", eyes, disc, Flat(Color::Hex("#0E1A2B")), Vector3(x + 0.03f, -0.02f, -0.005f),
               Vector3(0.13f, 0.13f, 1));
  }
  auto* eyesAnim = eyes->AddComponent<Animator>();
  eyesAnim->AddState("Open", 1, true);
  eyesAnim->AddState("Blink", 0.15f, false);
  eyesAnim->AddEvent("Blink", 0.15f, "stopBlinking");
  eyesAnim->SetDefaultState("Open");
  eyesAnim->AddTransition({"Open", "Blink", {{Animator::Condition::If, "blink"}}});
  // Blink is left when "blink" turns false, not when its 0.15 seconds run out. The event at its
  // end gives the code the moment to clear the flag.
  eyesAnim->AddTransition({"Blink", "Open", {{Animator::Condition::IfNot, "blink"}}});
  eyes->AddComponent<playerEyes>();
  eyes->AddComponent<BlinkLook>()->animator = eyesAnim;

  GameObject* mouth = MeshObject("playerSmile", cube, Mesh::Stadium(1, 1, 12), Flat(Color::Hex("#0E1A2B")),
                                 Vector3(0, -0.2f, -0.505f), Vector3(0.36f, 0.1f, 1));
  auto* smileAnim = mouth->AddComponent<Animator>();
  smileAnim->AddState("Smile", 1, true);
  smileAnim->AddState("Grin", 1.2f, false);
  smileAnim->AddEvent("Grin", 1.2f, "stopSmile");
  smileAnim->SetDefaultState("Smile");
  smileAnim->AddTransition({"Smile", "Grin", {{Animator::Condition::Equals, "smileLevel", 2}}});
  // The two conditions are opposites, so a level of 2 shows the grin and any other level the plain
  // smile.
  smileAnim->AddTransition({"Grin", "Smile", {{Animator::Condition::NotEqual, "smileLevel", 2}}});
  mouth->AddComponent<smile>();
  mouth->AddComponent<SmileLook>()->animator = smileAnim;

  auto* flip = cube->AddComponent<FlipLook>();
  flip->animator = cubeAnim;
  // Just these three parts belong to the flip. The ring, glow, points and sparkle are left out and
  // so keep their own orientation.
  flip->parts = {skinObj, eyes, mouth};

  GameObject* turn = MeshObject("turn", cube, Mesh::RingSlice(0.85f, 1.0f, 0.06f, 0, 360, 40), Lit("#FFB700"),
                                Vector3(), Vector3(1, 1, 1));
  // Tilted by 70 degrees, the ring is seen as a flattened ellipse around the cube and not as a
  // full circle.
  turn->transform().SetLocalEulerAngles(Vector3(-70, 0, 0));
  turn->SetActive(false);

  // At scale 1.9 the sphere has a radius of 0.95. The cube's corners lie about 0.87 from its
  // centre, so the glow encloses them.
  GameObject* halo = MeshObject("Halo", cube, Mesh::Sphere(0.5f, 20, 12), Flat(Color(1, 0.78f, 0.1f, 0.3f)),
                                Vector3(), Vector3(1.9f, 1.9f, 1.9f));
  // The object stays active while its renderer and its Halo component are both off, unlike the
  // other hidden parts, which are switched off as objects.
  halo->GetComponent<MeshRenderer>()->SetEnabled(false);
  auto* haloComp = halo->AddComponent<Halo>();
  haloComp->SetEnabled(false);

  GameObject* pointsCanvas = GameObject::New("pointsCanvas", cube);
  // Being a child of the cube, the text follows it. It sits one unit up and, at -0.6, in front of
  // the face parts.
  pointsCanvas->transform().localPosition = Vector3(0, 1.0f, -0.6f);
  TextMesh* points = WorldText("pointsText", pointsCanvas, Vector2(0, 0), "", 56, Color::white(),
                               TextAnchor::LowerCenter, 30);
  auto* pointsPop = points->gameObject()->AddComponent<PopText>();
  pointsPop->lifetime = 0.8f;
  pointsPop->rise = 0.9f;
  points->gameObject()->SetActive(false);

  GameObject* sparkleObj = GameObject::New("partical", cube);
  auto* sparkle = sparkleObj->AddComponent<ParticleSystem>();
  sparkle->loop = true;
  sparkle->startLifetime = 0.6f;
  sparkle->startSpeed = 1.6f;
  sparkle->startSize = 0.18f;
  sparkle->endSize = 0.04f;
  sparkle->startColor = Color::Hex("#FFE27A");
  // The end colour has alpha 0, so each spark fades out as it shrinks and does not vanish at once.
  sparkle->endColor = Color(1, 0.72f, 0, 0);
  sparkle->maxParticles = 64;
  sparkleObj->SetActive(false);

  // Made without a parent, so the burst does not travel with the cube when that jumps off again.
  GameObject* landing = GameObject::New("landing");
  Sparks(landing, Vector2(0, 0), Color::Hex("#E8EEF6"), 14)->startSpeed = 2.2f;
  landing->SetActive(false);
  pc->landing = landing;

  pc->rb = body;
  pc->cl = box;
  pc->cam = cam;
  pc->ani = cubeAnim;
  pc->EyesAni = eyesAnim;
  pc->smileAni = smileAnim;
  pc->playerEyes = eyes;
  pc->playerSmile = mouth;
  pc->playerTurn = turn;
  pc->myHalo = haloComp;
  // The rise noted in the tuning follows from reading this as a launch speed: 26 * 26 / (2 * 50) =
  // 6.76.
  pc->jumpForce = T::jumpForce;
  pc->Timerss = T::roundSeconds;
  pc->jumpAudio = AudioClip::Create("jump_jump", 0.3f);
  pc->landingAudio = AudioClip::Create("jump_landing", 0.3f);
  pc->perfectAudio = AudioClip::Create("jump_perfect", 0.5f);
  pc->bullseyeAudio = AudioClip::Create("jump_bullseye", 0.8f);
  // Set here and not with the camera, because the cube did not exist at that point.
  follow->target = cube;

  // --- the level generator and its templates
  GameObject* genObj = GameObject::New("levelGenrator");
  auto* gen = genObj->AddComponent<levelGenrator>();
  GameObject* templates = GameObject::New("PlatformTemplates");
  // Each pair holds its literal as a plain character pointer, so names of different lengths still
  // form one list. The order short, mid, long is also the order of the templates in the generator.
  for (auto [name, length] : {std::pair{"Platform_short", T::shortLength}, std::pair{"Platform_mid", T::midLength},
                              std::pair{"Platform_long", T::longLength}}) {
    GameObject* t = PlatformTemplate(name, length);
    // The false keeps the template's local position and scale as they are when it changes parent.
    t->transform().SetParent(&templates->transform(), false);
    gen->platformTemplates.emplace_back(t);
  }
  GameObject* st = StaticTemplate();
  st->transform().SetParent(&templates->transform(), false);
  gen->staticPlatform = st;
  gen->firstPlatform = first;
  gen->levelWidth = T::levelWidth;
  gen->nextPlatformHeight = T::nextPlatformHeight;
  gen->groundMaterial = {Lit("#5B8DEF"), Lit("#3FB6C8"), Lit("#8E7CE0"), Lit("#4E79C4")};

  // --- the UI: HUD, streak word, hint and end panel
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* ui = canvas->gameObject();
  // Takes the finger anywhere on the play field (the cube reads the raw press).
  MakeImage("TapArea", ui, UiRect::Stretch(), nullptr, Color::clear());

  Label("levelNoText", ui, UiRect::TopLeft(0, 20, 720, 40), "", Style::smallSize, Style::textSecondary(),
        TextAnchor::MiddleCenter);
  Slider* bar = MakeSlider("slider", ui, UiRect::TopLeft(80, 70, 300, 24));
  // Progress is shown by code, so the bar must not react to a finger.
  bar->interactable = false;
  bar->handleRect->gameObject()->SetActive(false);  // a progress bar, not a control
  // The bar is 300 wide and this label 52, so an offset of 180 leaves 4 units between them: 180 -
  // 150 - 26. The next level's label mirrors it on the right.
  Text* curLevel = Label("currentLevel", bar->gameObject(), UiRect::Centered(52, 44, -180, 0), "7", Style::smallSize,
                         Style::primary(), TextAnchor::MiddleCenter, true);
  Text* nxtLevel = Label("nextLevel", bar->gameObject(), UiRect::Centered(52, 44, 180, 0), "8", Style::smallSize,
                         Style::textSecondary(), TextAnchor::MiddleCenter, true);
  Text* score = Label("scoreText", ui, UiRect::TopLeft(80, 150, 320, 80), "0", 72, Style::text(),
                      TextAnchor::MiddleLeft, true);
  // The right edge is 24 in from the 720-wide canvas, so x is 720 - 24 - 200 = 496. The starting
  // text matches the default round of 60 seconds and is written separately from it.
  Text* timer = Label("txt_Timer", ui, UiRect::TopLeft(720 - 24 - 200, 50, 200, 80), "60", Style::bigSize,
                      Style::text(), TextAnchor::MiddleRight, true);
  Label("lbl_Timer", ui, UiRect::TopLeft(720 - 24 - 200, 124, 200, 32), "SECONDS", 22, Style::textSecondary(),
        TextAnchor::MiddleRight);

  Text* nice = Label("niceText", ui, UiRect::Centered(672, 120, 0, 220), "", 88, Style::primary(),
                     TextAnchor::MiddleCenter, true);
  nice->gameObject()->AddComponent<PopText>()->lifetime = 0.9f;
  nice->gameObject()->SetActive(false);

  GameObject* hint = MakeRect("tapToStart", ui, UiRect::Centered(672, 140, 0, -330))->gameObject();
  Label("Text", hint, UiRect::TopLeft(0, 0, 672, 70), "Tap to jump", Style::titleSize, Style::text(),
        TextAnchor::MiddleCenter, true);
  Label("txt_rule", hint, UiRect::TopLeft(0, 74, 672, 60), "Land in the middle of a platform for bonus points",
        Style::smallSize, Style::textSecondary(), TextAnchor::MiddleCenter);

  GameObject* endScreen = MakePanel("GameOverScreen", ui, UiRect::Stretch(), Color(0, 0, 0, 0.45f))->gameObject();
  endScreen->SetActive(false);
  // A child of the canvas and not of the dim screen, so showing one does not show the other. Made
  // later, it draws over the dim.
  GameObject* ownPanel = MakePanel("GameOverPanel", ui, UiRect::Centered(624, 300, 0, 200))->gameObject();
  Label("txt_title", ownPanel, UiRect::TopLeft(0, 24, 624, 60), "GAME OVER", Style::titleSize, Style::primary(),
        TextAnchor::MiddleCenter, true);
  Text* endScore = Label("txt_score", ownPanel, UiRect::TopLeft(0, 100, 624, 90), "0", 72, Style::text(),
                         TextAnchor::MiddleCenter, true);
  Text* endLevel = Label("txt_level", ownPanel, UiRect::TopLeft(0, 210, 624, 48), "", Style::bodySize,
                         Style::textSecondary(), TextAnchor::MiddleCenter);
  ownPanel->SetActive(false);

  GameObject* progress = GameObject::New("sliderManager");
  auto* sm = progress->AddComponent<sliderManager>();
  sm->slider = bar;
  sm->currentLevel = curLevel;
  sm->nextLevel = nxtLevel;
  // Looked up by name, so the label must already exist under the canvas and keep this name; a
  // rename would make the lookup fail here.
  gen->levelNoText = ui->FindChild("levelNoText")->GetComponent<Text>();
  GameObject::New("restart")->AddComponent<restart>();

  pc->txt_Timer = timer;
  pc->scoreText = score;
  pc->slider = bar;
  pc->tapToStart = hint;
  pc->GameOverPanel = ownPanel;
  pc->GameOverScore = endScore;
  pc->GameOverLevel = endLevel;
  pc->gameOverScreen = endScreen;

  // --- the session component, its panels and the ad managers
  GameObject* session = GameObject::New("GameOverManager");
  AdManagers ads = MakeAdManagers(session);
  auto* gameOver = session->AddComponent<GameOver>();
  // Built after the HUD, so that these panels lie over it.
  BuildGameOverPanels(ui, gameOver, ads);
  pc->gameOver_manager = gameOver;
}

void RegisterJumpScene(Engine& engine, const AppConfig& config) {
  // The lambda keeps its own copy of the config, because it runs at scene load, when the caller's
  // object may be gone.
  engine.RegisterScene(kJumpSceneName, [config](Scene&) { BuildJumpScene(config); });
}

}  // namespace arena
