/*
 * Drives the lobby against a scripted server: team contest rows laid out beside ordinary ones, a
 * player without a clan, the cosmetics selector and shop, and the parser behind the contest list.
 * Most tests sign in, script the answers, show the lobby so that it sends its requests, and then
 * read rows, texts and recorded posts. The lobby is hidden before it is opened again, because
 * showing it is what loads it. Json builders supply answers with fixed times, so times left come
 * out exact. The last test needs no scene and calls the parser directly on two spellings of one
 * answer.
 */
#include "client/lobby/ContestRecords.h"
#include "tests/client/lobby/LobbyFixture.h"

namespace arena::lobby_test {
namespace {

// The defaults describe a contest with both of its 2 clan places taken and 5 players to a clan,
// where the player's clan has joined but the player has not. Entries of `extra` overwrite defaults
// key by key, so a test names just what differs. Values are texts, numbers included.
json TeamRow(int id, const std::string& name, json extra = json::object()) {
  json r = {{"id", std::to_string(id)}, {"no_clan", "2"}, {"no_player", "8"}, {"clanPlayers_joined", "3"},
            {"otherClanPlayers_joined", "5"}, {"type_id", "2"}, {"players_per_clan", "5"}, {"max_clan", "2"},
            {"min_clan", "2"}, {"max_lives", "0"}, {"entry_fee", "10"}, {"winners", "1"},
            {"total_winnings", "12.5"}, {"coin_winnings", "0"}, {"auto_renew", "0"}, {"tab_id", "1"},
            {"name", name}, {"fee_type", ""}, {"is_clan_joined", "1"}, {"is_player_joined", "0"},
            {"lives", "0"}, {"start_time", "2024-05-01 09:00:00"}, {"duration", "3"}};
  for (auto& [k, v] : extra.items()) r[k] = v;
  return r;
}

// The clock in the answer is fixed one hour after the start time in TeamRow, which makes the time
// left independent of the day the test runs.
std::string TeamAnswer(json rows) {
  return json{{"status", "success"}, {"current_time", "2024-05-01 10:00:00"}, {"row", rows}}.dump();
}

// The main list and the team list are separate requests, so either can arrive first. Both orders
// must end in the same layout, with neither answer wiping or misplacing the other's rows.
TEST_F(LobbyTest, TeamRowsFollowTheListWhicheverAnswerComesFirst) {
  SignIn();
  const json main = Answer(json::array({Contest(1, "Solo", 1)}));
  const std::string teams = TeamAnswer(json::array({
      TeamRow(60, "Open Team"),
      TeamRow(61, "My Team", {{"is_player_joined", "1"}, {"lives", "2"}, {"max_lives", "5"}}),
  }));
  // Team rows come after the ordinary contests of the category, and the joined team contest comes
  // before the open one although the answer lists it second.
  const std::vector<std::string> expected = {"CategoryHeader Category 1", "ContestRow Solo", "TeamContestRow My Team",
                                             "TeamContestRow Open Team"};
  for (bool clanFirst : {true, false}) {
    SCOPED_TRACE(clanFirst ? "clan answer first" : "main answer first");
    Find(kLobby)->SetActive(false);
    // The half second of delay moves from one answer to the other between the two rounds, which
    // forces the order of arrival.
    server().Answer("get_active_contests", platform::ScriptedAnswer::Json(main.dump(), clanFirst ? 0.5 : 0));
    server().Answer(kClanUrl, platform::ScriptedAnswer::Json(teams, clanFirst ? 0 : 0.5));
    fb()->isRewardLoaded = true;
    gm()->SELECTED_GAME_ID = 5;
    Find(kLobby)->SetActive(true);
    // One second outlasts the 0.5 second delay, so both answers are in before the layout is read.
    RunFor(1);
    EXPECT_EQ(Layout(), expected);
  }
  // Cells of the open and the joined team row.
  engine::GameObject* joined = Rows()[2];
  // Row positions match the layout list: 0 is the header, 1 the solo contest, 2 the joined team
  // row and 3 the open one.
  engine::GameObject* open = Rows()[3];
  EXPECT_EQ(joined->GetComponent<engine::Image>()->color, engine::Color::Hex("#EBFFEC"));
  EXPECT_TRUE(On(joined, "BtnPlay"));
  EXPECT_FALSE(On(joined, "BtnJoin"));
  // Hearts follow the 2 lives left, not the maximum of 5.
  EXPECT_EQ(HeartsOn(joined), 2);
  EXPECT_EQ(TextIn(open, "txt_contestId"), "60");
  // 2 clans of 5 players make 10 places.
  EXPECT_EQ(TextIn(open, "TotalPlayers/txt_totalPlayers"), "10");
  // Team 1 shows clanPlayers_joined, here 3, and team 2 shows otherClanPlayers_joined, here 5,
  // each against the 5 players per clan. The bars below use the same ratios: 3 / 5 = 0.6 and 5 / 5
  // = 1.
  EXPECT_EQ(TextIn(open, "Teams/Team1/txt_playersJoined"), "3/5 JOINED");
  EXPECT_EQ(TextIn(open, "Teams/Team2/txt_playersJoined"), "5/5 JOINED");
  EXPECT_FLOAT_EQ(open->FindChild("Teams/Team1/bar_front")->GetComponent<engine::Image>()->fillAmount, 0.6f);
  EXPECT_FLOAT_EQ(open->FindChild("Teams/Team2/bar_front")->GetComponent<engine::Image>()->fillAmount, 1.0f);
  EXPECT_EQ(TextIn(open, "txt_info1"), "Confirmed");
  EXPECT_EQ(open->FindChild("img_info1")->GetComponent<engine::Image>()->color, engine::Color::Hex("#3876C8"));
  EXPECT_EQ(TextIn(open, "TotalPrize/txt_prize"), "<color=#18C244>$</color> 12.5");
  EXPECT_EQ(TextIn(open, "BtnJoin"), "$ 10");
  EXPECT_EQ(TextIn(open, "LivesRemaining/txt_lives"), "Unlimited");
  // Start 09:00 plus a duration of 3 hours ends at 12:00, and the answer's own clock says 10:00,
  // which leaves 2 hours.
  EXPECT_EQ(TextIn(open, "TimeRemaining/txt_timeLeft"), "2h 0m");
  EXPECT_TRUE(On(open, "BtnJoin"));
  // The whole list is compared, so an added, dropped or reordered field fails here. This request
  // carries no login token, unlike the cosmetics posts below.
  EXPECT_EQ(LastPost(kClanUrl)->FieldNames(), (std::vector<std::string>{"game_id", "player_id", "version_no"}));
  EXPECT_EQ(gm()->clan_contestData->count(), 2);
}

// Which places count depends on whether the player's clan is in. If it is, the clan's own 5 player
// places decide; if not, the 2 clan places do, and free player places inside other clans do not
// help.
TEST_F(LobbyTest, TeamRowsOfferFullWhenNoPlaceIsLeft) {
  SignIn();
  struct Case {
    const char* name;
    json extra;
    bool full;
  };
  const std::vector<Case> cases = {
      {"my clan's places all taken", {{"clanPlayers_joined", "5"}}, true},
      {"one place left for my clan", {{"clanPlayers_joined", "4"}}, false},
      {"both clans in, mine not", {{"is_clan_joined", "0"}, {"clanPlayers_joined", "0"}}, true},
      {"a clan place left", {{"is_clan_joined", "0"}, {"no_clan", "1"}, {"clanPlayers_joined", "0"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Find(kLobby)->SetActive(false);
    // The main answer has no contests, so the team row is the single row and can be read at index
    // 0.
    OpenLobby(5, Answer(json::array()), true, TeamAnswer(json::array({TeamRow(60, "T", c.extra)})));
    ASSERT_EQ(Rows().size(), 1u);
    // Exactly one of the two buttons may show, so both are checked against the same flag.
    EXPECT_EQ(On(Rows()[0], "BtnFull"), c.full);
    EXPECT_EQ(On(Rows()[0], "BtnJoin"), !c.full);
  }
}

// A refused team list must not take the ordinary contests with it: they are still laid out, and
// the clan hint belongs to this tab, so switching to the bonus tab hides it.
TEST_F(LobbyTest, APlayerWithoutAClanIsShownTheWayToOne) {
  SignIn();
  OpenLobby(5, Answer(json::array({Contest(1, "Solo", 1)})), true,
            R"({"status":"not_in_clan","error":"Join a team"})");
  EXPECT_TRUE(IsActive(std::string(kLobby) + "/GoToClan"));
  EXPECT_EQ(Layout(), (std::vector<std::string>{"CategoryHeader Category 1", "ContestRow Solo"}));
  EXPECT_EQ(gm()->clan_contestData->status, -1);
  ASSERT_TRUE(Tap(std::string(kLobby) + "/BtnBonus"));
  EXPECT_FALSE(IsActive(std::string(kLobby) + "/GoToClan"));
}

// Between them the five entries cover each button choice: free and bought, free and not bought,
// priced in two fee types, and priced but already bought. The last entry repeats index 1 on
// purpose of order: the shop steps through the array as sent, not by "index".
json Cosmetics() {
  auto one = [](int id, int index, int prize, int bought, const char* name, const char* fee) {
    return json{{"id", std::to_string(id)}, {"index", std::to_string(index)}, {"prize", std::to_string(prize)},
                {"is_bought", std::to_string(bought)}, {"name", name}, {"fee_type", fee},
                {"description", std::string("About ") + name}};
  };
  return json::array({one(11, 0, 0, 1, "Classic", ""), one(12, 1, 0, 0, "Free Gift", ""),
                      one(13, 2, 100, 0, "Gold", "c"), one(14, 3, 10, 0, "Police", "wd"),
                      one(15, 1, 50, 1, "Owned", "d")});
}

// The label or the covering banner is chosen by game id: 4 names a car, 5 a player, and 6 gets the
// banner.
TEST_F(LobbyTest, TheSelectorIsLabelledForCarsAndPlayersAndCoveredOtherwise) {
  SignIn();
  const std::string banner = std::string(kLobby) + "/panel_selectCosmetics/Banner";
  const std::string label = std::string(kLobby) + "/panel_selectCosmetics/Btn/Text";
  OpenLobby(4, Answer(json::array()));
  EXPECT_EQ(Text(label), "Select Your Car");
  EXPECT_FALSE(IsActive(banner));
  Find(kLobby)->SetActive(false);
  OpenLobby(5, Answer(json::array()));
  EXPECT_EQ(Text(label), "Select Your Player");
  EXPECT_FALSE(IsActive(banner));
  Find(kLobby)->SetActive(false);
  OpenLobby(6, Answer(json::array()));
  EXPECT_TRUE(IsActive(banner));
  // Banners are stored from 0 while game ids start at 1, so game 6 takes picture 5.
  EXPECT_EQ(ImageOf(banner), lobby()->small_gameBanners[5]);
}

// The selected cosmetic offers no button. Otherwise an item that is bought or costs 0 can be
// equipped, and the rest can be bought, so "Free Gift" shows Equip although is_bought is 0.
TEST_F(LobbyTest, TheShopOffersBuyOrEquipByWhatThePlayerOwns) {
  SignIn();
  OpenLobby(5, Answer(json::array(), json::array(), json::array(), Cosmetics(), /*selected=*/11));
  const std::string shop = std::string(kLobby) + "/cosmetics_panel";
  ASSERT_TRUE(Tap(std::string(kLobby) + "/panel_selectCosmetics/Btn"));
  // The selected cosmetic shows with neither button, and its small picture on the selector.
  EXPECT_EQ(Text(shop + "/txt_name"), "Classic");
  EXPECT_FALSE(IsActive(shop + "/BtnBuy"));
  EXPECT_FALSE(IsActive(shop + "/BtnEquip"));
  EXPECT_EQ(ImageOf(std::string(kLobby) + "/panel_selectCosmetics/Btn/img"), gm()->cosmetics_small[0]);
  EXPECT_EQ(Rows((shop + "/Thumbnails").c_str()).size(), 5u);
  struct Step {
    const char* name;
    bool buy, equip;
    const char* buyLabel;
  };
  const std::vector<Step> steps = {{"Free Gift", false, true, nullptr},
                                   {"Gold", true, false, "BUY (<color=#ffb700>*</color>100)"},
                                   {"Police", true, false, "BUY (<color=#18C244>$</color>10)"},
                                   {"Owned", false, true, nullptr},
                                   {"Owned", false, true, nullptr}};  // the last arrow stops at the end
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(Tap(shop + "/BtnNext"));
    EXPECT_EQ(Text(shop + "/txt_name"), s.name);
    EXPECT_EQ(IsActive(shop + "/BtnBuy"), s.buy);
    EXPECT_EQ(IsActive(shop + "/BtnEquip"), s.equip);
    // A null label stands for a hidden Buy button, whose text is not compared.
    if (s.buyLabel) {
      EXPECT_EQ(Text(shop + "/BtnBuy/Text"), s.buyLabel);
    }
  }
  // Four steps back reach the first item from the last, so six calls also check that going back
  // stops at the start.
  for (int i = 0; i < 6; ++i) lobby()->PreviousCosmetics();
  EXPECT_EQ(Text(shop + "/txt_name"), "Classic");
  EXPECT_FALSE(IsActive(shop + "/BtnEquip"));  // the selected one
}

TEST_F(LobbyTest, BuyingAsksFirstPostsOnceAndReloadsTheLobby) {
  SignIn();
  OpenLobby(5, Answer(json::array(), json::array(), json::array(), Cosmetics()));
  const std::string shop = std::string(kLobby) + "/cosmetics_panel";
  const std::string popup = std::string(kLobby) + "/confirmCosmeticPopup/PopUp/Panel";
  ASSERT_TRUE(Tap(std::string(kLobby) + "/panel_selectCosmetics/Btn"));
  // The counter is put on position 2 so that one tap on Next lands on position 3, "Police" with id
  // 14.
  lobby()->cosmetic_cntr = 2;
  ASSERT_TRUE(Tap(shop + "/BtnNext"));  // "Police", fee type "wd"
  ASSERT_TRUE(Tap(shop + "/BtnBuy"));
  EXPECT_EQ(Text(popup + "/txt_carName"), "Police");
  EXPECT_EQ(Text(popup + "/txt_cosmeticId"), "14");
  EXPECT_EQ(Text(popup + "/txt_feeType"), "You can not purchase this item with bonus money");
  EXPECT_EQ(Text(popup + "/BtnBuy/Text"), "BUY ($10)");

  // A failure leaves the popup and the shop open under the error popup.
  server().AnswerJson("buy_cosmetics", R"({"status":"failed","error":"Not enough money"})");
  ASSERT_TRUE(Tap(popup + "/BtnBuy"));
  Frames(2);
  EXPECT_TRUE(IsActive(popup));
  EXPECT_TRUE(IsActive(shop));
  EXPECT_EQ(Text("Canvas/error_popUp/Panel/Text"), "Not enough money");
  Find("Canvas/error_popUp")->SetActive(false);

  // Two taps while the purchase is in flight post once.
  server().ClearRecord();
  // Hold keeps the answer back until Release, so both taps fall while the first purchase is still
  // open.
  server().Hold("buy_cosmetics", R"({"status":"success"})");
  ASSERT_TRUE(Tap(popup + "/BtnBuy"));
  ASSERT_TRUE(Tap(popup + "/BtnBuy"));
  EXPECT_EQ(server().CountTo("buy_cosmetics"), 1);
  EXPECT_EQ(LastPost("buy_cosmetics")->fields,
            (std::vector<std::pair<std::string, std::string>>{
                {"cosmetics_id", "14"}, {"player_id", "7"}, {"version_no", std::to_string(gm()->VERSION_NO)},
                {"login_token", "tok-7"}}));
  server().Release("buy_cosmetics");
  // The answer has to be handled, the popup and shop closed and the lobby requested again before
  // the checks.
  Frames(3);
  EXPECT_FALSE(IsActive(std::string(kLobby) + "/confirmCosmeticPopup"));
  EXPECT_FALSE(IsActive(shop));
  // the lobby and its team list again
  EXPECT_EQ(server().CountTo("get_active_contests"), 1);
  // The team list is counted under its full clan address, because the bare endpoint name stands
  // for the main address.
  EXPECT_EQ(server().CountTo(test::ClanUrl("get_active_contests")), 1);
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"availableGames_panel", "availableContest_panel"}));
}

// Unlike a purchase, the equip post also names the game, since the choice is made for the selected
// game.
TEST_F(LobbyTest, EquippingPostsTheGameAndReloads) {
  SignIn();
  OpenLobby(5, Answer(json::array(), json::array(), json::array(), Cosmetics()));
  ASSERT_TRUE(Tap(std::string(kLobby) + "/panel_selectCosmetics/Btn"));
  lobby()->cosmetic_cntr = 0;
  ASSERT_TRUE(Tap(std::string(kLobby) + "/cosmetics_panel/BtnNext"));  // "Free Gift"
  // Clearing the record drops the requests of the first opening, so the count at the end can only
  // come from the reload.
  server().ClearRecord();
  server().AnswerJson("select_cosmetics", R"({"status":"success"})");
  ASSERT_TRUE(Tap(std::string(kLobby) + "/cosmetics_panel/BtnEquip"));
  Frames(3);
  EXPECT_EQ(LastPost("select_cosmetics")->fields,
            (std::vector<std::pair<std::string, std::string>>{
                {"cosmetics_id", "12"}, {"player_id", "7"}, {"game_id", "5"},
                {"version_no", std::to_string(gm()->VERSION_NO)}, {"login_token", "tok-7"}}));
  EXPECT_FALSE(IsActive(std::string(kLobby) + "/cosmetics_panel"));
  EXPECT_GE(server().CountTo("get_active_contests"), 1);
}

// Every value must read alike whether the server sends 7 or "7". The live contest times are also
// unusable in three ways, null, unreadable and absent, and each falls back to the default time.
TEST(ContestRecordsTest, AnswersReadTheSameFromNumbersAndTexts) {
  const std::string asText = json{{"status", "success"}, {"current_time", "2024-05-01 22:30:00"},
                                  {"row", json::array({{{"id", "7"}, {"entry_fee", "10"}, {"duration", "4"},
                                                        {"total_winnings", "12.5"}, {"start_time", "2024-05-01 22:00:00"},
                                                        {"is_player_joined", "0"}, {"lives", "3"}}})},
                                  {"cosmetics", json::array()}, {"selected_cosmetics_id", "9"},
                                  {"live_contests", json::array({{{"type_id", "3"}, {"start", nullptr}, {"end", "x"}}})}}
                                 .dump();
  const std::string asNumbers = json{{"status", "success"}, {"current_time", "2024-05-01 22:30:00"},
                                     {"row", json::array({{{"id", 7}, {"entry_fee", 10}, {"duration", 4},
                                                           {"total_winnings", 12.5}, {"start_time", "2024-05-01 22:00:00"},
                                                           {"is_player_joined", 0}, {"lives", 3}}})},
                                     {"cosmetics", json::array()}, {"selected_cosmetics_id", 9},
                                     {"live_contests", json::array({{{"type_id", 3}, {"start", nullptr}}})}}
                                    .dump();
  for (const std::string& body : {asText, asNumbers}) {
    auto [c, l] = ParseActiveContests(body);
    ASSERT_TRUE(c->status);
    ASSERT_EQ(c->count(), 1);
    EXPECT_EQ(c->contest_id[0], 7);
    EXPECT_FLOAT_EQ(c->total_winnings[0], 12.5f);
    // The end is computed from start and duration and has to roll over midnight into the next day.
    EXPECT_EQ(c->end_time[0], *DateTime::Parse("2024-05-02 02:00:00"));  // 22:00 plus 4 hours
    EXPECT_EQ(c->lives[0], -1);                                        // not joined, whatever "lives" says
    EXPECT_EQ(c->selected_cosmeticsId, 0);                              // no cosmetics: not read
    ASSERT_EQ(l->count(), 1);
    EXPECT_EQ(l->start_time[0], DateTime());
    EXPECT_EQ(l->end_time[0], DateTime());
  }
  auto [empty, none] = ParseActiveContests(R"({"status":"success","row":[],"tabs":[],"cosmetics":[],"live_contests":[]})");
  EXPECT_TRUE(empty->status);
  EXPECT_EQ(empty->count(), 0);
  // With a status other than success the error text is kept and the rows are ignored, even though
  // one was sent. An empty but successful answer, just above, is a valid list of 0 contests.
  auto [failed, unused] = ParseActiveContests(R"({"status":"empty","error":"none","row":[{"id":"1"}]})");
  EXPECT_FALSE(failed->status);
  EXPECT_EQ(failed->error, "none");
  EXPECT_EQ(failed->count(), 0);
}

}  // namespace
}  // namespace arena::lobby_test
