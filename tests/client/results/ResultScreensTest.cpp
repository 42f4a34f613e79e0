// The lobby's result screens in "LoginScene": the contest leaderboard, the
// team boards, the accumulated score list and my contests with paging.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/results/GetMyContest.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/ScrollRect.h"
#include "platform/image/Image.h"
#include "tests/client/ClientFixtures.h"
#include "tests/support/ListRows.h"

namespace arena::test {
namespace {

using Fields = std::vector<std::string>;
// Path of the results panel. The contest tests and the team test both open it; what it loads
// depends on isTeamGame.
const std::string kBoard = "Canvas/TabHandler/leaderboard_panel";

// Builds one leaderboard row as JSON. The score is derived from the rank, 100 - rank, so rank 2
// carries "98". The index goes in without quotes, so the default becomes a JSON null and "0" a
// JSON number. Both picture fields are null; a test that wants pictures replaces them or writes
// its own rows.
std::string BoardRow(int id, const std::string& name, int rank, const std::string& money, const std::string& coins,
                     const std::string& index = "null") {
  return R"({"player_id":")" + std::to_string(id) + R"(","name":")" + name + R"(","highscore":")" +
         std::to_string(100 - rank) + R"(","rank":")" + std::to_string(rank) + R"(","money":")" + money +
         R"(","coins":")" + coins + R"(","index":)" + index +
         R"(,"cosmetics_prize":"1","fb_pic_url":null,"profile_pic":null})";
}

// Builds the whole leaderboard answer around rows that the caller has already joined with commas.
// With the default time the contest is running: it starts on May 1 at 10:00 and lasts 48 h, so it
// ends on May 3 at 10:00, 26 h 5 min after 07:55 on May 2. Text passed as extra lands right after
// is_cancel and must begin with a comma to keep the JSON valid.
std::string Board(const std::string& rows, const std::string& current = "2024-05-02 07:55:00",
                  const std::string& extra = {}) {
  // The tests read several of these values back: 2 lives of 3 light the second heart but not the
  // third, and an entry fee of 0 reads FREE. The cancel flag is set even for a running contest,
  // where the play panel still shows.
  return R"({"status":"success","leaderboard_ad":"0","error":"","current_time":")" + current +
         R"(","duration":"48","start_time":"2024-05-01 10:00:00","lives":"2","total_winnings":"2500",)"
         R"("coin_winnings":"0","league_name":"Mega League","max_lives":"3","is_instant":"0","is_add":"1",)"
         R"("max_players":"100","winners":"3","entry_fee":"0","fee_type":"c","game_id":"1","type_id":"2",)"
         R"("is_cancel":"1")" +
         extra + R"(,"row":[)" + rows + "]}";
}

// Shared steps for the result screens: OpenLobby first, then a scripted server answer, then
// OpenBoard, then reading rows through BoardRowAt and RowText. The answer has to be scripted
// before the board opens, because opening it sends the request.
class ResultScreensTest : public LoginSceneTest {
 protected:
  // Null until OpenLobby has run, so a test must call that before it touches any setting here.
  GameManager* gm = nullptr;
  // Loads the scene and runs two frames before reading GameManager::instance, then plays the part
  // of a login: it sets the id, token and version, hides the login panel and shows the tabs.
  // Player id 7 matters later, since the rows with that id are the viewer's own.
  void OpenLobby() {
    Load("LoginScene");
    Frames(2);
    gm = GameManager::instance;
    gm->PLAYER_ID = 7;
    gm->LOGIN_TOKEN = "tok";
    gm->VERSION_NO = 47;
    auto* eh = Find("Canvas/ErrorHandler")->GetComponent<ErrorHandler>();
    eh->login_panel->SetActive(false);
    Find("Canvas/TabHandler")->SetActive(true);
    Frames(2);
  }
  // The contest id is written into the label before the panel is activated, because activation
  // sends the request and the id comes from that label. The 0.2 s lets the scripted answer arrive
  // and the rows fill. To open the board a second time, deactivate it first; activating a panel
  // that is already active would start nothing.
  void OpenBoard(int contest) {
    Find(kBoard + "/txt_contestId")->GetComponent<engine::Text>()->text = std::to_string(contest);
    Find(kBoard)->SetActive(true);
    RunFor(0.2);
  }
  // The board's rows are recycled: the row of item `i`, scrolled into view as
  // a player would (the row is the item's until the board scrolls again).
  engine::GameObject* BoardRowAt(int i) {
    // Handles two kinds of content: a recycled list, where the item has to be scrolled to, and a
    // plain container, where the rows are simply its children.
    engine::GameObject* content = Find(kBoard + "/ScrollView/Viewport/Content");
    if (auto* list = content->GetComponent<engine::RecycledList>()) {
      // An index past the end gives null, which lets a test prove that the board has no further
      // row.
      if (i >= list->count()) return nullptr;
      auto* view = Find(kBoard + "/ScrollView")->GetComponent<engine::ScrollRect>();
      // How far the content's top edge lies above the viewport's, which is the distance already
      // scrolled.
      const float above = content->GetComponent<engine::RectTransform>()->worldRect().yMax() -
                          view->viewport->worldRect().yMax();
      // Scrolls by the difference between the item's offset and the current one: with the item at
      // 500 and 200 already scrolled, by 300 more.
      view->ScrollBy({0, list->TopOf(i) - above});
      // Rows have to be bound to the new scroll position before RowOf is asked, or the item might
      // have no row object yet.
      list->Refresh();
      return list->RowOf(i);
    }
    // Inactive children are passed over without being counted, so hidden objects in the container
    // do not shift the index.
    int seen = 0;
    for (int k = 0; k < content->transform().childCount(); ++k) {
      engine::GameObject* row = content->transform().GetChild(k)->gameObject();
      if (!row->activeSelf()) continue;
      if (seen++ == i) return row;
    }
    return nullptr;
  }
  std::string RowText(engine::GameObject* row, const std::string& path) {
    engine::GameObject* g = row ? row->FindChild(path) : nullptr;
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    if (!t && g && g->FindChild("Text")) t = g->FindChild("Text")->GetComponent<engine::Text>();
    return t ? t->text : "<none>";
  }
};

