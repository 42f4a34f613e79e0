// The field objects and their pools: block hits on the face (not the side)
// on the real physics world, block colours, pickups, leaving the view, the
// pools' growth and order, and the singleton rules of every scene-wide kind.
#include <functional>

#include "client/games/arcade/snake/SnakeCamera.h"
#include "tests/client/games/snake/SnakeFixture.h"

namespace arena::test {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

TEST_F(SnakeTest, BlockColourRunsFromRedToCyanByValue) {
  LoadSnake();
  const snake::BlockColorManager* colours = snake::BlockColorManager::Instance();
  const float hi = 210.f / 255, lo = hi * (1 - hi);
  const struct {
    int value;
    Color colour;
  } cases[] = {
      {0, {hi, lo, lo}},                          // below the range: red
      {1, {hi, lo, lo}},                          // hue 0
      {25, {hi - (hi - lo) * 0.4694f, hi, lo}},   // about 88 degrees, yellow-green
      {50, {lo, hi, hi}},                         // hue 180, cyan
      {99, {lo, hi, hi}},                         // above the range: as 50
  };
  for (const auto& c : cases) {
    const Color got = colours->GetBlockColor(c.value);
    EXPECT_NEAR(got.r, c.colour.r, 0.002f) << c.value;
    EXPECT_NEAR(got.g, c.colour.g, 0.002f) << c.value;
    EXPECT_NEAR(got.b, c.colour.b, 0.002f) << c.value;
    EXPECT_EQ(got.a, 1) << c.value;
  }
  EXPECT_EQ((snake::HSBColor{1.2f, 0.8f, 0.8f, 1}.ToColor()), Color(0, 0, 0, 1));
  EXPECT_EQ((snake::HSBColor{0.3f, 0, 0.5f, 1}.ToColor()), Color(0.5f, 0.5f, 0.5f, 1));
}

// A block of 3 takes three hits from three successive heads; its number and
// colour change in between and it is parked at 0.
TEST_F(SnakeTest, BlockCountsDownUnderSuccessiveHeads) {
  LoadSnake(3, 60);
  StartRound();
  snake::Block* block = PlaceBlock(HeadAt() + Vector3(0, 1.6f, 0), 3);
  const Color first = block->colorImage->color;
  std::vector<std::string> shown;
  for (int f = 0; f < 90 && !block->PoolInstanceIsDestroyed(); ++f) {
    Frames(1);
    const std::string t = block->valueTextComponent->text;
    if (shown.empty() || shown.back() != t) shown.push_back(t);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_TRUE(block->PoolInstanceIsDestroyed());
  EXPECT_FALSE(block->gameObject()->activeSelf());
  EXPECT_EQ(chain()->BallCount(), 2);
  EXPECT_EQ(Score(), 3);
  EXPECT_FALSE(block->colorImage->color == first);
  // Each hit left a burst at the head that went back to its pool when done.
  RunFor(1);
  EXPECT_TRUE(Live<snake::BallFx>("BallFxs").empty());
}

// The real physics world: the head climbs into a block's face and loses a
// ball; pushed into a block's side it slides along and loses nothing.
TEST_F(SnakeTest, FaceHitCostsABallSideGrazeDoesNot) {
  LoadSnake(3, 60);
  StartRound();
  snake::Block* face = PlaceBlock(HeadAt() + Vector3(0, 1.6f, 0), 9);
  RunFor(0.15);
  EXPECT_EQ(face->Value(), 8);
  EXPECT_EQ(chain()->BallCount(), 4);
  face->Kill();
  RunFor(0.3);

  // Level with the head, to its right: a drag to the right pushes the head into the side.
  const Vector3 h = HeadAt();
  snake::Block* side = PlaceBlock(Vector3(h.x + 1.5f, h.y + 0.6f, 0), 9);
  engine::Camera* cam = engine::Camera::main();
  const float sx = cam->WorldToScreenPoint(h).x;
  engine::InputDriver in;
  in.PointerDown(Vector2(sx, 400));
  Frames(2);
  float maxX = -100;
  for (int i = 1; i <= 30; ++i) {
    in.PointerMove(Vector2(sx + i * 12.f, 400));
    Frames(1);
    if (HeadAt().y < side->transform().position().y + 1 - 0.3f) maxX = std::max(maxX, HeadAt().x);
  }
  in.PointerUp(Vector2(sx + 360, 400));
  EXPECT_GT(maxX, h.x + 1.5f - 1.0f - 0.3f - 0.05f);  // pressed against the side...
  EXPECT_LT(maxX, h.x + 1.5f - 1.0f);                  // ...and never into the block
  EXPECT_GT(HeadAt().y, side->transform().position().y + 1);  // it climbed past
  EXPECT_EQ(side->Value(), 9);
  EXPECT_EQ(chain()->BallCount(), 4);
  EXPECT_EQ(Score(), 1);
}

TEST_F(SnakeTest, PickupFeedsTheChainThroughTheHeadOnly) {
  LoadSnake(3, 60);
  StartRound();
  // Beside the chain, where only a trailing ball's place (collider off) passes by.
  snake::BallItem* aside = PlacePickup(HeadAt() + Vector3(1.2f, -1.5f, 0), 4);
  snake::BallItem* ahead = PlacePickup(HeadAt() + Vector3(0, 1.5f, 0), 3);
  EXPECT_EQ(ahead->valueTextComponent->text, "3");
  RunFor(0.5);
  EXPECT_EQ(chain()->BallCount(), 8);
  EXPECT_TRUE(ahead->PoolInstanceIsDestroyed());
  EXPECT_FALSE(aside->PoolInstanceIsDestroyed());
}

TEST_F(SnakeTest, ItemsBelowTheViewGoBackToTheirPools) {
  LoadSnake(3, 60);
  StartRound();
  const float bottom = snake::Spawner::Instance()->Bottom();
  EXPECT_FLOAT_EQ(bottom, engine::Camera::main()->transform().position().y - 9.6f);
  // Tops just above and just below the window bottom (a pickup's top is 0.45 over its centre).
  snake::BallItem* above = PlacePickup(Vector3(4, bottom - 0.45f + 0.3f, 0), 1);
  snake::BallItem* below = PlacePickup(Vector3(-4, bottom - 0.45f - 0.01f, 0), 1);
  snake::Block* block = PlaceBlock(Vector3(-2, bottom - 1.01f, 0), 5);
  RunFor(0.03);  // one physics step
  EXPECT_FALSE(above->PoolInstanceIsDestroyed());
  EXPECT_TRUE(below->PoolInstanceIsDestroyed());
  EXPECT_TRUE(block->PoolInstanceIsDestroyed());
}

// A pool of 10 on a small scene of its own: the 11th hand-out is made on
// demand and grows the pool; parked objects come back last in, first out.
TEST_F(SnakeTest, PoolGrowsOnDemandAndHandsOutLastInFirstOut) {
  engine().RegisterScene("PoolFixture", [](engine::Scene&) {
    engine::GameObject* g = engine::GameObject::New("BarFactory");
    auto* f = g->AddComponent<snake::BarFactory>();
    engine::GameObject* model = engine::GameObject::New("Bar", g);
    model->SetActive(false);
    f->model = model->AddComponent<snake::Bar>();
    f->size = 10;
    f->barsRoot = engine::GameObject::New("Bars");
  });
  Load("PoolFixture");
  snake::BarFactory* f = snake::BarFactory::Instance();
  EXPECT_EQ(Find("BarFactory")->transform().childCount(), 11);  // the template and ten parked
  std::vector<snake::Bar*> out;
  for (int i = 0; i < 11; ++i) out.push_back(f->CreateBar());
  EXPECT_EQ(f->size, 11);
  EXPECT_EQ(Find("Bars")->transform().childCount(), 11);
  for (snake::Bar* b : out) EXPECT_TRUE(b->gameObject()->activeSelf() && !b->PoolInstanceIsDestroyed());
  out[3]->DestroyPoolInstance();
  out[7]->DestroyPoolInstance();
  out[7]->DestroyPoolInstance();  // parked already: nothing
  EXPECT_EQ(f->destroyed.size(), 2u);
  EXPECT_EQ(out[3]->transform().parent(), &Find("BarFactory")->transform());
  EXPECT_EQ(f->CreateBar(), out[7]);
  EXPECT_EQ(f->CreateBar(), out[3]);
  EXPECT_EQ(f->size, 11);
  // The template is never handed out nor returned.
  f->model->DestroyPoolInstance();
  EXPECT_EQ(f->destroyed.size(), 0u);
}

// The singleton rules, once for every scene-wide kind of the game.
TEST_F(SnakeTest, SceneWideKindsKeepOneInstance) {
  struct Kind {
    const char* name;
    bool strict;  // a second copy warns and removes its object
    std::function<engine::Component*(engine::GameObject*)> add;
    std::function<engine::Component*()> instance;
  };
  auto kind = [](const char* name, bool strict, auto tag) {
    using T = typename decltype(tag)::type;
    return Kind{name, strict, [](engine::GameObject* g) -> engine::Component* { return g->AddComponent<T>(); },
                [] { return static_cast<engine::Component*>(T::Instance()); }};
  };
  const Kind kinds[] = {
      kind("BallSnake", true, std::type_identity<snake::BallSnake>{}),
      kind("BallMovementManager", true, std::type_identity<snake::BallMovementManager>{}),
      kind("BallManager", true, std::type_identity<snake::BallManager>{}),
      kind("BlockColorManager", true, std::type_identity<snake::BlockColorManager>{}),
      kind("BallFactory", true, std::type_identity<snake::BallFactory>{}),
      kind("BallFxFactory", true, std::type_identity<snake::BallFxFactory>{}),
      kind("BallItemFactory", true, std::type_identity<snake::BallItemFactory>{}),
      kind("BarFactory", true, std::type_identity<snake::BarFactory>{}),
      kind("BlockFactory", true, std::type_identity<snake::BlockFactory>{}),
      kind("Spawner", true, std::type_identity<snake::Spawner>{}),
      kind("SpawnManager", true, std::type_identity<snake::SpawnManager>{}),
      kind("GameController", false, std::type_identity<snake::GameController>{}),
      kind("ScoreManager", false, std::type_identity<snake::ScoreManager>{}),
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    TearDown();
    SetUp();
    LoadSnake();
    engine::Component* first = k.instance();
    ASSERT_NE(first, nullptr);
    engine::GameObject* second = engine::GameObject::New(std::string("Second") + k.name);
    engine::Component* copy = k.add(second);
    Frames(1);
    EXPECT_EQ(k.instance(), first);
    EXPECT_NE(k.instance(), copy);
    EXPECT_EQ(Logged("A singleton can only be instantiated once!"), k.strict);
    EXPECT_EQ(Find(std::string("Second") + k.name) == nullptr, k.strict);
    engine::Destroy(first->gameObject());
    Frames(1);
    EXPECT_EQ(k.instance(), nullptr);
  }
}

}  // namespace
}  // namespace arena::test
