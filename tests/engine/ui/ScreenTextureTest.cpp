// Screen texture elements are placed by screen fractions from the lower-left
// corner, whatever canvas holds them.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/ui/ScreenTexture.h"
#include "engine/ui/UI.h"

using namespace engine;

TEST(ScreenTexture, PlacedByScreenFractionsAndHitOverItsArea) {
  auto engine = std::make_unique<Engine>();
  Canvas* canvas = MakeCanvas();
  ScreenTexture* e = MakeScreenTexture("Gun", canvas->gameObject(), {0.5f, 0.25f, 10}, {100, 60});
  engine->Step(1.0 / 60);
  // The portrait screen is 720 x 1280: a quarter up is 320.
  EXPECT_EQ(e->rectTransform()->worldRect(), Rect(310, 290, 100, 60));
  e->SetPosition({0.1f, 0.9f, 10});
  EXPECT_EQ(e->position(), Vector3(0.1f, 0.9f, 10));
  EXPECT_TRUE(e->Contains({72, 1152}));
  EXPECT_TRUE(e->Contains({72 + 50, 1152 + 30}));  // the edge counts
  EXPECT_FALSE(e->Contains({72, 1152 + 31}));
  EXPECT_FALSE(e->Contains({360, 320}));
}
