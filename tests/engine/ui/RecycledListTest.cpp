// Lists of recycled rows: a list of any length holds rows only for the items
// in view plus a margin, and rebinds them to the right records as it scrolls.
#include <algorithm>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

struct RecycledListTest : ::testing::Test {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  Canvas* canvas = MakeCanvas();
  RecycledList* list = MakeRecycledList("List", canvas->gameObject(), UiRect::TopLeft(0, 100, 720, 500), 16);
  GameObject* templates = MakeRect("Templates", canvas->gameObject(), UiRect::TopLeft(0, 0, 720, 100))->gameObject();
  int rowKind = -1, headerKind = -1;

  void SetUp() override {
    GameObject* row = MakePanel("Row", templates, UiRect::TopLeft(0, 0, 672, 100))->gameObject();
    MakeText("Text", row, UiRect::Stretch(8), "template");
    GameObject* header = MakeRect("Header", templates, UiRect::TopLeft(0, 0, 720, 40))->gameObject();
    MakeText("Title", header, UiRect::Stretch(), "template");
    templates->SetActive(false);
    rowKind = list->AddKind(row, [](GameObject* r, int i) { r->FindChild("Text")->GetComponent<Text>()->text = "row " + std::to_string(i); });
    headerKind = list->AddKind(header, [](GameObject* h, int i) { h->FindChild("Title")->GetComponent<Text>()->text = "group " + std::to_string(i); });
  }
  void Fill(int rows) {
    list->Clear();
    for (int i = 0; i < rows; ++i) list->Add(rowKind, i);
    engine->Step(0.02);
  }
  ScrollRect* scroll() { return list->gameObject()->parent()->parent()->GetComponent<ScrollRect>(); }
  Transform& content() { return list->transform(); }
  // The texts of the list that reach the draw list, top to bottom.
  // The rows' texts drawn, top to bottom on the screen.
  std::vector<std::string> Drawn() {
    std::vector<std::pair<float, std::string>> shown;
    for (const DrawCommand& d : CollectUIDraw())
      if (d.kind == DrawCommand::Kind::Text && d.object->parent()->parent() == list->gameObject())
        shown.emplace_back(-d.rect.yMax(), d.text);
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& [y, t] : shown) out.push_back(t);
    return out;
  }
  int ActiveRows() {
    int n = 0;
    for (auto& c : content().children()) n += c->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(RecycledListTest, TenThousandItemsHoldOnlyTheRowsInViewAndRebindAsTheyScroll) {
  Fill(10000);
  // 500 of view and 200 of margin below it over rows 116 apart: items 0 to 6.
  EXPECT_EQ(list->rowObjects(), 7);
  EXPECT_FLOAT_EQ(list->contentHeight(), 10000 * 116.f - 16);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"row 0", "row 1", "row 2", "row 3", "row 4"}));
  // Scripts reach the topmost row by its name.
  EXPECT_EQ(GameObject::Find("Canvas/List/Viewport/Content/Row/Text")->GetComponent<Text>()->text, "row 0");

  scroll()->ScrollBy({0, 116 * 5000});
  engine->Step(0.02);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"row 5000", "row 5001", "row 5002", "row 5003", "row 5004"}));
  // The first row is the topmost one in view, so a script's tap by name reaches
  // a row the player sees; the margin's rows above the view come after those below.
  EXPECT_EQ(GameObject::Find("Canvas/List/Viewport/Content/Row/Text")->GetComponent<Text>()->text, "row 5000");
  EXPECT_EQ(content().GetChild(ActiveRows() - 1)->gameObject()->FindChild("Text")->GetComponent<Text>()->text, "row 4999");
  const GameObject* hit = UIRaycast({360, 1280 - 100 - 50});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ((hit->name() == "Text" ? hit : hit->FindChild("Text"))->GetComponent<Text>()->text, "row 5000");
  const int objects = list->rowObjects();
  EXPECT_LE(objects, 10);

  scroll()->SetVerticalNormalizedPosition(0);
  engine->Step(0.02);
  EXPECT_EQ(Drawn().back(), "row 9999");
  EXPECT_EQ(list->rowObjects(), objects);  // recycled, never more made
}

