// The zombie game's flow on its real scenes: ratings and locks in the mission
// list, what a level start writes, completions, quick play, the waves' cap,
// and that nothing leaves the device.
#include <algorithm>

#include "client/core/AppConfig.h"
#include "engine/media/Animator.h"
#include "platform/files/Files.h"
#include "tests/client/games/zombie/ZombieFixture.h"

namespace arena::test {
namespace {

// How the list rates the last completed mission by the kills of that level:
// the key's value (1 three stars, 2 two) and the gold stars it shows.
TEST_F(ZombieTest, TheListRatesTheLastCompletedMissionByItsKills) {
  struct Case {
    int mission, kills, rating, stars;
  };
  const Case cases[] = {{1, 1, 2, 2}, {1, 2, 1, 3}, {2, 3, 1, 3},  {3, 3, 2, 2},  {3, 5, 1, 3},
                        {4, 6, 2, 2}, {4, 7, 1, 3}, {5, 19, 2, 2}, {5, 20, 1, 3}, {5, 0, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mission " + std::to_string(c.mission) + ", " + std::to_string(c.kills) + " kills");
    prefs().DeleteAll();
    prefs().SetInt("DoneMission", c.mission);
    prefs().SetInt("ZombieCount", c.kills);
    Load("Layout");
    const std::string key = std::string("Mission") + kMissionWords[c.mission - 1] + "ThreeStars";
    EXPECT_EQ(Pref(key.c_str()), c.rating);
    const std::string stars = std::string("Mission") + kMissionWords[c.mission - 1] + "Stars/Star";
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(IsActive(stars + std::to_string(s)), s <= c.stars) << "star " << s;
    // Only the last completed mission is rated.
    for (int k = 1; k <= 10; ++k) {
      if (k == c.mission) continue;
      EXPECT_EQ(Pref((std::string("Mission") + kMissionWords[k - 1] + "ThreeStars").c_str()), 0);
    }
  }
  // A rating once given stays, whatever the kills when the list opens again.
  prefs().DeleteAll();
  prefs().SetInt("DoneMission", 2);
  prefs().SetInt("MissionTwoThreeStars", 2);
  prefs().SetInt("ZombieCount", 50);
  Load("Layout");
  EXPECT_EQ(Pref("MissionTwoThreeStars"), 2);
  EXPECT_FALSE(IsActive("MissionTwoStars/Star3"));
}

// Which mission buttons start a mission, by the last completed one; the
// others show the message for two seconds and leave "Mission" alone.
TEST_F(ZombieTest, MissionsStartInOrderAndSixToTenNever) {
  struct Case {
    int done;
    int lastOpen;
  };
  for (const Case c : {Case{0, 1}, Case{1, 2}, Case{3, 4}, Case{5, 5}, Case{9, 5}}) {
    for (int k = 1; k <= 10; ++k) {
      SCOPED_TRACE("done " + std::to_string(c.done) + ", mission " + std::to_string(k));
      prefs().DeleteAll();
      prefs().SetInt("DoneMission", c.done);
      Load("Layout");
      EXPECT_EQ(IsActive(std::string("Mission") + kMissionWords[k - 1] + "/Lock"), k > c.lastOpen);
      ASSERT_TRUE(Tap(MissionButton(k)));
      RunFor(0.1);
      if (k <= c.lastOpen) {
        EXPECT_EQ(Scene(), "1");
        EXPECT_EQ(Pref("Mission"), k);
      } else {
        EXPECT_EQ(Scene(), "Layout");
        EXPECT_EQ(Pref("Mission"), 0);
        EXPECT_TRUE(IsActive("ClearPreviousMission"));
        EXPECT_EQ(Text("ClearPreviousMission/Text"), "Clear the previous mission first!");
        RunFor(1.8);
        EXPECT_TRUE(IsActive("ClearPreviousMission"));
        RunFor(0.2);
        EXPECT_FALSE(IsActive("ClearPreviousMission"));
      }
    }
  }
}

// The Part's walk: mission 3 with 5 kills rates three stars and opens 4;
// completing mission 1 afterwards makes it the last completed one, so 3 to 5
// lock again. Nothing is posted, no ad is asked for on the way.
TEST_F(ZombieTest, CompletionsRecordTheLastMissionAndPayEachTime) {
  prefs().SetInt("DoneMission", 2);
  prefs().SetInt("QucikBtn", 0);
  Play(3);
  EXPECT_EQ(Pref("Off_Hand"), 1);
  EXPECT_EQ(Pref("ZombieCount"), 0);
  EXPECT_TRUE(Logged("Mission3"));
  EXPECT_TRUE(IsActive("MissionPrompt3/PromptA"));
  EXPECT_FALSE(IsActive("QuickPlay"));
  EXPECT_TRUE(IsActive("LevelLayout3"));
  EXPECT_FALSE(IsActive("LevelLayout2"));
  EXPECT_EQ(Text("MissionPrompt3/PromptA"), "Follow the map to the green markers");
  Kill(2);
  EXPECT_EQ(Text("Canvas/txt_kills"), "2");
  Touch("1_Map");
  EXPECT_FALSE(IsActive("MapStage0"));
  Touch("2_Map");
  EXPECT_TRUE(IsActive("MissionPrompt3/PromptB"));
  EXPECT_FALSE(IsActive("MissionPrompt3/PromptA"));
  Touch("3_Map");
  Kill(3);
  Touch("4_Map");
  EXPECT_TRUE(IsActive("MissionPrompt3/PromptC"));
  ClearZombies();
  RunFor(3.8);
  EXPECT_FALSE(IsActive("MissionSuccessPanel"));
  RunFor(0.2);
  ASSERT_TRUE(IsActive("MissionSuccessPanel"));
  EXPECT_FALSE(IsActive("MissionPrompt3/PromptC"));
  EXPECT_FALSE(IsActive("Canvas/Inven"));
  EXPECT_EQ(Text("MissionSuccessPanel/Panel/txt_title"), "MISSION 3 COMPLETE");
  EXPECT_EQ(Text("MissionSuccessPanel/Panel/txt_kills"), "Zombies killed: 5");
  EXPECT_EQ(Text("MissionSuccessPanel/Panel/txt_money"), "+500 money");
  EXPECT_TRUE(IsActive("MissionSuccessPanel/Panel/Stars/Star3"));
  EXPECT_EQ(Pref("DoneMission"), 3);
  EXPECT_EQ(Pref("Money"), 500);
  ASSERT_TRUE(Tap("MissionSuccessPanel/Panel/BtnMenu"));
  RunFor(0.2);
  ASSERT_EQ(Scene(), "Layout");
  EXPECT_EQ(Pref("MissionThreeThreeStars"), 1);
  for (int s = 1; s <= 3; ++s) EXPECT_TRUE(IsActive("MissionThreeStars/Star" + std::to_string(s)));
  for (int k = 1; k <= 10; ++k)
    EXPECT_EQ(IsActive(std::string("Mission") + kMissionWords[k - 1] + "/Lock"), k > 4) << "mission " << k;

  // Mission 1 again, after 3: a lower completion overwrites "DoneMission".
  ASSERT_TRUE(Tap(MissionButton(1)));
  RunFor(0.2);
  Touch("Star-Cube-Girl");
  EXPECT_TRUE(IsActive("MissionPrompt1/PromptB"));
  ClearZombies();
  Touch("Helicopter");
  RunFor(1.1);
  ASSERT_TRUE(IsActive("MissionSuccessPanel"));
  EXPECT_EQ(Pref("DoneMission"), 1);
  EXPECT_EQ(Pref("Money"), 1000);
  EXPECT_FALSE(IsActive("MissionSuccessPanel/Panel/Stars/Star3"));  // no kills: two stars
  ASSERT_TRUE(Tap("MissionSuccessPanel/Panel/BtnMenu"));
  RunFor(0.2);
  EXPECT_EQ(Pref("MissionOneThreeStars"), 2);
  EXPECT_EQ(Pref("MissionThreeThreeStars"), 1);
  for (int k = 3; k <= 5; ++k) {
    ASSERT_TRUE(Tap(MissionButton(k)));
    RunFor(0.1);
    EXPECT_EQ(Scene(), "Layout") << "mission " << k;
    EXPECT_TRUE(IsActive("ClearPreviousMission"));
  }
  ASSERT_TRUE(Tap(MissionButton(2)));
  RunFor(0.1);
  EXPECT_EQ(Scene(), "1");
  ExpectNothingSent();
}

// Replaying a rated mission resets its rating when the level starts, and the
// next completion rates it anew; "play again" restarts the same mission.
TEST_F(ZombieTest, ReplayingAMissionRatesItAnew) {
  prefs().SetInt("DoneMission", 1);
  prefs().SetInt("MissionOneThreeStars", 1);
  prefs().SetInt("MissionTwoThreeStars", 2);
  Play(1);
  EXPECT_EQ(Pref("MissionOneThreeStars"), 0);
  EXPECT_EQ(Pref("MissionTwoThreeStars"), 2);
  Kill(1);
  Touch("Star-Cube-Girl");
  ClearZombies();
  Touch("Helicopter");
  RunFor(1.1);
  ASSERT_TRUE(IsActive("MissionSuccessPanel"));
  EXPECT_FALSE(IsActive("MissionSuccessPanel/Panel/Stars/Star3"));
  ASSERT_TRUE(Tap("MissionSuccessPanel/Panel/BtnMenu"));
  RunFor(0.2);
  ASSERT_EQ(Scene(), "Layout");
  // One kill is under mission 1's two: two stars this time.
  EXPECT_EQ(Pref("MissionOneThreeStars"), 2);
  EXPECT_FALSE(IsActive("MissionOneStars/Star3"));
  EXPECT_TRUE(IsActive("MissionOneStars/Star2"));

  ASSERT_TRUE(Tap(MissionButton(1)));
  RunFor(0.2);
  Touch("Star-Cube-Girl");
  ClearZombies();
  Touch("Helicopter");
  RunFor(1.1);
  ASSERT_TRUE(Tap("MissionSuccessPanel/Panel/BtnNext"));
  RunFor(0.2);
  ASSERT_EQ(Scene(), "1");
  EXPECT_EQ(Pref("Mission"), 1);
  EXPECT_TRUE(IsActive("MissionPrompt1/PromptA"));
  EXPECT_TRUE(IsActive("Star-Cube-Girl"));
  EXPECT_FALSE(IsActive("MissionSuccessPanel"));
  EXPECT_EQ(Pref("Money"), 1000);
}

// Quick play (set by the offline cricket menu) shows its own goal over
// whatever layout "Mission" names, spawns at once, and pays on success
// without recording a completion or touching a rating.
TEST_F(ZombieTest, QuickPlayEarnsMoneyOnly) {
  prefs().SetInt("QucikBtn", 1);
  prefs().SetInt("Mission", 3);
  prefs().SetInt("DoneMission", 2);
  prefs().SetInt("MissionThreeThreeStars", 1);
  prefs().SetInt("Money", 40);
  Load("1");
  EXPECT_TRUE(IsActive("QuickPlay"));
  EXPECT_FALSE(IsActive("MissionPrompt3"));
  EXPECT_EQ(Pref("MissionThreeThreeStars"), 1);
  EXPECT_EQ(Pref("Off_Hand"), 1);
  // Layout 3's two waiting zombies, and the first of the wave at once.
  EXPECT_EQ(engine::GameObject::CountActiveWithTag("Enemy"), 3);
  EXPECT_EQ(Text("QuickPlay/txt_time"), "1:00");
  for (int s = 0; s < 59; ++s) {
    RunFor(1);
    ClearZombies();
  }
  EXPECT_FALSE(IsActive("MissionSuccessPanel"));
  RunFor(1.1);
  ASSERT_TRUE(IsActive("MissionSuccessPanel"));
  EXPECT_EQ(Text("MissionSuccessPanel/Panel/txt_title"), "YOU SURVIVED!");
  EXPECT_FALSE(IsActive("MissionSuccessPanel/Panel/Stars"));
  EXPECT_EQ(Pref("Money"), 540);
  EXPECT_EQ(Pref("DoneMission"), 2);
  EXPECT_EQ(Pref("QucikBtn"), 1) << "never written here";
  ASSERT_TRUE(Tap("MissionSuccessPanel/Panel/BtnMenu"));
  RunFor(0.2);
  EXPECT_EQ(Pref("MissionThreeThreeStars"), 1);
  EXPECT_EQ(Pref("DoneMission"), 2);
  ExpectNothingSent();
}

// Mission 5 spawns from the start; with six zombies about no attempt places
// another until one dies.
TEST_F(ZombieTest, SixZombiesAboutStopTheSpawns) {
  prefs().SetInt("DoneMission", 4);
  Play(5);
  EXPECT_TRUE(IsActive("MissionPrompt5"));
  int most = 0;
  for (int f = 0; f < 60 * 30; ++f) {
    Frames(1);
    most = std::max(most, engine::GameObject::CountActiveWithTag("Enemy"));
  }
  EXPECT_EQ(most, 6);
  ASSERT_EQ(engine::GameObject::CountActiveWithTag("Enemy"), 6);
  ZombieWalker::Live().front()->Hit(100);
  EXPECT_EQ(engine::GameObject::CountActiveWithTag("Enemy"), 5);
  RunFor(3.1);
  EXPECT_EQ(engine::GameObject::CountActiveWithTag("Enemy"), 6);
  ExpectNothingSent();
}

// The objectives of missions 2 and 4, each step by the object touched.
TEST_F(ZombieTest, BombAndKeyMissionsStepByStep) {
  prefs().SetInt("DoneMission", 3);
  Play(2);
  EXPECT_FALSE(IsActive("Buliding"));
  Touch("Bomb_In_Ground");
  EXPECT_FALSE(IsActive("Bomb_In_Ground"));
  EXPECT_TRUE(IsActive("Player/Look/BombInHand"));
  EXPECT_TRUE(IsActive("MissionPrompt2/PromptB"));
  EXPECT_FALSE(IsActive("MissionPrompt2/PromptA"));
  EXPECT_EQ(Text("MissionPrompt2/PromptB"), "Plant the bomb in the building");
  ClearZombies();
  Touch("Buliding");
  EXPECT_FALSE(IsActive("Player/Look/BombInHand"));
  EXPECT_TRUE(IsActive("BombInBuilding"));
  EXPECT_TRUE(IsActive("CutScene"));
  ClearZombies();
  RunFor(3.7);
  EXPECT_FALSE(IsActive("MissionSuccessPanel"));
  RunFor(0.3);
  EXPECT_TRUE(IsActive("MissionSuccessPanel"));
  EXPECT_EQ(Pref("DoneMission"), 2);

  prefs().SetInt("DoneMission", 3);
  Play(4);
  EXPECT_FALSE(IsActive("DoorMissionFour"));
  EXPECT_FALSE(IsActive("PointMissionFour"));
  Touch("KeyMissionFour");
  EXPECT_FALSE(IsActive("KeyMissionFour"));
  EXPECT_TRUE(IsActive("MissionPrompt4/PromptB"));
  const engine::Quaternion shut = Find("Gate")->transform().localRotation;
  Touch("DoorMissionFour");
  EXPECT_FALSE(IsActive("DoorMissionFour"));
  EXPECT_TRUE(IsActive("MissionPrompt4/PromptC"));
  ClearZombies();
  RunFor(1.2);
  EXPECT_GT(engine::Quaternion::Angle(shut, Find("Gate")->transform().localRotation), 80) << "the gate swings open";
  Touch("PointMissionFour");
  ClearZombies();
  RunFor(0.8);
  EXPECT_FALSE(IsActive("MissionSuccessPanel"));
  RunFor(0.3);
  EXPECT_TRUE(IsActive("MissionSuccessPanel"));
  EXPECT_EQ(Pref("DoneMission"), 4);
  EXPECT_EQ(Pref("Money"), 1000);
}

// The menu panel: its animator's flags, every link to its configured
// address in the system browser, and the sound switch.
TEST_F(ZombieTest, MenuPanelOpensTheLinksAndSwitchesTheSound) {
  Load("Layout");
  ASSERT_TRUE(Tap("Canvas/BtnMenu"));
  ASSERT_TRUE(IsActive("BackAnim"));
  auto* anim = Find("BackAnim")->GetComponent<engine::Animator>();
  EXPECT_TRUE(anim->GetBool("Fwd"));
  EXPECT_FALSE(anim->GetBool("Inv"));
  for (const char* b : {"Terms", "Privacy", "FB", "gMAIL", "Web", "YOUtube"}) ASSERT_TRUE(Tap(std::string("BackAnim/Panel/") + b));
  EXPECT_EQ(vendors().device->opened,
            (std::vector<std::string>{"https://www.arenagames.in/terms", "https://www.arenagames.in/privacy",
                                      "https://www.facebook.com/arenagames.in", "https://www.instagram.com/arenagames.in",
                                      "https://www.arenagames.in/", "https://www.youtube.com/@arenagames"}));
  EXPECT_EQ(Text("BackAnim/Panel/SoundChnage"), "SOUND: ON");
  ASSERT_TRUE(Tap("BackAnim/Panel/SoundChnage"));
  EXPECT_EQ(engine::AudioListener::volume(), 0);
  EXPECT_EQ(Text("BackAnim/Panel/SoundChnage"), "SOUND: OFF");
  ASSERT_TRUE(Tap("BackAnim/Panel/SoundChnage"));
  EXPECT_EQ(engine::AudioListener::volume(), 1);
  // Muted, the list comes back with its switch showing it.
  ASSERT_TRUE(Tap("BackAnim/Panel/SoundChnage"));
  Load("Layout");
  ASSERT_TRUE(Tap("Canvas/BtnMenu"));
  EXPECT_EQ(Text("BackAnim/Panel/SoundChnage"), "SOUND: OFF");
  ASSERT_TRUE(Tap("BackAnim/Panel/SoundChnage"));
  EXPECT_EQ(engine::AudioListener::volume(), 1);
  ASSERT_TRUE(Tap("BackAnim/Panel/BtnClose"));
  EXPECT_FALSE(IsActive("BackAnim"));

  // The addresses are settings: the config file's "zombie_links" replaces any of them.
  const std::string path = dataDir() + "/zombie_links.json";
  ASSERT_TRUE(platform::Files::WriteAllText(path, R"({"zombie_links":{"web":"https://studio.example/","terms":""}})"));
  const AppConfig cfg = AppConfig::Resolve(std::nullopt, path, [](const char*) { return std::nullopt; });
  EXPECT_EQ(cfg.zombieLinks.at("web"), "https://studio.example/");
  EXPECT_EQ(cfg.zombieLinks.at("terms"), "https://www.arenagames.in/terms");
}

}  // namespace
}  // namespace arena::test
