#pragma once
// The home tab and the contest lobby on the scene harness: a signed-in
// player in "LoginScene", answers built from small row descriptions, and
// readers of the lobby list as the player sees it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client/ads/FacebookAdsManager.h"
#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/lobby/GameSelectionScreen.h"
#include "client/lobby/GetAvailableContest.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/ScrollRect.h"
#include "tests/client/ClientFixtures.h"
#include "tests/support/ListRows.h"

namespace arena::lobby_test {

using nlohmann::json;

inline constexpr const char* kHome = "Canvas/TabHandler/availableGames_panel";
inline constexpr const char* kLobby = "Canvas/TabHandler/availableContest_panel";
inline constexpr const char* kList = "Canvas/TabHandler/availableContest_panel/ContestList/Viewport/Content";
inline constexpr const char* kClanUrl = "https://arena.test/admin/clan/get_active_contests";
inline constexpr const char* kGames = "Canvas/TabHandler/availableGames_panel/GameList/Viewport/Content";

// One contest of a lobby answer; every value as text, as the server sends it.
inline json Contest(int id, const std::string& name, int category = 1, json extra = json::object()) {
  json r = {{"id", std::to_string(id)},    {"name", name},           {"description", "Cash contest"},
            {"type_id", "1"},              {"no_player", "3"},       {"min_players", "0"},
            {"max_players", "10"},         {"entry_fee", "10"},      {"fee_type", ""},
            {"lives", "0"},                {"max_lives", "3"},       {"winners", "3"},
            {"total_winnings", "100"},     {"coin_winnings", "0"},   {"start_time", "2024-05-01 08:00:00"},
            {"duration", "24"},            {"auto_renew", "0"},      {"tab_id", "1"},
            {"is_super", "0"},             {"is_instant", "0"},      {"category_id", std::to_string(category)},
            {"category_name", "Category " + std::to_string(category)},
            {"category_description", "About " + std::to_string(category)},
            {"is_player_joined", "0"}};
  for (auto& [k, v] : extra.items()) r[k] = v;
  return r;
}

inline json LiveContest(int type, const std::string& name, int category = 4) {
  return {{"type_id", std::to_string(type)}, {"max_players", "2"}, {"max_lives", "1"}, {"game_world", "1"},
          {"entry_fee", "5"}, {"is_instant", "1"}, {"is_live", "1"}, {"min_players", "2"}, {"winners", "1"},
          {"duration", "1"}, {"total_winnings", "9"}, {"coin_winnings", "0"}, {"auto_renew", "1"}, {"is_super", "0"},
          {"tab_id", "1"}, {"category_id", std::to_string(category)}, {"start", nullptr}, {"end", nullptr},
          {"fee_type", ""}, {"name", name}, {"description", "Battle"}, {"category_name", "Live"},
          {"category_description", "Play now"}};
}

inline json Answer(json rows, json live = json::array(), json tabs = json::array(), json cosmetics = json::array(),
                   int selected = 0) {
  return {{"status", "success"}, {"error", ""},       {"current_time", "2024-05-01 10:00:00"},
          {"tabs", tabs},        {"row", rows},       {"cosmetics", cosmetics},
          {"selected_cosmetics_id", std::to_string(selected)}, {"live_contests", live}};
}

class LobbyTest : public test::LoginSceneTest {
 protected:
  // Signed in and in the lobby, the home tab showing.
  void SignIn(bool tutorial = false) {
    Load("LoginScene");
    Frames(2);
    gm()->PLAYER_ID = 7;
    gm()->LOGIN_TOKEN = "tok-7";
    gm()->IS_TUTORIAL = tutorial ? 1 : 0;
    eh()->login_panel->SetActive(false);
    tabs()->gameObject()->SetActive(true);
    Frames(2);
  }
  // Opens the contest lobby of a game, answered with `answer`.
  // The clan address answers `clanAnswer` (no team contests by default).
  void OpenLobby(int gameId, const json& answer, bool rewardReady = true,
                 const std::string& clanAnswer = R"({"status":"success","current_time":"2024-05-01 10:00:00","row":[]})") {
    server().AnswerJson("get_active_contests", answer.dump());
    server().AnswerJson(kClanUrl, clanAnswer);
    gm()->SELECTED_GAME_ID = gameId;
    gm()->SELECTED_GAME_NAME = "Game " + std::to_string(gameId);
    fb()->isRewardLoaded = rewardReady;
    Find(kLobby)->SetActive(true);
    Frames(3);
  }

