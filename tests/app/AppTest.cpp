/*
 * Checks the way from command line and script text to a finished run, then the picture geometry
 * and PNG output where a window is built in. Parsers are given tables of inputs and answer with an
 * error text, empty when all is well, so most failures are checked by a piece of that text. The
 * run tests install a setup function that registers scenes, prepare a new engine from the options
 * and let a script drive it frame by frame. That setup function is shared by the whole process, so
 * the fixture puts it in place before each run test and takes it away afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/DemoScene.h"
#include "app/Script.h"
#include "app/Window.h"
#include "engine/media/Screen.h"
#include "engine/ui/UiFactory.h"
#include "tests/support/TempDir.h"

#ifdef ARENA_HAS_WINDOW
#include <png.h>
#endif

using namespace arena;

namespace {

// ---------------------------------------------------------------- options

TEST(AppOptions, ParsesEveryOption) {
  AppOptions o;
  // Values are given both as a separate argument and after an equals sign, because the parser has
  // to take either form, for numbers and for text.
  std::string err = ParseOptions({"--headless", "--dt", "0.05", "--frames", "12", "--seconds=3.5", "--script",
                                  "a.script", "--scene", "Demo", "--seed", "42", "--server", "http://127.0.0.1:8080",
                                  "--data-dir", "/tmp/d", "--screenshot-dir=shots", "--dpi", "400"},
                                 o);
  // A failed parse ends the test here, since the fields below would then mean nothing.
  ASSERT_EQ(err, "");
  EXPECT_TRUE(o.headless);
  EXPECT_FALSE(o.help);
  EXPECT_DOUBLE_EQ(o.dt, 0.05);
  EXPECT_EQ(o.frames, 12);
  EXPECT_DOUBLE_EQ(o.seconds, 3.5);
  EXPECT_EQ(o.script, "a.script");
  EXPECT_EQ(o.scene, "Demo");
  ASSERT_TRUE(o.seed.has_value());
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(o.server, "http://127.0.0.1:8080");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.screenshotDir, "shots");
  EXPECT_FLOAT_EQ(o.dpi, 400);

  // Asking for help is a successful parse that only sets a flag; the text itself comes from
  // HelpText.
  AppOptions h;
  EXPECT_EQ(ParseOptions({"--help"}, h), "");
  EXPECT_TRUE(h.help);
  EXPECT_FALSE(h.headless);
  EXPECT_NE(HelpText().find("--screenshot-dir"), std::string::npos);
}

// Headless runs keep in step with the wall clock, where servers answer, unless
// asked to run unpaced; with nothing to stop it a run is paced regardless.
TEST(AppOptions, HeadlessRunsArePacedUnlessFixedStepWithAStop) {
  struct Case {
    std::vector<std::string> args;
    bool paced;
  };
  // The first row is a run with a window, which does not count as paced here. The last row asks
  // for fixed steps but has no frames, seconds or script to end it, so it stays paced, while the
  // three rows above it each have one such stop and run unpaced.
  const Case cases[] = {
      {{}, false},
      {{"--headless"}, true},
      {{"--headless", "--script", "a.script"}, true},
      {{"--headless", "--realtime", "--frames", "5"}, true},
      {{"--headless", "--fixed-step", "--frames", "5"}, false},
      {{"--headless", "--fixed-step", "--seconds", "2"}, false},
      {{"--headless", "--fixed-step", "--script", "a.script"}, false},
      {{"--headless", "--fixed-step"}, true},
  };
  for (const Case& c : cases) {
    AppOptions o;
    ASSERT_EQ(ParseOptions(c.args, o), "");
    std::string line;
    for (auto& a : c.args) line += a + " ";
    // The joined arguments are printed on failure, as the rows differ only in them.
    EXPECT_EQ(o.realtime, c.paced) << line;
  }
}

TEST(AppOptions, RejectsBadValues) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  const Case cases[] = {
      {{"--dt", "0"}, "--dt"},         {{"--dt", "fast"}, "--dt"},       {{"--dt"}, "--dt"},
      {{"--dt", "nan"}, "--dt"},       {{"--frames", "-1"}, "--frames"}, {{"--frames", "2.5"}, "--frames"},
      {{"--seconds", "-3"}, "--seconds"}, {{"--seed", "-1"}, "--seed"},  {{"--seed", "4294967296"}, "--seed"},
      {{"--script"}, "--script"},      {{"--scene="}, "--scene"},        {{"--headless=yes"}, "--headless"},
      {{"--window"}, "unknown option"}, {{"--fresh", "--data-dir", "/tmp/d"}, "--fresh"},
      {{"--dpi", "0"}, "--dpi"},       {{"--dpi", "wide"}, "--dpi"},     {{"--dpi"}, "--dpi"},
      {{"--server", "notaurl"}, "--server"}, {{"--server", "ftp://host/"}, "--server"},
      {{"--server", "https://"}, "--server"}, {{"--server", "http:///admin"}, "--server"},
  };
  for (const Case& c : cases) {
    AppOptions o;
    std::string err = ParseOptions(c.args, o);
    // The reason may stand anywhere in the message, so its wording can change as long as it still
    // names the option.
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.args[0] << " gave '" << err << "'";
  }
}

TEST(Options, ServerAddressesThatAreAccepted) {
  for (const char* url : {"http://127.0.0.1:8080", "https://arena.example/", "http://localhost:9/api/"}) {
    AppOptions o;
    EXPECT_EQ(ParseOptions({"--server", url}, o), "") << url;
    // The address is kept exactly as typed, with its trailing slash or path.
    EXPECT_EQ(o.server, url);
  }
}

// A script names what its run needs at its top; the command line's own options win.
TEST(Options, AScriptsHeaderGivesItsOptionsAndTheScriptsBeforeIt) {
  // The scripts live in a temporary folder, so that the "before" entry can be checked against a
  // known place.
  platform_test::TempDir dir;
  const std::string path = dir / "walk.script";
  {
    // The stream is local to this block: leaving it closes the file, so the text is on disk before
    // the parser opens it.
    std::ofstream f(path);
    f << "# A walk.\n# options: --scene Cricket --seed 5 --fixed-step\n# before: first.script\n"
         "wait 1\n# options: --demo\n";
  }
  AppOptions o;
  ASSERT_EQ(ParseOptionsWithScript({"--headless", "--script", path, "--seed", "9"}, o), "");
  EXPECT_EQ(o.scene, "Cricket");
  EXPECT_EQ(o.seed, 9u);  // the command line's
  EXPECT_TRUE(o.fixedStep);
  EXPECT_FALSE(o.demo);  // options below the first line that is not a comment are not read
  // The name in the header is taken relative to the script's own folder, not to the working
  // directory.
  EXPECT_EQ(o.before, (std::vector<std::string>{dir / "first.script"}));

  {
    std::ofstream f(path);
    f << "# options: --dt 0\nwait 1\n";
  }
  // A bad value in the header is reported just like one on the command line.
  EXPECT_NE(ParseOptionsWithScript({"--script", path}, o).find("--dt"), std::string::npos);
}

// ---------------------------------------------------------------- script parsing

TEST(ScriptParse, ReadsArgumentsQuotesAndComments) {
  std::string err;
  // The text mixes the awkward cases: a carriage return before the line end, indentation, runs of
  // blanks and a last line without a newline. The final argument of "type" takes the rest of its
  // line without quotes, so the two blanks inside "Ann  Lee" stay while the one at the end goes.
  auto s = Script::Parse(
      "# a comment\n"
      "\n"
      "  tap   \"Panel/Big Button\"  \r\n"
      "type txt_name  Ann  Lee \n"
      "expect Panel \"  two  spaces \"\n"
      "drag List 0 -300 0.5\n"
      "waitfor BtnOk\n"
      "key Space\n"
      "dump",
      &err);
  ASSERT_TRUE(s) << err;
  const auto& l = s->lines();
  // Nine lines of text give seven commands, as the comment and the empty line yield none.
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(l[0].number, 3);
  EXPECT_EQ(l[0].args, (std::vector<std::string>{"Panel/Big Button"}));
  EXPECT_EQ(l[1].args, (std::vector<std::string>{"txt_name", "Ann  Lee"}));
  EXPECT_EQ(l[2].args, (std::vector<std::string>{"Panel", "  two  spaces "}));
  EXPECT_EQ(l[3].args, (std::vector<std::string>{"List", "0", "-300", "0.5"}));
  EXPECT_EQ(l[6].command, "dump");
  EXPECT_TRUE(l[6].args.empty());
}

TEST(ScriptParse, RejectsBadLinesWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"jump BtnOk", "line 1: unknown command 'jump'"},
      {"# c\ntap", "line 2: usage: tap PATH"},
      {"tap a b", "line 1: usage: tap PATH"},
      {"back now", "line 1: usage: back"},
      {"wait soon", "line 1: SECONDS is not a number"},
      {"wait -1", "line 1: SECONDS is not a number of 0 or more"},
      {"waitfor A 1 2", "line 1: usage: waitfor"},
      {"waitfor A never", "line 1: TIMEOUT"},
      {"drag A 10", "line 1: usage: drag"},
      {"drag A x 10", "line 1: DX"},
      {"expect txt_count", "line 1: usage: expect PATH TEXT"},
      {"expect txt_count \"\"", "line 1: usage: expect PATH TEXT"},
      {"key hyperspace", "line 1: unknown key 'hyperspace'"},
      {"tap \"Panel/Ok", "line 1: a quote is not closed"},
      {"screenshot", "line 1: usage: screenshot FILE"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(Script::Parse(c.text, &err)) << c.text;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // and the rest of the message is free.
    EXPECT_EQ(err.rfind(c.error, 0), 0u) << c.text << " gave '" << err << "'";
  }
  std::string err;
  EXPECT_FALSE(Script::Load("/nonexistent/dir/x.script", &err));
  // A file that cannot be opened has no line to blame, so the error carries no number.
  EXPECT_EQ(err, "cannot be read");
}

TEST(ScriptText, MatchesEqualContainedAndWithoutMarks) {
  struct Case {
    std::vector<std::string> texts;
    const char* wanted;
    bool match;
  };
  // Text is tried both as stored and with its marks removed. "$25" is found only once the colour
  // marks are gone, while "color" is found only in the stored form.
  const Case cases[] = {
      {{"Taps: 2"}, "Taps: 2", true},
      {{"Taps: 2"}, "2", true},
      {{"Label", "Taps: 2"}, "Taps: 2", true},
      {{"<color=#18C244>$</color>25"}, "$25", true},
      {{"<color=#18C244>$</color>25"}, "color", true},
      {{"Taps: 2"}, "Taps: 3", false},
      {{}, "x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(TextMatches(c.texts, c.wanted), c.match) << c.wanted;
}

// ---------------------------------------------------------------- headless runs of the demo

struct DemoRun : ::testing::Test {
  void SetUp() override { SetAppSetup(DemoSetup); }
  // Also drops setups that a test put in itself; some of those refer to its local variables and
  // must not outlive it.
  void TearDown() override { SetAppSetup(nullptr); }

  struct Result {
    // An exit code of the app, or -1 when the script did not parse and nothing ran.
    int code;
    std::string failure;
    std::string output;
    int64_t frames;
    std::string scene;
  };
  // Runs a script headless on a fresh engine.
  Result Run(const std::string& text, AppOptions o = {}) {
    o.headless = true;
    std::string err;
    auto script = Script::Parse(text, &err);
    EXPECT_TRUE(script) << err;
    if (!script) return {-1, err, "", 0, ""};
    std::string output;
    // The callback writes into a local string, which works because the script is run and dropped
    // within this function.
    script->SetOutput([&](std::string_view s) { output += std::string(s) + "\n"; });
    engine::Engine e;
    EXPECT_EQ(PrepareEngine(e, o), "");
    int code = RunHeadless(e, o, &*script);
    // Frame count and scene name are read while the engine still exists.
    return {code, script->failure(), output, e.clock.frameCount, engine::SceneManager::ActiveSceneName()};
  }
};

TEST_F(DemoRun, BootLoadsDemoWhereTapsCountAndBackReturns) {
  // The path goes from the loading scene to the demo, back with Escape, and forward again. The
  // last line expects a count of 0, which shows that the demo is built anew and does not keep its
  // two taps.
  Result r = Run(
      "expect txt_loading Loading\n"
      "waitfor BtnCount 3\n"
      "tap BtnCount\n"
      "tap BtnCount\n"
      "expect txt_count \"Taps: 2\"\n"
      "wait 2\n"
      "expect txt_clock \"Time 00:02\"\n"
      "dump txt_count\n"
      "dump\n"
      "screenshot x.png\n"
      "key Escape\n"
      "waitfor txt_loading 1\n"
      "waitfor BtnCount 3\n"
      "expect txt_count \"Taps: 0\"\n");
  EXPECT_EQ(r.code, kExitOk) << r.failure;
  EXPECT_NE(r.output.find("txt_count: Taps: 2"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("BtnCount"), std::string::npos) << r.output;  // the tree dump
  // A headless run has no picture to save, so the command is noted with its script line, the
  // tenth, and the run goes on.
  EXPECT_NE(r.output.find("line 10: screenshot skipped"), std::string::npos) << r.output;
  EXPECT_EQ(r.scene, "Demo");
}

TEST_F(DemoRun, FailingLinesStopTheRunWithLineAndReason) {
  struct Case {
    const char* script;
    const char* failure;
  };
  // The half second in the second row is too short for the loading scene to give way, whereas the
  // first row's 3 seconds are enough.
  const Case cases[] = {
      {"waitfor BtnCount 3\nexpect txt_count \"Taps: 99\"",
       "line 2: expect: 'txt_count' shows \"Taps: 0\", not \"Taps: 99\""},
      {"waitfor BtnCount 0.5", "line 1: waitfor: 'BtnCount' did not become active in time"},
      {"expect NoSuchThing x", "line 1: expect: no active object 'NoSuchThing'"},
      {"tap NoSuchThing", "line 1: tap: "},
      {"scene Nowhere", "line 1: scene: no scene named 'Nowhere'"},
      {"dump NoSuchThing", "line 1: dump: no active object 'NoSuchThing'"},
  };
  for (const Case& c : cases) {
    Result r = Run(c.script);
    EXPECT_EQ(r.code, kExitFailed) << c.script;
    EXPECT_EQ(r.failure.rfind(c.failure, 0), 0u) << c.script << " gave '" << r.failure << "'";
  }
}

// Records drags into a text, so a script can read what arrived.
struct DragPad : engine::Component, engine::IDragHandler {
  // Sum of the movements received so far; a drag arrives in pieces spread over several frames.
  engine::Vector2 total;
  engine::Ref<engine::Text> label;
  void OnDrag(engine::PointerEventData& e) override {
    total += e.delta;
    // Rounded, not cut off, because adding fractions may leave 119.9999 where 120 is meant.
    if (label) label->text = std::to_string(static_cast<int>(std::lround(total.x))) + "," +
                             std::to_string(static_cast<int>(std::lround(total.y)));
  }
};

TEST_F(DemoRun, TypeAndDragReachTheirWidgets) {
  // Takes the place of the demo setup from SetUp. With a single scene registered, the run starts
  // there without a scene option.
  SetAppSetup([](engine::Engine& e, const AppOptions&) {
    e.RegisterScene("Form", [](engine::Scene&) {
      using namespace engine;
      GameObject* root = MakeCanvas()->gameObject();
      MakeInputField("txt_name", root, UiRect::TopLeft(24, 100, 672, 96), "Name");
      Image* pad = MakePanel("Pad", root, UiRect::TopLeft(24, 400, 672, 600));
      auto* d = pad->gameObject()->AddComponent<DragPad>();
      d->label = MakeText("txt_drag", pad->gameObject(), UiRect::TopLeft(0, 0, 672, 60), "none");
    });
  });
  // A quarter of a second spans several frames, so the label reads "120,-200" only if no piece of
  // the drag is lost or counted twice.
  Result r = Run(
      "type txt_name \"Ann Lee\"\n"
      "expect txt_name \"Ann Lee\"\n"
      "drag Pad 120 -200 0.25\n"
      "expect txt_drag \"120,-200\"\n");
  EXPECT_EQ(r.code, kExitOk) << r.failure;
}

TEST_F(DemoRun, WaitsAndStopsCountFramesExactly) {
  AppOptions tenth;
  tenth.dt = 0.1;
  // 1 s at 0.1 s a frame is 10 frames, not 11 (the float sum must not drift past)
  EXPECT_EQ(Run("wait 1", tenth).frames, 10);

  AppOptions frames;
  frames.frames = 5;
  // The frame limit is reached long before the 100 seconds are over.
  Result r = Run("wait 100", frames);
  EXPECT_EQ(r.frames, 5);
  EXPECT_EQ(r.code, kExitFailed);  // the stop came before the script's end

  AppOptions seconds;
  seconds.dt = 0.1;
  seconds.seconds = 1;
  engine::Engine e;
  ASSERT_EQ(PrepareEngine(e, seconds), "");
  // Without a script, reaching the time limit is the normal end and counts as success.
  EXPECT_EQ(RunHeadless(e, seconds, nullptr), kExitOk);
  EXPECT_EQ(e.clock.frameCount, 10);
}

TEST_F(DemoRun, SceneCommandAndStartingSceneOption) {
  AppOptions o;
  o.scene = "Demo";
  Result r = Run("expect txt_count \"Taps: 0\"\nscene Boot\nexpect txt_loading Loading", o);
  EXPECT_EQ(r.code, kExitOk) << r.failure;
  // The scene change takes effect at once: the check after it already sees the new scene within
  // the same single frame.
  EXPECT_EQ(r.frames, 1);

  engine::Engine e;
  o.scene = "Nowhere";
  EXPECT_NE(PrepareEngine(e, o).find("no scene named 'Nowhere' (known: Boot, Demo, Demo2D, Demo3D)"), std::string::npos);
}

// The dpi option is in place before the first scene is built, which may read it.
TEST_F(DemoRun, DpiOptionIsWhatTheFirstSceneReads) {
  for (float given : {0.f, 400.f}) {
    // Starts at a value no screen reports, so a scene that was never built would fail the check.
    float seen = -1;
    SetAppSetup([&seen](engine::Engine& e, const AppOptions&) {
      e.RegisterScene("Probe", [&seen](engine::Scene&) { seen = engine::Screen::dpi(); });
    });
    AppOptions o;
    o.dpi = given;
    engine::Engine e;
    ASSERT_EQ(PrepareEngine(e, o), "");
    // An option of 0 means not given and leaves the headless screen's own value, 320.
    EXPECT_FLOAT_EQ(seen, given > 0 ? given : 320) << "given " << given;
  }
}

TEST_F(DemoRun, SeedMakesRandomRepeatable) {
  // The random source is reached without the engine object, so each draw prepares a new engine to
  // set the seed again. Five numbers out of a million make an accidental match between two seeds
  // very unlikely.
  auto draw = [](uint32_t seed) {
    AppOptions o;
    o.seed = seed;
    engine::Engine e;
    EXPECT_EQ(PrepareEngine(e, o), "");
    std::vector<int> v;
    for (int i = 0; i < 5; ++i) v.push_back(engine::Random::RangeInclusive(0, 1000000));
    return v;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
}

TEST(DemoLabels, FormatCountAndClock) {
  EXPECT_EQ(CountLabel(3), "Taps: 3");
  EXPECT_EQ(ClockLabel(0), "Time 00:00");
  // 75 seconds are one minute and 15 seconds.
  EXPECT_EQ(ClockLabel(75), "Time 01:15");
}

// ---------------------------------------------------------------- window geometry and PNG
#ifdef ARENA_HAS_WINDOW

TEST(Letterbox, FitsPortraitCanvasAndMapsBothWays) {
  struct Case {
    int w, h;
    float scale, offX, offY;
  };
  // The scale is the smaller of width / 720 and height / 1280, and the space left over is halved.
  // For 1000x800 that is 0.625, the picture is 450 wide, and 550 / 2 = 275 on each side.
  const Case cases[] = {
      {450, 800, 0.625f, 0, 0},      // exactly 9:16
      {1000, 800, 0.625f, 275, 0},   // wide: bars left and right
      {450, 1000, 0.625f, 0, 100},   // tall: bars top and bottom
      {720, 1280, 1, 0, 0},
  };
  for (const Case& c : cases) {
    Letterbox b = Letterbox::Fit(c.w, c.h, 720, 1280);
    EXPECT_FLOAT_EQ(b.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(b.offsetX, c.offX) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(b.offsetY, c.offY) << c.w << "x" << c.h;
    // the canvas's lower-left corner is the window's bottom-left of the picture
    engine::Vector2 ll = b.ToWindow(engine::Vector2{0, 0});
    EXPECT_FLOAT_EQ(ll.x, c.offX);
    // Canvas y grows upwards and window y downwards, so canvas 0 lands at the picture's lower
    // edge: 100 + 800 = 900 in the tall window.
    EXPECT_FLOAT_EQ(ll.y, c.offY + 1280 * c.scale);
    // There and back must give the same point; the tolerance allows for rounding in the scaling.
    engine::Vector2 p = b.ToLogical(b.ToWindow(engine::Vector2{100, 900}));
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 900, 1e-3);
  }
  // a logical rectangle's upper edge is its window top
  Letterbox b = Letterbox::Fit(720, 1280, 720, 1280);
  engine::Rect r = b.ToWindow(engine::Rect(10, 20, 100, 50));
  EXPECT_FLOAT_EQ(r.x, 10);
  // The rectangle's upper edge is at 20 + 50 = 70 from the bottom, hence 1210 from the top.
  EXPECT_FLOAT_EQ(r.y, 1280 - 70);
  EXPECT_FLOAT_EQ(r.width, 100);
  EXPECT_FLOAT_EQ(r.height, 50);
}

TEST(Png, WritesRowsTopFirstAndReadsBack) {
  // Four bytes a pixel, red, green, blue and alpha. All four pixels differ, so swapped rows,
  // columns or channels would show.
  const unsigned char px[] = {255, 0, 0, 255, 0, 255, 0, 255,     // top row: red, green
                              0, 0, 255, 255, 255, 255, 255, 128};  // bottom: blue, half white
  platform_test::TempDir dir;
  auto path = dir / "picture.png";
  ASSERT_EQ(WritePng(path, 2, 2, px), "");
  png_image img{};
  // libpng refuses the struct unless its version is set and the rest is zero.
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str()));
  // Set after the header is read, which fills in the file's own format, and before the buffer is
  // sized, as the size depends on it: 2 x 2 x 4 = 16 bytes.
  img.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> back(PNG_IMAGE_SIZE(img));
  ASSERT_TRUE(png_image_finish_read(&img, nullptr, back.data(), 0, nullptr));
  EXPECT_EQ(img.width, 2u);
  EXPECT_EQ(img.height, 2u);
  // The alpha of 128 must come back unchanged too, so the colours may not be blended on the way.
  EXPECT_EQ(std::vector<unsigned char>(px, px + 16), back);
  std::remove(path.c_str());

  // A folder that does not exist and a width of 0 are both answered with an error text.
  EXPECT_NE(WritePng("/nonexistent/dir/x.png", 2, 2, px), "");
  EXPECT_NE(WritePng(path, 0, 2, px), "");
}
#endif

}  // namespace
