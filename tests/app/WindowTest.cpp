// The window on SDL's invisible display: real SDL events in, clicks, Back and
// typed text out, and a screenshot of what was drawn.
#ifdef ARENA_HAS_WINDOW
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>

#include "app/DemoScene.h"
#include "app/Window.h"
#include "engine/input/Input.h"
#include "engine/ui/UiFactory.h"

using namespace arena;

namespace {

struct WindowTest : ::testing::Test {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<Window> window;
  Letterbox box;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine = std::make_unique<engine::Engine>();
    std::string why;
    window = Window::Open(&why);
    ASSERT_TRUE(window) << why;
    box = Letterbox::Fit(450, 800, 720, 1280);
  }
  void TearDown() override {
    window.reset();
    engine.reset();
  }
  // Window points of a logical point (the offscreen window has no high-dpi scaling).
  SDL_Point At(engine::Vector2 logical) {
    engine::Vector2 w = box.ToWindow(logical);
    return {static_cast<int>(w.x), static_cast<int>(w.y)};
  }
  void Mouse(Uint32 type, SDL_Point p) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = p.x;
    ev.button.y = p.y;
    SDL_PushEvent(&ev);
  }
  void Key(Uint32 type, SDL_Keycode k) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.keysym.sym = k;
    SDL_PushEvent(&ev);
  }
  void Frame() {
    ASSERT_TRUE(window->PumpEvents(*engine));
    engine->Step(1.0 / 60);
    window->Draw();
  }
  engine::Vector2 CentreOf(const char* path) {
    auto* go = engine::GameObject::Find(path);
    EXPECT_TRUE(go) << path;
    return go ? go->GetComponent<engine::RectTransform>()->worldRect().center() : engine::Vector2{};
  }
};

TEST_F(WindowTest, MouseClicksTheButtonUnderItAndEscapeIsBack) {
  RegisterDemoScenes(*engine);
  engine->LoadSceneNow("Demo");
  Frame();
  auto* count = engine::GameObject::Find("txt_count")->GetComponent<engine::Text>();
  engine::Vector2 c = CentreOf("BtnCount");

  Mouse(SDL_MOUSEBUTTONDOWN, At(c));
  Mouse(SDL_MOUSEBUTTONUP, At(c));
  Frame();
  Frame();
  EXPECT_EQ(count->text, CountLabel(1));

  // a press mirrored top to bottom misses the button
  Mouse(SDL_MOUSEBUTTONDOWN, At({c.x, 1280 - c.y}));
  Mouse(SDL_MOUSEBUTTONUP, At({c.x, 1280 - c.y}));
  Frame();
  Frame();
  EXPECT_EQ(count->text, CountLabel(1));

  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  Frame();
  Key(SDL_KEYUP, SDLK_ESCAPE);
  Frame();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Boot");
}

TEST_F(WindowTest, TypedTextGoesToTheFocusedField) {
  engine->RegisterScene("Form", [](engine::Scene&) {
    auto* canvas = engine::MakeCanvas();
    engine::MakeInputField("txt_name", canvas->gameObject(), engine::UiRect::Centered(600, 96), "Name");
  });
  engine->LoadSceneNow("Form");
  Frame();
  engine::Vector2 c = CentreOf("txt_name");
  Mouse(SDL_MOUSEBUTTONDOWN, At(c));
  Mouse(SDL_MOUSEBUTTONUP, At(c));
  Frame();
  Frame();
  SDL_Event ev{};
  ev.type = SDL_TEXTINPUT;
  SDL_strlcpy(ev.text.text, "Ann", sizeof ev.text.text);
  SDL_PushEvent(&ev);
  Frame();
  auto* field = engine::GameObject::Find("txt_name")->GetComponent<engine::InputField>();
  EXPECT_EQ(field->text(), "Ann");
}

TEST_F(WindowTest, ScreenshotShowsTheCanvasColours) {
  engine->RegisterScene("Flat", [](engine::Scene&) {
    auto* canvas = engine::MakeCanvas();
    // the lower half red: the picture's bottom rows must be red, the top the background
    engine::MakePanel("Low", canvas->gameObject(), engine::UiRect::Inset(0, 640, 0, 0), engine::Color::red());
  });
  engine->LoadSceneNow("Flat");
  Frame();
  auto path = (std::filesystem::temp_directory_path() / "arena_window_test.png").string();
  ASSERT_EQ(window->SavePng(path), "");
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str()));
  img.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> px(PNG_IMAGE_SIZE(img));
  ASSERT_TRUE(png_image_finish_read(&img, nullptr, px.data(), 0, nullptr));
  ASSERT_EQ(img.width, 450u);
  ASSERT_EQ(img.height, 800u);
  auto pixel = [&](int x, int y) { return &px[(static_cast<size_t>(y) * img.width + x) * 4]; };
  const unsigned char* bottom = pixel(225, 790);
  EXPECT_EQ(bottom[0], 255);
  EXPECT_EQ(bottom[1], 0);
  const unsigned char* top = pixel(225, 10);
  EXPECT_EQ(top[0], 0x0E);
  EXPECT_EQ(top[1], 0x1A);
  EXPECT_EQ(top[2], 0x2B);
  std::remove(path.c_str());
}

}  // namespace
#endif
