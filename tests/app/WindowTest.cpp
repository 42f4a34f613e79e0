// The window on SDL's invisible display: real SDL events in, clicks, Back and
// typed text out, and a screenshot of what was drawn.
#ifdef ARENA_HAS_WINDOW
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>

#include "app/DemoScene.h"
#include "app/SdlAudio.h"
#include "app/Window.h"
#include "tests/app/Shot.h"
#include "engine/input/Input.h"
#include "engine/media/Camera.h"
#include "engine/media/Renderers.h"
#include "engine/media/Screen.h"
#include "engine/ui/UiFactory.h"
#include "tests/support/TempDir.h"

using namespace arena;

namespace {

// Tests queue SDL events with Mouse and Key, then call Frame, which pumps them into the engine,
// steps it and draws. Positions are given in logical screen units and pass through box to become
// window points, so box has to match the window's present shape.
struct WindowTest : ::testing::Test {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<Window> window;
  Letterbox box;

  void SetUp() override {
    // Comes before Window::Open because SDL reads this variable when it starts its video driver.
    // The 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine = std::make_unique<engine::Engine>();
    std::string why;
    window = Window::Open(&why);
    ASSERT_TRUE(window) << why;
    // 450 / 720 and 800 / 1280 are both 0.625, so the picture fills the window without bars and
    // the logical centre (360, 640) lands on (225, 400).
    box = Letterbox::Fit(450, 800, 720, 1280);
  }
  void TearDown() override {
    // Reverse of SetUp: the window goes while the engine whose textures it draws still exists.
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
    // SDL copies the event into its queue, so the local may go out of scope. The engine sees it
    // when Frame next pumps.
    SDL_PushEvent(&ev);
  }
  void Key(Uint32 type, SDL_Keycode k) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.keysym.sym = k;
    SDL_PushEvent(&ev);
  }
  void Frame() {
    // The assertion returns from Frame alone: when PumpEvents gives false, this step and draw are
    // skipped but the calling test goes on.
    ASSERT_TRUE(window->PumpEvents(*engine));
    engine->Step(1.0 / 60);
    window->Draw();
  }
  engine::Vector2 CentreOf(const char* path) {
    auto* go = engine::GameObject::Find(path);
    EXPECT_TRUE(go) << path;
    // A missing object fails the test through EXPECT, since gtest's ASSERT needs a void function,
    // and the zero vector avoids following a null pointer.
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
  // Press and release are pumped together in the first frame; the second leaves room for a click
  // that takes one more frame to reach the label.
  Frame();
  Frame();
  EXPECT_EQ(count->text, CountLabel(1));

  // a press mirrored top to bottom misses the button
  Mouse(SDL_MOUSEBUTTONDOWN, At({c.x, 1280 - c.y}));
  Mouse(SDL_MOUSEBUTTONUP, At({c.x, 1280 - c.y}));
  Frame();
  Frame();
  // Still 1: a y axis handled upside down would have counted this press. It relies on the button
  // standing away from mid-height, 640, where both points would be the same.
  EXPECT_EQ(count->text, CountLabel(1));

  // Key down and key up go in separate frames, and the scene change that Back causes must be
  // complete by the end of the second.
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
  // The click has to come before the text event, because typed text goes to whichever field has
  // the focus.
  Mouse(SDL_MOUSEBUTTONDOWN, At(c));
  Mouse(SDL_MOUSEBUTTONUP, At(c));
  Frame();
  Frame();
  SDL_Event ev{};
  ev.type = SDL_TEXTINPUT;
  // SDL holds the text in a fixed array inside the event, so the copy is bounded by its size. All
  // three letters arrive in one event.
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
  platform_test::TempDir dir;
  auto path = dir / "window.png";
  ASSERT_EQ(window->SavePng(path), "");
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str()));
  // Set between the two libpng calls: it makes the reader convert to four 8-bit channels, and
  // PNG_IMAGE_SIZE below computes the buffer from it.
  img.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> px(PNG_IMAGE_SIZE(img));
  ASSERT_TRUE(png_image_finish_read(&img, nullptr, px.data(), 0, nullptr));
  ASSERT_EQ(img.width, 450u);
  ASSERT_EQ(img.height, 800u);
  // Rows are packed with no padding, as the zero stride above asks. pixel(225, 10) is (10 * 450 +
  // 225) * 4, byte 18900.
  auto pixel = [&](int x, int y) { return &px[(static_cast<size_t>(y) * img.width + x) * 4]; };
  const unsigned char* bottom = pixel(225, 790);
  EXPECT_EQ(bottom[0], 255);
  EXPECT_EQ(bottom[1], 0);
  const unsigned char* top = pixel(225, 10);
  // This scene has no camera, so these bytes are the colour left where no UI is drawn.
  EXPECT_EQ(top[0], 0x0E);
  EXPECT_EQ(top[1], 0x1A);
  EXPECT_EQ(top[2], 0x2B);
  std::remove(path.c_str());
}

