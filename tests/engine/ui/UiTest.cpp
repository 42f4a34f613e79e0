/*
 * Builds small UI trees on one 720 x 1280 root canvas and checks the rectangles, layouts, draw
 * commands and events that come out of them. World rectangles are measured from the lower-left
 * corner with y up, while the TopLeft placements count down from the parent's top edge. Layout
 * tests run UI::UpdateLayouts themselves when they step no frame. Input tests queue gestures on an
 * InputDriver, step the engine until the queue has been played, and then read the widgets. Objects
 * are reached by paths such as "Canvas/Go", so the names given on creation are part of the tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

// Members are initialised in the order they are declared, so the engine exists before MakeCanvas
// runs. Keep engine first. The canvas pointer is a plain one, so the fixture doesn't delete it.
struct UiTest : ::testing::Test {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  Canvas* canvas = MakeCanvas();
  GameObject* root() { return canvas->gameObject(); }
  // One frame is 0.02 s of engine time. Tests that play input pass pendingFrames() + 1, which
  // covers the queued gesture and one more frame in which its results settle.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Step(0.02);
  }
};

// Uses EXPECT rather than ASSERT, so a wrong rectangle reports every field that is off in one run.
// EXPECT_FLOAT_EQ allows a few units of rounding in the last place, which the anchor arithmetic
// needs.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.width, w);
  EXPECT_FLOAT_EQ(r.height, h);
}

TEST_F(UiTest, RectFromAnchorsPivotAndSize) {
  struct Case {
    const char* what;
    UiRect r;
    Rect expect;  // in a 400 x 200 parent at (100, 50)
  };
  // The parent's centre is (300, 150) and its top edge is y 250. A centred 100 x 40 box therefore
  // starts at (300 - 50, 150 - 20) = (250, 130). Inset takes left, top, right, bottom: x is 100 +
  // 10, y is 50 + 40, width 400 - 10 - 30 and height 200 - 20 - 40. In the last row the anchor is
  // the middle of the right edge, (500, 150); the pivot lands 12 left of it at 488, so the box
  // starts at 448.
  std::vector<Case> cases = {
      {"centred box", UiRect::Centered(100, 40), {250, 130, 100, 40}},
      {"centred box, offset up-right", UiRect::Centered(100, 40, 10, 20), {260, 150, 100, 40}},
      {"stretch with inset", UiRect::Stretch(10), {110, 60, 380, 180}},
      {"uneven insets", UiRect::Inset(10, 20, 30, 40), {110, 90, 360, 140}},
      {"top-left, y down", UiRect::TopLeft(24, 30, 200, 50), {124, 170, 200, 50}},
      {"top band", UiRect::TopBand(60), {100, 190, 400, 60}},
      {"bottom band", UiRect::BottomBand(60), {100, 50, 400, 60}},
      {"right-anchored, pivot right", UiRect{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-12, 0}, {40, 40}}, {448, 130, 40, 40}},
  };
  // TopLeft counts down from the top of the 1280-high canvas: the top edge is 1280 - 1030 = 250,
  // and 200 of height puts the bottom at 50, the origin that the table assumes.
  auto* parent = MakeRect("Parent", root(), UiRect::TopLeft(100, 1280 - 250, 400, 200));
  ExpectRect(parent->worldRect(), 100, 50, 400, 200);
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* rt = MakeRect(c.what, parent->gameObject(), c.r);
    ExpectRect(rt->worldRect(), c.expect.x, c.expect.y, c.expect.width, c.expect.height);
  }
}

TEST_F(UiTest, RootCanvasCoversTheScreenAndOffsetsRoundTrip) {
  ExpectRect(EnsureRect(root())->worldRect(), 0, 0, 720, 1280);
  auto* rt = MakeRect("Box", root(), UiRect::Inset(10, 20, 30, 40));
  // With anchors at the parent's corners, the offsets are the insets themselves. Zeroing both must
  // wipe out the four uneven insets and leave the full screen.
  rt->SetOffsetMin({0, 0});
  rt->SetOffsetMax({0, 0});
  ExpectRect(rt->worldRect(), 0, 0, 720, 1280);
  rt->SetHeight(100);  // stretched anchors keep stretching; the size is what changes
  EXPECT_FLOAT_EQ(rt->worldRect().height, 100);
}

TEST_F(UiTest, VerticalLayoutSkipsHiddenChildrenAndKeepsChildOrder) {
  // The list's top edge is y 1180 and rows follow at a pitch of 144 + 16 = 160. With B hidden, the
  // row tops are D 1180, A 1020 and C 860, and the content is 464 high.
  auto* list = MakeScrollList("List", root(), UiRect::TopLeft(24, 100, 672, 600), 16);
  GameObject* content = list->content->gameObject();
  std::vector<RectTransform*> rows;
  for (const char* name : {"A", "B", "C", "D"})
    rows.push_back(MakePanel(name, content, UiRect::TopLeft(0, 0, 672, 144))->rectTransform());
  rows[1]->gameObject()->SetActive(false);
  rows[3]->transform().SetSiblingIndex(0);  // D now displays first
  // No frame is stepped in this test, so the layout pass has to be run by hand after a change of
  // visibility or order, before any row is measured.
  UI::UpdateLayouts();
  float top = EnsureRect(list->gameObject())->worldRect().yMax();
  EXPECT_FLOAT_EQ(rows[3]->worldRect().yMax(), top);             // D
  EXPECT_FLOAT_EQ(rows[0]->worldRect().yMax(), top - 144 - 16);  // A
  EXPECT_FLOAT_EQ(rows[2]->worldRect().yMax(), top - 2 * (144 + 16));  // C, B takes no room
  EXPECT_FLOAT_EQ(list->content->worldRect().height, 3 * 144 + 2 * 16);  // fitted to the shown rows

  // B returns to its own place among the siblings, not to the end: the order is now D, A, B, C,
  // which puts B at 860 and pushes C down to 700.
  rows[1]->gameObject()->SetActive(true);
  UI::UpdateLayouts();
  EXPECT_FLOAT_EQ(rows[1]->worldRect().yMax(), top - 2 * (144 + 16));
  EXPECT_FLOAT_EQ(rows[2]->worldRect().yMax(), top - 3 * (144 + 16));
}

TEST_F(UiTest, HorizontalLayoutWithPaddingAndCentring) {
  // The row starts at x 0, so the expected x values below are the padding and centring alone.
  auto* row = MakeRect("Row", root(), UiRect::TopLeft(0, 0, 400, 100));
  auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  h->padding = {10, 10, 0, 0};
  h->spacing = 20;
  h->childAlignment = TextAnchor::MiddleCenter;
  // The group decides where the children go and overrides their centred placement, but it keeps
  // their widths of 50 and 70.
  auto* a = MakeRect("a", row->gameObject(), UiRect::Centered(50, 40));
  auto* b = MakeRect("b", row->gameObject(), UiRect::Centered(70, 40));
  UI::UpdateLayouts();
  // 50 + 20 + 70 = 140 centred in 380 of room: 120 free before them.
  EXPECT_FLOAT_EQ(a->worldRect().x, 10 + 120);
  EXPECT_FLOAT_EQ(b->worldRect().x, 10 + 120 + 50 + 20);
  EXPECT_FLOAT_EQ(a->worldRect().center().y, row->worldRect().center().y);
}

TEST_F(UiTest, ScrollToNormalisedPosition) {
  // Five rows of 200 with no spacing make 1000 of content in a view of 400, so there are 600 to
  // scroll. Position 1 is the top and 0 the bottom.
  auto* list = MakeScrollList("List", root(), UiRect::TopLeft(0, 0, 672, 400), 0);
  for (int i = 0; i < 5; ++i) MakePanel("Row" + std::to_string(i), list->content->gameObject(), UiRect::TopLeft(0, 0, 672, 200));
  Rect view = list->viewport->worldRect();
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1);
  EXPECT_FLOAT_EQ(list->content->worldRect().yMax(), view.yMax());
  list->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(list->content->worldRect().yMin(), view.yMin());
  list->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(list->verticalNormalizedPosition(), 0.5f, 1e-5);
  // From the half-way position 300 remain, so a move of 10000 must stop at the end instead of
  // pulling the content past the viewport.
  list->ScrollBy({0, 10000});  // clamped at the bottom
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 0);
  // A row scrolled out of the viewport neither draws inside it nor takes touches.
  Vector2 firstRowCentre = GameObject::Find("Row0")->GetComponent<RectTransform>()->worldRect().center();
  EXPECT_NE(UIRaycast(firstRowCentre), GameObject::Find("Row0"));
}

TEST_F(UiTest, PagedScrollSnapsAndShowsIndicators) {
  auto* pager = MakePagedScroll("Banners", root(), UiRect::TopLeft(0, 0, 720, 300));
  for (int i = 0; i < 3; ++i) MakePanel("Page" + std::to_string(i), pager->content->gameObject(), UiRect::Stretch());
  // Called once the three pages are in place, since the indicators are read by page index below.
  SetPageIndicators(pager);
  std::vector<int> changes;
  pager->onPageChanged.AddListener([&](int p) { changes.push_back(p); });
  InputDriver in;
  ASSERT_TRUE(in.Drag("Canvas/Banners", {-200, 0}, 0.1f));
  // Drag only queues the gesture; the page turns while these frames are played.
  Frame(in.pendingFrames() + 1);
  EXPECT_EQ(pager->currentPage(), 1);
  // Page p rests at -720 * p, one page width for each step to the left.
  EXPECT_FLOAT_EQ(pager->content->anchoredPosition.x, -720);
  EXPECT_EQ(pager->pageIndicators[1]->color, pager->indicatorOnColor);
  EXPECT_EQ(pager->pageIndicators[0]->color, pager->indicatorOffColor);
  ASSERT_TRUE(in.Drag("Canvas/Banners", {-30, 0}, 0.1f));  // too short: snaps back
  Frame(in.pendingFrames() + 1);
  EXPECT_EQ(pager->currentPage(), 1);
  pager->GoToPage(7);  // clamped
  EXPECT_EQ(pager->currentPage(), 2);
  // The drag that snapped back adds no entry, so the listener hears only real changes of page.
  // GoToPage(7) is reported as 2, the last index of three pages, not as the number asked for.
  EXPECT_EQ(changes, (std::vector<int>{1, 2}));
}

TEST_F(UiTest, RichTextEscapeAndStrip) {
  struct Case {
    std::string raw;
    std::string stripped;
  };
  // A lone "<" that opens no known mark is plain text. In the unknown colour case the opening mark
  // stays visible, yet its closing mark is still removed.
  std::vector<Case> marked = {
      {"<color=#18C244>$</color>100", "$100"},
      {"<b>Win</b> <size=40>big</size>", "Win big"},
      {"a < b", "a < b"},
      {"<color=nonsense>x</color>", "<color=nonsense>x"},  // unknown colour stays as written
      {"", ""},
  };
  for (auto& c : marked) EXPECT_EQ(RichText::Strip(c.raw), c.stripped) << c.raw;

  // Player text cannot open a mark, and reads back unchanged.
  for (std::string name : {"<color=#FF0000>admin</color>", "<b>x", "<size=200>big</size>", "plain", "1 < 2 > 0"}) {
    std::string escaped = RichText::Escape(name);
    // A size of 0 and an empty colour mean that the span sets neither, so these checks fail as
    // soon as any mark in the name takes effect.
    for (auto& span : RichText::Parse(escaped)) {
      EXPECT_FALSE(span.color.has_value()) << name;
      EXPECT_FALSE(span.bold) << name;
      EXPECT_EQ(span.size, 0) << name;
    }
    EXPECT_EQ(RichText::Strip(escaped), name);
    // Still inert when embedded in a coloured template.
    auto spans = RichText::Parse(RichText::Colored(escaped, "#18C244") + " wins");
    // back() on an empty vector is undefined, so the test has to stop here if nothing was parsed.
    // The last span must be exactly " wins" without colour: the template's own closing mark ends
    // the colour, whatever marks the name contains.
    ASSERT_FALSE(spans.empty());
    EXPECT_EQ(spans.back().text, " wins");
    EXPECT_FALSE(spans.back().color.has_value()) << name;
  }
}

TEST_F(UiTest, ClickActionsRunInBoundOrderWithTheirArguments) {
  auto* label = MakeText("Label", root(), UiRect::TopLeft(0, 0, 100, 50), "");
  auto* b = MakeButton("Go", root(), UiRect::Centered(200, 80), "Go");
  std::vector<std::string> log;
  b->onClick.AddListener([&] { log.push_back("first"); });
  b->onClick.AddListener([label] { label->text = "set"; });
  // AddListener returns the id that RemoveListener needs. Removing one from the middle must leave
  // the order of the others as it was.
  int third = b->onClick.AddListener([&] { log.push_back("removed"); });
  // Reads the label when it is called, not when it is bound. It logs "set" only if the earlier
  // listener has already run in the same click.
  b->onClick.AddListener([&, label] { log.push_back("last saw " + label->text); });
  b->onClick.RemoveListener(third);
  InputDriver in;
  ASSERT_TRUE(in.Tap("Canvas/Go"));
  Frame(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "last saw set"}));

  b->interactable = false;
  // A tap on a button that is not interactable is refused at once with a reason. The frames that
  // follow show that no click was queued all the same: the log stays at two entries.
  auto r = in.Tap("Canvas/Go");
  EXPECT_FALSE(r);
  EXPECT_NE(r.reason.find("not interactable"), std::string::npos);
  Frame(2);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(UiTest, InputFieldLimitAndContentType) {
  using CT = InputField::ContentType;
  struct Case {
    CT type;
    int limit;
    std::string typed;
    std::string expect;
  };
  // A limit of 0 means no limit. Characters are judged one by one against what has been accepted
  // so far: a second minus, point or @ is dropped, and so is a space at the start or after another
  // space in a name. Dropped characters don't count towards the limit, but signs and points do:
  // "-1.2345" with limit 4 gives "-1.2", and the phone number keeps its plus and nine digits.
  std::vector<Case> cases = {
      {CT::Standard, 0, "hello world", "hello world"},
      {CT::Standard, 5, "hello world", "hello"},
      {CT::Standard, 3, "\xE2\x82\xB9\xE2\x82\xB9\xE2\x82\xB9\xE2\x82\xB9", "\xE2\x82\xB9\xE2\x82\xB9\xE2\x82\xB9"},  // limit counts characters
      {CT::Standard, 0, "a\nb\tc", "abc"},
      {CT::IntegerNumber, 0, "-12-3a4", "-1234"},
      {CT::DecimalNumber, 0, "12.5.3", "12.53"},
      {CT::DecimalNumber, 4, "-1.2345", "-1.2"},
      {CT::Phone, 10, "+91 98765-43210", "+919876543"},
      {CT::Pin, 4, "12a345", "1234"},
      {CT::Alphanumeric, 0, "ab_12!c", "ab12c"},
      {CT::Name, 0, " Ann  Lee", "Ann Lee"},
      {CT::EmailAddress, 0, "a@b@c.com", "a@bc.com"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto* f = MakeInputField("Field", root(), UiRect::Centered(400, 80), "hint", c.type, c.limit);
    // The field is driven directly here, without the InputDriver, so that only its filtering is
    // tested. It is focused before the text is typed.
    f->ActivateInputField();
    f->Type(c.typed);
    EXPECT_EQ(f->text(), c.expect);
    f->DeactivateInputField();
    Destroy(f->gameObject());
    // Lets the destroyed field go before the next case makes another one with the same name.
    Frame();
  }
}

TEST_F(UiTest, TypedTextShowsAndEndsTheEdit) {
  auto* f = MakeInputField("Amount", root(), UiRect::Centered(400, 80), "Enter amount", InputField::ContentType::IntegerNumber, 4);
  MakeInputField("Pin", root(), UiRect::Centered(400, 80, 0, -200), "", InputField::ContentType::Pin);
  std::vector<std::string> changes, ends;
  f->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  f->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  // Looked up while the field is still empty and its hint is showing. The pointer is kept so that
  // both hiding and showing again can be checked.
  auto* placeholder = GameObject::Find("Canvas/Amount/Placeholder");
  ASSERT_NE(placeholder, nullptr);
  InputDriver in;
  ASSERT_TRUE(in.Type("Canvas/Amount", "12x345"));
  // Typing into the second field takes the focus from the first. That is what ends the first edit,
  // as the test never deactivates it: onEndEdit must fire once, with the filtered text "1234".
  ASSERT_TRUE(in.Type("Canvas/Pin", "9876"));
  Frame(in.pendingFrames() + 1);
  EXPECT_EQ(f->text(), "1234");
  EXPECT_EQ(ends, (std::vector<std::string>{"1234"}));
  EXPECT_EQ(changes.back(), "1234");
  EXPECT_FALSE(f->isFocused());
  EXPECT_FALSE(placeholder->activeSelf());
  EXPECT_EQ(GameObject::Find("Canvas/Amount/Text")->GetComponent<Text>()->text, "1234");
  // The Pin field shows one asterisk for each of the four digits typed.
  EXPECT_EQ(GameObject::Find("Canvas/Pin/Text")->GetComponent<Text>()->text, "****");
  f->SetText("");
  EXPECT_TRUE(placeholder->activeSelf());
}

TEST_F(UiTest, DropdownToggleGroupAndSlider) {
  auto* d = MakeDropdown("Bank", root(), UiRect::TopLeft(24, 100, 400, 80), {"UPI", "Paytm", "Bank"});
  // Starts at -1, which is no item's index, so a listener that is not called can't pass for a
  // choice.
  int chosen = -1;
  d->onValueChanged.AddListener([&](int v) { chosen = v; });
  InputDriver in;
  ASSERT_TRUE(in.Tap("Canvas/Bank"));
  Frame(in.pendingFrames() + 1);
  // The item tapped next belongs to the opened list, so the test stops here if the list did not
  // open. Items are numbered from 0, which makes "Item 2" the third option.
  ASSERT_TRUE(d->isExpanded());
  ASSERT_TRUE(in.Tap("Canvas/Bank/Dropdown List/Item 2"));
  Frame(in.pendingFrames() + 1);
  EXPECT_EQ(chosen, 2);
  EXPECT_EQ(d->captionText->text, "Bank");
  EXPECT_FALSE(d->isExpanded());

  auto* group = root()->AddComponent<ToggleGroup>();
  auto* a = MakeToggle("A", root(), UiRect::TopLeft(24, 400, 300, 60), "A", true, group);
  auto* b = MakeToggle("B", root(), UiRect::TopLeft(24, 500, 300, 60), "B", false, group);
  // Turning B on must switch A off through the group they share. A started on, so the group
  // already had its one active toggle.
  ASSERT_TRUE(in.Tap("Canvas/B"));
  Frame(in.pendingFrames() + 1);
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn());
  ASSERT_TRUE(in.Tap("Canvas/B"));  // the one that is on stays on without allowSwitchOff
  Frame(in.pendingFrames() + 1);
  EXPECT_TRUE(b->isOn());

  auto* s = MakeSlider("Volume", root(), UiRect::TopLeft(100, 700, 400, 40), 0, 10, 0);
  s->wholeNumbers = true;
  // A tap by name lands on the element's centre, half-way along the bar: 5 on a range of 0 to 10.
  ASSERT_TRUE(in.Tap("Canvas/Volume"));
  Frame(in.pendingFrames() + 1);
  EXPECT_FLOAT_EQ(s->value(), 5);
  // Values set from code are held to the range as well, so 42 becomes 10.
  s->SetValue(42);
  EXPECT_FLOAT_EQ(s->value(), 10);
}

TEST_F(UiTest, DrawOrderGroupsAndCanvases) {
  // Made before the panel but drawn after it: the canvas's sorting order of 10 decides, not the
  // order of creation.
  auto* top = MakeCanvas("Popups", 10);
  MakePanel("Dim", top->gameObject(), UiRect::Stretch(), Style::dim());
  auto* panel = MakePanel("Panel", root(), UiRect::Stretch(), Style::panel());
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  MakeText("Title", panel->gameObject(), UiRect::TopBand(100), "<color=#18C244>$</color>5", 44);
  // Order 20 would put this canvas last, on top of the others, but a disabled canvas adds no draw
  // commands and is left out of the dump too.
  auto hidden = MakeCanvas("Hidden", 20);
  MakePanel("Never", hidden->gameObject(), UiRect::Stretch());
  hidden->SetEnabled(false);

  auto cmds = CollectUIDraw();
  std::vector<std::string> order;
  for (auto& c : cmds) order.push_back(c.object->name());
  EXPECT_EQ(order, (std::vector<std::string>{"Panel", "Title", "Dim"}));
  // The group's alpha of 0.5 applies to the panel it sits on and carries down to the title inside
  // it.
  EXPECT_FLOAT_EQ(cmds[0].color.a, 0.5f);
  EXPECT_FLOAT_EQ(cmds[1].color.a, 0.5f);
  EXPECT_EQ(cmds[1].kind, DrawCommand::Kind::Text);
  // The draw command keeps the colour marks for the text renderer, while the dump below prints the
  // stripped text, "$5".
  EXPECT_EQ(cmds[1].text, "<color=#18C244>$</color>5");
  EXPECT_EQ(cmds[1].fontSize, 44);

  std::string dump = DumpUITree();
  EXPECT_NE(dump.find("Canvas/Panel/Title \"$5\""), std::string::npos) << dump;
  EXPECT_EQ(dump.find("Never"), std::string::npos) << dump;
}

}  // namespace

namespace {

TEST_F(UiTest, InstantiatedRowKeepsItsWiringToItsOwnChildren) {
  auto* group = root()->AddComponent<ToggleGroup>();
  auto* tmpl = MakeToggle("Option", root(), UiRect::TopLeft(0, 0, 300, 60), "x", false, group);
  auto* field = MakeInputField("Field", tmpl->gameObject(), UiRect::Centered(100, 40), "hint");
  // The template is switched off before it is copied, so the copy has to be switched on before
  // use.
  tmpl->gameObject()->SetActive(false);
  auto* copy = Instantiate(tmpl->gameObject(), &root()->transform());
  copy->SetActive(true);
  auto* t = copy->GetComponent<Toggle>();
  auto* f = copy->GetComponentInChildren<InputField>();
  ASSERT_NE(f, field);
  // References inside the copied tree must point at the copy's own children. If they still led to
  // the template, typing or toggling in one row would change another.
  EXPECT_EQ(f->textComponent->gameObject()->parent(), f->gameObject());
  EXPECT_EQ(t->graphic->gameObject()->parent()->parent(), copy);
  t->SetIsOn(true);
  // The group lies outside the copied tree, so the copy still refers to the same one. The template
  // was made off, which leaves the copy as the single active toggle.
  auto on = group->ActiveToggles();
  ASSERT_EQ(on.size(), 1u);
  EXPECT_EQ(on[0], t);
}

}  // namespace

namespace {

// A turned or scaled element is hit where it is drawn: by a touch at a canvas
// point, by a scripted tap on its name, and a slider reads the finger along
// its bar as drawn. Each case places one 400 x 80 button centred at (360, 640)
// and names a point inside the drawn quad, and one inside the laid-out
// rectangle but outside the drawn quad.
TEST_F(UiTest, TurnedAndScaledButtonsAreHitWhereTheyAreDrawn) {
  struct Case {
    const char* what;
    Vector3 turn;       // the button's own euler angles
    Vector3 scale;      // its parent's scale (about the parent's centre, which is the button's)
    Vector2 offset;     // the button's offset in its parent
    Vector2 drawn;      // inside the drawn quad
    Vector2 laidOnly;   // inside the laid-out rectangle only
  };
  // Unturned, the button covers x 160 to 560 and y 600 to 680. A quarter turn makes that x 320 to
  // 400 and y 440 to 840, so (360, 790) hits and (510, 640) misses. At half scale it covers x 260
  // to 460, and an offset of 400 shrinks to 200. In the 30 degree case, (540, 610) lies about 116
  // from the bar's long axis, well past its half height of 40.
  std::vector<Case> cases = {
      {"a quarter turn stands the bar up", {0, 0, 90}, {1, 1, 1}, {}, {360, 640 + 150}, {360 + 150, 640}},
      {"half size under a scaled parent", {0, 0, 0}, {0.5f, 0.5f, 1}, {}, {360, 640}, {360 + 150, 640}},
      {"a scaled parent moves an offset child towards its centre", {0, 0, 0}, {0.5f, 0.5f, 1}, {0, 400},
       {360, 640 + 200}, {360, 640 + 400}},
      {"turned 30 degrees", {0, 0, 30}, {1, 1, 1}, {}, {360 + 150 * 0.866f, 640 + 150 * 0.5f}, {360 + 180, 640 - 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The holder fills the canvas, so its centre is (360, 640) and scaling it leaves a button
    // without offset where it is.
    auto* holder = MakeRect("Holder", root(), UiRect::Stretch());
    holder->transform().localScale = c.scale;
    Button* button = MakeButton("Btn", holder->gameObject(), UiRect::Centered(400, 80, c.offset.x, c.offset.y), "");
    button->transform().SetLocalEulerAngles(c.turn);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    EXPECT_EQ(UIRaycast(c.drawn), button->gameObject()) << "a touch on the button as drawn";
    EXPECT_NE(UIRaycast(c.laidOnly), button->gameObject()) << "a touch where it would lie unturned and unscaled";

    // the renderer draws the quad this placement gives
    UIPlacement at;
    ASSERT_TRUE(UIPlacementOf(button->gameObject(), at));
    // Without this flag the corner checks would pass when the button has no draw command at all.
    bool drawn = false;
    for (const DrawCommand& d : CollectUIDraw()) {
      if (d.object != button->gameObject()) continue;
      drawn = true;
      for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(d.quad[k].x, at.quad[k].x, 1e-3f);
        EXPECT_NEAR(d.quad[k].y, at.quad[k].y, 1e-3f);
      }
    }
    EXPECT_TRUE(drawn);

    InputDriver in;
    ASSERT_TRUE(in.Tap("Canvas/Holder/Btn"));
    Frame(in.pendingFrames() + 1);
    EXPECT_EQ(clicks, 1) << "a tap by name lands on the drawn centre";
    // The next case uses the same path, "Canvas/Holder/Btn", so this holder has to be gone before
    // another is made. Its listener also refers to this round's clicks counter.
    Destroy(holder->gameObject());
    Frame();
  }
}

TEST_F(UiTest, TurnedSliderFollowsTheFingerAlongItsDrawnBar) {
  auto* s = MakeSlider("Volume", root(), UiRect::Centered(400, 40), 0, 10, 0);
  s->transform().SetLocalEulerAngles({0, 0, 90});  // the minimum at the bottom, the maximum at the top
  InputDriver in;
  // The turned bar runs from y 440 to 840. A touch at 740 is 300 / 400 of the way up, which is 7.5
  // of 10, and one at 460 is 20 / 400, which is 0.5.
  in.TapAt({360, 640 + 100});
  Frame(in.pendingFrames() + 1);
  EXPECT_NEAR(s->value(), 7.5f, 0.01f);
  in.TapAt({360, 640 - 180});
  Frame(in.pendingFrames() + 1);
  EXPECT_NEAR(s->value(), 0.5f, 0.01f);
}

}  // namespace
