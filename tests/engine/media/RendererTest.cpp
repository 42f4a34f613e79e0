// World renderers through the main camera: the screen rectangles they project
// to, the order they are drawn in and what is left out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/media/Media.h"
#include "engine/media/Renderers.h"
#include "engine/media/WorldDraw.h"

using namespace engine;

namespace {

// Default logical screen 720 x 1280. The orthographic camera at z = -10 sees 10
// units vertically, so one unit is 128 screen units.
struct RendererTest : ::testing::Test {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  Camera* cam = nullptr;

  void SetUp() override {
    auto* g = GameObject::New("Main Camera");
    g->tag = "MainCamera";
    g->transform().SetPosition({0, 0, -10});
    cam = g->AddComponent<Camera>();
  }
  // Reads the scene as it stands, so objects can be made and collected without stepping a frame.
  std::vector<WorldDrawCommand> Collect() {
    std::vector<WorldDrawCommand> out;
    CollectWorldDraw(out);
    return out;
  }
};

// The default tolerance is a little over half a screen unit, which absorbs float rounding in the
// projection.
void ExpectRect(const Rect& got, const Rect& want, float tol = 0.6f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.width, want.width, tol);
  EXPECT_NEAR(got.height, want.height, tol);
}

TEST_F(RendererTest, RenderersProjectToTheirScreenRectangles) {
  // Half of the 60 degree field of view, since the view reaches d * tan 30 above and below the
  // axis at depth d.
  const float tan30 = std::tan(30 * Mathf::Deg2Rad);
  // perspective, fov 60: at depth d one unit is 1280 / (2 d tan 30) screen units
  auto px = [&](float d) { return 1280 / (2 * d * tan30); };
  auto tex = std::make_shared<Texture2D>(64, 32, "bar");
  // The object is built by a function, not in advance, so that it enters the scene only when its
  // case runs. The loop expects exactly one draw command.
  struct Case {
    const char* what;
    bool ortho;
    std::function<GameObject*()> make;
    Rect want;
  };
  // Wanted rectangles are x, y, width, height from the lower-left corner, with y growing upwards.
  // A unit square at the origin is centred on (360, 640), so it starts at 360 - 64 = 296 and 640 -
  // 64 = 576.
  std::vector<Case> cases = {
      {"ortho unit square", true, [] { return GameObject::New("S"); }, {296, 576, 128, 128}},
      {"ortho moved and stretched", true,
       [] {
         auto* g = GameObject::New("S");
         // The centre moves to 360 + 2 * 128 = 616 and 640 - 128 = 512. Twice the width is 256, so
         // the corner is at (488, 448).
         g->transform().SetPosition({2, -1, 0});
         g->transform().localScale = {2, 1, 1};
         return g;
       },
       {488, 448, 256, 128}},
      {"ortho sprite by pixels per unit, pivot lower-left", true,
       [&] {
         auto* g = GameObject::New("S");
         auto s = Sprite::Create(tex);
         // 64 x 32 pixels at 32 a unit make 2 x 1 units, or 256 x 128 on screen. With the pivot at
         // the lower-left, that corner sits on the projected position (360, 640).
         s->pixelsPerUnit = 32;
         s->pivot = {0, 0};
         g->AddComponent<SpriteRenderer>()->sprite = s;
         return g;
       },
       {360, 640, 256, 128}},
      {"ortho flipX mirrors about the pivot", true,
       [&] {
         auto* g = GameObject::New("S");
         auto s = Sprite::Create(tex);
         s->pixelsPerUnit = 32;
         s->pivot = {0, 0};
         auto* r = g->AddComponent<SpriteRenderer>();
         r->sprite = s;
         // The sprite now extends to the left of its pivot: 360 - 256 = 104. The size and y stay
         // the same.
         r->flipX = true;
         return g;
       },
       {104, 640, 256, 128}},
      {"ortho sphere, parent scale", true,
       [] {
         auto* parent = GameObject::New("P");
         // The ball itself has scale 1, so the factor 3 must come through the parent: 3 * 128 =
         // 384 wide, starting at 360 - 192 = 168.
         parent->transform().localScale = {3, 3, 3};
         return CreatePrimitive(PrimitiveType::Sphere, "Ball", parent);
       },
       {168, 448, 384, 384}},
      {"ortho cube turned 45 degrees about z", true,
       [] {
         auto* g = CreatePrimitive(PrimitiveType::Cube);
         // The rectangle bounds the turned shape, so its side is the square's diagonal, 128 *
         // sqrt(2), about 181.
         g->transform().SetEulerAngles({0, 0, 45});
         return g;
       },
       {360 - 64 * std::sqrt(2.f), 640 - 64 * std::sqrt(2.f), 128 * std::sqrt(2.f), 128 * std::sqrt(2.f)}},
      {"perspective quad at depth 10", false, [] { return CreatePrimitive(PrimitiveType::Quad); },
       {360 - px(10) / 2, 640 - px(10) / 2, px(10), px(10)}},
      // the front face of a cube is nearer, so it sets the rectangle
      {"perspective cube, front face at depth 9.5", false, [] { return CreatePrimitive(PrimitiveType::Cube); },
       {360 - px(9.5f) / 2, 640 - px(9.5f) / 2, px(9.5f), px(9.5f)}},
      {"perspective box reaching behind the camera is clipped at the near plane", false,
       [] {
         auto* g = CreatePrimitive(PrimitiveType::Cube);
         g->transform().SetPosition({0, 0, -10});
         // Stretched to 20 along z and centred on the camera, the box runs from 10 behind it to 10
         // in front. Cut at the near plane, 0.3 away, it projects about 3695 wide, so the
         // rectangle is far larger than the screen and is not trimmed to it.
         g->transform().localScale = {1, 1, 20};
         return g;
       },
       {360 - px(0.3f) / 2, 640 - px(0.3f) / 2, px(0.3f), px(0.3f)}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    cam->orthographic = c.ortho;
    GameObject* g = c.make();
    // The first two cases return a bare object. A SpriteRenderer without a sprite draws as a unit
    // square.
    if (!g->GetComponent<Renderer>()) g->AddComponent<SpriteRenderer>();
    auto cmds = Collect();
    ASSERT_EQ(cmds.size(), 1u);
    ExpectRect(cmds[0].rect, c.want);
    // Dividing by a depth of zero would give an infinite or undefined width, which this catches.
    EXPECT_TRUE(std::isfinite(cmds[0].rect.width));
    // The sphere case returns a child, so destroying from the root takes its parent along. The
    // step lets the destruction finish before the next case counts commands.
    Destroy(g->transform().root()->gameObject());
    engine->Step(0.02);
  }
}

TEST_F(RendererTest, KindsCarryTheirLook) {
  auto* sphere = CreatePrimitive(PrimitiveType::Sphere);
  sphere->GetComponent<MeshRenderer>()->material()->color = Color::Hex("#18C244");
  auto* box = CreatePrimitive(PrimitiveType::Cylinder);
  box->transform().SetPosition({0, 3, 0});
  auto* label = GameObject::New("Label");
  label->transform().SetPosition({0, -3, 0});
  auto* text = label->AddComponent<TextMesh>();
  text->text = "Go!";
  text->anchor = TextAnchor::MiddleCenter;
  text->color = Color::Hex("#FFB700");
  // text and a mesh filter without a mesh renderer: the filter alone draws nothing
  label->AddComponent<MeshFilter>();

  auto cmds = Collect();
  // One command each for the sphere, the cylinder and the label.
  ASSERT_EQ(cmds.size(), 3u);
  // Commands are matched by object, so this test does not depend on the drawing order.
  for (auto& c : cmds) {
    if (c.object == sphere) {
      EXPECT_EQ(c.kind, WorldDrawCommand::Kind::Ellipse);
      EXPECT_EQ(c.color, Color::Hex("#18C244"));
    } else if (c.object == box) {
      EXPECT_EQ(c.kind, WorldDrawCommand::Kind::Rectangle);
      EXPECT_EQ(c.color, Color::white());  // no material
      // The cylinder is 2 units tall. Its centre is at 640 + 3 * 128 = 1024, so its lower edge is
      // 128 below that, at 896.
      ExpectRect(c.rect, {296, 640 + 2 * 128, 128, 256});
    } else {
      EXPECT_EQ(c.kind, WorldDrawCommand::Kind::Text);
      EXPECT_EQ(c.text, "Go!");
      EXPECT_NEAR(c.fontSize, 1.3f * 128, 0.1f);  // character size 1, font size 13
      // centred on the projected position, 3 units below the middle
      EXPECT_NEAR(c.rect.center().x, 360, 0.1f);
      EXPECT_NEAR(c.rect.center().y, 640 - 3 * 128, 0.1f);
    }
  }
}

TEST_F(RendererTest, DrawnBackToFrontBySortingOrderThenDistance) {
  // With the camera at z = -10, the depths are 5 for the Near pair, 10 for the Mid pair and 30 for
  // the Far pair.
  cam->orthographic = false;
  auto make = [](const char* name, float z, int order) {
    auto* g = GameObject::New(name);
    g->transform().SetPosition({0, 0, z});
    g->AddComponent<SpriteRenderer>()->sortingOrder = order;
    return g;
  };
  make("NearTop", -5, 1);
  make("Near", -5, 0);
  make("Far", 20, 0);
  make("FarTop", 20, 1);
  make("Mid", 0, 0);
  make("MidTwin", 0, 0);  // same place: the one shown later draws later
  std::vector<std::string> names;
  for (auto& c : Collect()) names.push_back(c.object->name());
  // Sorting order decides first: FarTop, at depth 30, is drawn after Near, at depth 5, because its
  // order is 1. Distance ranks only objects of equal order, farthest first.
  EXPECT_EQ(names, (std::vector<std::string>{"Far", "Mid", "MidTwin", "Near", "FarTop", "NearTop"}));
}

TEST_F(RendererTest, HiddenOrCulledRenderersAreNotDrawn) {
  struct Case {
    const char* what;
    std::function<void(GameObject*)> hide;
  };
  std::vector<Case> cases = {
      {"object hidden", [](GameObject* g) { g->SetActive(false); }},
      {"parent hidden",
       [](GameObject* g) {
         auto* p = GameObject::New("Parent");
         // The cube stays active itself and is hidden only through its parent.
         g->transform().SetParent(&p->transform());
         p->SetActive(false);
       }},
      {"renderer disabled", [](GameObject* g) { g->GetComponent<Renderer>()->SetEnabled(false); }},
      {"behind the camera", [](GameObject* g) { g->transform().SetPosition({0, 0, -20}); }},
      {"beyond the far plane", [](GameObject* g) { g->transform().SetPosition({0, 0, 2000}); }},
      {"off screen", [](GameObject* g) { g->transform().SetPosition({10, 0, 0}); }},
      {"on a layer the camera leaves out",
       [this](GameObject* g) {
         g->layer = 8;
         // Clears bit 8 alone, so the other layers remain visible.
         cam->cullingMask = ~(1 << 8);
       }},
      {"destroyed", [this](GameObject* g) {
         Destroy(g);
         engine->Step(0.02);
       }},
  };
  for (bool ortho : {true, false}) {
    for (auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (ortho ? " (orthographic)" : " (perspective)"));
      cam->orthographic = ortho;
      // All bits set. The layer case changes the mask on the shared camera, and the cases after it
      // would otherwise inherit that.
      cam->cullingMask = -1;
      auto* g = CreatePrimitive(PrimitiveType::Cube, "Shown");
      // Follows the object without keeping it alive: after the "destroyed" case it gives null, and
      // the cleanup below skips the object.
      Ref<GameObject> ref = g;
      // Shows that the cube is drawn before it is hidden, so the empty list afterwards is due to
      // the case itself.
      ASSERT_EQ(Collect().size(), 1u);
      c.hide(g);
      EXPECT_TRUE(Collect().empty());
      if (GameObject* live = ref.get()) Destroy(live->transform().root()->gameObject());
      engine->Step(0.02);
    }
  }
  // with no camera nothing is drawn
  CreatePrimitive(PrimitiveType::Cube);
  cam->gameObject()->SetActive(false);
  EXPECT_TRUE(Collect().empty());
}

