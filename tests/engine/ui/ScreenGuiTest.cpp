// The immediate-mode screen GUI: what a component asks for in a frame is on
// screen for that frame only, and a picture button reports the press that
// began and ended on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/ScreenGui.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

class GuiUser : public Component {
 public:
  bool showLabel = true;
  int clicks = 0;
  TexturePtr picture = std::make_shared<Texture2D>(4, 4, "level1");
  void LateUpdate() override {
    if (showLabel) ScreenGui::Label(Rect(240, 400, 100, 50), "This is the text string for a Label Control");
    // 100 x 100 at the top-left corner: screen y 1180 to 1280 on the portrait screen.
    if (ScreenGui::Button(Rect(0, 0, 100, 100), picture)) ++clicks;
  }
};

struct ScreenGuiTest : ::testing::Test {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  GuiUser* user = nullptr;
  void SetUp() override {
    engine->RegisterScene("Level", [this](Scene&) { user = GameObject::New("User")->AddComponent<GuiUser>(); });
    engine->LoadSceneNow("Level");
    engine->Step(1.0 / 60);
  }
  int Drawn(const std::string& text) {
    int n = 0;
    for (const DrawCommand& d : CollectUIDraw()) n += d.kind == DrawCommand::Kind::Text && d.text == text;
    return n;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(1.0 / 60);
  }
};

TEST_F(ScreenGuiTest, ALabelShowsOnlyInTheFramesThatAskForIt) {
  const std::string label = "This is the text string for a Label Control";
  EXPECT_EQ(Drawn(label), 1);
  Frames(5);
  EXPECT_EQ(Drawn(label), 1) << "asked again each frame, drawn once";
  user->showLabel = false;
  Frames(1);
  EXPECT_EQ(Drawn(label), 0);
  user->showLabel = true;
  Frames(1);
  EXPECT_EQ(Drawn(label), 1);
  // A new scene takes the old elements with it; the next scene's calls draw again.
  engine->LoadSceneNow("Level");
  Frames(1);
  EXPECT_EQ(Drawn(label), 1);
}

TEST_F(ScreenGuiTest, APictureButtonCountsAPressThatBeginsAndEndsOnIt) {
  struct Case {
    const char* what;
    Vector2 down, up;
    int clicks;
  };
  const Case cases[] = {
      {"on and on", {50, 1230}, {60, 1220}, 1},
      {"on, then off", {50, 1230}, {300, 700}, 0},
      {"off, then on", {300, 700}, {50, 1230}, 0},
      {"off and off", {300, 700}, {310, 700}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    user->clicks = 0;
    InputDriver in;
    in.PointerDown(c.down);
    in.PointerMove(c.up);
    in.PointerUp(c.up);
    Frames(5);
    EXPECT_EQ(user->clicks, c.clicks);
  }
}

}  // namespace
