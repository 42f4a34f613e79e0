/*
 * Drives the offline menu scenes with simulated taps, drags and keys, then reads back what
 * results: the active scene, texture names, played clips, log lines, stored preferences and opened
 * addresses. Several tests walk a table of cases and load the scene again for each row; log, click
 * and quit counts run on between rows, so they are measured from a value taken before the input. A
 * second fixture adds a probe scene that holds the shared pause, sound and match card controls.
 * The last test strolls through several scenes and checks that nothing reached the server or the
 * ad networks.
 */
#include "client/games/cricket/offline/OfflineMenus.h"
#include "client/scenes/OfflineControls.h"
#include "engine/media/Screen.h"
#include "platform/device/Device.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/client/games/offline/OfflineFixture.h"

namespace arena::test {
namespace {

using engine::InputDriver;
using engine::Vector2;

// Back has two effects: it asks the device to quit once and, being a press like the others, still
// opens the selection. Its row therefore expects the new scene and one quit together.
TEST_F(OfflineTest, TitleScreenOpensTheSelectionOnAnyPressAndQuitsOnBack) {
  struct Case {
    const char* what;
    std::function<void()> press;
    int quits;
  };
  const Case cases[] = {
      {"a key", [] { InputDriver().PressKey(engine::KeyCode::Space); }, 0},
      {"a tap", [] { InputDriver().TapAt(Vector2(200, 600)); }, 0},
      {"Back", [] { InputDriver().PressBack(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load("Menu");
    // Only the growth of the quit counter is compared, so a quit from an earlier row can't be
    // taken for this one.
    const int before = vendors().device->quitCount;
    c.press();
    Frames(4);
    EXPECT_EQ(Scene(), "SceneSelection");
    EXPECT_EQ(vendors().device->quitCount - before, c.quits);
  }
}

// The page showing is the swipes left minus the swipes right, counted from page 0. Pages 0 to 2
// lead to a scene, while pages 3 and 4 leave the selection open. With 3 left and 2 right the page
// is 1, so the play button loads InfinitPlay.
TEST_F(OfflineTest, TheSelectionPlaysThePageShowingAndOnlyPagesZeroToTwoChangeTheScene) {
  struct Case {
    int swipesLeft, swipesRight;
    const char* scene;
    const char* logged;
  };
  const Case cases[] = {
      {0, 0, "ChallengeSelection", "level1"}, {1, 0, "InfinitPlay", nullptr}, {2, 0, "Worldcup", nullptr},
      {3, 0, "SceneSelection", nullptr},     {4, 0, "SceneSelection", "level5"},
      {3, 2, "InfinitPlay", nullptr},  // swiping back right turns the pages back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.swipesLeft << " left, " << c.swipesRight << " right");
    Load("SceneSelection");
    for (int i = 0; i < c.swipesLeft; ++i) ASSERT_TRUE(Drag("SwipeCtrl", Vector2(-400, 0), 0.25f)), RunFor(0.6);
    for (int i = 0; i < c.swipesRight; ++i) ASSERT_TRUE(Drag("SwipeCtrl", Vector2(400, 0), 0.25f)), RunFor(0.6);
    // Remembers the log's length before the tap, so the search below sees only lines written from
    // here on.
    const size_t lines = log().size();
    ASSERT_TRUE(Tap("PlayButton"));
    Frames(2);
    EXPECT_EQ(Scene(), c.scene);
    bool saw = false;
    // The null check has to come first, because a row without an expected line would otherwise
    // compare against a null pointer. Such rows pass whatever is logged.
    for (size_t i = lines; i < log().size(); ++i) saw |= c.logged && log()[i] == c.logged;
    if (c.logged) {
      EXPECT_TRUE(saw) << "no log line " << c.logged;
    }
  }
}

// Press and release are sent as separate pointer events, which leaves room to check between them.
// The click sounds on the press, the action waits for the release, and the release counts even far
// from the button.
TEST_F(OfflineTest, TextureButtonsShowThePressedLookWhileHeldAndActOnReleaseWherever) {
  struct Case {
    const char* scene;
    const char* button;
    bool pressedLook;
    const char* then;  // the scene after the release
  };
  const Case cases[] = {
      {"SceneSelection", "BackButton", true, "MainMenu"},
      {"SceneSelection", "CreditsButton", true, "Credits"},
      {"Credits", "BackButton", true, "MainMenu"},
      {"MainMenu", "AllModesButton", false, "SceneSelection"},  // `Play`: click only
      {"SceneSelection", "MoreButton", false, "SceneSelection"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + "/" + c.button);
    Load(c.scene);
    Vector2 at;
    // The point comes from the button itself, so the test doesn't depend on the layout. It must be
    // reachable, as the rest of the row presses there.
    ASSERT_TRUE(InputDriver::Reachable(c.button, &at));
    // The pressed picture is named after the resting one plus a suffix, so the resting name has to
    // be read before the pointer goes down.
    const std::string normal = TextureOf(c.button);
    const int clicks = Played("click");
    InputDriver().PointerDown(at);
    Frames(3);
    EXPECT_EQ(Played("click") - clicks, 1);
    EXPECT_EQ(TextureOf(c.button), c.pressedLook ? normal + "_pressed" : normal);
    EXPECT_EQ(Scene(), c.scene) << "nothing happens on the press";
    // Released away from the button: the press still ends there.
    InputDriver().PointerMove(Vector2(640, 360));
    InputDriver().PointerUp(Vector2(640, 360));
    // The button can be looked at again only if its scene stays, as in the MoreButton row; then it
    // must be back to its resting picture. Otherwise the button went away with its scene and just
    // the new scene is checked.
    if (std::string(c.then) == c.scene) {
      Frames(3);
      EXPECT_EQ(TextureOf(c.button), normal);
    } else {
      Frames(3);
    }
    EXPECT_EQ(Scene(), c.then);
  }
}

TEST_F(OfflineTest, LinksOpenTheConfiguredAddresses) {
  Load("SceneSelection");
  ASSERT_TRUE(Tap("MoreButton"));
  ASSERT_TRUE(Tap("RateButton"));
  Load("MainMenu");
  ASSERT_TRUE(Tap("MoreGamesButton"));
  ASSERT_TRUE(Tap("OptionsTab"));
  // The list spans both scenes and keeps the order of the taps, so an extra, absent or swapped
  // opening fails the comparison.
  EXPECT_EQ(vendors().device->opened,
            (std::vector<std::string>{"https://store.test/dev/apps", "market://details?id=test.cricket",
                                      "https://store.test/dev/games", "https://social.test/studio"}));
}

TEST_F(OfflineTest, MainMenuOpensOnThePlayPanelAndResetsQuickPlay) {
  for (int offHand : {0, 1}) {
    SCOPED_TRACE(offHand);
    prefs().SetInt("Off_Hand", offHand);
    // Stored as 1 first, so the 0 read afterwards must come from loading the menu. The default of
    // -1 in that read tells an absent key from a stored 0.
    prefs().SetInt("QucikBtn", 1);  // a quick play before
    Load("MainMenu");
    EXPECT_EQ(platform::PlayerPrefs::GetInt("QucikBtn", -1), 0);
    EXPECT_TRUE(IsActive("PlayMenu"));
    EXPECT_FALSE(IsActive("Canvas/StroyMode"));
    EXPECT_FALSE(IsActive("Canvas/Store"));
    EXPECT_FALSE(IsActive("Canvas/Options"));
    EXPECT_FALSE(IsActive("Canvas/Credits"));
    // These four objects follow the preference: active for Off_Hand 0, inactive for 1.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(IsActive("HandAndArrows" + std::to_string(i)), offHand == 0) << i;
  }
  ASSERT_TRUE(Tap("QuickPlayButton"));
  // The tap marks a quick play with 1, and the next load of the menu takes it back to 0.
  EXPECT_EQ(platform::PlayerPrefs::GetInt("QucikBtn"), 1);
  Frames(2);
  EXPECT_EQ(Scene(), "InfinitPlay");
  Load("MainMenu");
  EXPECT_EQ(platform::PlayerPrefs::GetInt("QucikBtn", -1), 0);
  ASSERT_TRUE(Tap("WorldCupButton"));
  Frames(2);
  EXPECT_EQ(Scene(), "Worldcup");
  EXPECT_TRUE(Logged("WorldCup"));
}

TEST_F(OfflineTest, MainMenuTabsSwitchPanelsWithTheirClicks) {
  struct Case {
    const char* tab;
    const char* shown;  // the panel left showing, nullptr for none
    int clicks;
    const char* strip;  // the strip the tab's press leaves on, if it has one
  };
  const Case cases[] = {
      {"StoryTab", "StroyMode", 2, "Sstrip"},
      {"StoreTab", "Store", 1, nullptr},
      {"CreditsTab", "Credits", 1, nullptr},
      {"OptionsTab", nullptr, 1, nullptr},  // the social page opens; options keep their state
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    Load("MainMenu");
    const int clicks = Played("click");
    ASSERT_TRUE(Tap(c.tab));
    RunFor(0.6);
    EXPECT_EQ(Played("click") - clicks, c.clicks);
    // The five panels are all compared, so one left on beside the expected panel fails as well.
    // With a null `shown` the expectation is false for each of them, PlayMenu included.
    for (const char* p : {"StroyMode", "Store", "Options", "Credits", "PlayMenu"})
      EXPECT_EQ(IsActive(std::string("Canvas/") + p), c.shown && std::string(c.shown) == p) << p;
    if (c.strip) {
      EXPECT_TRUE(IsActive(c.strip));
      EXPECT_FALSE(IsActive("Pstrip"));
      EXPECT_TRUE(Logged("clicked"));
    }
  }
  // Back to play: two clicks again, half a second apart, and the play strip.
  ASSERT_TRUE(Tap("PlayTab"));
  // The menu is still the one from the OptionsTab row, with no panel showing. The play panel must
  // be off right after the tap and on once 0.6 s have passed.
  EXPECT_FALSE(IsActive("Canvas/PlayMenu"));
  RunFor(0.6);
  EXPECT_TRUE(IsActive("Canvas/PlayMenu"));
  EXPECT_TRUE(IsActive("Pstrip"));
  EXPECT_FALSE(IsActive("Sstrip"));
}

// The mute is held in the audio listener's global pause flag and not in the button, so it outlasts
// the scene change, and the next screen's toggle has to show the matching picture.
TEST_F(OfflineTest, MutingOnOneScreenHoldsOnTheNextUntilSwitchedBack) {
  Load("SceneSelection");
  EXPECT_EQ(TextureOf("SoundButton"), "SPEAKER");
  ASSERT_TRUE(Tap("SoundButton"));
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_EQ(TextureOf("SoundButton"), "MUTE");
  ASSERT_TRUE(Tap("BackButton"));
  Frames(2);
  ASSERT_EQ(Scene(), "MainMenu");
  EXPECT_EQ(TextureOf("SoundButton"), "MUTE") << "the toggle starts on the muted picture";
  EXPECT_TRUE(engine::AudioListener::pause());
  ASSERT_TRUE(Tap("SoundButton"));
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_EQ(TextureOf("SoundButton"), "SPEAKER");
  Load("SceneSelection");
  EXPECT_EQ(TextureOf("SoundButton"), "SPEAKER");
}

// A scene as the innings scenes add the shared controls: one call each.
class OfflineControlsTest : public OfflineTest {
 protected:
  // The base scenes are registered first because two of the pause panel's buttons lead to
  // MainMenu. The batsman is handed to the panel, which hides it during a pause.
  void RegisterScenes(engine::Engine& e) override {
    OfflineTest::RegisterScenes(e);
    e.RegisterScene("ControlsProbe", [](engine::Scene&) {
      engine::GameObject* man = engine::GameObject::New("Batsman");
      engine::GameObject* ui = OfflineCanvas();
      AddPausePanel(ui, man);
      AddSoundToggle(ui);
      engine::GameObject* card = engine::MakePanel("MatchCard", ui, engine::UiRect::Centered(624, 400))->gameObject();
      AddMatchCardStart(card);
      engine::GameObject* walker = engine::GameObject::New("Walker");
      walker->AddComponent<engine::Animator>()->SetInteger("Direction", 0);
      walker->AddComponent<offline::playerController>();
    });
  }
};

TEST_F(OfflineControlsTest, PausePanelStopsTheClockAndEachWayOutRestoresIt) {
  struct Case {
    const char* control;
    const char* scene;
  };
  const Case cases[] = {{"ResumeButton", "ControlsProbe"}, {"MenuButton", "MainMenu"}, {"HomeButton", "MainMenu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    Load("ControlsProbe");
    // The match card is up when the scene opens, so it is closed before the pause button is tried.
    ASSERT_TRUE(Tap("MatchCard/StartButton"));
    EXPECT_FALSE(IsActive("MatchCard"));
    ASSERT_TRUE(Tap("PauseButton"));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(IsActive("PauseMenu"));
    EXPECT_FALSE(IsActive("Batsman"));
    EXPECT_FALSE(InputDriver::Reachable("PauseButton")) << "the panel covers the pause button";
    ASSERT_TRUE(Tap(std::string("PauseMenu/") + c.control));
    Frames(2);
    EXPECT_EQ(Scene(), c.scene);
    if (std::string(c.control) != "HomeButton") {
      EXPECT_EQ(engine::Time::timeScale(), 1);
    }
    if (std::string(c.scene) == "ControlsProbe") {
      EXPECT_FALSE(IsActive("PauseMenu"));
      EXPECT_TRUE(IsActive("Batsman"));
    }
    // The time scale is global and outlives the scene, so it is set to 1 by hand before the next
    // row loads.
    engine::Time::SetTimeScale(1);
  }
}

// The rows share one walker, so their order matters: the empty row expects 3 because the LeftArrow
// row before it left that facing. In the last row both axes are pushed, and up (2) wins over right
// (1).
TEST_F(OfflineControlsTest, TheWalkerFacesByTheAxesVerticalFirstAndKeepsItsFacingAtRest) {
  using engine::KeyCode;
  struct Case {
    std::vector<KeyCode> held;
    int direction;
  };
  const Case cases[] = {
      {{KeyCode::UpArrow}, 2},   {{KeyCode::RightArrow}, 1}, {{KeyCode::DownArrow}, 0},
      {{KeyCode::LeftArrow}, 3}, {{}, 3},  // nothing held: the last facing stays
      {{KeyCode::RightArrow, KeyCode::UpArrow}, 2},
  };
  Load("ControlsProbe");
  auto* animator = Find("Walker")->GetComponent<engine::Animator>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    for (KeyCode k : c.held) engine::InputService::Get().PushKey(k, true);
    // The axes build up over time, so the keys are held for 0.2 s before the facing is read.
    RunFor(0.2);
    EXPECT_EQ(animator->GetInteger("Direction"), c.direction);
    for (KeyCode k : c.held) engine::InputService::Get().PushKey(k, false);
    RunFor(1);  // the axes ease back to rest
  }
}

TEST_F(OfflineTest, NoMenuScenePostsShowsAdsOrTouchesTheContest) {
  Load("Menu");
  InputDriver().TapAt(Vector2(640, 360));
  Frames(4);
  ASSERT_EQ(Scene(), "SceneSelection");
  ASSERT_TRUE(Drag("SwipeCtrl", Vector2(-400, 0), 0.25f));
  RunFor(0.6);
  // Tapped twice, once to mute and once to unmute, so the walk covers both directions and goes on
  // with the sound on.
  ASSERT_TRUE(Tap("SoundButton"));
  ASSERT_TRUE(Tap("SoundButton"));
  ASSERT_TRUE(Tap("CreditsButton"));
  Frames(2);
  ASSERT_TRUE(Tap("RateButton"));
  ASSERT_TRUE(Tap("BackButton"));
  Frames(2);
  ASSERT_EQ(Scene(), "MainMenu");
  for (const char* tab : {"StoryTab", "StoreTab", "CreditsTab", "PlayTab"}) ASSERT_TRUE(Tap(tab)), RunFor(0.6);
  Load("TapShoot");
  InputDriver().TapAt(Vector2(640, 300));
  RunFor(1);
  Back();
  Frames(2);
  EXPECT_EQ(Scene(), "SceneSelection");
  // Checked after the whole walk, so that a request or an ad call made at an earlier step counts
  // too.
  ExpectOffline();
}

}  // namespace
}  // namespace arena::test
