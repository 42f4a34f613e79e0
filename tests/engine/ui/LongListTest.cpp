// Long scroll lists: only the rows in view cost anything when drawn or hit,
// and a layout is done again only when something it reads changed.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

struct LongListTest : ::testing::Test {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  Canvas* canvas = MakeCanvas();
  ScrollRect* list = nullptr;

  // 200 rows of 100 high, 16 apart, in a 720 x 500 view.
  void Build(int rows = 200) {
    list = MakeScrollList("List", canvas->gameObject(), UiRect::TopLeft(0, 100, 720, 500), 16);
    for (int i = 0; i < rows; ++i) {
      GameObject* row = MakePanel("Row" + std::to_string(i), list->content->gameObject(),
                                  UiRect::TopLeft(0, 0, 672, 100))->gameObject();
      MakeText("Text", row, UiRect::Stretch(8), "row " + std::to_string(i));
    }
    engine->Step(0.02);
  }
  // The rows that reach the draw list.
  std::set<std::string> DrawnRows() {
    std::set<std::string> out;
    for (const DrawCommand& d : CollectUIDraw()) {
      for (const GameObject* g = d.object; g; g = g->parent())
        if (g->parent() == list->content->gameObject()) out.insert(g->name());
    }
    return out;
  }
};

TEST_F(LongListTest, TheDrawListHoldsOnlyTheRowsInView) {
  Build();
  // 500 of view over rows 116 apart: rows 0 to 4 touch it.
  EXPECT_EQ(DrawnRows(), (std::set<std::string>{"Row0", "Row1", "Row2", "Row3", "Row4"}));
  list->ScrollBy({0, 116 * 100});
  engine->Step(0.02);
  const auto shown = DrawnRows();
  EXPECT_EQ(shown.size(), 5u);
  EXPECT_TRUE(shown.count("Row100"));
  EXPECT_FALSE(shown.count("Row0"));
  // A row scrolled out of view cannot be hit either.
  GameObject* hit = UIRaycast({360, 1280 - 100 - 50});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name() == "Text" ? hit->parent()->name() : hit->name(), "Row100");
}

TEST_F(LongListTest, TheDrawListSizeDoesNotGrowWithTheList) {
  Build(20);
  const size_t small = CollectUIDraw().size();
  list->gameObject()->SetActive(false);
  Build(2000);
  EXPECT_EQ(CollectUIDraw().size(), small);
}

TEST_F(LongListTest, ALayoutIsDoneAgainOnlyWhenItChanged) {
  Build(10);
  auto row = [&](int i) { return list->content->transform().GetChild(i)->gameObject()->GetComponent<RectTransform>(); };
  const Vector2 placed = row(3)->anchoredPosition;
  // Nothing the layout reads changed: a stray position stays (no work done).
  row(3)->anchoredPosition = {5, 5};
  UI::UpdateLayouts();
  EXPECT_EQ(row(3)->anchoredPosition, (Vector2{5, 5}));
  // A row above grows: the rows below move.
  row(1)->sizeDelta = {672, 200};
  UI::UpdateLayouts();
  EXPECT_FLOAT_EQ(row(3)->anchoredPosition.y, placed.y - 100);
  // A row hidden, or a new one: laid out again.
  row(0)->gameObject()->SetActive(false);
  UI::UpdateLayouts();
  EXPECT_FLOAT_EQ(row(1)->anchoredPosition.y, -(1 - row(1)->pivot.y) * 200);
}

}  // namespace