using arena::testing::ReadPng;
using arena::testing::Shot;

void ExpectPixel(const Shot& s, engine::Vector2 p, engine::Color want, const char* what) {
  SCOPED_TRACE(what);
  int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
  // Shot::at does no range check, so a point outside the picture has to stop here, before the
  // lookup.
  ASSERT_TRUE(x >= 0 && y >= 0 && x < static_cast<int>(s.width) && y < static_cast<int>(s.height)) << x << "," << y;
  const unsigned char* got = s.at(x, y);
  // The wanted colour goes through the engine's own conversion to bytes, so rounding matches.
  // Alpha is not compared.
  EXPECT_EQ(got[0], engine::Texture2D::ToByte(want.r));
  EXPECT_EQ(got[1], engine::Texture2D::ToByte(want.g));
  EXPECT_EQ(got[2], engine::Texture2D::ToByte(want.b));
}

// The world through an orthographic camera at z = -10 (10 units tall), in both
// screen shapes: a red sprite where it projects, the camera's background
// elsewhere, and the UI drawn over a second sprite.
TEST_F(WindowTest, ScreenshotShowsWorldSpritesUnderTheUi) {
  const engine::Color background = engine::Color::Hex("#123456");
  // The builder runs again at each load, once per orientation, so the background it captures by
  // reference has to outlive the loop.
  engine->RegisterScene("World", [&](engine::Scene&) {
    auto* cam = engine::GameObject::New("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->backgroundColor = background;
    auto* red = engine::GameObject::New("Red");
    red->transform().SetPosition({2, 1, 0});
    red->AddComponent<engine::SpriteRenderer>()->color = engine::Color::red();
    auto* covered = engine::GameObject::New("Covered");
    covered->transform().SetPosition({-2, -1, 0});
    covered->AddComponent<engine::SpriteRenderer>()->color = engine::Color::red();
    // the lower-left quarter of the screen, over the second sprite
    engine::UiRect quarter;
    // With no extra size the panel is exactly its anchored area: 360 x 640 in portrait, 640 x 360
    // in landscape. The second sprite's centre falls inside both, at (104, 512) and (496, 288).
    quarter.anchorMin = {0, 0};
    quarter.anchorMax = {0.5f, 0.5f};
    quarter.sizeDelta = {0, 0};
    engine::MakePanel("Cover", engine::MakeCanvas()->gameObject(), quarter, engine::Color::green());
  });
  platform_test::TempDir dir;
  auto path = dir / "world.png";
  for (auto o : {engine::ScreenOrientation::Portrait, engine::ScreenOrientation::LandscapeLeft}) {
    SCOPED_TRACE(o == engine::ScreenOrientation::Portrait ? "portrait" : "landscape");
    // Turned before the load, so the scene is built and drawn at the new size. Sizes are read
    // after the frame for the same reason.
    engine::Screen::SetOrientation(o);
    engine->LoadSceneNow("World");
    Frame();
    ASSERT_EQ(window->SavePng(path), "");
    Shot shot = ReadPng(path);
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    int winW = 0, winH = 0;
    window->Size(winW, winH);
    Letterbox fit = Letterbox::Fit(winW, winH, w, h);
    // One pixel of slack, as the scaled size is rounded to whole pixels.
    ASSERT_NEAR(shot.width, w * fit.scale, 1);
    ASSERT_NEAR(shot.height, h * fit.scale, 1);
    // a world point (one unit = h / 10 screen units from the middle) in the picture
    auto pictured = [&](float x, float y) {
      engine::Vector2 p = fit.ToWindow(engine::Vector2{w / 2 + x * h / 10, h / 2 + y * h / 10});
      // The screenshot holds the picture without its bars, so the bar offsets come off the window
      // point. In portrait, world (2, 1) is logical (616, 768), and its x becomes 616 * 0.625 =
      // 385.
      return engine::Vector2{p.x - fit.offsetX, p.y - fit.offsetY};
    };
    ExpectPixel(shot, pictured(2, 1), engine::Color::red(), "the sprite");
    // 0.7 units from the sprite's centre, which catches a sprite drawn too wide.
    ExpectPixel(shot, pictured(2.7f, 1), background, "beside the sprite");
    // At y = 1 this lies above the green quarter, so the camera's background must show; a flipped
    // x axis would put red here.
    ExpectPixel(shot, pictured(-2, 1), background, "mirrored left");
    ExpectPixel(shot, pictured(-2, -1), engine::Color::green(), "the UI over the second sprite");
  }
  std::remove(path.c_str());
}

// A still screen of UI is not drawn again every frame (an idle sign-in panel
// would keep a core busy); any change to it is drawn in its own frame, and a
// scene with a world is drawn every frame.
TEST_F(WindowTest, AStillUiScreenIsNotDrawnEveryFrame) {
  engine::Text* label = nullptr;
  engine->RegisterScene("Still", [&](engine::Scene&) {
    auto* canvas = engine::MakeCanvas()->gameObject();
    engine::MakePanel("Back", canvas, engine::UiRect::Stretch(), engine::Color::Hex("#17263C"));
    label = engine::MakeText("Label", canvas, engine::UiRect::Centered(400, 80), "Waiting", 32);
  });
  engine->LoadSceneNow("Still");
  Frame();
  const uint64_t first = window->presentedFrames();
  for (int i = 0; i < 20; ++i) Frame();  // a third of a second
  EXPECT_EQ(window->presentedFrames(), first);
  // Nothing here asks for a redraw; the window has to notice the changed text by itself.
  label->text = "Tapped";
  Frame();
  EXPECT_EQ(window->presentedFrames(), first + 1);
  // 40 steps of 1/60 s are about 0.67 s, past one half-second redraw and short of a second one, so
  // the count rises by exactly one.
  for (int i = 0; i < 40; ++i) Frame();  // still, but drawn again after half a second
  EXPECT_EQ(window->presentedFrames(), first + 2);

  engine->RegisterScene("World", [&](engine::Scene&) {
    auto* cam = engine::GameObject::New("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    engine::GameObject::New("Sprite")->AddComponent<engine::SpriteRenderer>();
  });
  engine->LoadSceneNow("World");
  // Read after the load and before its first frame, so the ten frames counted all belong to the
  // world scene.
  const uint64_t before = window->presentedFrames();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(window->presentedFrames(), before + 10);
}

// In the turned (landscape) window a button turned a quarter is clicked where
// it is drawn, not where its rectangle would lie unturned.
TEST_F(WindowTest, TurnedButtonInALandscapeWindowIsClickedWhereItIsDrawn) {
  int clicks = 0;
  engine->RegisterScene("Turned", [&](engine::Scene&) {
    engine::Button* b = engine::MakeButton("BtnTurned", engine::MakeCanvas()->gameObject(),
                                           engine::UiRect::Centered(400, 80), "GO");
    b->transform().SetLocalEulerAngles({0, 0, 90});
    b->onClick.AddListener([&] { ++clicks; });
  });
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  engine->LoadSceneNow("Turned");
  Frame();
  int winW = 0, winH = 0;
  window->Size(winW, winH);
  ASSERT_EQ(winW, 800);
  // SetUp fitted box to the portrait window; without this new fit At would send the clicks to the
  // wrong points.
  box = Letterbox::Fit(winW, winH, 1280, 720);
  auto click = [&](engine::Vector2 at) {
    Mouse(SDL_MOUSEBUTTONDOWN, At(at));
    Mouse(SDL_MOUSEBUTTONUP, At(at));
    Frame();
    Frame();
  };
  // Centred on (640, 360), the 400 x 80 button would span x 440 to 840 and y 320 to 400 unturned,
  // but turned it spans x 600 to 680 and y 160 to 560. So (790, 360) is only in the first and
  // (640, 510) only in the second.
  click({640 + 150, 360});  // along the bar before it turned
  EXPECT_EQ(clicks, 0);
  click({640, 360 + 150});  // along the bar as it stands
  EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------- mixer

std::vector<int16_t> Mixed(AudioMixer& m, int frames) {
  // Filled with a nonzero value so that samples Mix leaves unwritten show up as wrong instead of
  // passing for silence.
  std::vector<int16_t> out(static_cast<size_t>(frames) * m.outputChannels(), 12345);
  m.Mix(out.data(), frames);
  return out;
}

// Samples are interleaved by channel. The default rate equals the 8000 Hz the tests give the
// mixer, so at pitch 1 one clip frame makes one output frame.
engine::AudioClip Pcm(std::vector<int16_t> samples, int channels = 1, int rate = 8000) {
  engine::AudioClip c;
  c.name = "pcm";
  c.channels = channels;
  c.frequency = rate;
  c.samples = std::move(samples);
  return c;
}

TEST(AudioMixerTest, MixesVolumePitchLoopAndChannels) {
  using V = std::vector<int16_t>;
  const V ramp{1000, 2000, 3000, 4000};
  struct Case {
    const char* what;
    engine::AudioClip clip;
    int outChannels;
    float volume, pitch, master;
    bool loop;
    int frames;
    V want;
    bool stillPlaying;
  };
  // A voice moves by pitch * clip rate / device rate per output frame. Pitch 2 reads positions 0
  // and 2, then is past the end: 1000, 3000, 0. The 4000 Hz clip reads 0, 0.5 and 1, giving 1000,
  // 1500, 2000. A voice that uses up its last sample has already ended when that mix returns.
  // Doubled, 30000 becomes 60000, which would wrap to -5536 in 16 bits, so it is held at 32767.
  std::vector<Case> cases = {
      {"plays once then ends in silence", Pcm(ramp), 1, 1, 1, 1, false, 6, {1000, 2000, 3000, 4000, 0, 0}, false},
      {"volume scales", Pcm(ramp), 1, 0.5f, 1, 1, false, 4, {500, 1000, 1500, 2000}, false},
      {"master volume scales", Pcm(ramp), 1, 1, 1, 0.25f, false, 2, {250, 500}, true},
      {"loop wraps to the start", Pcm(ramp), 1, 1, 1, 1, true, 6, {1000, 2000, 3000, 4000, 1000, 2000}, true},
      {"pitch 2 skips every other sample", Pcm(ramp), 1, 1, 2, 1, false, 3, {1000, 3000, 0}, false},
      {"pitch 0.5 interpolates", Pcm(ramp), 1, 1, 0.5f, 1, false, 4, {1000, 1500, 2000, 2500}, true},
      {"a clip at half the device rate is stretched", Pcm(ramp, 1, 4000), 1, 1, 1, 1, false, 3, {1000, 1500, 2000}, true},
      {"mono on a stereo device plays on both sides", Pcm({1000, 2000}), 2, 1, 1, 1, false, 2, {1000, 1000, 2000, 2000}, false},
      {"stereo keeps its sides", Pcm({1000, -1000, 2000, -2000}, 2), 2, 1, 1, 1, false, 2, {1000, -1000, 2000, -2000}, false},
      {"stereo on a mono device is averaged", Pcm({1000, 3000}, 2), 1, 1, 1, 1, false, 1, {2000}, false},
      {"loud sums clip instead of wrapping", Pcm({30000, -30000}), 1, 2, 1, 1, false, 2, {32767, -32768}, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new mixer for each row, so no voice or master volume carries over.
    AudioMixer m(8000, c.outChannels);
    m.SetMasterVolume(c.master);
    engine::VoiceId v = m.Play(c.clip, c.volume, c.pitch, c.loop);
    EXPECT_EQ(Mixed(m, c.frames), c.want);
    EXPECT_EQ(m.IsPlaying(v), c.stillPlaying);
  }
}

TEST(AudioMixerTest, PauseHoldsEveryVoiceAndStopAndVolumeReachOne) {
  using V = std::vector<int16_t>;
  AudioMixer m(8000, 1);
  engine::VoiceId a = m.Play(Pcm({1000, 2000, 3000, 4000}), 1, 1, false);
  engine::VoiceId b = m.Play(Pcm({100, 100, 100, 100}), 1, 1, true);
  // Voices are summed: 1000 + 100, then 2000 + 100. The looping voice adds a constant 100
  // throughout.
  EXPECT_EQ(Mixed(m, 2), (V{1100, 2100}));
  m.SetPaused(true);
  EXPECT_EQ(Mixed(m, 3), (V{0, 0, 0}));
  m.SetPaused(false);
  EXPECT_EQ(Mixed(m, 1), (V{3100}));  // went on where it stopped
  m.SetVolume(a, 0);
  // The muted voice still moves on and uses up its fourth and last sample here, which is why no
  // voice is left once the other is stopped.
  EXPECT_EQ(Mixed(m, 1), (V{100}));
  m.Stop(b);
  EXPECT_FALSE(m.IsPlaying(b));
  EXPECT_EQ(Mixed(m, 2), (V{0, 0}));
  EXPECT_EQ(m.voiceCount(), 0u);
  // a clip with no samples gets an id and makes no sound
  engine::VoiceId silent = m.Play(engine::AudioClip{}, 1, 1, true);
  EXPECT_NE(silent, 0u);
  // Looping is on, yet a clip of length zero has no start to wrap to, so Mix has to write silence.
  EXPECT_EQ(Mixed(m, 1), (V{0}));
}

}  // namespace
#endif
