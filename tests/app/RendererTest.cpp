// The OpenGL renderer, checked on what it draws: each case builds a small
// scene, takes a screenshot and samples pixels against the colours a player
// would see. Under a virtual X server (or SDL's offscreen display) on Mesa's
// software rasteriser; skipped where no OpenGL context can be made.
#ifdef ARENA_HAS_WINDOW
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <functional>

#include "app/DemoScene.h"
#include "app/Window.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "tests/app/Shot.h"

using namespace arena;
using arena::testing::Shot;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

struct Rgb {
  int r, g, b;
};

struct RendererTest : ::testing::Test {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<Window> window;
  WindowOptions options;

  void SetUp() override {
    // a real X display (xvfb-run) when there is one, else SDL's own
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine = std::make_unique<engine::Engine>();
  }
  void TearDown() override {
    window.reset();
    engine.reset();
    unsetenv("SDL_VIDEODRIVER");
  }
  // Opens the window; false (and the test skips) when OpenGL cannot be had.
  bool OpenGl() {
    std::string why;
    window = Window::Open(&why, options);
    if (!window) {
      ADD_FAILURE() << why;
      return false;
    }
    return std::string(window->rendererName()) == "opengl";
  }
  Shot Show(const std::function<void(engine::Scene&)>& build) {
    engine->RegisterScene("Under test", build);
    engine->LoadSceneNow("Under test");
    engine->Step(1.0 / 60);
    return Capture();
  }
  // Draws a frame and reads it back from its screenshot.
  Shot Capture() {
    window->Draw();
    // A name of this process's own: the renderer tests run side by side.
    auto path = (std::filesystem::temp_directory_path() /
                 ("arena_renderer_test_" + std::to_string(::getpid()) + ".png"))
                    .string();
    EXPECT_EQ(window->SavePng(path), "");
    Shot s = arena::testing::ReadPng(path);
    std::remove(path.c_str());
    EXPECT_GT(s.width, 0u) << "the screenshot could not be read back";
    return s;
  }
  // The pixel at a logical point (720 x 1280, y up) of a portrait screenshot.
  static Rgb At(const Shot& s, Vector2 logical) {
    if (s.width == 0 || s.height == 0) return {-1, -1, -1};
    float scale = static_cast<float>(s.width) / 720.f;
    int x = static_cast<int>(logical.x * scale), y = static_cast<int>((1280.f - logical.y) * scale);
    x = std::clamp(x, 0, static_cast<int>(s.width) - 1);
    y = std::clamp(y, 0, static_cast<int>(s.height) - 1);
    const unsigned char* p = s.at(x, y);
    return {p[0], p[1], p[2]};
  }
};

#define REQUIRE_GL()                                                          \
  do {                                                                        \
    if (!OpenGl()) GTEST_SKIP() << "no OpenGL context on this display";       \
  } while (0)

