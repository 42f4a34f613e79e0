/*
 * Builds four small scenes in code and registers them by name: a start-up screen, a front screen
 * with a tap counter and a clock, a 2D world and a 3D world. A builder creates the objects and
 * attaches components, which then do the moving, counting and scene changes as frames run. The
 * start-up screen goes on by build index, so registration order matters to it, while the other
 * moves go by name. The scenes share no state, and the tap count lives in a component of the front
 * screen.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderers.h"
#include "engine/ui/Icons.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;

// Waits, then loads the scene registered after the current one.
class BootLoader : public Component {
 public:
  float delay = 1;
  void Start() override { StartTask(LoadNext()); }

 private:
  // Runs as a task so that frames go on during the wait. From "Boot" at index 0 it loads index 1,
  // "Demo"; from the last registered scene there is no next index and nothing loads.
  Task LoadNext() {
    co_await WaitForSeconds(delay);
    int next = SceneManager::ActiveSceneBuildIndex() + 1;
    if (Engine* e = Engine::Current(); e && next < e->sceneCount()) SceneManager::LoadScene(next);
  }
};

// BuildDemo fills in the references after adding the component, so they must be set by the time
// Start runs. A missing one is skipped: without the label, taps are still counted.
class DemoScreen : public Component {
 public:
  Ref<Text> countText;
  Ref<Text> clockText;
  Ref<Button> countButton;
  int taps = 0;

  void Start() override {
    // The listener holds a bare `this`, so the button must not call it once this component is
    // gone. Both sit under the same canvas.
    if (countButton) countButton->onClick.AddListener([this] { OnCount(); });
    StartTask(RunClock());
  }
  void Update() override {
    // Back leaves the demo the way a phone's Back leaves a screen.
    if (Input::backPressed()) SceneManager::LoadScene("Boot");
  }
  void OnCount() {
    ++taps;
    if (countText) countText->text = CountLabel(taps);
  }

 private:
  // The label is written before the wait, so 0 shows at once. The number counts the waits that
  // have passed, not measured time, and the loop has no end of its own.
  Task RunClock() {
    for (int seconds = 0;; ++seconds) {
      if (clockText) clockText->text = ClockLabel(seconds);
      co_await WaitForSeconds(1);
    }
  }
};

// Turns its object at a steady rate (degrees per second about each axis).
class Spinner : public Component {
 public:
  Vector3 degreesPerSecond{0, 0, 90};
  void Update() override {
    // Scaling by the frame time keeps the speed the same at different frame rates: 90 degrees per
    // second is 1.5 degrees in a frame of 1/60 second.
    Vector3 e = degreesPerSecond * Time::deltaTime();
    // The small turn is multiplied on the right, so it goes about the object's own axes, not its
    // parent's.
    transform().localRotation = transform().localRotation * Quaternion::Euler(e);
  }
};

// Bobs its object up and down.
class Bobber : public Component {
 public:
  // The period is the time in seconds from one low point to the next. With 1.2 the object is at
  // the top after 0.6 and back down at 1.2.
  float height = 1, period = 1.2f;
  // The resting place is read once, so the builder has to position the object before this runs.
  // Later moves by other code are overwritten in Update.
  void Start() override { base_ = transform().localPosition; }
  void Update() override {
    // Uses the engine's clock, not the time since this object appeared, so objects with the same
    // period move in step and one may start in mid-bounce.
    float t = static_cast<float>(Time::time()) / period;
    // The absolute value folds the lower half of the sine upwards, giving a sharp bounce at the
    // base instead of a swing below it.
    transform().localPosition = base_ + Vector3(0, height * std::abs(std::sin(t * Mathf::PI)), 0);
  }

 private:
  Vector3 base_;
};

// Back on a sub-demo returns to the demo's front screen.
class BackToDemo : public Component {
 public:
  void Update() override {
    if (Input::backPressed()) SceneManager::LoadScene("Demo");
  }
};

// Shared by the builder and OnCount, so the first text and the later ones have the same form.
std::string CountLabel(int taps) { return "Taps: " + std::to_string(taps); }

// 75 seconds gives "Time 01:15". Minutes wrap at 100 to keep two digits, so 6000 seconds shows
// 00:00 again.
std::string ClockLabel(int seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Time %02d:%02d", (seconds / 60) % 100, seconds % 60);
  return buf;
}

namespace {

void BuildBoot(Scene&) {
  Canvas* canvas = MakeCanvas();
  GameObject* root = canvas->gameObject();
  MakePanel("Background", root, UiRect::Stretch(), Style::background());
  Text* title = MakeText("txt_title", root, UiRect::Centered(672, 120, 0, 80), "Arena", Style::bigSize,
                         Style::primary(), TextAnchor::MiddleCenter);
  title->font = Style::boldFont;
  title->SetBold(true);
  MakeText("txt_loading", root, UiRect::Centered(672, 60, 0, -40), "Loading...", Style::bodySize,
           Style::textSecondary(), TextAnchor::MiddleCenter);
  // Keeps the default delay, so this screen stays for about one second.
  GameObject::New("BootLoader")->AddComponent<BootLoader>();
}

void BuildDemo(Scene&) {
  Canvas* canvas = MakeCanvas();
  GameObject* root = canvas->gameObject();
  MakePanel("Background", root, UiRect::Stretch(), Style::background());
  Text* title = MakeText("txt_title", root, UiRect::TopBand(Style::headerHeight), "Demo", Style::titleSize,
                         Style::text(), TextAnchor::MiddleCenter);
  title->font = Style::boldFont;
  title->SetBold(true);
  // The contents are placed for a width of 672: the labels take 24 + 624 + 24 and the button 136 +
  // 400 + 136, which centres them.
  Image* card = MakePanel("Panel", root, UiRect::Centered(Style::rowWidth, 480), Style::panel());
  Text* count = MakeText("txt_count", card->gameObject(), UiRect::TopLeft(24, 40, 624, 80), CountLabel(0),
                         Style::bigSize, Style::text(), TextAnchor::MiddleCenter);
  Text* clock = MakeText("txt_clock", card->gameObject(), UiRect::TopLeft(24, 140, 624, 60), ClockLabel(0),
                         Style::bodySize, Style::textSecondary(), TextAnchor::MiddleCenter);
  Button* button = MakeButton("BtnCount", card->gameObject(), UiRect::TopLeft(136, 320, 400, 96), "Count");
  // a spinner: a ring with a gap that turns
  Image* ring = MakeImage("Spinner", card->gameObject(), UiRect::TopLeft(572, 16, 84, 84), nullptr, Style::primary());
  ring->type = Image::Type::Filled;
  ring->fillAmount = 0.75f;
  ring->cornerRadius = 42;
  ring->gameObject()->AddComponent<Spinner>()->degreesPerSecond = {0, 0, -180};
  // Covers the middle in the card's own colour, leaving a band (84 - 56) / 2 = 14 wide. The two
  // colours must stay the same for it to look like a hole.
  Image* hole = MakeImage("Hole", ring->gameObject(), UiRect::Centered(56, 56), nullptr, Style::panel());
  hole->cornerRadius = 28;
  // The two buttons span 24 to 348 and 372 to 696, so the margins and the gap between them are 24
  // each on a width of 720.
  Button* to2d = MakeButton("Btn2D", root, UiRect::TopLeft(24, 960, 324, 96), "2D world", ButtonColors::Secondary());
  Button* to3d = MakeButton("Btn3D", root, UiRect::TopLeft(372, 960, 324, 96), "3D world", ButtonColors::Secondary());
  to2d->onClick.AddListener([] { SceneManager::LoadScene("Demo2D"); });
  to3d->onClick.AddListener([] { SceneManager::LoadScene("Demo3D"); });
  MakeText("txt_hint", root, UiRect::BottomBand(Style::tabBarHeight),
           "<color=#FFB700>Tap</color> to count, Back to restart", Style::smallSize, Style::textSecondary(),
           TextAnchor::MiddleCenter);

  auto* screen = root->AddComponent<DemoScreen>();
  screen->countText = count;
  screen->clockText = clock;
  screen->countButton = button;
}

// A title band over a world scene, with a back icon.
void WorldOverlay(const char* title, const char* hint) {
  GameObject* root = MakeCanvas()->gameObject();
  // The alpha of 0.7 lets the world show through the band.
  MakePanel("Header", root, UiRect::TopBand(Style::headerHeight), Color(0.04f, 0.07f, 0.13f, 0.7f));
  Text* t = MakeText("txt_title", root, UiRect::TopBand(Style::headerHeight), title, Style::titleSize, Style::text(),
                     TextAnchor::MiddleCenter);
  t->font = Style::boldFont;
  t->SetBold(true);
  Button* back = MakeButton("BtnBack", root, UiRect::TopLeft(Style::margin, 16, 80, 80), Icons::back,
                            {Color::clear(), Style::text()}, 48);
  back->onClick.AddListener([] { SceneManager::LoadScene("Demo"); });
  MakeText("txt_hint", root, UiRect::BottomBand(Style::tabBarHeight), hint, Style::smallSize, Style::text(),
           TextAnchor::MiddleCenter);
  // The Back key needs a component of its own here, as DemoScreen is not part of the world scenes.
  // It leads to the same scene as the button.
  GameObject::New("Back")->AddComponent<BackToDemo>();
}

// Gives a mesh its own colour and a world position. Unlit shapes show their plain colour, which
// the 2D scene needs because it adds no light; the 3D scene leaves the default so its sun shades
// them.
GameObject* Shape(const char* name, std::shared_ptr<Mesh> mesh, Vector3 at, Color colour, bool unlit = false) {
  GameObject* go = GameObject::New(name);
  go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
  Material* m = go->AddComponent<MeshRenderer>()->material();
  m->color = colour;
  m->unlit = unlit;
  go->transform().SetPosition(at);
  return go;
}

// 2D: an orthographic camera 12.8 units high, flat sprites and shapes.
void BuildDemo2D(Scene&) {
  auto* camGo = GameObject::New("Main Camera");
  camGo->tag = "MainCamera";
  // The camera stands at z -10 looking towards larger z, so a larger z is further back: the
  // player's shapes at 0, the ground at 1, the hill at 1.5 and the sun at 2.
  camGo->transform().SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographic = true;
  // This is half the visible height, so 6.4 gives 12.8 units.
  cam->orthographicSize = 6.4f;
  cam->backgroundColor = Color::Hex("#1B3358");
  // scenery: a ground band, a sun, hills
  Shape("Ground", Mesh::Cube({7.2f, 2.4f, 0.01f}), {0, -5.2f, 1}, Color::Hex("#17263C"), true);
  Shape("Sun", Mesh::Disc(1.1f), {2.2f, 3.2f, 2}, Color::Hex("#F8E900"), true);
  // The hill's base is at y -4, exactly the ground's top edge: -5.2 plus half of 2.4.
  Shape("Hill", Mesh::Polygon({{-3.6f, 0}, {3.6f, 0}, {1.2f, 2.6f}, {-0.6f, 3.2f}}), {-1.5f, -4, 1.5f},
        Color::Hex("#2E4A75"), true);
  // the player: a rounded bar that turns, a ball that bounces
  GameObject* bar = Shape("Paddle", Mesh::Stadium(2.4f, 0.6f), {-1.6f, 0.6f, 0}, Color::Hex("#FFB700"), true);
  bar->AddComponent<Spinner>()->degreesPerSecond = {0, 0, 60};
  GameObject* ball = Shape("Ball", Mesh::Disc(0.45f), {1.6f, -2.3f, 0}, Color::Hex("#18C244"), true);
  // The ball's centre moves between its placed height of -2.3 and 0.2.
  ball->AddComponent<Bobber>()->height = 2.5f;
  // sprites: a tinted square that turns, one flipped and sorted over it
  auto tex = std::make_shared<Texture2D>(16, 16, "arrow", Color::clear());
  // Draws a wedge that points left: column 0 has row 8 alone, while column 15 allows a distance of
  // 7 and fills rows 1 to 15. Flipping it below makes it point right.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (std::abs(y - 8) <= x / 2) tex->SetPixel(x, y, Color::white());
  auto arrow = Sprite::Create(tex);
  // 16 pixels at 12 per unit make the sprite about 1.33 units wide.
  arrow->pixelsPerUnit = 12;
  GameObject* s1 = GameObject::New("Hazard");
  s1->transform().SetPosition({-1.8f, -2.4f, 0});
  auto* r1 = s1->AddComponent<SpriteRenderer>();
  r1->color = Color::Hex("#FF5A5F");
  s1->AddComponent<Spinner>()->degreesPerSecond = {0, 0, -90};
  GameObject* s2 = GameObject::New("Arrow");
  s2->transform().SetPosition({-1.3f, -2.0f, 0});
  auto* r2 = s2->AddComponent<SpriteRenderer>();
  r2->sprite = arrow;
  r2->flipX = true;
  // Both sprites lie at z 0 and overlap, so depth cannot decide which is in front; the higher
  // order puts the arrow on top.
  r2->sortingOrder = 1;
  WorldOverlay("2D world", "Shapes, sprites and sorting");
}

// 3D: a perspective camera over a turning tower of ring slices, lit by one sun.
void BuildDemo3D(Scene&) {
  const Color sky = Color::Hex("#8EC5FF");
  auto* camGo = GameObject::New("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform().SetPosition({0, 8, -18});
  // Tilted 16 degrees down from height 8, the view's centre line meets the tower, 20 units ahead,
  // at a height of about 2.3.
  camGo->transform().SetLocalEulerAngles({16, 0, 0});
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographic = false;
  cam->fieldOfView = 60;
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 100;
  cam->backgroundColor = sky;
  GameObject* sun = GameObject::New("Directional Light");
  sun->transform().SetLocalEulerAngles({50, -30, 0});
  sun->AddComponent<Light>()->intensity = 0.9f;
  // The fog has the same colour as the background, so distant ground fades into the sky.
  RenderSettings::SetFog(true, sky, 18, 45);

  GameObject* ground = CreatePrimitive(PrimitiveType::Plane, "Ground");
  ground->transform().localScale = {3, 1, 3};
  ground->GetComponent<MeshRenderer>()->material()->color = Color::Hex("#2E4A75");
  // the tower: a pole and platforms with a gap, one hazard slice each
  GameObject* tower = GameObject::New("Tower");
  tower->transform().SetPosition({0, 0, 2});
  // The pole and platforms are children of the tower, so this one spinner turns them together,
  // once in 9 seconds.
  tower->AddComponent<Spinner>()->degreesPerSecond = {0, 40, 0};
  GameObject* pole = CreatePrimitive(PrimitiveType::Cylinder, "Pole", tower);
  pole->transform().localPosition = {0, 4, 0};
  pole->transform().localScale = {1.2f, 4, 1.2f};
  pole->GetComponent<MeshRenderer>()->material()->color = Color::Hex("#E8EEF6");
  for (int i = 0; i < 5; ++i) {
    // Platforms sit at heights 1.2, 2.7, 4.2, 5.7 and 7.2. An arc of 290 degrees leaves a gap of
    // 70, and as the next one is turned by 70 its gap begins where the one below ends, like a
    // winding stair.
    float y = 1.2f + 1.5f * float(i), turn = 70.f * float(i);
    GameObject* ring = Shape("Platform", Mesh::RingSlice(0.6f, 2.4f, 0.3f, turn, turn + 290), {0, y, 0},
                             Color::Hex("#FFB700"));
    ring->transform().SetParent(&tower->transform(), false);
    ring->transform().localPosition = {0, y, 0};
    // The slice lies within the platform's arc, from 200 to 250 of its 290 degrees. It is slightly
    // wider and thicker, so its faces stand out instead of coinciding with the platform's.
    GameObject* hazard = Shape("Hazard", Mesh::RingSlice(0.6f, 2.45f, 0.34f, turn + 200, turn + 250), {0, y, 0},
                               Color::Hex("#FF5A5F"));
    hazard->transform().SetParent(&tower->transform(), false);
    // Set after parenting, so the height counts from the tower's base and the slice ends up around
    // the tower's axis at z 2.
    hazard->transform().localPosition = {0, y, 0};
  }
  GameObject* ball = CreatePrimitive(PrimitiveType::Sphere, "Ball");
  ball->transform().SetPosition({0, 8.9f, -0.4f});
  ball->transform().localScale = {0.7f, 0.7f, 0.7f};
  ball->GetComponent<MeshRenderer>()->material()->color = Color::Hex("#18C244");
  // The ball is not a child of the tower, so it bounces in place while the tower turns. Its centre
  // peaks at 10.1, below the label's at 10.6.
  ball->AddComponent<Bobber>()->height = 1.2f;
  // shapes on the ground
  struct Item {
    PrimitiveType type;
    Vector3 at;
    const char* colour;
  };
  // The heights rest the shapes on the ground at y 0: 0.5 for the cube and sphere, 1 for the
  // taller capsule and cylinder.
  const Item items[] = {{PrimitiveType::Cube, {-3.6f, 0.5f, -1}, "#FF5A5F"},
                        {PrimitiveType::Capsule, {3.6f, 1, -1}, "#18C244"},
                        {PrimitiveType::Sphere, {-2.4f, 0.5f, -5}, "#FFB700"},
                        {PrimitiveType::Cylinder, {2.4f, 1, -5}, "#A9B6C8"}};
  for (const Item& it : items) {
    GameObject* go = CreatePrimitive(it.type);
    go->transform().SetPosition(it.at);
    go->GetComponent<MeshRenderer>()->material()->color = Color::Hex(it.colour);
    go->AddComponent<Spinner>()->degreesPerSecond = {0, 60, 0};
  }
  // glass in front: transparent, drawn after the opaque shapes
  GameObject* glass = CreatePrimitive(PrimitiveType::Cube, "Glass");
  // Stands between the camera at z -18 and the shapes at -5 and beyond, so they can be seen
  // through it.
  glass->transform().SetPosition({0, 1, -8});
  glass->transform().localScale = {2.4f, 1.6f, 0.2f};
  glass->GetComponent<MeshRenderer>()->material()->color = Color(0.55f, 0.8f, 1, 0.45f);
  // sparks over the tower's top, gold to clear as they fall
  GameObject* sparks = GameObject::New("Sparks");
  sparks->transform().SetPosition({0, 8.6f, 2});
  auto* ps = sparks->AddComponent<ParticleSystem>();
  ps->loop = true;
  // At 30 a second, living 1.2 seconds each, about 36 sparks are in the air at once.
  ps->emissionRate = 30;
  ps->startLifetime = 1.2f;
  ps->startSpeed = 2.5f;
  ps->startSize = 0.35f;
  ps->endSize = 0.1f;
  ps->gravityModifier = 0.4f;
  ps->startColor = Color::Hex("#FFB700");
  // The alpha of 0 lets a spark fade out instead of vanishing at the end of its life.
  ps->endColor = Color(1, 0.35f, 0.37f, 0);
  GameObject* label = GameObject::New("Label");
  label->transform().SetPosition({0, 10.6f, 2});
  auto* tm = label->AddComponent<TextMesh>();
  tm->text = "Helix";
  tm->anchor = TextAnchor::MiddleCenter;
  tm->characterSize = 0.12f;
  tm->fontSize = 80;
  tm->fontStyle = FontStyle::Bold;
  WorldOverlay("3D world", "Lit meshes, fog, a turning tower");
}

}  // namespace

// "Boot" must come first to be the default start and "Demo" right after it for BootLoader. The
// names must match those passed to LoadScene above.
void RegisterDemoScenes(Engine& e) {
  e.RegisterScene("Boot", BuildBoot);
  e.RegisterScene("Demo", BuildDemo);
  e.RegisterScene("Demo2D", BuildDemo2D);
  e.RegisterScene("Demo3D", BuildDemo3D);
}

// Fits the registration to the AppSetup signature; the demo reads no options.
void DemoSetup(Engine& e, const AppOptions&) { RegisterDemoScenes(e); }

}  // namespace arena
