#include "client/games/arcade/racer/RacerKitParts.h"
#include "engine/media/Renderers.h"
#include "engine/media/Screen.h"
#include "tests/client/games/racer/RacerFixture.h"

namespace arena::test {
namespace {

const char* kScoreAccepted = R"({"status":"success","error":"","leaderboard":[]})";

class RacerSceneTest : public RacerTest {
 protected:
  // Holds the brake bar until the car is down to a crawl: the race ends.
  void BrakeToEnd() {
    ASSERT_TRUE(Drag("Canvas/BrakePedal", engine::Vector2(0, 0), 8));
    ASSERT_TRUE(gm()->isGameOver);
  }
};

// Entered from the portrait lobby the way a join enters it: the scene turns to
// landscape, the race ends by braking, the score goes once, and the home
// button turns the screen back to portrait.
TEST_F(RacerSceneTest, FromTheLobbyAndBack) {
  server().AnswerJson("insert_contest_score", kScoreAccepted);
  Load("LoginScene");
  ASSERT_LT(engine::Screen::width(), engine::Screen::height());
  gm()->SELECTED_GAME_ID = 4;
  gm()->MULTIPLIER = 2;
  gm()->SALT = "9ab1";
  gm()->CURRENT_CONTEST_ID = 10401;
  gm()->PLAYER_ID = 7;
  engine().LoadScene("TrafficRacer");
  Frames(2);
  EXPECT_EQ(engine::Screen::width(), 1280);
  EXPECT_EQ(engine::Screen::height(), 720);
  EXPECT_TRUE(IsActive("Canvas/StartOverlay"));
  EXPECT_EQ(Text("Canvas/StartOverlay/txt_howSteer"), "Drag left or right to change lanes");
  RunFor(4.2);
  EXPECT_TRUE(handler()->gameStarted);
  ClearTraffic();
  RunFor(3);
  EXPECT_FALSE(IsActive("Canvas/StartOverlay"));
  BrakeToEnd();
  EXPECT_EQ(player()->endedBy, RaceEnd::TooSlow);
  RunFor(1.2);
  ASSERT_EQ(server().CountTo("insert_contest_score"), 1);
  const auto* post = LastPost("insert_contest_score");
  const std::string score = std::to_string(static_cast<int>(player()->score));
  EXPECT_EQ(post->Field("score"), score);
  EXPECT_EQ(post->Field("hash"), GameOver::Md5Sum("7" "10401" + score + "9ab1"));
  EXPECT_NE(post->Field("frame"), "0");  // the fractional counter, for game 4
  EXPECT_EQ(Text("CanvasGameOver/gameOver_panel/txt_score"), score);
  EXPECT_EQ(Text("CanvasGameOver/GameOverNew/lbl_nearMisses"), "Near misses");
  ASSERT_TRUE(Tap("CanvasGameOver/gameOver_panel/Panel/BtnHome"));
  RunFor(0.5);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "LoginScene");
  EXPECT_LT(engine::Screen::width(), engine::Screen::height());
  EXPECT_FALSE(gm()->isGameOver);
  // The watermark came along, and shows nothing in the lobby.
  ASSERT_NE(Find("RacerWatermark"), nullptr);
  EXPECT_FALSE(IsActive("RacerWatermark/Mark"));
}

// A replay from the result panel joins again and reloads the race; its end posts as the first did.
TEST_F(RacerSceneTest, ASecondRaceAfterAReplayPostsNormally) {
  server().AnswerJson("insert_contest_score",
                      R"({"status":"success","error":"","lives":"2","max_lives":"3","is_instant":"0","leaderboard":[]})");
  server().AnswerJson("join_contest", R"({"status":"success","salt":"n3w","multi":"3","lives":"1"})");
  StartRace(2);
  ClearTraffic();
  BrakeToEnd();
  RunFor(1.5);
  ASSERT_EQ(server().CountTo("insert_contest_score"), 1);
  ASSERT_TRUE(Tap("CanvasGameOver/gameOver_panel/Panel/Btn_replay"));
  RunFor(1);
  ASSERT_EQ(server().CountTo("join_contest"), 1);
  ASSERT_NE(handler(), nullptr);
  EXPECT_FALSE(gm()->isGameOver);
  EXPECT_EQ(gm()->MULTIPLIER, 3);
  RunFor(4.5);
  ClearTraffic();
  EXPECT_TRUE(handler()->gameStarted);
  BrakeToEnd();
  RunFor(1.5);
  ASSERT_EQ(server().CountTo("insert_contest_score"), 2);
  EXPECT_EQ(LastPost("insert_contest_score")->Field("score"), std::to_string(static_cast<int>(player()->score)));
  // The race's preferences: the last score as the mode's best, one more race played.
  EXPECT_EQ(platform::PlayerPrefs::GetInt("TotalPlayedCount"), 2);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("bestScoreTimeAttack"), static_cast<int>(player()->score));
}