void ExpectNear(Rgb got, Rgb want, const char* what, int tolerance = 3) {
  EXPECT_NEAR(got.r, want.r, tolerance) << what;
  EXPECT_NEAR(got.g, want.g, tolerance) << what;
  EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

const Rgb kBackground{0x0E, 0x1A, 0x2B};

GameObject* Canvas() { return engine::MakeCanvas()->gameObject(); }

TEST_F(RendererTest, UiImageTurnsWithItsTransform) {
  REQUIRE_GL();
  Shot s = Show([](engine::Scene&) {
    auto* bar = engine::MakePanel("Bar", Canvas(), engine::UiRect::Centered(400, 60), Color::red());
    bar->cornerRadius = 0;
    bar->transform().SetLocalEulerAngles({0, 0, 90});
  });
  ExpectNear(At(s, {360, 640 + 150}), {255, 0, 0}, "above the centre: the bar stands upright");
  ExpectNear(At(s, {360, 640 - 150}), {255, 0, 0}, "below the centre");
  ExpectNear(At(s, {360 + 150, 640}), kBackground, "where the bar lay before it turned");
}

TEST_F(RendererTest, ButtonHasRoundedCornersAndCirclesAreRound) {
  REQUIRE_GL();
  Shot s = Show([](engine::Scene&) {
    GameObject* c = Canvas();
    engine::MakeButton("BtnOk", c, engine::UiRect::Centered(400, 100, 0, 300), "");
    auto* disc = engine::MakePanel("Disc", c, engine::UiRect::Centered(200, 200, 0, -200), Color::green());
    disc->cornerRadius = 100;
  });
  const Rgb primary{0xFF, 0xB7, 0x00};
  // the button spans x 160..560, y 890..990
  ExpectNear(At(s, {162, 988}), kBackground, "the upper-left corner is cut away");
  ExpectNear(At(s, {558, 892}), kBackground, "the lower-right corner is cut away");
  ExpectNear(At(s, {163, 940}), primary, "the middle of the left edge is filled");
  ExpectNear(At(s, {360, 940}), primary, "the centre");
  // the disc: centre (360, 440), radius 100
  ExpectNear(At(s, {360, 440}), {0, 255, 0}, "the disc's centre");
  ExpectNear(At(s, {360 + 64, 440 + 64}), {0, 255, 0}, "inside the circle, near its rim");
  ExpectNear(At(s, {360 + 80, 440 + 80}), kBackground, "the square's corner, outside the circle");
}

TEST_F(RendererTest, RadialFillShowsOnlyItsSweep) {
  REQUIRE_GL();
  Shot s = Show([](engine::Scene&) {
    auto* img = engine::MakeImage("Timer", Canvas(), engine::UiRect::Centered(400, 400), nullptr, Color::green());
    img->type = engine::Image::Type::Filled;
    img->fillMethod = engine::Image::FillMethod::Radial360;
    img->fillOrigin = 2;  // from the top
    img->fillClockwise = true;
    img->fillAmount = 0.25f;
  });
  ExpectNear(At(s, {360 + 100, 640 + 100}), {0, 255, 0}, "the first quarter clockwise from the top");
  ExpectNear(At(s, {360 - 100, 640 + 100}), kBackground, "the last quarter");
  ExpectNear(At(s, {360 + 100, 640 - 100}), kBackground, "the second quarter");
  ExpectNear(At(s, {360 - 100, 640 - 100}), kBackground, "the third quarter");
}

TEST_F(RendererTest, ScrollListShowsRowsOnlyInsideItsViewport) {
  REQUIRE_GL();
  Shot s = Show([](engine::Scene&) {
    engine::ScrollRect* list = engine::MakeScrollList("List", Canvas(), engine::UiRect::Centered(672, 400));
    for (int i = 0; i < 10; ++i) {
      auto* row = engine::MakePanel("Row" + std::to_string(i), list->content->gameObject(),
                                    engine::UiRect::TopLeft(0, 0, 672, 144), Color::red());
      row->cornerRadius = 0;
    }
  });
  // the viewport spans y 440..840; rows fill it from the top
  ExpectNear(At(s, {360, 830}), {255, 0, 0}, "the first row, inside");
  ExpectNear(At(s, {360, 450}), {255, 0, 0}, "a row cut by the lower edge, inside");
  ExpectNear(At(s, {360, 420}), kBackground, "rows below the viewport are not drawn");
  ExpectNear(At(s, {360, 860}), kBackground, "above the viewport");
}

// A perspective camera at the origin looking along +z, 60 degrees high.
GameObject* PerspectiveCamera(Color background = Color::black()) {
  auto* cam = GameObject::New("Main Camera");
  cam->tag = "MainCamera";
  auto* c = cam->AddComponent<engine::Camera>();
  c->orthographic = false;
  c->fieldOfView = 60;
  c->backgroundColor = background;
  return cam;
}

GameObject* Cube(const char* name, Vector3 at, Color colour, float size = 1) {
  GameObject* go = engine::CreatePrimitive(engine::PrimitiveType::Cube, name);
  go->transform().SetPosition(at);
  go->transform().localScale = {size, size, size};
  go->GetComponent<engine::MeshRenderer>()->material()->color = colour;
  return go;
}

// Where a point seen at (tan x, tan y) off the view axis lands on a 60-degree-high screen.
Vector2 Seen(float x, float y, float z) {
  const float t = 0.57735f;  // tan 30
  return {360 + x / z / t * 640, 640 + y / z / t * 640};
}

TEST_F(RendererTest, LitCubeInPerspectiveKeepsItsNearerFaceInFront) {
  REQUIRE_GL();
  Shot s = Show([](engine::Scene&) {
    PerspectiveCamera();
    engine::RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f));
    auto* sun = GameObject::New("Sun");
    sun->AddComponent<engine::Light>();
    sun->transform().SetLocalEulerAngles({0, 60, 0});  // shining right and away from the camera
    // turned 45 degrees: one face towards the light, one away from it
    GameObject* near = Cube("Near", {0, 0, 3}, Color::red());
    near->transform().SetLocalEulerAngles({0, 45, 0});
    // drawn later by its sorting order, but behind: the depth buffer keeps the near cube
    near->GetComponent<engine::MeshRenderer>()->sortingOrder = -1;
    Cube("Far", {0, 0, 7}, Color(0, 0, 1), 3);
  });
  // the near cube's corner edge faces the camera at z = 3 - 0.707
  Rgb lit = At(s, Seen(-0.3f, 0, 2.6f)), shaded = At(s, Seen(0.3f, 0, 2.6f));
  EXPECT_GT(lit.r, 240) << "the face turned to the light";
  EXPECT_NEAR(shaded.r, 51, 6) << "the face turned away shows the ambient light only";
  EXPECT_EQ(lit.b, 0) << "the far cube does not show through";
  EXPECT_EQ(shaded.b, 0);
  // the far cube's front face (z 5.5, half width 1.5) spans wider on screen
  // than the near cube: perspective, not an orthographic view
  Rgb beside = At(s, Seen(1.43f, 0, 5.5f));
  EXPECT_EQ(beside.r, 0);
  EXPECT_GT(beside.b, 40) << "the far cube beside the near one";
  ExpectNear(At(s, Seen(2.0f, 0, 5.5f)), {0, 0, 0}, "past the far cube: the background");
}

