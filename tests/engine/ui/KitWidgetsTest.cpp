// The second UI kit's label and tinted sprite reach the draw list as the
// toolkit's own text and image, with what a script last set.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/ui/KitWidgets.h"
#include "engine/ui/UI.h"

using namespace engine;

TEST(KitWidgets, LabelsAndTintedSpritesAreDrawnAsTheScriptLeftThem) {
  auto engine = std::make_unique<Engine>();
  Canvas* canvas = MakeCanvas();
  GameObject* zone = GameObject::New("ZoneFour", canvas->gameObject());
  auto* sprite = zone->AddComponent<UISprite>();
  sprite->spriteName = "zone";
  GameObject* text = GameObject::New("Runs", canvas->gameObject());
  auto* label = text->AddComponent<UILabel>();
  engine->Step(1.0 / 60);
  label->SetText("4 runs");
  sprite->SetTint(Color::Hex("#18C244"));
  int labels = 0, sprites = 0;
  for (const DrawCommand& d : CollectUIDraw()) {
    if (d.object == text) {
      ++labels;
      EXPECT_EQ(d.kind, DrawCommand::Kind::Text);
      EXPECT_EQ(d.text, "4 runs");
      EXPECT_EQ(d.alignment, TextAnchor::MiddleCenter);
    }
    if (d.object == zone) {
      ++sprites;
      EXPECT_EQ(d.kind, DrawCommand::Kind::Image);
      EXPECT_EQ(d.color, Color::Hex("#18C244"));
    }
  }
  EXPECT_EQ(labels, 1);
  EXPECT_EQ(sprites, 1);
}