TEST_F(RendererTest, OwnMaterialIsCopiedOnFirstUse) {
  auto shared = std::make_shared<Material>();
  shared->color = Color::Hex("#5B8DEF");
  auto* a = CreatePrimitive(PrimitiveType::Cube, "A");
  auto* b = CreatePrimitive(PrimitiveType::Cube, "B");
  a->GetComponent<MeshRenderer>()->sharedMaterial = shared;
  b->GetComponent<MeshRenderer>()->sharedMaterial = shared;
  // material() gives A its own copy before the colour is written, so the red reaches neither the
  // shared material nor B. Writing through sharedMaterial would change both cubes.
  a->GetComponent<MeshRenderer>()->material()->color = Color::red();
  EXPECT_EQ(shared->color, Color::Hex("#5B8DEF"));
  EXPECT_EQ(b->GetComponent<MeshRenderer>()->sharedMaterial->color, Color::Hex("#5B8DEF"));
  // a copy of A shares A's material until it asks for its own
  auto* copy = Instantiate(a)->GetComponent<MeshRenderer>();
  EXPECT_EQ(copy->sharedMaterial->color, Color::red());
  // The copy now separates from A in the same way, and A stays red.
  copy->material()->color = Color::green();
  EXPECT_EQ(a->GetComponent<MeshRenderer>()->material()->color, Color::red());
}

}  // namespace
