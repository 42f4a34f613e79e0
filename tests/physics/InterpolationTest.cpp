// Bodies marked for interpolation are drawn between their last two physics
// steps: the world draw list places them (and their children) by how far the
// frame has run into the next step, while their transforms keep the stepped pose.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/media/Camera.h"
#include "engine/media/Renderers.h"
#include "engine/media/WorldDraw.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics3d/Physics3D.h"

using namespace engine;

namespace {

// An orthographic camera at z = -10 shows 10 units: 128 screen units each, x 0 at 360.
struct InterpolationTest : ::testing::Test {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();

  void SetUp() override {
    auto* cam = GameObject::New("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    engine->clock.fixedDeltaTime = 0.02f;
  }
  // Screen x of the centre of each named object's drawing, in world units.
  float DrawnX(const GameObject* go) {
    std::vector<WorldDrawCommand> list;
    CollectWorldDraw(list);
    for (const auto& c : list)
      if (c.object == go) return (c.rect.center().x - 360) / 128;
    ADD_FAILURE() << "not drawn";
    return 0;
  }
  GameObject* Mover2D(const char* name, bool interpolate) {
    GameObject* go = GameObject::New(name);
    go->AddComponent<SpriteRenderer>();
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({10, 0});
    if (interpolate) rb->SetInterpolation(RigidbodyInterpolation2D::Interpolate);
    return go;
  }
};

TEST_F(InterpolationTest, Body2DIsDrawnBetweenItsLastTwoSteps) {
  GameObject* smooth = Mover2D("Smooth", true);
  GameObject* stepped = Mover2D("Stepped", false);
  GameObject* child = GameObject::New("Child", smooth);
  child->transform().localPosition = {0, 2, 0};
  child->AddComponent<SpriteRenderer>();

  engine->Step(0.01);  // no step yet
  engine->Step(0.01);  // the first step: 0 -> 0.2, drawn where it began
  EXPECT_NEAR(smooth->transform().position().x, 0.2f, 1e-4f);
  EXPECT_NEAR(DrawnX(smooth), 0.0f, 1e-3f);
  engine->Step(0.01);  // half way to the next step
  EXPECT_NEAR(smooth->transform().position().x, 0.2f, 1e-4f) << "game code reads the stepped pose";
  EXPECT_NEAR(DrawnX(smooth), 0.1f, 1e-3f);
  EXPECT_NEAR(DrawnX(child), 0.1f, 1e-3f) << "a child moves with its body";
  EXPECT_NEAR(DrawnX(stepped), 0.2f, 1e-3f) << "a body not marked is drawn where it is";
  engine->Step(0.01);  // the second step: 0.2 -> 0.4
  EXPECT_NEAR(DrawnX(smooth), 0.2f, 1e-3f);
}

TEST_F(InterpolationTest, BodyMovedByCodeIsDrawnWhereItWasPut) {
  GameObject* smooth = Mover2D("Smooth", true);
  engine->Step(0.01);
  engine->Step(0.01);
  engine->Step(0.01);
  smooth->transform().SetPosition({-3, 0, 0});  // a reset between steps
  EXPECT_NEAR(DrawnX(smooth), -3.0f, 1e-3f);
}

TEST_F(InterpolationTest, Body3DIsDrawnBetweenItsLastTwoSteps) {
  GameObject* cube = CreatePrimitive(PrimitiveType::Cube, "Cube");
  auto* rb = cube->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({10, 0, 0});
  rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
  engine->Step(0.01);
  engine->Step(0.01);
  engine->Step(0.01);
  EXPECT_NEAR(cube->transform().position().x, 0.2f, 1e-3f);
  EXPECT_NEAR(DrawnX(cube), 0.1f, 2e-3f);
}

}  // namespace