// Runs one board per case and compares the four shown fields. A value that cannot be read must
// blank its own field or count as zero winnings, while the rest of the row still shows.
TEST_F(ResultScreensTest, BoardValuesThatDoNotReadShowEmptyAndLongNamesAreCut) {
  OpenLobby();
  struct Case {
    const char* name;
    // These go into the JSON as they are, so strings bring their own quotes. That lets a case send
    // null or a bare number as well as text.
    std::string rank, score, money, coins, player;  // raw JSON values
    const char* rankShown;
    const char* scoreShown;
    // One prize, money or coins, shows in this single field with its sign; when neither counts for
    // anything it reads a plain "0".
    const char* winning;  // winning_type1/winning_amount
    std::string nameShown;
  };
  // Far longer than a row can hold: the expected text is the first 11 letters followed by an
  // ellipsis.
  const std::string huge(200000, 'W');
  // The rank -2147483649 is one below the smallest 32-bit integer and must show empty, not wrap to
  // a positive number. A rank of 0 shows empty too, and a score of "nan" is treated as unreadable
  // although number parsers commonly accept it.
  const Case cases[] = {
      {"plain values", R"("3")", R"("120")", R"("2.5")", R"("0")", R"("Asha")", "#3", "120",
       "<color=#18C244>$</color> 2.5", "Asha"},
      {"numbers as JSON numbers", "4", "77", "10", "0", R"("Ravi")", "#4", "77", "<color=#18C244>$</color> 10", "Ravi"},
      {"a rank below int range", R"("-2147483649")", R"("1")", R"("0")", R"("0")", R"("A")", "", "1", "0", "A"},
      {"a sum of money no contest pays", R"("0")", R"("nan")", R"("99999999999999999999999")", R"("0")", R"("B")",
       "", "", "0", "B"},
      {"nulls and words", "null", "null", "null", R"("lots")", "null", "", "", "0", ""},
      {"a name of 200,000 letters", R"("1")", R"("5")", R"("0")", R"("7")", "\"" + huge + "\"", "#1", "5",
       "<color=#ffb700>*</color> 7", std::string(11, 'W') + "\u2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string row = R"({"player_id":"50","name":)" + c.player + R"(,"highscore":)" + c.score +
                            R"(,"rank":)" + c.rank + R"(,"money":)" + c.money + R"(,"coins":)" + c.coins +
                            R"(,"index":null,"cosmetics_prize":"0","fb_pic_url":null,"profile_pic":null})";
    server().AnswerJson("get_contest_leaderboard", Board(row));
    OpenBoard(314);
    engine::GameObject* shown = BoardRowAt(0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(RowText(shown, "rank"), c.rankShown);
    EXPECT_EQ(RowText(shown, "high_score"), c.scoreShown);
    EXPECT_EQ(RowText(shown, "winning_type1/winning_amount"), c.winning);
    EXPECT_EQ(RowText(shown, "name"), c.nameShown);
    // The panel has to be closed before the next case, since it is the activation in OpenBoard
    // that requests the new answer.
    Find(kBoard)->SetActive(false);
    Frames(1);
  }
}

// Guards the memory and traffic of a board with pictures: 50 files of 1024 x 1024 must be kept at
// avatar size and downloaded a single time.
TEST_F(ResultScreensTest, ABoardOfLargePicturesKeepsThemAtTheAvatarsSizeAndFetchesThemOnce) {
  OpenLobby();
  gm->upload_imageUrl = "https://arena.test/admin/uploads/";
  engine::Texture2D large(1024, 1024, "large");
  for (int x = 0; x < 1024; ++x) large.SetPixel(x, x, engine::Color(1, 0, 0, 1));
  // Encoded once and served under 50 different addresses, so the cache cannot satisfy one row with
  // another row's file.
  const std::vector<uint8_t> png = platform::EncodePng(large);
  std::string rows;
  for (int i = 0; i < 50; ++i) {
    const std::string file = "p" + std::to_string(i) + ".png";
    server().Answer(UploadUrl(file), platform::ScriptedAnswer::Bytes(png));
    rows += (i ? "," : "") + std::string(R"({"player_id":")") + std::to_string(100 + i) + R"(","name":"P","highscore":"1",)" +
            R"("rank":")" + std::to_string(i + 1) + R"(","money":"0","coins":"0","index":null,"cosmetics_prize":"0",)" +
            R"("fb_pic_url":null,"profile_pic":")" + file + R"("})";
  }
  server().AnswerJson("get_contest_leaderboard", Board(rows));
  OpenBoard(314);
  RunFor(0.5);
  size_t kept = 0;
  for (int i = 0; i < 50; ++i) {
    engine::GameObject* row = BoardRowAt(i);  // fetched as it comes into view
    RunFor(0.2);
    auto* img = row->FindChild("profile_pic/Image")->GetComponent<engine::RawImage>();
    ASSERT_NE(img->texture, nullptr) << i;
    EXPECT_EQ(img->texture->width, 128);  // the 64-unit avatar at twice its size
    // Adds up the bytes of the pixel data, four per pixel, so one picture of 128 x 128 counts
    // 65,536.
    kept += img->texture->rgba.size();
  }
  EXPECT_EQ(kept, 50u * 128 * 128 * 4);  // 3.2 MB, where full size would take 200 MB
  // Shown again, the pictures come from the cache.
  const size_t gets = server().requests().size();
  // Closing and reopening makes the board ask for its rows again, which is the moment a lost cache
  // would show as new downloads.
  Find(kBoard)->SetActive(false);
  Frames(1);
  OpenBoard(314);
  RunFor(0.5);
  // Looks at the requests made since the mark. The leaderboard request itself is a POST, so an
  // entry with another method would be a picture being downloaded again.
  for (const auto& r : std::vector<platform::RecordedRequest>(server().requests().begin() + gets, server().requests().end()))
    EXPECT_EQ(r.method, "POST") << r.url;
  // One frame is all the last row gets here, against 0.2 s in the first pass, so its picture has
  // to be at hand already.
  engine::GameObject* last = BoardRowAt(49);
  Frames(1);
  EXPECT_NE(last->FindChild("profile_pic/Image")->GetComponent<engine::RawImage>()->texture, nullptr);
}

// Rows are reused as the board scrolls: each shows its own player's picture,
// never a picture fetched for the player the row showed before.
TEST_F(ResultScreensTest, ScrollingTheBoardShowsEachPlayersOwnPictureOnReusedRows) {
  OpenLobby();
  gm->upload_imageUrl = "https://arena.test/admin/uploads/";
  std::string rows;
  for (int i = 0; i < 40; ++i) {
    engine::Texture2D pic(64, 64, "p");
    // The whole picture has one colour whose red part encodes the player's index. Scaling leaves a
    // flat colour as it is, so one pixel is enough to tell whose picture a row shows.
    for (int x = 0; x < 64; ++x)
      for (int y = 0; y < 64; ++y) pic.SetPixel(x, y, engine::Color(float(i) / 40.f, 0, 1, 1));
    const std::string file = "c" + std::to_string(i) + ".png";
    server().Answer(UploadUrl(file), platform::ScriptedAnswer::Bytes(platform::EncodePng(pic)));
    rows += (i ? "," : "") + std::string(R"({"player_id":")") + std::to_string(100 + i) + R"(","name":"P","highscore":"1",)" +
            R"("rank":")" + std::to_string(i + 1) + R"(","money":"0","coins":"0","index":null,"cosmetics_prize":"0",)" +
            R"("fb_pic_url":null,"profile_pic":")" + file + R"("})";
  }
  server().AnswerJson("get_contest_leaderboard", Board(rows));
  OpenBoard(314);
  BoardRowAt(39);  // straight to the end: the fetches of the first rows are still on their way
  // Jumping back rebinds the row objects a second time while earlier downloads may still be
  // pending, so a late answer could reach a row that now belongs to another player.
  BoardRowAt(0);
  RunFor(0.5);
  // Returns the first byte of the pixel data, the red value, or -1 for a row without a picture.
  // Player 0 has a red of 0, so 0 could not serve as the sign for a missing picture.
  auto red = [](engine::GameObject* row) {
    auto* img = row->FindChild("profile_pic/Image")->GetComponent<engine::RawImage>();
    return img->texture ? int(img->texture->rgba[0]) : -1;
  };
  for (int i = 0; i < 40; i += 3) {
    engine::GameObject* row = BoardRowAt(i);
    RunFor(0.2);
    EXPECT_EQ(RowText(row, "rank"), "#" + std::to_string(i + 1));
    // For item 3 the expected red is 3 * 255 / 40 = 19. Neighbouring players differ by about 6, so
    // the tolerance of 2 absorbs rounding but still catches the next player's picture.
    EXPECT_NEAR(red(row), i * 255 / 40, 2) << i;
  }
}

// Follows one ordinary running contest through the head, the bottom bar and the rows, with the
// viewer in second place.
TEST_F(ResultScreensTest, ContestBoardShowsItsHeadAndRowsWithTheOwnRowTinted) {
  OpenLobby();
  // The three rows cover the three prize layouts: money and coins together, coins alone, and no
  // prize.
  server().AnswerJson("get_contest_leaderboard",
                      Board(BoardRow(50, "Ravi", 1, "12.5", "3", "0") + "," + BoardRow(7, "Asha", 2, "0", "50") + "," +
                            BoardRow(51, "Meera", 3, "0", "0")));
  OpenBoard(314);
  const auto* post = LastPost("get_contest_leaderboard");
  // Compares the complete list in order, so an added, dropped or reordered field fails the test.
  EXPECT_EQ(post->FieldNames(), (Fields{"player_id", "contest_id", "login_token", "version_no"}));
  EXPECT_EQ(post->Field("contest_id"), "314");
  EXPECT_FALSE(IsActive(kBoard + "/LoadingScreen"));
  EXPECT_EQ(Text(kBoard + "/WinnersData/TotalWinning/text"), "<color=#18C244>$</color> 2500");
  EXPECT_EQ(Text(kBoard + "/WinnersData/EntryFee/text"), "FREE");
  // The 3 is the number of rows in the answer, not its winners field, which happens to be 3 as
  // well. The team test tells them apart: 3 winners, 2 rows, "2/10".
  EXPECT_EQ(Text(kBoard + "/WinnersData/TotalEntries/text"), "3/100");
  EXPECT_EQ(Text(kBoard + "/TableHeaders/points"), "TOTAL SCORE");
  EXPECT_EQ(Text(kBoard + "/LeagueInformation/txt_leagueName"), "Mega League");
  EXPECT_TRUE(IsActive(kBoard + "/LeagueInformation/Live"));
  EXPECT_FALSE(IsActive(kBoard + "/LeagueInformation/Finished"));
  EXPECT_EQ(Text(kBoard + "/Bottom/Panel/text_timeLeft"), "2h 5m");  // 26 h 5 min left, days dropped
  EXPECT_TRUE(IsActive(kBoard + "/Bottom/Panel/BtnPlayAgain"));
  EXPECT_TRUE(IsActive(kBoard + "/Bottom/Panel/LivesRemaining/Lives/heart2"));
  EXPECT_FALSE(IsActive(kBoard + "/Bottom/Panel/LivesRemaining/Lives/heart3"));

  // Three row pointers are held at once, which works while the short board keeps these rows in
  // view together. On a long board a later BoardRowAt could rebind an earlier row to another item.
  engine::GameObject* first = BoardRowAt(0);
  engine::GameObject* own = BoardRowAt(1);
  engine::GameObject* third = BoardRowAt(2);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(BoardRowAt(3), nullptr);
  EXPECT_EQ(RowText(first, "name"), "Ravi");
  // Two prizes switch the row to the second layout, which has separate money and coins fields; a
  // single prize uses winning_type1.
  EXPECT_EQ(RowText(first, "winning_type2/winning_amount"), "<color=#18C244>$</color> 12.5");
  EXPECT_EQ(RowText(first, "winning_type2/winning_coins"), "<color=#ffb700>*</color> 3");
  EXPECT_EQ(RowText(own, "rank"), "#2");  // a null badge index shows the rank
  EXPECT_EQ(RowText(own, "high_score"), "98");
  EXPECT_EQ(RowText(own, "winning_type1/winning_amount"), "<color=#ffb700>*</color> 50");
  EXPECT_EQ(RowText(third, "winning_type1/winning_amount"), "0");
  EXPECT_EQ(RowText(own, "name_underline"), "______");  // 4 letters and half of them
  // Only the row whose player_id equals the PLAYER_ID set in OpenLobby, 7, has this tint.
  EXPECT_EQ(own->GetComponent<engine::Image>()->color, engine::Color::Hex("#DAF7DB"));
  EXPECT_NE(first->GetComponent<engine::Image>()->color, engine::Color::Hex("#DAF7DB"));
  // Rows alternate between the two templates.
  EXPECT_EQ(first->name(), "row1");
  EXPECT_EQ(own->name(), "row2");
  EXPECT_EQ(third->name(), "row1");
}

// Covers both picture sources: a row with an uploaded file is fetched from the uploads address,
// and a row with just a Facebook address from there.
TEST_F(ResultScreensTest, RowPicturesComeFromTheUploadsThenFacebook) {
  OpenLobby();
  std::string rows = BoardRow(50, "Ravi", 1, "0", "0") + "," + BoardRow(7, "Asha", 2, "0", "0");
  const std::string none = R"("fb_pic_url":null,"profile_pic":null)";
  // The first match lies in the first row, so player 50 gets both sources here; r7.png belongs to
  // that player and not to player 7.
  rows.replace(rows.find(none), none.size(), R"("fb_pic_url":"https://fb.test/r.png","profile_pic":"r7.png")");
  const std::string noFb = R"("fb_pic_url":null)";
  // Searching from the end finds the second row, which keeps a null profile_pic and so has
  // Facebook as its one source.
  rows.replace(rows.rfind(noFb), noFb.size(), R"("fb_pic_url":"https://fb.test/a.png")");
  server().AnswerStatus(UploadUrl("r7.png"), 404);  // a failed download leaves the template picture
  server().AnswerStatus("https://fb.test/a.png", 404);
  server().AnswerJson("get_contest_leaderboard", Board(rows));
  OpenBoard(314);
  // Exactly one request, so the 404 has not set off a repeat while the board stayed open.
  EXPECT_EQ(PostsTo(UploadUrl("r7.png")).size(), 1u);
  EXPECT_EQ(LastPost(UploadUrl("r7.png"))->url, "https://arena.test/admin/uploads/r7.png");
  EXPECT_EQ(PostsTo("https://fb.test/a.png").size(), 1u);
  EXPECT_EQ(BoardRowAt(0)->FindChild("profile_pic/Image")->GetComponent<engine::RawImage>()->texture, nullptr);
}

TEST_F(ResultScreensTest, FinishedCancelledContestHidesPlayTimeAndLives) {
  OpenLobby();
  // The end (start + 48 h) lies 30 s before the server's time.
  server().AnswerJson("get_contest_leaderboard", Board(BoardRow(7, "Asha", 1, "0", "0"), "2024-05-03 10:00:30"));
  OpenBoard(314);
  EXPECT_TRUE(IsActive(kBoard + "/LeagueInformation/Finished"));
  EXPECT_FALSE(IsActive(kBoard + "/LeagueInformation/Live"));
  // The cancel flag is the same as in the running contest of the earlier test. It is the end of
  // the contest that lets the cancelled panel take the place of the play panel.
  EXPECT_TRUE(IsActive(kBoard + "/Bottom/PanelCancelled"));
  EXPECT_FALSE(IsActive(kBoard + "/Bottom/Panel"));
}

// The flag is cleared by an answer that asks for the ad and survives one that does not, so both
// answers are tried with the flag set beforehand.
TEST_F(ResultScreensTest, AfterGameInterstitialOnlyWhileTheReturnFlagIsSet) {
  OpenLobby();
  const std::string body = Board("", "2024-05-02 07:55:00");
  std::string asking = body;
  // The count 20 is the exact length of the quoted key, the colon and the quoted "0". Changing the
  // key means changing this number, or the JSON breaks.
  asking.replace(asking.find(R"("leaderboard_ad":"0")"), 20, R"("leaderboard_ad":"1")");
  server().AnswerJson("get_contest_leaderboard", asking);
  gm->OPEN_LEADERBOARD = true;
  OpenBoard(314);
  EXPECT_FALSE(gm->OPEN_LEADERBOARD);
  Find(kBoard)->SetActive(false);
  server().AnswerJson("get_contest_leaderboard", body);
  gm->OPEN_LEADERBOARD = true;
  OpenBoard(314);
  EXPECT_TRUE(gm->OPEN_LEADERBOARD);  // an answer without the ad leaves the flag
}

// Each status other than success decides separately about the spinner and the popup: a failed one
// leaves both up, while "empty" and "later" show neither.
TEST_F(ResultScreensTest, FailureStatusesAndTheSpinner) {
  struct Case {
    const char* body;
    bool spinner, popup;
  } cases[] = {
      {R"({"status":"empty"})", false, false},  // nothing shown: no spinner over nothing
      {R"({"status":"later"})", false, false},
      {R"({"status":"failed","error":"No such contest"})", true, true},
  };
  OpenLobby();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    server().AnswerJson("get_contest_leaderboard", c.body);
    OpenBoard(314);
    EXPECT_EQ(IsActive(kBoard + "/LoadingScreen"), c.spinner);
    EXPECT_EQ(IsActive("Canvas/error_popUp"), c.popup);
    // The popup and the board are put away after each case, so that a popup from one cannot count
    // for the next and the board sends a new request.
    Find("Canvas/error_popUp")->SetActive(false);
    Find(kBoard)->SetActive(false);
    Frames(1);
  }
}

// Walks from the team board to the members of one team and back. The values in the second request
// come from the row that is tapped.
TEST_F(ResultScreensTest, TeamBoardAndMembersBoard) {
  OpenLobby();
  // Must be set before the board opens: it makes the same panel ask for the team leaderboard.
  // CLAN_ID matches the second row, which makes that row the viewer's own.
  gm->isTeamGame = true;
  gm->CLAN_ID = 40000;
  server().AnswerJson(
      ClanUrl("get_clan_leaderboard"),
      R"({"status":"success","error":"","current_time":"2024-05-01 11:00:00","duration":"24",)"
      R"("start_time":"2024-05-01 10:00:00","lives":"1","total_winnings":"1000","league_name":"Team Cup",)"
      R"("max_lives":"3","max_clan":"10","winners":"3","entry_fee":"0","game_id":"1","type_id":"1",)"
      R"("is_cancel":"0","is_player_joined":"0","row":[)"
      R"({"clan_id":"12","name":"Night Owls","highscore":"90","rank":"1","money":"0","coins":"0","clan_logo":"2"},)"
      R"({"clan_id":"40000","name":"Strikers","highscore":"80","rank":"2","money":"50000","coins":"0","clan_logo":"1"}]})");
  OpenBoard(201);
  EXPECT_EQ(LastPost(ClanUrl("get_clan_leaderboard"))->url, "https://arena.test/admin/clan/get_clan_leaderboard");
  // The team board writes out a fee of 0 with its sign, where the contest board says FREE.
  EXPECT_EQ(Text(kBoard + "/WinnersData/EntryFee/text"), "<color=#18C244>$</color> 0");
  EXPECT_EQ(Text(kBoard + "/WinnersData/TotalEntries/text"), "2/10");
  EXPECT_FALSE(IsActive(kBoard + "/Bottom/Panel"));  // the team has not joined
  engine::GameObject* own = BoardRowAt(1);
  EXPECT_EQ(RowText(own, "clan_id"), "#40000");
  EXPECT_EQ(RowText(BoardRowAt(0), "winning_type1/winning_amount"), "0");
  EXPECT_EQ(own->GetComponent<engine::Image>()->color, engine::Color::Hex("#DAF7DB"));

  // Scripted before the tap, because the tap on the team's row sends the request at once.
  server().AnswerJson(ClanUrl("get_clanPlayers_leaderboard"),
                      R"({"status":"success","error":"","is_active":"1","row":[)"
                      R"({"player_id":"7","name":"Asha","highscore":"50","rank":"1","money":"-1","fb_pic_url":null,"profile_pic":null},)"
                      R"({"player_id":"8","name":"Ravi","highscore":"30","rank":"2","money":"0","fb_pic_url":null,"profile_pic":null}]})");
  ASSERT_TRUE(Tap("ScrollView/Viewport/Content/clanRow2"));
  RunFor(0.2);
  const auto* post = LastPost(ClanUrl("get_clanPlayers_leaderboard"));
  EXPECT_EQ(post->FieldNames(),
            (Fields{"player_id", "contest_id", "login_token", "clan_id", "clan_money", "version_no"}));
  EXPECT_EQ(post->Field("clan_id"), "40000");
  // The prize of the tapped row travels along with the request, here the 50000 of Strikers.
  EXPECT_EQ(post->Field("clan_money"), "50000");
  EXPECT_TRUE(IsActive("Canvas/TabHandler/clanPlayerLeaderboard_panel"));
  EXPECT_EQ(Text("clanPlayerLeaderboard_panel/Header/txt_clanName"), "Strikers");
  engine::GameObject* members = Find("clanPlayerLeaderboard_panel/Panel/ScrollView/Viewport/Content");
  ASSERT_EQ(members->transform().childCount(), 2);
  engine::GameObject* me = members->transform().GetChild(0)->gameObject();
  engine::GameObject* other = members->transform().GetChild(1)->gameObject();
  // Money of -1 stands for an amount that is not shown yet and reads "...", while a true 0 is
  // written out as an amount.
  EXPECT_EQ(RowText(me, "winning_amount"), "...");
  EXPECT_EQ(RowText(other, "winning_amount"), "<color=#18C244>$</color> 0");
  // The viewer's own row, player 7, has no nudge button; the teammate's row does.
  EXPECT_FALSE(me->FindChild("btn_nudge")->activeSelf());
  EXPECT_TRUE(other->FindChild("btn_nudge")->activeSelf());
  // Going back closes the members board alone and leaves the team board under it open.
  Back();
  EXPECT_FALSE(IsActive("Canvas/TabHandler/clanPlayerLeaderboard_panel"));
  EXPECT_TRUE(IsActive(kBoard));
  gm->isTeamGame = false;
}

TEST_F(ResultScreensTest, AccumulatedScoresOfARow) {
  OpenLobby();
  server().AnswerJson("get_contest_leaderboard", Board(BoardRow(50, "Ravi", 1, "0", "0")));
  OpenBoard(314);
  server().AnswerJson("get_added_scores",
                      R"({"status":"success","error":"","scores":[{"score":"12"},{"score":"30"},{"score":"7"}]})");
  // The score cell of a row is itself the button; the row's player_id and the board's contest id
  // go into the request.
  ASSERT_TRUE(Tap("ScrollView/Viewport/Content/row1/high_score"));
  RunFor(0.2);
  const auto* post = LastPost("get_added_scores");
  EXPECT_EQ(post->FieldNames(), (Fields{"player_id", "contest_id", "login_token", "version_no"}));
  EXPECT_EQ(post->Field("player_id"), "50");  // the listed player, with the viewer's token
  EXPECT_EQ(post->Field("contest_id"), "314");
  engine::GameObject* list = Find("accumulatedScore_panel/Panel/ScrollView/Viewport/Content");
  ASSERT_EQ(list->transform().childCount(), 3);
  // The answer holds scores without numbers, so "3." comes from the position in the list.
  EXPECT_EQ(RowText(list->transform().GetChild(2)->gameObject(), "sr_no"), "3.");
  EXPECT_EQ(RowText(list->transform().GetChild(2)->gameObject(), "score"), "7");
  EXPECT_FALSE(IsActive("accumulatedScore_panel/Panel/LoadingScreen"));
}

// --- my contests

std::string MyRow(int id, int active, int result, const std::string& more = {}) {
  // The id decides the outcome: an odd id has won 25, and one divisible by 3 is cancelled. So 5 is
  // a win, 6 is cancelled, and 3 is both. The contest runs from 10:00 for 2 h, which leaves 1 h at
  // the 11:00 that MyPage reports. Text passed as more must begin with a comma.
  return R"({"id":")" + std::to_string(id) +
         R"(","no_player":"3","type_id":"1","max_players":"0","entry_fee":"10","fee_type":"c","max_lives":"5",)"
         R"("lives":"-1","rank":"2","my_winnings":")" +
         (id % 2 ? "25" : "0") + R"(","my_coin_winnings":"0","min_players":"5","is_cancel":")" + (id % 3 == 0 ? "1" : "0") +
         R"(","duration":"2","total_winnings":"0","coin_winnings":"0","name":"League )" + std::to_string(id) +
         R"(","game_name":"Flappy","game_id":"1","start_time":"2024-05-01 10:00:00","is_active":")" +
         std::to_string(active) + R"(","is_result":")" + std::to_string(result) + "\"" + more + "}";
}

// Wraps rows into one page. The index is the paging cursor: the client sends it back when it asks
// for the next page, so successive pages need different values.
std::string MyPage(const std::vector<std::string>& rows, int index = 5) {
  std::string out = R"({"status":"success","error":"","current_time":"2024-05-01 11:00:00","index":")" +
                    std::to_string(index) + R"(","row":[)";
  for (size_t i = 0; i < rows.size(); ++i) out += (i ? "," : "") + rows[i];
  return out + "]}";
}

class MyContestsTest : public ResultScreensTest {
 protected:
  const std::string kPanel = "Canvas/TabHandler/myContest_panel";
  engine::GameObject* List(const std::string& panel) { return Find(kPanel + "/" + panel + "/Panel/scrolRect/Viewport/Content"); }
  // The layout is brought up to date first, so that the bottom is measured with the current rows.
  // Position 0 is the bottom, and the refresh then binds the rows that came into view, the
  // load-more row among them.
  void ScrollToEnd() {
    engine::UI::UpdateLayouts();
    Find(kPanel + "/completed_panel/Panel/scrolRect")->GetComponent<engine::ScrollRect>()->SetVerticalNormalizedPosition(0);
    RecycledRows(List("completed_panel"))->Refresh();
  }
  // Counts the items of the list, not its row objects. For the completed list this includes the
  // load-more row.
  int Count(const std::string& panel) { return ListCount(List(panel)); }
  // The record's row, scrolled into view.
  engine::GameObject* Row(const std::string& panel, int i) { return ListRow(List(panel), i); }
};

TEST_F(MyContestsTest, ActiveListShowsRunningAndCalculatingContests) {
  OpenLobby();
  // Three states in turn: contest 1 is running, contest 2 has stopped without a result yet, and
  // contest 4 has its result.
  server().AnswerJson("get_my_contests", MyPage({MyRow(1, 1, 0), MyRow(2, 0, 0), MyRow(4, 1, 1)}));
  Tap("Canvas/TabHandler/TabBar/BtnMyContests");
  RunFor(0.5);
  EXPECT_EQ(LastPost("get_my_contests")->FieldNames(), (Fields{"player_id", "login_token", "version_no"}));
  ASSERT_EQ(Count("active_panel"), 2);  // a contest whose result is out shows in neither list
  engine::GameObject* first = Row("active_panel", 0);
  EXPECT_EQ(RowText(first, "txt_contestName"), "League 1");
  EXPECT_EQ(RowText(first, "EntryFee/txt_entryFee"), "<color=#ffb700>*</color> 10");
  EXPECT_EQ(RowText(first, "TotalPrice/txt_price"), "<color=#ffb700>*</color> 0");
  EXPECT_EQ(RowText(first, "TimeRemaining/txt_timeLeft"), "1h0m");
  // The row sends lives of -1 with a maximum of 5, and the full 5 is shown.
  EXPECT_EQ(RowText(first, "LivesRemaining/txt_lives"), "5 lives");
  EXPECT_EQ(RowText(first, "PlayersJoined/text1"), "3/0 players joined");
  EXPECT_EQ(RowText(first, "PlayersJoined/text2"), "Will be confirmed when 5 players join");
  // No seat count: the bar stays empty instead of dividing by zero.
  EXPECT_EQ(first->FindChild("PlayersJoined/bar_front")->GetComponent<engine::Image>()->fillAmount, 0.f);
  EXPECT_FALSE(Row("active_panel", 1)->FindChild("BtnPlay")->activeSelf());
  EXPECT_TRUE(Row("active_panel", 1)->FindChild("txt_calculatingResult")->activeSelf());
  // By its times this contest would still have 1 h left, but one that is being calculated shows
  // zero.
  EXPECT_EQ(RowText(Row("active_panel", 1), "TimeRemaining/txt_timeLeft"), "00h 00m");
}

TEST_F(MyContestsTest, CompletedPagesMarkWinnersAndCancelledOnEveryPage) {
  OpenLobby();
  gm->END_CONTEST_NOTIFICATION_COUNT = 2;
  server().AnswerJson("get_my_contests", R"({"status":"empty"})");
  server().AnswerJson("get_my_contests_comp", MyPage({MyRow(1, 0, 1), MyRow(2, 0, 1), MyRow(3, 0, 1)}));
  server().AnswerJson("new_contest_read", R"({"status":"success"})");
  Tap("Canvas/TabHandler/TabBar/BtnMyContests");
  // Long enough for the completed list to load by itself: its first page, index 0, is asked for
  // before the Completed tab is tapped.
  RunFor(3.5);
  EXPECT_EQ(LastPost("get_my_contests_comp")->Field("index"), "0");
  Tap(kPanel + "/Tabs/BtnCompleted");
  RunFor(0.5);
  ASSERT_EQ(Count("completed_panel"), 4);  // three contests and the load-more row
  EXPECT_TRUE(Row("completed_panel", 0)->FindChild("img_winner")->activeSelf());
  EXPECT_FALSE(Row("completed_panel", 1)->FindChild("img_winner")->activeSelf());
  EXPECT_TRUE(Row("completed_panel", 2)->FindChild("txt_contestCancelled")->activeSelf());
  // Two rows are tinted, as many as the notification count set above; the third keeps its usual
  // colour.
  EXPECT_EQ(Row("completed_panel", 0)->GetComponent<engine::Image>()->color, engine::Color::Hex("#E5FFDA"));
  EXPECT_EQ(Row("completed_panel", 1)->GetComponent<engine::Image>()->color, engine::Color::Hex("#E5FFDA"));
  EXPECT_NE(Row("completed_panel", 2)->GetComponent<engine::Image>()->color, engine::Color::Hex("#E5FFDA"));
  EXPECT_EQ(LastPost("new_contest_read")->FieldNames(), (Fields{"version_no", "player_id", "login_token"}));
  // Opening the Completed tab reports the contests as read and clears the count.
  EXPECT_EQ(gm->END_CONTEST_NOTIFICATION_COUNT, 0);

  server().AnswerJson("get_my_contests_comp", MyPage({MyRow(5, 0, 1), MyRow(6, 0, 1)}, 10));
  Tap("Content/loadMoreRow/BtnLoadMore");
  RunFor(0.2);
  // This is the index the first page returned, not the number of rows loaded, which is 3.
  EXPECT_EQ(LastPost("get_my_contests_comp")->Field("index"), "5");
  // 3 contests from the first page, 2 from the second, and the load-more row, which stays last.
  ASSERT_EQ(Count("completed_panel"), 6);
  EXPECT_TRUE(Row("completed_panel", 3)->FindChild("img_winner")->activeSelf());       // contest 5 won
  EXPECT_TRUE(Row("completed_panel", 4)->FindChild("txt_contestCancelled")->activeSelf());  // contest 6 cancelled
  EXPECT_FALSE(Row("completed_panel", 4)->FindChild("img_winner")->activeSelf());

  server().AnswerJson("get_my_contests_comp", R"({"status":"empty"})");
  // The load-more row has moved down behind the new contests and has to be in view again to be
  // tapped.
  ScrollToEnd();
  Tap("Content/loadMoreRow/BtnLoadMore");
  RunFor(0.2);
  EXPECT_EQ(LastPost("get_my_contests_comp")->Field("index"), "10");
  // An empty answer adds no rows; the load-more row stays at index 5 and changes its caption.
  EXPECT_EQ(RowText(Row("completed_panel", 5), "BtnLoadMore"), "No More Data");
}

// A thousand contests in each list: rows only for those in view; a row reached
// by dragging plays or shows the contest it shows, and the completed list's
// load-more row at its end still pages.
TEST_F(MyContestsTest, LongListsScrollByDragAndTheirRowsActOnTheContestShown) {
  OpenLobby();
  std::vector<std::string> active, done;
  // The ids rise with the position, from 1000 and from 5000, so an id read off a row tells both
  // its list and how far it was scrolled: 1010 is item 10 of the active list.
  for (int i = 0; i < 1000; ++i) {
    active.push_back(MyRow(1000 + i, 1, 0));
    done.push_back(MyRow(5000 + i, 0, 1));
  }
  server().AnswerJson("get_my_contests", MyPage(active));
  server().AnswerJson("get_my_contests_comp", MyPage(done));
  // The join is made to fail on the network, so the tap can be checked by its request while the
  // lobby stays open for the rest of the test.
  server().Answer("join_contest", platform::ScriptedAnswer::Network());
  Tap("Canvas/TabHandler/TabBar/BtnMyContests");
  RunFor(3.5);
  ASSERT_EQ(Count("active_panel"), 1000);
  engine::RecycledList* rows = RecycledRows(List("active_panel"));
  // The bound is on row objects, not items: a thousand contests must be served by fewer than 12,
  // before and after scrolling.
  EXPECT_LT(rows->rowObjects(), 12);
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(Drag(kPanel + "/active_panel/Panel/scrolRect", {0, 600}));
  Frames(2);
  EXPECT_LT(rows->rowObjects(), 12);
  const std::string top = kPanel + "/active_panel/Panel/scrolRect/Viewport/Content/activeRow";
  const std::string id = Text(top + "/txt_contestId");
  // Proves that the drags moved the list by more than ten contests, so the row tapped below is a
  // reused one and not still the first.
  ASSERT_GT(std::stoi(id), 1010);
  EXPECT_EQ(Text(top + "/txt_contestName"), "League " + id);
  Tap(top + "/BtnPlay");
  RunFor(0.2);
  // The button must act on the contest its row shows now, not on the one it was first bound to.
  EXPECT_EQ(LastPost("join_contest")->Field("contest_id"), id);

  // The join's answer was lost: its popups go.
  Find("Canvas/error_connectionPopup")->SetActive(false);
  Tap("Canvas/error_popUp/Panel/BtnOk");
  Tap(kPanel + "/Tabs/BtnCompleted");
  RunFor(0.5);
  ASSERT_EQ(Count("completed_panel"), 1001);  // and the load-more row
  const std::string first = kPanel + "/completed_panel/Panel/scrolRect/Viewport/Content/completedRow";
  EXPECT_EQ(Text(first + "/txt_contestId"), "5000");
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(Drag(kPanel + "/completed_panel/Panel/scrolRect", {0, 600}));
  Frames(2);
  const std::string doneId = Text(first + "/txt_contestId");
  ASSERT_GT(std::stoi(doneId), 5010);
  // Contest ids that are odd won, and every third was cancelled (MyRow).
  EXPECT_EQ(IsActive(first + "/img_winner"), std::stoi(doneId) % 2 == 1);
  EXPECT_EQ(IsActive(first + "/txt_contestCancelled"), std::stoi(doneId) % 3 == 0);
  // Checks the same for the completed list: the id of the shown contest lands in the board's
  // label, the one OpenBoard writes in the other tests.
  Tap(first + "/BtnLeaderboard");
  EXPECT_EQ(Text("Canvas/TabHandler/leaderboard_panel/txt_contestId"), doneId);
  // The leaderboard is closed again so that the taps that follow reach the list.
  Find("Canvas/TabHandler/leaderboard_panel")->SetActive(false);

  server().AnswerJson("get_my_contests_comp", MyPage({MyRow(7001, 0, 1)}, 10));
  ScrollToEnd();
  Tap("Content/loadMoreRow/BtnLoadMore");
  RunFor(0.2);
  ASSERT_EQ(Count("completed_panel"), 1002);
  // Item 1000 used to be the load-more row; the new contest takes that place and pushes it to
  // 1001.
  EXPECT_EQ(RowText(Row("completed_panel", 1000), "txt_contestId"), "7001");
  EXPECT_LT(RecycledRows(List("completed_panel"))->rowObjects(), 14);
}

}  // namespace
}  // namespace arena::test