TEST_F(RendererTest, TransparentQuadBlendsOverTheOpaqueCube) {
  REQUIRE_GL();
  Shot s = Show([](engine::Scene&) {
    PerspectiveCamera();
    engine::RenderSettings::SetAmbientLight(Color::black());
    GameObject::New("Sun")->AddComponent<engine::Light>();  // along +z, straight onto the faces
    Cube("Wall", {0, 0, 6}, Color(0, 0, 1), 4);
    GameObject* glass = engine::CreatePrimitive(engine::PrimitiveType::Quad, "Glass");
    glass->transform().SetPosition({0, 0, 3});
    auto* r = glass->GetComponent<engine::MeshRenderer>();
    r->material()->color = Color(1, 0, 0, 0.5f);
    r->sortingOrder = -1;  // listed first, still drawn after the opaque wall
  });
  ExpectNear(At(s, {360, 640}), {128, 0, 128}, "half red over blue", 4);
  ExpectNear(At(s, Seen(1.0f, 0, 4)), {0, 0, 255}, "the wall beside the glass");
}

// World sprites and text meet the meshes in depth: a cube hides a sprite and
// a text behind it, a sprite in front of it shows, and a bar turned through
// the cube shows on the side that comes out of it in front and is hidden on
// the side behind, so each point of a quad is tested at its own depth.
TEST_F(RendererTest, CubeHidesTheWorldSpritesAndTextBehindIt) {
  REQUIRE_GL();
  GameObject* bar = nullptr;
  Shot s = Show([&](engine::Scene&) {
    PerspectiveCamera();
    engine::RenderSettings::SetAmbientLight(Color::white());
    Cube("Box", {0, 0, 5}, Color(0, 0, 1), 2);  // its front face at z = 4, half a unit wide per 2 units away
    auto sprite = [](const char* name, Vector3 at, Vector3 size, Color colour) {
      GameObject* go = GameObject::New(name);
      go->transform().SetPosition(at);
      go->transform().localScale = size;
      go->AddComponent<engine::SpriteRenderer>()->color = colour;
      return go;
    };
    // listed after the cube by their sorting order: only depth can hide them
    sprite("Behind", {0, 0, 8}, {6, 6, 1}, Color::red())->GetComponent<engine::SpriteRenderer>()->sortingOrder = 5;
    sprite("InFront", {0, 0.5f, 3}, {0.6f, 0.6f, 1}, Color::green())
        ->GetComponent<engine::SpriteRenderer>()->sortingOrder = 5;
    bar = sprite("Through", {0, -0.5f, 5}, {8, 0.3f, 1}, Color(1, 1, 0));
    bar->transform().SetLocalEulerAngles({0, 60, 0});
    bar->GetComponent<engine::SpriteRenderer>()->sortingOrder = 5;
    GameObject* label = GameObject::New("Label");
    label->transform().SetPosition({0, 0, 7});
    auto* t = label->AddComponent<engine::TextMesh>();
    t->text = "WWWW";
    t->fontSize = 100;
    t->characterSize = 0.05f;
    t->anchor = engine::TextAnchor::MiddleCenter;
    t->color = Color::white();
    t->sortingOrder = 10;
  });
  auto blue = [](Rgb c) { return c.b > 200 && c.r < 40 && c.g < 40; };
  EXPECT_TRUE(blue(At(s, Seen(0.5f, -0.2f, 4)))) << "the cube over the red sprite and the text behind it";
  ExpectNear(At(s, Seen(2.2f, 0, 8)), {255, 0, 0}, "the red sprite beside the cube");
  ExpectNear(At(s, Seen(0, 0.5f, 3)), {0, 255, 0}, "the green sprite in front of the cube");
  // the text behind the cube leaves no white on it
  int white = 0;
  for (float x = -0.9f; x <= 0.9f; x += 0.05f)
    for (float y = -0.2f; y <= 0.2f; y += 0.05f) {
      Rgb c = At(s, Seen(x, y, 4));
      if (c.r > 150 && c.g > 150 && c.b > 150) ++white;
    }
  EXPECT_EQ(white, 0) << "text drawn through the cube";
  // the bar: 1.5 along it each way from the cube's centre, one end in front of the face, one behind
  const Vector3 along = bar->transform().rotation() * Vector3(1, 0, 0);
  for (float d : {1.5f, -1.5f}) {
    const Vector3 p = Vector3(0, -0.5f, 5) + along * d;
    ASSERT_LT(std::abs(p.x / p.z), 0.25f) << "inside the cube's outline";
    Rgb c = At(s, Seen(p.x, p.y, p.z));
    const bool yellow = c.r > 200 && c.g > 200 && c.b < 80;
    EXPECT_EQ(yellow, p.z < 4) << "the bar at z " << p.z;
  }
}

