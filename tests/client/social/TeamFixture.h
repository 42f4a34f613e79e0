/*
 * Builds clan_info answers as JSON and opens the team tab with them, so that a test spells out
 * just the fields it is about. TeamRow and Member make the parts, ClanAnswer joins them, and
 * OpenTeam scripts the result before it taps the tab, because the tap sends the request. Row,
 * Rows, TextOf and Shown then read the lists, whether their rows are recycled or plain children.
 */
#pragma once
// The Team tab, the Challenges tab and the invitations panel of "LoginScene"
// on the scripted server, with a signed-in player and answers built in code.
#include <nlohmann/json.hpp>

#include <string>

#include "client/core/GameManager.h"
#include "engine/ui/UI.h"
#include "tests/client/ClientFixtures.h"
#include "tests/support/ListRows.h"

namespace arena::test {

using nlohmann::json;

inline constexpr const char* kTeam = "Canvas/TabHandler/team_panel";
inline constexpr const char* kActive = "Canvas/TabHandler/team_panel/panel_inClan/ActiveContests/Viewport/Content";
inline constexpr const char* kCompleted =
    "Canvas/TabHandler/team_panel/panel_inClan/CompletedContests/Viewport/Content";

// One team contest row of the clan answer; fields override the defaults.
inline json TeamRow(json over = json::object()) {
  // Numbers are given as texts here. There is no "lives" key, which suits the default of a player
  // who has not joined; the tests that set is_player_joined to 1 pass lives too.
  json r = {{"id", "901"},          {"game_id", "5"},          {"no_clan", "2"},
            {"no_player", "5"},     {"clanPlayers_joined", "2"}, {"otherClanPlayers_joined", "3"},
            {"type_id", "1"},       {"players_per_clan", "5"},  {"max_clan", "4"},
            {"min_clan", "0"},      {"max_lives", "3"},          {"entry_fee", "0"},
            {"fee_type", ""},       {"total_winnings", "500"},   {"coin_winnings", "0"},
            {"clan_winnings", "0"}, {"is_result", "0"},          {"is_active", "1"},
            {"is_cancel", "0"},     {"name", "Cricket Team Clash"}, {"game_name", "Cricket"},
            {"is_clan_joined", "1"}, {"is_player_joined", "0"},  {"start_time", "2026-05-01 10:00:00"},
            {"duration", "30"}};
  // An override replaces a default or adds a key that the defaults lack, such as lives.
  for (auto& [k, v] : over.items()) r[k] = v;
  return r;
}

// Both picture fields default to JSON null, so the keys are present even for a member without
// pictures.
inline json Member(int id, const std::string& name, json fb = nullptr, json pic = nullptr) {
  return {{"id", std::to_string(id)}, {"name", name}, {"fb_pic_url", fb}, {"profile_pic", pic}};
}

// A success answer of "clan_info" for player 7's team "Tigers".
inline json ClanAnswer(json active = json::array(), json completed = json::array()) {
  return {{"status", "success"},
          {"error", ""},
          {"is_leader", "1"},
          {"leader_player_id", "7"},
          {"clan_id", "42"},
          {"clan_name", "Tigers"},
          {"clan_tag", "TIG42X"},
          {"clan_wins", "0"},
          {"clan_logoId", "4"},
          {"players", json::array({Member(7, "Asha"), Member(8, "Ravi"), Member(9, "Meera")})},
          {"current_time", "2026-05-01 12:00:00"},
          {"active_contests", active},
          {"comp_contests", completed}};
}

class TeamSceneTest : public LoginSceneTest {
 protected:
  GameManager* gm() { return GameManager::instance; }
  void SetUp() override {
    // The base fixture and the scene come first, as the fields below are set on the running
    // GameManager. Player 7 is also the leader and the first member in ClanAnswer.
    LoginSceneTest::SetUp();
    Load("LoginScene");
    gm()->PLAYER_ID = 7;
    gm()->LOGIN_TOKEN = "tok";
    gm()->VERSION_NO = 12;
    gm()->IS_STORE_BUILD = false;
    Find("Canvas/RegisterPanel")->SetActive(false);
    Find("Canvas/TabHandler")->SetActive(true);
    Frames(1);
  }
  // The 0.2 s lets an undelayed answer arrive and be handled. Tests that open the tab again go to
  // Home first.
  void OpenTeam(const json& answer) {
    server().AnswerJson(ClanUrl("clan_info"), answer.dump());
    Tap("Canvas/TabHandler/TabBar/BtnTeam");
    RunFor(0.2);
  }
  // Leaves the team tab and comes back, which asks for the team again.
  void ReopenTeam() {
    // Unlike OpenTeam this neither scripts an answer nor lets time run: the caller does the first
    // before and the second after.
    Tap("Canvas/TabHandler/TabBar/BtnHome");
    Tap("Canvas/TabHandler/TabBar/BtnTeam");
  }
  // A list of recycled rows is read by its records, each scrolled into view.
  engine::GameObject* Row(const char* content, int i) {
    engine::GameObject* c = Find(content);
    if (!c) return nullptr;
    if (RecycledRows(c)) return ListRow(c, i);
    int n = 0;
    // The count moves on for active children alone, since && stops at a hidden one: with hidden,
    // active, active, index 1 is the third child.
    for (auto& ch : c->transform().children())
      if (ch->activeSelf() && n++ == i) return ch.get();
    return nullptr;
  }
  int Rows(const char* content) {
    engine::GameObject* c = Find(content);
    // A recycled list is counted by its records: 1000 contests give 1000 although few row objects
    // exist.
    if (RecycledRows(c)) return ListCount(c);
    int n = 0;
    if (c)
      for (auto& ch : c->transform().children()) n += ch->activeSelf() ? 1 : 0;
    return n;
  }
  static std::string TextOf(engine::GameObject* row, const char* path) {
    engine::GameObject* g = row ? row->FindChild(path) : nullptr;
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    // A missing object or text yields a marker with its path, so a failed comparison says what was
    // not found instead of crashing.
    return t ? t->text : "<missing " + std::string(path) + ">";
  }
  static bool Shown(engine::GameObject* row, const char* path) {
    engine::GameObject* g = row ? row->FindChild(path) : nullptr;
    // A child under a hidden parent counts as not shown, and so does one that does not exist.
    return g && g->activeInHierarchy();
  }
};

}  // namespace arena::test
