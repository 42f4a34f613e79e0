// The window turns with the app's own scenes: the cricket scene turns the
// screen to landscape and the window with it, filled to its edges, and the
// lobby turns both back. Run on SDL's offscreen display, and on an X server
// when there is one (CTest runs these again under xvfb-run).
#ifdef ARENA_HAS_WINDOW
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/Window.h"
#include "client/core/AppConfig.h"
#include "client/scenes/AppSetup.h"
#include "engine/media/Screen.h"
#include "tests/app/Shot.h"
#include "tests/support/SceneTest.h"

namespace arena {
namespace {

using arena::testing::Shot;

struct Rgb {
  int r, g, b;
};
Rgb At(const Shot& s, float fx, float fy) {
  const unsigned char* p = s.at(static_cast<int>(fx * (s.width - 1)), static_cast<int>(fy * (s.height - 1)));
  return {p[0], p[1], p[2]};
}
bool Black(Rgb c) { return c.r < 8 && c.g < 8 && c.b < 8; }

// The picture fills the window: no black band along any edge, at the corners
// and half way along each side.
void ExpectFilled(const Shot& s, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_GT(s.width, 0u);
  for (float fx : {0.f, 0.5f, 1.f})
    for (float fy : {0.f, 0.5f, 1.f}) {
      if (fx == 0.5f && fy == 0.5f) continue;
      Rgb c = At(s, fx, fy);
      EXPECT_FALSE(Black(c)) << "black at (" << fx << ", " << fy << ")";
    }
}

class WindowTurnTest : public test::SceneTest {
 protected:
  std::unique_ptr<Window> window;
  WindowOptions options;

  void RegisterScenes(engine::Engine& e) override {
    AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    SetupApp(e, cfg);
  }
  void SetUp() override {
    // a real X display (xvfb-run) when there is one, else SDL's own
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SceneTest::SetUp();
  }
  void TearDown() override {
    window.reset();  // before the engine whose textures it draws
    SceneTest::TearDown();
    unsetenv("SDL_VIDEODRIVER");
  }
  void Open() {
    std::string why;
    window = Window::Open(&why, options);
    ASSERT_TRUE(window) << why;
  }
  // Runs frames the way the window's loop does: events, a step, a drawn frame.
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      ASSERT_TRUE(window->PumpEvents(engine()));
      Frames(1);
      window->Draw();
    }
  }
  Shot Capture() {
    auto path = (std::filesystem::temp_directory_path() /
                 ("arena_turn_test_" + std::to_string(::getpid()) + ".png")).string();
    EXPECT_EQ(window->SavePng(path), "");
    Shot s = arena::testing::ReadPng(path);
    std::remove(path.c_str());
    return s;
  }
  SDL_Point Size() {
    SDL_Point p{};
    window->Size(p.x, p.y);
    return p;
  }
  // The window at this size and its picture with it, filled to the edges.
  Shot ExpectWindow(int w, int h, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(Size().x, w);
    EXPECT_EQ(Size().y, h);
    Shot s = Capture();
    EXPECT_EQ(s.width, static_cast<unsigned>(w));
    EXPECT_EQ(s.height, static_cast<unsigned>(h));
    ExpectFilled(s, what);
    return s;
  }
};


TEST_F(WindowTurnTest, CricketFillsALandscapeWindowAndTheLobbyTurnsItBackToPortrait) {
  Load("LoginScene");
  Open();
  Run(0.1);
  ExpectWindow(450, 800, "the lobby at start");

  // entered as a join enters it; the frame right after the turn is already whole
  engine().LoadScene("Cricket");
  Run(2.0 / 60);
  ASSERT_EQ(engine::Screen::width(), 1280);
  Shot field = ExpectWindow(800, 450, "the cricket field");
  // sky across the top, grass along the bottom, from edge to edge
  for (float fx : {0.02f, 0.5f, 0.98f}) {
    Rgb sky = At(field, fx, 0.3f), grass = At(field, fx, 0.97f);
    EXPECT_GT(sky.b, sky.r + 40) << "sky at " << fx;
    EXPECT_GT(grass.g, grass.r + 40) << "grass at " << fx;
    EXPECT_GT(grass.g, grass.b) << "grass at " << fx;
  }

  engine().LoadScene("LoginScene");
  Run(2.0 / 60);
  ASSERT_EQ(engine::Screen::width(), 720);
  ExpectWindow(450, 800, "the lobby again");
}

// Each shape keeps the size the user gave it; a shape not shown yet comes at
// the other's scale, turned. The dpi reported to the game keeps the canvas's
// width in inches on the display; a dpi given in the options stands instead.
TEST_F(WindowTurnTest, EachShapeKeepsTheUsersSizeAndTheDpiFollowsTheScale) {
  Load("LoginScene");
  Open();
  float displayDpi = 0;
  if (SDL_GetDisplayDPI(0, nullptr, &displayDpi, nullptr) != 0 || !(displayDpi > 0)) displayDpi = 96;
  auto inches = [] { return static_cast<float>(engine::Screen::width()) / engine::Screen::dpi(); };
  EXPECT_NEAR(inches(), 450 / displayDpi, 0.01f);

  window->SetSize(540, 960);
  Run(0.1);
  ASSERT_EQ(Size().x, 540) << "this display does not resize windows";
  EXPECT_NEAR(inches(), 540 / displayDpi, 0.01f);
  engine().LoadScene("Cricket");
  Run(0.2);
  ExpectWindow(960, 540, "the field at the user's scale");
  EXPECT_NEAR(inches(), 960 / displayDpi, 0.01f);

  window->SetSize(1000, 500);
  Run(0.1);
  engine().LoadScene("LoginScene");
  Run(0.2);
  EXPECT_EQ(Size().x, 540);
  EXPECT_EQ(Size().y, 960);
  engine().LoadScene("Cricket");
  Run(0.2);
  EXPECT_EQ(Size().x, 1000);
  EXPECT_EQ(Size().y, 500);
}

TEST_F(WindowTurnTest, AGivenDpiStandsInBothShapes) {
  options.dpi = 400;
  Load("LoginScene");
  Open();
  Run(0.1);
  EXPECT_FLOAT_EQ(engine::Screen::dpi(), 400);
  engine().LoadScene("Cricket");
  Run(0.2);
  EXPECT_EQ(engine::Screen::width(), 1280);
  EXPECT_FLOAT_EQ(engine::Screen::dpi(), 400);
}

// The SDL fallback renderer turns as well.
TEST_F(WindowTurnTest, TheSdlFallbackTurnsToo) {
  options.openGl = false;
  Load("LoginScene");
  Open();
  ASSERT_STREQ(window->rendererName(), "sdl");
  engine().LoadScene("Cricket");
  Run(0.3);
  ExpectWindow(800, 450, "the field, drawn by SDL");
  EXPECT_STREQ(window->rendererName(), "sdl");
}

}  // namespace
}  // namespace arena
#endif
