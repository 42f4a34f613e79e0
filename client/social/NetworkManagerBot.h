#pragma once
// The simulated opponent search of a bot battle, and its rematch: a second
// "join_bot" with the same bot, then the battle scene of the game.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/UI.h"
#include "platform/http/Form.h"

namespace arena {

class Contest;
class ErrorHandler;

class NetworkManagerBot : public engine::Component {
 public:
  NetworkManagerBot() : enterTheContestBot_url("join_bot") {}
  NetworkManagerBot(const NetworkManagerBot&) = default;

  platform::Form form;
  std::string enterTheContestBot_url;
  std::vector<engine::TexturePtr> dummy_images;
  engine::Ref<engine::RawImage> user2_img;
  engine::Ref<engine::GameObject> panel_lobby;
  engine::Ref<engine::GameObject> panel_battleResultBot;
  engine::Ref<engine::GameObject> panel_gameLoader;
  engine::Ref<engine::GameObject> p1_img, p2_img;
  engine::Ref<engine::GameObject> p1_name, p2_name;
  engine::Color on_color{0.09f, 0.76f, 0.27f, 1};
  // The match box's colour while searching.
  engine::Color off_color{0.23f, 0.27f, 0.34f, 1};
  engine::Color green{0.09f, 0.76f, 0.27f, 1};
  engine::Color blue{0.18f, 0.29f, 0.46f, 1};
  engine::Ref<ErrorHandler> errorHandler;
  // The scene's join controller: the rematch is a paid join and shares its guard.
  engine::Ref<Contest> contest;

  // Starts the search on the lobby and battle result panels; returns at once.
  void FindBot();
  void FindOpponent();
  void ScrollDummyImages();
  void RematchBot();
  void BotAcceptInvite();
  engine::Task RequestEnterContestBot(int botId, int contestTypeId);
  engine::Task LoadLevel(std::string scene);
  void CloseBattle();

  void Awake() override;

 private:
  void Matched(engine::GameObject* panel);
};

// The battle scene of a game id; empty for an id outside 1 to 8.
std::string BotSceneForGame(int gameId);

}  // namespace arena