// The car of "SelectedPlayerCarIndex"; an index the list lacks gets the first.
TEST_F(RacerSceneTest, TheSelectedCarIsSpawned) {
  struct Case {
    int index;  // -1: no preference
    const char* colour;
  } cases[] = {{-1, "#FFB700"}, {1, "#18C244"}, {2, "#E8333A"}, {3, "#F4F4F4"}, {9, "#FFB700"}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    if (c.index >= 0) platform::PlayerPrefs::SetInt("SelectedPlayerCarIndex", c.index);
    LoadRace(1);
    engine::GameObject* body = Find("PlayerCar/Body/Lower");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetComponent<engine::MeshRenderer>()->sharedMaterial->color, engine::Color::Hex(c.colour))
        << c.index;
    EXPECT_TRUE(Logged("selectedCarIndex " + std::to_string(c.index < 0 ? 0 : c.index)));
  }
}

// Flashing the lights at the car ahead makes it move over to a free lane.
TEST_F(RacerSceneTest, HighBeamsMoveTheCarAhead) {
  for (bool flash : {true, false}) {
    TearDown();
    SetUp();
    StartRace(1);
    ClearTraffic({0});
    SetSpeed(100);
    PlaceTraffic(0, 0, 30, 100 / 3.6f);
    Frames(2);
    const int lane = traffic()->cars[0]->lane;
    if (flash) {
      ASSERT_TRUE(Tap("Canvas/BtnHighBeam"));
    }
    EXPECT_EQ(car()->highBeam, flash);
    EXPECT_EQ(IsActive("PlayerCar/HighBeams"), flash);
    RunFor(2);
    EXPECT_EQ(traffic()->cars[0]->lane != lane, flash);
    EXPECT_FALSE(car()->highBeam);  // a flash, not a switch
  }
}

// The kit's preload scene turns the screen and loads the race.
TEST_F(RacerSceneTest, PreloadSceneLoadsTheRace) {
  engine().RegisterScene("RacerPreload", [](engine::Scene&) {
    engine::GameObject::New("Preload")->AddComponent<RacerPreloadScene>();
  });
  Load("RacerPreload");
  EXPECT_EQ(engine::Screen::width(), 1280);
  Frames(2);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "TrafficRacer");
}

// One watermark for the whole run, whatever loads after the race.
TEST_F(RacerSceneTest, TheWatermarkOutlivesSceneLoadsAsOne) {
  LoadRace(1);
  engine::GameObject* mark = Find("RacerWatermark");
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(IsActive("RacerWatermark/Mark"));
  engine().LoadScene("TrafficRacer");
  Frames(2);
  EXPECT_EQ(Find("RacerWatermark"), mark);
  int marks = 0;
  engine().ForEachRoot([&](engine::GameObject* g) {
    marks += g->name() == "RacerWatermark" && !g->GetComponents<RacerWatermark>().empty();
    return true;
  });
  EXPECT_EQ(marks, 1);
}

}  // namespace
}  // namespace arena::test