TEST_F(RecycledListTest, RowsOfEachKindStackAtTheirOwnHeightAndAreReusedOnlyForTheirKind) {
  Fill(3);
  list->Clear();
  EXPECT_EQ(ActiveRows(), 0);  // cleared at once, before any frame
  list->Add(headerKind, 1);
  list->Add(rowKind, 10);
  list->Add(headerKind, 2);
  list->Add(rowKind, 11);
  engine->Step(0.02);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"group 1", "row 10", "group 2", "row 11"}));
  // Tops from the view's top: 0, 40 + 16, 56 + 100 + 16, 172 + 40 + 16.
  const float viewTop = scroll()->viewport->worldRect().yMax();
  std::vector<float> tops;
  for (auto& c : content().children())
    if (c->activeSelf()) tops.push_back(viewTop - c->GetComponent<RectTransform>()->worldRect().yMax());
  EXPECT_EQ(tops, (std::vector<float>{0, 56, 172, 228}));
  std::vector<std::string> names;
  for (auto& c : content().children()) names.push_back(c->name() + (c->activeSelf() ? "" : " parked"));
  EXPECT_EQ(names, (std::vector<std::string>{"Header", "Row", "Header", "Row", "Row parked"}));
  // A narrower row is centred in the list as the stacked list centred it.
  EXPECT_FLOAT_EQ(content().GetChild(1)->gameObject()->GetComponent<RectTransform>()->worldRect().x, 24);
}

TEST_F(RecycledListTest, ClearingAndRebuildingALongListMakesNoNewRowsAndSurvivesRowsDestroyedElsewhere) {
  Fill(10000);
  const int objects = list->rowObjects();
  Fill(1000);
  EXPECT_EQ(list->rowObjects(), objects);
  EXPECT_EQ(Drawn().front(), "row 0");
  // Whoever destroys the rows under the list, the list makes new ones.
  for (auto& c : content().children()) Destroy(c.get());
  engine->Step(0.02);
  Fill(2);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"row 0", "row 1"}));
}

TEST_F(RecycledListTest, AListBuiltAgainOpensAtItsTopAndAShorterOneIsNotLeftScrolledPastItsEnd) {
  Fill(1000);
  scroll()->SetVerticalNormalizedPosition(0);
  engine->Step(0.02);
  Fill(3);  // another tab after scrolling to the end
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"row 0", "row 1", "row 2"}));
  Fill(1000);
  scroll()->SetVerticalNormalizedPosition(0);
  engine->Step(0.02);
  list->Truncate(10);  // shortened in place: it keeps to its new end
  engine->Step(0.02);
  EXPECT_EQ(Drawn().back(), "row 9");
  EXPECT_FLOAT_EQ(scroll()->verticalNormalizedPosition(), 0);
}

TEST_F(RecycledListTest, ADetachedRowIsTheCallersAndItsItemKeepsAnEmptyPlace) {
  Fill(50);
  GameObject* lifted = list->Detach(1);
  ASSERT_NE(lifted, nullptr);
  const Rect where = lifted->GetComponent<RectTransform>()->worldRect();
  lifted->transform().SetParent(&canvas->transform(), true);
  engine->Step(0.02);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"row 0", "row 2", "row 3", "row 4"}));
  // Scrolled away and back: the lifted row is never rebound, and its item gets no row.
  scroll()->ScrollBy({0, 116 * 30});
  engine->Step(0.02);
  scroll()->SetVerticalNormalizedPosition(1);
  engine->Step(0.02);
  EXPECT_EQ(lifted->FindChild("Text")->GetComponent<Text>()->text, "row 1");
  EXPECT_EQ(lifted->parent(), canvas->gameObject());
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"row 0", "row 2", "row 3", "row 4"}));
  EXPECT_FLOAT_EQ(where.yMax(), 1280 - 100 - 116);
  // An item far out of view is made when it is detached, in its place.
  GameObject* far = list->Detach(40);
  ASSERT_NE(far, nullptr);
  EXPECT_EQ(far->FindChild("Text")->GetComponent<Text>()->text, "row 40");
  EXPECT_EQ(list->Detach(40), nullptr);
}

}  // namespace