  GameManager* gm() { return GameManager::instance; }
  ErrorHandler* eh() { return Find("Canvas/ErrorHandler")->GetComponent<ErrorHandler>(); }
  MainTabHandler* tabs() { return eh()->tabHandler.get(); }
  GetAvailableContest* lobby() { return Find(kLobby)->GetComponent<GetAvailableContest>(); }
  GameSelectionScreen* home() { return Find(kHome)->GetComponent<GameSelectionScreen>(); }
  FacebookAdsManager* fb() { return Find("Canvas/AdsManager")->GetComponentInChildren<FacebookAdsManager>(true); }

  // The objects of a list, in order, that the player sees.
  std::vector<engine::GameObject*> Rows(const char* list = kList) {
    std::vector<engine::GameObject*> out;
    for (auto& c : Find(list)->transform().children())
      if (c->activeSelf()) out.push_back(c.get());
    return out;
  }
  // A list of recycled rows holds rows only near the view: the player
  // scrolls an item into view to see it. The row is the item's until the
  // list scrolls again.
  engine::GameObject* RowAt(int item, const char* list = kList) { return test::ListRow(Find(list), item); }
  int ItemCount(const char* list = kList) { return test::ListCount(Find(list)); }
  static std::string Label(engine::GameObject* r) {
    if (!r) return "<no row>";
    std::string title;
    for (const char* t : {"txt_name", "Text1", "txt_contestName"})
      if (auto* g = r->FindChild(t)) title = g->GetComponent<engine::Text>()->text;
    return title.empty() ? r->name() : r->name() + " " + title;
  }
  // Each row of the whole list as a short label, its kind and its title,
  // scrolled through from the top; the list is left at its top.
  std::vector<std::string> Layout(const char* list = kList) {
    std::vector<std::string> out;
    if (!Find(list)->GetComponent<engine::RecycledList>()) {
      for (engine::GameObject* r : Rows(list)) out.push_back(Label(r));
      return out;
    }
    for (int i = 0; i < ItemCount(list); ++i)
      if (engine::GameObject* r = RowAt(i, list)) out.push_back(Label(r));  // none: lifted out of the list
    if (ItemCount(list) > 0) RowAt(0, list);
    return out;
  }
  static std::string TextIn(engine::GameObject* row, const char* path) {
    engine::GameObject* g = row->FindChild(path);
    if (!g) return "<missing " + std::string(path) + ">";
    if (auto* t = g->GetComponent<engine::Text>()) return t->text;
    if (auto* t = g->GetComponentInChildren<engine::Text>(true)) return t->text;
    return "<no text>";
  }
  static bool On(engine::GameObject* row, const char* path) {
    engine::GameObject* g = row->FindChild(path);
    return g && g->activeSelf();
  }
  static int HeartsOn(engine::GameObject* row, const char* lives = "LivesRemaining/Lives") {
    int n = 0;
    for (auto& h : row->FindChild(lives)->transform().children()) n += h->activeSelf() ? 1 : 0;
    return n;
  }
  std::vector<std::string> StackNames() {
    std::vector<std::string> out;
    BackStack& s = tabs()->currentVisibleObject;
    for (int i = 0; i < s.size(); ++i) out.push_back(s.At(i) ? s.At(i)->name() : "<gone>");
    return out;
  }
};

}  // namespace arena::lobby_test
