#pragma once
// The match-3 scene on the scene test harness, entered the way a join enters
// it: the session's values are set in a scene before "CandyCrusher" loads.
#include <string>

#include "client/core/GameManager.h"
#include "client/core/Resources.h"
#include "client/games/arcade/match3/Match3Kit.h"
#include "client/results/GameOver.h"
#include "client/scenes/AppSetup.h"
#include "client/scenes/Scenes.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/SceneTest.h"

namespace arena::test {

// What a join leaves for the game.
struct Match3Session {
  int timer = 60;  // "InGameTimer"; 0 leaves the level's own limit
  int multiplier = 3;
  int world = 0;
};

class Match3Test : public SceneTest {
 protected:
  void RegisterScenes(engine::Engine& e) override {
    AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    SetupApp(e, cfg);
    e.RegisterScene("Before", [cfg](engine::Scene&) { MakeGameManagerObject(cfg); });
  }
  void SetUp() override {
    SceneTest::SetUp();
    server().AnswerJson("game_start", R"({"status":"success"})");
    server().AnswerJson("insert_contest_score", R"({"status":"success","error":"","leaderboard":[]})");
  }

  // Loads the game with the session's values, one frame in (the goals popup open).
  void Enter(const Match3Session& s = {}, uint32_t seed = 7) {
    Load("Before");
    if (s.timer) platform::PlayerPrefs::SetInt("InGameTimer", s.timer);
    GameManager::instance->MULTIPLIER = s.multiplier;
    GameManager::instance->GAME_WORLD = s.world;
    GameManager::instance->SELECTED_GAME_ID = 3;
    GameManager::instance->CURRENT_CONTEST_ID = 55;
    GameManager::instance->SALT = "ab12";
    engine::Random::InitState(seed);
    engine().LoadScene("CandyCrusher");
    Frames(2);
  }
  // Through the goals popup (2.4 s) and the start countdown (3 s) into play.
  void EnterPlay(const Match3Session& s = {}, uint32_t seed = 7) {
    Enter(s, seed);
    RunFor(2.4 + 3.2);
  }
  // A level of the test's own in place of the packed one it names ("Levels/1").
  void GiveLevel(const std::string& name, const std::string& text) {
    auto* o = engine().GetService<ResourceOverrides>();
    if (!o) o = engine().AddService(std::make_unique<ResourceOverrides>());
    o->texts[name] = text;
  }
  // A time-limited level whose board is given row by row from the top, one
  // letter per tile: R O Y G B P.
  static std::string FixedLevel(const std::vector<std::string>& rows, const std::string& goals = "",
                                int limit = 30) {
    std::string tiles;
    const char* names[] = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};
    for (const std::string& row : rows)
      for (char c : row) {
        const int k = std::string("ROYGBP").find(c);
        tiles += std::string(tiles.empty() ? "" : ",") + R"({"type":"Candy","color":")" + names[k] + R"("})";
      }
    return R"({"id":1,"width":)" + std::to_string(rows[0].size()) + R"(,"height":)" + std::to_string(rows.size()) +
           R"(,"tiles":[)" + tiles + R"(],"limitType":1,"limit":)" + std::to_string(limit) + R"(,"goals":[)" + goals +
           R"(],"availableColors":["Red","Orange","Yellow","Green","Blue","Purple"],"score1":100,"score2":200,"score3":300})";
  }

  match3::GameBoard* board() {
    engine::GameObject* g = Find("Board");
    return g ? g->GetComponent<match3::GameBoard>() : nullptr;
  }
  match3::fps* clock() {
    engine::GameObject* g = Find("GameScene");
    return g ? g->GetComponent<match3::fps>() : nullptr;
  }
  GameOver* gameOver() { return Find("GameOverManager")->GetComponent<GameOver>(); }
  std::string Cell(match3::Pos p) { return "Board/Cells/Cell_" + std::to_string(p.x) + "_" + std::to_string(p.y); }
  // Drags the tile at `a` onto its neighbour `b`, as a finger does.
  bool DragOnto(match3::Pos a, match3::Pos b) {
    const float step = board()->cellSize() * 100;  // 100 screen units per world unit
    return Drag(Cell(a), engine::Vector2((b.x - a.x) * step, (b.y - a.y) * step), 0.15f);
  }
  // Runs until the board is still again (at most `seconds`).
  void UntilStill(double seconds = 5) {
    for (int i = 0; i < seconds * 60; ++i) {
      Frames(1);
      if (board()->still()) return;
    }
  }
};

}  // namespace arena::test