TEST_F(RendererTest, SpriteTurnedByAQuarterStandsUp) {
  REQUIRE_GL();
  Shot s = Show([](engine::Scene&) {
    auto* cam = GameObject::New("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->backgroundColor = Color::black();  // 10 units high
    auto tex = std::make_shared<engine::Texture2D>(2, 1, "halves");
    tex->SetPixel(0, 0, Color::red());
    tex->SetPixel(1, 0, Color::green());
    auto sprite = engine::Sprite::Create(tex);
    sprite->pixelsPerUnit = 1;  // 2 x 1 units
    GameObject* go = GameObject::New("Halves");
    go->AddComponent<engine::SpriteRenderer>()->sprite = sprite;
    go->transform().SetLocalEulerAngles({0, 0, 90});
  });
  const float unit = 128;  // 1280 / 10
  ExpectNear(At(s, {360, 640 + 0.5f * unit}), {0, 255, 0}, "the right half turned to the top");
  ExpectNear(At(s, {360, 640 - 0.5f * unit}), {255, 0, 0}, "the left half turned to the bottom");
  ExpectNear(At(s, {360 + 0.8f * unit, 640}), {0, 0, 0}, "where the sprite lay before it turned");
}

TEST_F(RendererTest, BatchesTheUiIntoAFewDrawCalls) {
  REQUIRE_GL();
  Show([](engine::Scene&) {
    GameObject* c = Canvas();
    for (int i = 0; i < 200; ++i) {
      auto* card = engine::MakePanel("Card" + std::to_string(i), c,
                                     engine::UiRect::TopLeft(float(i % 10) * 72, float(i / 10) * 64, 64, 56));
      engine::MakeText("Text", card->gameObject(), engine::UiRect::Stretch(), std::to_string(i));
    }
  });
  EXPECT_LE(window->stats().drawCalls, 3) << "400 objects, one texture";
}

TEST_F(RendererTest, ParticlesShrinkAndChangeColourOverTheirLife) {
  REQUIRE_GL();
  engine::ParticleSystem* ps = nullptr;
  engine->RegisterScene("Sparks", [&](engine::Scene&) {
    auto* cam = GameObject::New("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->backgroundColor = Color::black();
    ps = GameObject::New("Sparks")->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSpeed = 0;
    ps->startLifetime = 1;
    ps->startSize = 2;
    ps->endSize = 0;
    ps->startColor = Color::red();
    ps->endColor = Color(0, 0, 1);
  });
  engine->LoadSceneNow("Sparks");
  ps->Emit(1);
  for (int i = 0; i < 30; ++i) engine->Step(1.0 / 60);  // half its life
  Shot s = Capture();
  const float unit = 128;
  ExpectNear(At(s, {360, 640}), {128, 0, 128}, "half way from red to blue", 4);
  ExpectNear(At(s, {360 + 0.4f * unit, 640}), {128, 0, 128}, "inside its half-life size of 1", 4);
  ExpectNear(At(s, {360 + 0.6f * unit, 640}), {0, 0, 0}, "outside it: it started 2 across");
}

// The demo's 3D scene: a pole lit from one side, sky above the ground's far edge.
TEST_F(RendererTest, DemoWorldIsLitInPerspective) {
  REQUIRE_GL();
  RegisterDemoScenes(*engine);
  engine->LoadSceneNow("Demo3D");
  engine->Step(1.0 / 60);
  Shot s = Capture();
  // the pole (#E8EEF6) at y = 5, 20 units away: its two sides take the light differently
  Rgb left = At(s, {360 - 20, 786}), right = At(s, {360 + 20, 786});
  EXPECT_GT(left.r + left.g + left.b, 300) << "the pole is drawn where it stands";
  EXPECT_GT(std::abs((left.r + left.g + left.b) - (right.r + right.g + right.b)), 30) << "shaded, not flat";
  ExpectNear(At(s, {40, 760}), {0x8E, 0xC5, 0xFF}, "the sky above the far edge of the ground", 2);
  Rgb ground = At(s, {40, 600});
  EXPECT_LT(ground.r, 0x8E - 20) << "the ground below the horizon";
}

TEST_F(RendererTest, FallsBackToSdlWhenNoOpenGlContextCanBeMade) {
  options.glMajor = 9;  // no driver has this
  options.glMinor = 9;
  std::string why;
  window = Window::Open(&why, options);
  ASSERT_TRUE(window) << why;
  EXPECT_STREQ(window->rendererName(), "sdl");
  Shot s = Show([](engine::Scene&) {
    engine::MakePanel("Low", Canvas(), engine::UiRect::Inset(0, 640, 0, 0), Color::red());
  });
  ExpectNear(At(s, {360, 100}), {255, 0, 0}, "the red lower half");
  ExpectNear(At(s, {360, 1200}), kBackground, "the background above");
}

}  // namespace
#endif
