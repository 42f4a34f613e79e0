#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/InputDriver.h"
#include "engine/media/Camera.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

struct InputTest : ::testing::Test {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  Canvas* canvas = MakeCanvas();
  InputDriver in;
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Step(0.02);
  }
  void Settle() { Frame(in.pendingFrames() + 1); }
};

// Records what a component sees each frame, and latched presses in FixedUpdate.
struct BackReader : Component {
  std::vector<int64_t> downFrames;
  int fixedSeen = 0;
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Escape)) downFrames.push_back(Time::frameCount());
  }
  void FixedUpdate() override {
    if (Input::GetKeyDownSinceFixedStep(KeyCode::Space)) ++fixedSeen;
  }
};

TEST_F(InputTest, BackIsOneEdgePerPress) {
  auto* r = GameObject::New("Reader")->AddComponent<BackReader>();
  in.PressBack();
  Frame(5);
  ASSERT_EQ(r->downFrames.size(), 1u);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

  // Held across frames (the desktop's key repeat sends more downs): still one edge.
  auto& svc = InputService::Get();
  svc.PushKey(KeyCode::Escape, true);
  Frame();
  svc.PushKey(KeyCode::Escape, true);
  Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  svc.PushKey(KeyCode::Escape, false);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_EQ(r->downFrames.size(), 2u);

  in.PressBack();
  in.PressBack();  // two presses: two edges on separate frames
  Frame(6);
  ASSERT_EQ(r->downFrames.size(), 4u);
  EXPECT_NE(r->downFrames[2], r->downFrames[3]);
}

TEST_F(InputTest, PressLatchesUntilAFixedStepHasSeenIt) {
  auto* r = GameObject::New("Reader")->AddComponent<BackReader>();
  in.PressKey(KeyCode::Space);
  // Frames shorter than the fixed step: the press frame may run no fixed step.
  for (int i = 0; i < 6; ++i) engine->Step(0.008);
  EXPECT_EQ(r->fixedSeen, 1);
}

TEST_F(InputTest, OverlayBlocksTheButtonBelowUntilHidden) {
  int clicks = 0;
  auto* b = MakeButton("Play", canvas->gameObject(), UiRect::Centered(300, 100), "Play");
  b->onClick.AddListener([&] { ++clicks; });
  auto* dim = MakeDim("Dim", canvas->gameObject());

  auto r = in.Tap("Canvas/Play");
  EXPECT_FALSE(r);
  EXPECT_NE(r.reason.find("covered by 'Canvas/Dim'"), std::string::npos) << r.reason;
  in.TapAt({360, 640});  // a finger tapping there anyway lands on the dim
  Settle();
  EXPECT_EQ(clicks, 0);

  // A dim that lets touches through does not block.
  auto* group = dim->gameObject()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  ASSERT_TRUE(in.Tap("Canvas/Play"));
  Settle();
  EXPECT_EQ(clicks, 1);

  group->blocksRaycasts = true;
  dim->gameObject()->SetActive(false);
  ASSERT_TRUE(in.Tap("Canvas/Play"));
  Settle();
  EXPECT_EQ(clicks, 2);

  // A non-interactable group still blocks but its buttons do not click.
  dim->gameObject()->SetActive(false);
  b->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  EXPECT_FALSE(in.Tap("Canvas/Play"));
  Settle();
  EXPECT_EQ(clicks, 2);
}

TEST_F(InputTest, DraggingAListDoesNotClickTheRowUnderTheFinger) {
  auto* list = MakeScrollList("List", canvas->gameObject(), UiRect::TopLeft(0, 0, 720, 600), 0);
  int clicks = 0;
  for (int i = 0; i < 10; ++i) {
    auto* row = MakeButton("Row" + std::to_string(i), list->content->gameObject(), UiRect::TopLeft(0, 0, 720, 150), "row");
    row->onClick.AddListener([&] { ++clicks; });
  }
  // The row moves with the finger, so the release is over the same row.
  ASSERT_TRUE(in.Drag("Canvas/List/Viewport/Content/Row3", {0, 300}, 0.2f));
  Settle();
  EXPECT_EQ(clicks, 0);
  EXPECT_LT(list->verticalNormalizedPosition(), 1);

  float before = list->verticalNormalizedPosition();
  in.TapAt({360, 1280 - 300});  // a plain tap still clicks
  Settle();
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), before);
}

struct WorldTarget : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
  std::vector<std::string> log;
  void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
};

TEST_F(InputTest, WorldPickerGetsWhatNoUiCovers) {
  auto* world = GameObject::New("Ball")->AddComponent<WorldTarget>();
  std::vector<Vector2> asked;
  Input::SetWorldPicker([&](Vector2 p) -> GameObject* {
    asked.push_back(p);
    return p.x < 360 ? world->gameObject() : nullptr;
  });
  MakePanel("Hud", canvas->gameObject(), UiRect::TopBand(200));
  in.TapAt({100, 640});
  Settle();
  EXPECT_EQ(world->log, (std::vector<std::string>{"down", "up", "click"}));
  // Tapping a world object by name goes through the camera and the same picker.
  auto* cam = GameObject::New("Main Camera")->AddComponent<Camera>();
  cam->transform().SetPosition({0, 0, -10});
  world->transform().SetPosition({-2, 0, 0});
  ASSERT_TRUE(in.Tap("Ball"));
  world->transform().SetPosition({2, 0, 0});  // right half: the picker finds nothing there
  EXPECT_FALSE(in.Tap("Ball"));
  Settle();
  EXPECT_EQ(world->log.size(), 6u);
  asked.clear();
  in.TapAt({100, 1200});  // on the HUD panel: the world is not asked
  Settle();
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(world->log.size(), 6u);
}

TEST_F(InputTest, MouseActsAsTouchZero) {
  auto& svc = InputService::Get();
  svc.PushMouse({10, 20}, 0, true);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  svc.PushMouse({30, 20});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 0));
  svc.PushMouse({30, 20}, 0, false);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), Vector3(30, 20, 0));
}

TEST_F(InputTest, AxesEaseAndReadRaw) {
  auto& svc = InputService::Get();
  svc.PushKey(KeyCode::RightArrow, true);
  Frame(5);  // 0.1 s at 3 units a second
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-4);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1);
  svc.PushKey(KeyCode::RightArrow, false);
  svc.PushKey(KeyCode::A, true);
  Frame();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.06f, 1e-4);  // snapped through zero
  EXPECT_FLOAT_EQ(Input::GetAxis("Nope"), 0);
}

TEST_F(InputTest, TapReportsWhyItCouldNot) {
  MakeText("Label", canvas->gameObject(), UiRect::Centered(100, 50), "hi");
  auto* hidden = MakeButton("Hidden", canvas->gameObject(), UiRect::Centered(100, 50, 0, 300), "x");
  hidden->gameObject()->SetActive(false);
  MakeButton("Away", canvas->gameObject(), UiRect::Centered(100, 50, 2000, 0), "x");
  struct Case {
    const char* path;
    const char* reason;
  };
  for (auto c : std::vector<Case>{{"Canvas/Missing", "no active object"},
                                  {"Canvas/Hidden", "no active object"},
                                  {"Canvas/Label", "does not take touches"},
                                  {"Canvas/Away", "off screen"}}) {
    auto r = in.Tap(c.path);
    EXPECT_FALSE(r) << c.path;
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.path << ": " << r.reason;
  }
  EXPECT_EQ(in.pendingFrames(), 0);  // failed taps queue nothing
}

}  // namespace
