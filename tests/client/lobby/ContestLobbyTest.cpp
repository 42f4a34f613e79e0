/*
 * Opens the contest lobby on made-up server answers and checks what the player would see: the
 * order of the rows, their texts and buttons, the tabs, the tutorial overlay and the stack that
 * Back walks. A test signs in, gives OpenLobby a game id, an answer and whether a rewarded video
 * is ready, and reads the list through Layout, one string per item. Taps and direct calls on the
 * lobby then change the state and the list is read again. The parsed answer stays in
 * available_contestData, from which the group buttons can rebuild the list.
 */
#include "tests/client/lobby/LobbyFixture.h"

namespace arena::lobby_test {
namespace {

// Every kind of row the bonus group lists: live rows, joined rows, open rows
// under headers with the two ads, a full contest; and the ones it leaves out.
json EveryKind() {
  // Three rows are there to be left out of the bonus group's first tab: 106 is full but has
  // auto_renew, 107 is a super contest and 108 belongs to tab 2. Contest 105 is just as full but
  // sets no auto_renew, and it is listed.
  json rows = json::array({
      Contest(101, "Joined Cash", 2, {{"is_player_joined", "1"}, {"lives", "2"}, {"max_lives", "5"}}),
      Contest(102, "Joined Instant", 2,
              {{"is_player_joined", "1"}, {"lives", "4"}, {"max_lives", "5"}, {"is_instant", "1"}}),
      Contest(103, "Free", 7, {{"entry_fee", "0"}, {"min_players", "5"}}),
      Contest(104, "Coins", 7,
              {{"fee_type", "c"}, {"entry_fee", "50"}, {"total_winnings", "0"}, {"coin_winnings", "500"},
               {"max_lives", "5"}}),
      Contest(105, "Full", 9, {{"no_player", "10"}, {"max_lives", "0"}, {"total_winnings", "100"},
                               {"coin_winnings", "500"}}),
      Contest(106, "Full Renewing", 9, {{"no_player", "10"}, {"auto_renew", "1"}}),
      Contest(107, "Super One", 7, {{"is_super", "1"}}),
      Contest(108, "Second Tab", 7, {{"tab_id", "2"}}),
  });
  json live = json::array({LiveContest(41, "Battle A"), LiveContest(42, "Battle B")});
  // Tab numbers count within a group, so 1 appears twice and is_bonus tells the two apart. The
  // super group gets two tabs and the bonus group one, which is why Tab2 is hidden while the bonus
  // group is shown.
  json tabs = json::array({{{"tab_no", "1"}, {"name", "Hot"}, {"description", "Hot super"}, {"is_bonus", "0"}},
                           {{"tab_no", "2"}, {"name", "Big"}, {"description", "Big super"}, {"is_bonus", "0"}},
                           {{"tab_no", "1"}, {"name", "All"}, {"description", "All bonus"}, {"is_bonus", "1"}}});
  return Answer(rows, live, tabs);
}

TEST_F(LobbyTest, ALargeLobbyAnswerIsLoggedOnceAsItsFirstKilobyteAndLength) {
  SignIn();
  json rows = json::array();
  for (int i = 0; i < 300; ++i) rows.push_back(Contest(1000 + i, "Contest " + std::to_string(i)));
  const std::string body = Answer(rows).dump();
  // With a short answer the checks below would pass even if nothing were cut.
  ASSERT_GT(body.size(), 100000u);
  OpenLobby(5, Answer(rows));
  int lines = 0;
  for (const std::string& line : log()) {
    EXPECT_LT(line.size(), 1200u) << line.substr(0, 120);
    // Adds 1 for a line that holds the first contest's name and 0 otherwise. The name lies early
    // enough in the answer to survive the cut, so a second copy in the log would raise the count
    // to 2.
    lines += line.find(R"("name":"Contest 0")") != std::string::npos;
  }
  EXPECT_EQ(lines, 1);  // the transport's line, and no screen's copy
  // The logged length is that of the whole answer, not of the part that was kept.
  EXPECT_TRUE(Logged(" (" + std::to_string(body.size()) + " bytes)"));
}

TEST_F(LobbyTest, TheBonusGroupListsEveryKindOfRowInOrder) {
  SignIn();
  OpenLobby(5, EveryKind());
  // Joined rows follow the live ones without a category header: 101 and 102 are in category 2, yet
  // no header for 2 appears. Only open rows are grouped by category.
  EXPECT_EQ(Layout(), (std::vector<std::string>{
                          "CategoryHeader Live", "LiveRow Battle A", "LiveRow Battle B", "ContestRow Joined Cash",
                          "ContestRow Joined Instant", "InListAd1", "CategoryHeader Category 7", "ContestRow Free",
                          "ContestRow Coins", "InListAd2", "CategoryHeader Category 9", "ContestRow Full"}));
  // Three headers, two live rows, two joined rows, two ads and three open rows make twelve. RowAt
  // counts from 0 over all of them, so the first live row is 1 and the full contest is 11.
  ASSERT_EQ(ItemCount(), 12);
  engine::GameObject* live = RowAt(1);
  EXPECT_EQ(TextIn(live, "txt_contestType"), "41");
  EXPECT_EQ(TextIn(live, "BtnJoin"), "# 5");
  EXPECT_EQ(TextIn(live, "Winners/txt_winners"), "1 Winners");

  engine::GameObject* joined = RowAt(3);
  EXPECT_EQ(joined->GetComponent<engine::Image>()->color, engine::Color::Hex("#EBFFEC"));
  EXPECT_EQ(TextIn(joined, "txt_contestId"), "101");
  EXPECT_FALSE(On(joined, "BtnJoin"));
  EXPECT_TRUE(On(joined, "BtnPlay"));
  EXPECT_FALSE(On(joined, "BtnLeaderboard"));
  // A joined row goes by the lives left, not by max_lives: 2 of 5 lights two hearts. Larger counts
  // are written out, as the instant row's 4 and the coin row's 5 below.
  EXPECT_EQ(HeartsOn(joined), 2);
  EXPECT_EQ(TextIn(joined, "EntryFee/txt_entryFee"), "<color=#18C244>$</color> 10");
  EXPECT_EQ(TextIn(joined, "TotalPrize/currency_icon"), "<color=#18C244>$</color>");
  EXPECT_EQ(TextIn(joined, "TotalPrize/txt_price"), "100");
  EXPECT_EQ(TextIn(joined, "PlayersJoined/txt_spotsLeft"), "3/10 players joined");
  // This row sets no min_players and counts as confirmed, while the free row below asks for 5
  // players and is still waiting.
  EXPECT_EQ(TextIn(joined, "PlayersJoined/txt_description"), "Confirmed");
  EXPECT_EQ(TextIn(joined, "TimeRemaining/txt_timeLeft"), "22h 0m");

  engine::GameObject* instant = RowAt(4);
  // With is_instant set, a joined row offers the leaderboard in place of the play button.
  EXPECT_FALSE(On(instant, "BtnPlay"));
  EXPECT_TRUE(On(instant, "BtnLeaderboard"));
  EXPECT_EQ(TextIn(instant, "LivesRemaining/txt_lives"), "4 lives");

  engine::GameObject* header = RowAt(6);
  EXPECT_EQ(TextIn(header, "Text2"), "About 7");

  engine::GameObject* free = RowAt(7);
  EXPECT_EQ(TextIn(free, "BtnJoin"), "FREE");
  EXPECT_EQ(TextIn(free, "EntryFee/txt_entryFee"), "FREE");
  EXPECT_TRUE(On(free, "img_free"));
  EXPECT_TRUE(On(free, "BtnJoin"));
  EXPECT_FALSE(On(free, "BtnPlay"));
  EXPECT_EQ(TextIn(free, "txt_moneyType"), "Cash contest");
  EXPECT_EQ(TextIn(free, "PlayersJoined/txt_description"), "Will be confirmed when minimum 5 players join");
  EXPECT_EQ(free->FindChild("PlayersJoined/txt_description")->GetComponent<engine::Text>()->color,
            engine::Color::Hex("#E00A0A"));
  // The bar shows joined players over places, 3 / 10, and not progress towards the minimum of 5,
  // which would give 0.6.
  EXPECT_FLOAT_EQ(free->FindChild("PlayersJoined/bar_front")->GetComponent<engine::Image>()->fillAmount, 0.3f);
  EXPECT_EQ(HeartsOn(free), 3);
  EXPECT_EQ(free->FindChild("Img_logo")->GetComponent<engine::Image>()->sprite, gm()->league_icons[1]);

  engine::GameObject* coins = RowAt(8);
  // A fee_type of c makes the fee a coin amount, so the 50 carries the coin mark instead of the
  // dollar sign.
  EXPECT_EQ(TextIn(coins, "BtnJoin"), "<color=#ffb700>*</color> 50");
  EXPECT_EQ(TextIn(coins, "EntryFee/txt_entryFee"), "<color=#ffb700>*</color> 50");
  EXPECT_FALSE(On(coins, "img_free"));
  // With no cash prize the coin prize takes over both the mark and the amount. The full contest
  // below has both prizes, and there the cash comes first and the coins follow in the same text
  // with their own mark.
  EXPECT_EQ(TextIn(coins, "TotalPrize/currency_icon"), "<color=#ffb700>*</color>");
  EXPECT_EQ(TextIn(coins, "TotalPrize/txt_price"), "500");
  EXPECT_EQ(TextIn(coins, "LivesRemaining/txt_lives"), "5 lives");
  EXPECT_EQ(HeartsOn(coins), 0);

  // Ten players fill the ten places, so the full button replaces both join and play. A max_lives
  // of 0 means no limit, not that no lives are left.
  engine::GameObject* full = RowAt(11);
  EXPECT_FALSE(On(full, "BtnJoin"));
  EXPECT_FALSE(On(full, "BtnPlay"));
  EXPECT_TRUE(On(full, "BtnFull"));
  EXPECT_EQ(TextIn(full, "LivesRemaining/txt_lives"), "Unlimited");
  EXPECT_EQ(TextIn(full, "TotalPrize/txt_price"), "100 <color=#ffb700>*</color> 500");

  // The group's marks and description agree with the list.
  EXPECT_TRUE(IsActive(std::string(kLobby) + "/BtnBonus/selected"));
  EXPECT_FALSE(IsActive(std::string(kLobby) + "/BtnSuper/selected"));
  EXPECT_EQ(Text(std::string(kLobby) + "/GroupInfo/tab_description"),
            "All prizes are added to either your Winnings or Bonus wallet. Withdraw limits applicable.");
  EXPECT_EQ(Text(std::string(kLobby) + "/txt_tabDescription"), "All bonus");
  EXPECT_TRUE(IsActive(std::string(kLobby) + "/Tab1"));
  EXPECT_FALSE(IsActive(std::string(kLobby) + "/Tab2"));
  EXPECT_FALSE(IsActive("Canvas/loading_screenLeague"));
  // The form of the request, in order.
  EXPECT_EQ(LastPost("get_active_contests")->FieldNames(),
            (std::vector<std::string>{"game_id", "player_id", "version_no"}));
  EXPECT_EQ(LastPost("get_active_contests")->Field("game_id"), "5");
}

// An ad goes in before a category header once a contest row stands above it, and a list gets two
// at most. A header at the very top therefore has none.
TEST_F(LobbyTest, AdsStandOnlyBeforeLaterHeadersAndNeverAThird) {
  SignIn();
  struct Case {
    const char* name;
    bool joined;
    std::vector<int> categories;
    std::vector<std::string> layout;
  };
  // In the last case header 1 has nothing above it, headers 2 and 3 take the two ads, and header 4
  // follows the row of category 3 directly.
  const std::vector<Case> cases = {
      {"below a joined row", true, {7, 7, 9},
       {"ContestRow J", "InListAd1", "CategoryHeader", "ContestRow", "ContestRow", "InListAd2", "CategoryHeader",
        "ContestRow"}},
      {"nothing above", false, {7, 7, 9},
       {"CategoryHeader", "ContestRow", "ContestRow", "InListAd1", "CategoryHeader", "ContestRow"}},
      {"four categories", false, {1, 2, 3, 4},
       {"CategoryHeader", "ContestRow", "InListAd1", "CategoryHeader", "ContestRow", "InListAd2", "CategoryHeader",
        "ContestRow", "CategoryHeader", "ContestRow"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json rows = json::array();
    if (c.joined) rows.push_back(Contest(90, "J", 5, {{"is_player_joined", "1"}, {"lives", "1"}}));
    int id = 100;
    for (int cat : c.categories) rows.push_back(Contest(++id, "", cat));
    // From the second case on the lobby is still open, so it is hidden first and the new answer
    // meets a fresh showing.
    Find(kLobby)->SetActive(false);
    OpenLobby(5, Answer(rows));
    std::vector<std::string> got;
    // Keeps the object name up to the first space, which drops titles and category numbers. A name
    // without a space survives whole, because find returns npos. The joined row keeps its title so
    // that its place can be told from that of the open rows.
    for (const std::string& s : Layout()) got.push_back(s == "ContestRow J" ? s : s.substr(0, s.find(' ')));
    EXPECT_EQ(got, c.layout);
  }
}

TEST_F(LobbyTest, GroupsAndSubTabs) {
  SignIn();
  OpenLobby(5, EveryKind(), /*rewardReady=*/false);
  // No rewarded video ready: the bonus group lists live and joined rows only.
  EXPECT_EQ(Layout(), (std::vector<std::string>{"CategoryHeader Live", "LiveRow Battle A", "LiveRow Battle B",
                                                "ContestRow Joined Cash", "ContestRow Joined Instant"}));
  ASSERT_TRUE(Tap(std::string(kLobby) + "/BtnSuper"));
  Frames(2);
  // The super group: no ads, open rows whatever the ads say, only its sub-tab.
  EXPECT_EQ(Layout(), (std::vector<std::string>{"CategoryHeader Live", "LiveRow Battle A", "LiveRow Battle B",
                                                "CategoryHeader Category 7", "ContestRow Super One"}));
  EXPECT_TRUE(IsActive(std::string(kLobby) + "/BtnSuper/selected"));
  EXPECT_FALSE(IsActive(std::string(kLobby) + "/BtnBonus/selected"));
  EXPECT_EQ(Text(std::string(kLobby) + "/GroupInfo/tab_description"),
            "All prizes are added to your Super Winnings wallet. Withdraw immediately. No limits.");
  EXPECT_EQ(Text(std::string(kLobby) + "/Tab1/Text"), "Hot");
  EXPECT_EQ(Text(std::string(kLobby) + "/Tab2/Text"), "Big");
  EXPECT_FALSE(IsActive(std::string(kLobby) + "/Tab3"));
  EXPECT_TRUE(gm()->available_contestData->isSuperTabSelected);
  auto colourOf = [&](const char* tab) { return Find(std::string(kLobby) + "/" + tab)->GetComponent<engine::Image>()->color; };
  EXPECT_EQ(colourOf("Tab1"), engine::Color::Hex("#2222BB"));
  EXPECT_EQ(colourOf("Tab2"), engine::Color::Hex("#FFFFFF"));

  ASSERT_TRUE(Tap(std::string(kLobby) + "/Tab2"));
  Frames(2);
  // Sub-tab 2 keeps the super group.
  EXPECT_EQ(Text(std::string(kLobby) + "/txt_tabDescription"), "Big super");
  EXPECT_EQ(colourOf("Tab2"), engine::Color::Hex("#2222BB"));
  EXPECT_EQ(Find(std::string(kLobby) + "/Tab1/Text")->GetComponent<engine::Text>()->color, engine::Color::Hex("#525252"));
  // Contest 107 is super but not in tab 2, and 108 is in tab 2 but not super, so no open row is
  // left. The live rows are the same as in the first tab.
  EXPECT_EQ(Layout(), (std::vector<std::string>{"CategoryHeader Live", "LiveRow Battle A", "LiveRow Battle B"}));
}

TEST_F(LobbyTest, ATutorialLiftsTheFreeBonusContestsOverTheOverlay) {
  SignIn(/*tutorial=*/true);
  gm()->IS_STORE_BUILD = false;  // the store build leaves the first overlay as it is
  // The paid contest and the super one must stay out, and the free one in tab 2 must come in
  // beside the one in tab 1. The free rows also have to appear although no rewarded video is
  // ready.
  json rows = json::array({Contest(1, "Free Tab1", 3, {{"entry_fee", "0"}}),
                           Contest(2, "Paid", 3),
                           Contest(3, "Free Tab2", 5, {{"entry_fee", "0"}, {"tab_id", "2"}}),
                           Contest(4, "Free Super", 5, {{"entry_fee", "0"}, {"is_super", "1"}})});
  OpenLobby(5, Answer(rows, json::array({LiveContest(41, "Battle")})), /*rewardReady=*/false);
  EXPECT_TRUE(IsActive(std::string(kLobby) + "/tutorialPanel1"));
  EXPECT_TRUE(IsActive(std::string(kLobby) + "/tutorialPanel2"));
  // No live rows, headers or ads; every free bonus contest of every sub-tab.
  EXPECT_EQ(Layout(), (std::vector<std::string>{"ContestRow Free Tab1", "ContestRow Free Tab2"}));
  EXPECT_TRUE(On(Rows()[0], "img_thumb"));
  // The rows are built in the list first and go to the second panel a moment later. The list must
  // then be empty, which shows that they were moved and not copied.
  RunFor(0.25);
  EXPECT_TRUE(Layout().empty());
  EXPECT_EQ(Layout(std::string(kLobby).append("/tutorialPanel2").c_str()),
            (std::vector<std::string>{"hint_card", "txt_hint", "ContestRow Free Tab1", "ContestRow Free Tab2"}));
  // A later build lifts them again without showing them twice.
  lobby()->ChangeTab(1);
  // The panel still held the rows of the first lift when the tab changed. If they were not
  // cleared, each title would be listed twice.
  RunFor(0.25);
  EXPECT_EQ(Layout(std::string(kLobby).append("/tutorialPanel2").c_str()),
            (std::vector<std::string>{"hint_card", "txt_hint", "ContestRow Free Tab1", "ContestRow Free Tab2"}));
}

// The store build's first lobby: the hint over the dim, each free row lifted
// over it exactly where it stood in the list, the header with its way back
// above the dim.
TEST_F(LobbyTest, TheTutorialHighlightsTheFreeRowsInTheirPlace) {
  SignIn(/*tutorial=*/true);
  json rows = json::array({Contest(1, "Free One", 3, {{"entry_fee", "0"}}), Contest(2, "Paid", 3),
                           Contest(3, "Free Two", 3, {{"entry_fee", "0"}})});
  OpenLobby(5, Answer(rows, json::array()), /*rewardReady=*/false);
  const std::string tut = std::string(kLobby) + "/tutorialPanel2";
  EXPECT_FALSE(IsActive(std::string(kLobby) + "/tutorialPanel1"));
  ASSERT_TRUE(IsActive(tut));
  EXPECT_TRUE(IsActive(tut + "/txt_hint"));
  EXPECT_EQ(Text(tut + "/txt_hint"), "Play a FREE contest to start winning");
  // The places are taken in world coordinates because the lift changes the rows' parent, and
  // before the wait because afterwards the list no longer holds them.
  std::vector<engine::Rect> before;
  for (engine::GameObject* row : Rows()) before.push_back(row->GetComponent<engine::RectTransform>()->worldRect());
  ASSERT_EQ(before.size(), 2u);
  RunFor(0.25);
  std::vector<engine::GameObject*> lifted;
  // The panel also holds the hint's card and text, so the rows are picked out by object name.
  for (engine::GameObject* g : Rows(tut.c_str()))
    if (g->name() == "ContestRow") lifted.push_back(g);
  ASSERT_EQ(lifted.size(), 2u);
  const engine::Rect dim = Find(tut)->GetComponent<engine::RectTransform>()->worldRect();
  const engine::Rect header = Find(std::string(kLobby) + "/Header")->GetComponent<engine::RectTransform>()->worldRect();
  // World y grows upwards, so the dim's top edge is compared with the header's bottom edge.
  EXPECT_LE(dim.yMax(), header.yMin());  // the dim stops under the header
  for (size_t i = 0; i < lifted.size(); ++i) {
    const engine::Rect now = lifted[i]->GetComponent<engine::RectTransform>()->worldRect();
    EXPECT_FLOAT_EQ(now.x, before[i].x) << i;
    EXPECT_FLOAT_EQ(now.y, before[i].y) << i;
    // The size is checked as well as the corner, since a change of parent can stretch a row that
    // otherwise stays put.
    EXPECT_FLOAT_EQ(now.width, 672) << i;
    EXPECT_FLOAT_EQ(now.height, 144) << i;
    EXPECT_LT(now.yMax(), dim.yMax()) << i;  // in the list's place, under the hint
  }
  // The lobby must still close from its header while the overlay is up.
  Tap(std::string(kLobby) + "/Header/BtnBack");
  EXPECT_FALSE(IsActive(kLobby));
}

TEST_F(LobbyTest, AFailedAnswerKeepsTheLastGoodRecordAndList) {
  SignIn();
  OpenLobby(5, EveryKind());
  // Both are taken before the failing answer, so that the comparison below shows neither the
  // record nor the list was replaced.
  auto good = gm()->available_contestData;
  const auto layout = Layout();
  // The answer itself arrives; it is the status field that makes it a failure.
  server().AnswerJson("get_active_contests", R"({"status":"failed","error":"Try later"})");
  lobby()->GetContest();
  Frames(3);
  EXPECT_EQ(gm()->available_contestData, good);
  EXPECT_EQ(Layout(), layout);
  EXPECT_TRUE(IsActive("Canvas/error_popUp"));
  EXPECT_FALSE(IsActive("Canvas/loading_screenLeague"));
  // The group buttons still work on the kept record.
  Find("Canvas/error_popUp")->SetActive(false);
  ASSERT_TRUE(Tap(std::string(kLobby) + "/BtnSuper"));
  // Super One was not in the bonus list, so finding it last shows that the tap built a new list
  // from the kept record.
  EXPECT_EQ(Layout().back(), "ContestRow Super One");
}

TEST_F(LobbyTest, UnknownJoinFlagsKeepTheRowsInLine) {
  SignIn();
  json rows = json::array({Contest(1, "Odd Flag", 1, {{"is_player_joined", "2"}, {"lives", "9"}}),
                           Contest(2, "Joined", 1, {{"is_player_joined", "1"}, {"lives", "1"}})});
  OpenLobby(5, Answer(rows));
  const auto& d = *gm()->available_contestData;
  // The record holds parallel lists matched by position, so a contest with an unknown flag must
  // still add its entries, here false and -1 instead of the 9 it was sent with. If it were
  // skipped, contest 2's flag would land at index 0 and contest 1 would be drawn as joined.
  ASSERT_EQ(d.isPlayerJoined.size(), 2u);
  ASSERT_EQ(d.lives.size(), 2u);
  EXPECT_FALSE(d.isPlayerJoined[0]);
  EXPECT_EQ(d.lives[0], -1);
  EXPECT_TRUE(d.isPlayerJoined[1]);
  // The joined row is the second contest's, not the first's.
  EXPECT_EQ(Layout(), (std::vector<std::string>{"ContestRow Joined", "InListAd1", "CategoryHeader Category 1",
                                                "ContestRow Odd Flag"}));
  EXPECT_EQ(TextIn(Rows()[0], "txt_contestId"), "2");
}

TEST_F(LobbyTest, BackClosesThePopupThenTheShopThenTheLobby) {
  SignIn();
  json cos = json::array({{{"id", "11"}, {"index", "0"}, {"prize", "0"}, {"is_bought", "1"}, {"name", "Kit"},
                           {"fee_type", ""}, {"description", "d"}},
                          {{"id", "12"}, {"index", "1"}, {"prize", "100"}, {"is_bought", "0"}, {"name", "Blue"},
                           {"fee_type", "c"}, {"description", "d"}}});
  OpenLobby(5, Answer(json::array(), json::array(), json::array(), cos));
  ASSERT_TRUE(Tap(std::string(kLobby) + "/panel_selectCosmetics/Btn"));
  lobby()->cosmetic_cntr = 1;
  lobby()->NextCosmetics();
  ASSERT_TRUE(Tap(std::string(kLobby) + "/cosmetics_panel/BtnBuy"));
  // The names run from the bottom of the stack to the top, so each Back below closes the last one.
  // Home stays at the bottom after the lobby has gone.
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"availableGames_panel", "availableContest_panel",
                                                    "cosmetics_panel", "confirmCosmeticPopup"}));
  Back();
  EXPECT_FALSE(IsActive(std::string(kLobby) + "/confirmCosmeticPopup"));
  EXPECT_TRUE(IsActive(std::string(kLobby) + "/cosmetics_panel"));
  Back();
  EXPECT_FALSE(IsActive(std::string(kLobby) + "/cosmetics_panel"));
  EXPECT_TRUE(IsActive(kLobby));
  Back();
  // This reads the lobby's own flag, so it shows that the lobby itself was switched off and not
  // just something above it.
  EXPECT_FALSE(Find(kLobby)->activeSelf());
  EXPECT_TRUE(IsActive(kHome));
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"availableGames_panel"}));

  // Hiding the lobby with the shop and the popup open takes them off the stack too.
  Find(kLobby)->SetActive(true);
  Frames(2);
  lobby()->OpenCosmetics();
  lobby()->OpenConfirmCosmeticPopup(lobby()->cosmetic_id.get());
  // Switching off the lobby hides its panels without a Back for each. If their entries stayed on
  // the stack, the next Back would be spent on a panel nobody can see instead of raising the quit
  // popup.
  Find(kLobby)->SetActive(false);
  Frames(1);
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"availableGames_panel"}));
  Back();
  EXPECT_TRUE(IsActive("Canvas/TabHandler/availableGames_panel/quitGame_popUp"));
}

}  // namespace
}  // namespace arena::lobby_test
