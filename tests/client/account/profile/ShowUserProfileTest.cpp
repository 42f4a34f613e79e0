/*
 * Tests the popup that shows another player's profile, from the request it sends to the rows,
 * picture and invite button it ends up with. A test scripts the server's answer, writes a player
 * id into a text on the popup and activates it; activation alone sends the request, so both must
 * be in place first. Tests that look at the loading state hold the answer and release it by hand.
 * Table tests run their rounds in one scene, so a round closes the popup and clears recorded
 * requests or leftover popups where they would spoil its checks.
 */
#include <string>
#include <vector>

#include "tests/client/account/profile/AccountFixture.h"

namespace arena::account_test {
namespace {

constexpr const char* kPopup = "Canvas/TabHandler/userProfile_popUp";

// The good answer that tests copy and alter. Name and clan carry markup to show that it is
// displayed literally, one game id is text and the other a number so both forms are parsed, and
// both pictures are null so no download starts.
json OtherAnswer() {
  return json{{"status", "success"},
              {"error", ""},
              {"name", "<b>Vik</b>"},
              {"clan_name", "<color=#FF0000>Tigers</color>"},
              {"fb_pic_url", nullptr},
              {"profile_pic", nullptr},
              {"contest_joined", "9"},
              {"contest_win", "4"},
              {"games", json::array({json{{"id", "3"}, {"game_name", "Helix"}, {"highscore", "120"}},
                                     json{{"id", 1}, {"game_name", "Snake"}, {"highscore", "75"}}})}};
}

class OtherProfileTest : public AccountTest {
 protected:
  ShowUserProfile* popup() { return Find(kPopup)->GetComponent<ShowUserProfile>(); }
  std::string In(const std::string& rest) { return std::string(kPopup) + "/" + rest; }
  engine::GameObject* Content() { return popup()->scrollRect.get(); }
  // Counts active children, so a row left in the list but switched off is not counted.
  int Rows() {
    int n = 0;
    for (auto& c : Content()->transform().children()) n += c->activeSelf();
    return n;
  }
  // Takes the child by position, whether active or not, so i is the i-th shown row as long as
  // shown rows stand first.
  std::string RowText(int i, const char* child) {
    engine::GameObject* row = Content()->transform().GetChild(i)->gameObject();
    return row->FindChild(child)->GetComponent<engine::Text>()->text;
  }
  // As a leaderboard row opens it.
  void Open(const std::string& playerId, const json& answer = OtherAnswer()) {
    server().AnswerJson("others_profile", answer.dump());
    Show(playerId);
  }
  void Show(const std::string& playerId) {
    // The id must be written before activation, because the popup reads it when it becomes active
    // and sends it as player_id.
    Find(In("txt_playerId"))->GetComponent<engine::Text>()->text = playerId;
    Find(kPopup)->SetActive(true);
    stack().Add(Find(kPopup));
  }
  void Close() {
    // Also called when nothing is open, as in the first round of the table tests, so it must stay
    // harmless then.
    Find(kPopup)->SetActive(false);
    stack().Remove(Find(kPopup));
  }
};

TEST_F(OtherProfileTest, ShowsTheViewedPlayersProfileAndGames) {
  // Held, so that the overlay, the default avatar and the invite button can be checked before the
  // answer arrives.
  server().Hold("others_profile", OtherAnswer().dump());
  Find(In("txt_playerId"))->GetComponent<engine::Text>()->text = "17";
  Find(kPopup)->SetActive(true);
  EXPECT_TRUE(Shown(In("loadingScreen")));
  EXPECT_EQ(ImageOf(In("Panel/Top/Image/img")), popup()->defaultAvatar);
  EXPECT_TRUE(Shown(In("Panel/BtnInvite")));
  EXPECT_FALSE(Shown(In("Panel/BtnInviteSent")));
  // The viewed player's id with the viewer's own token.
  EXPECT_EQ(FieldsOf(LastPost("others_profile")),
            (Fields{{"player_id", "17"}, {"login_token", kToken}, {"version_no", "46"}}));
  EXPECT_EQ(LastPost("others_profile")->url, std::string(kBase) + "admin/store/others_profile");
  server().Release("others_profile");
  Frames(2);
  EXPECT_FALSE(Shown(In("loadingScreen")));
  EXPECT_EQ(popup()->player_id, 17);
  // Strip removes live tags, so tags that survive it were neutralised by the popup. Unescaped,
  // this would come out as plain "Vik".
  EXPECT_EQ(engine::RichText::Strip(Text(In("Panel/Top/txt_playerName"))), "<b>Vik</b>");
  EXPECT_EQ(engine::RichText::Strip(Text(In("Panel/Top/txt_clanName"))), "<color=#FF0000>Tigers</color>");
  // Wins come first, then contests joined: contest_win 4 and contest_joined 9 give "4/9".
  EXPECT_EQ(Text(In("Panel/Bottom/TotalWins/txt_totalWins")), "4/9");
  // An assertion that stops the test, since the row lookups below need both children to exist.
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(RowText(0, "index"), "1");
  EXPECT_EQ(RowText(0, "txt_gameName"), "Helix");
  EXPECT_EQ(RowText(0, "txt_highScore"), "120");
  EXPECT_EQ(RowText(1, "index"), "2");
  engine::GameObject* icon = Content()->transform().GetChild(0)->gameObject()->FindChild("img_gameIcon");
  EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite, gm()->gameIcons[2]);  // id 3: the third icon
  // Ids are kept as text in the order of the answer, including the second one, which arrived as
  // the number 1.
  EXPECT_EQ(popup()->userData.game_id, (std::vector<std::string>{"3", "1"}));
  // A null picture is kept as the word "null"; the loop below proves that this word is not then
  // requested as an address.
  EXPECT_EQ(popup()->userData.fb_pic_url, "null");
  for (const auto& r : server().requests()) EXPECT_NE(r.method, "GET");  // no picture asked for
}

TEST_F(OtherProfileTest, PictureChoiceAndFailedDownloads) {
  struct Case {
    const char* what;
    json profilePic, fbPic;
    std::string url;
    platform::ScriptedAnswer answer;
    bool replaced;
  };
  const std::string fb = "https://graph.example/v.png";
  // An uploaded name is looked up under admin/uploads/, while the facebook address is requested as
  // it stands. The first row gives both, so it settles which one wins.
  std::vector<Case> cases = {
      {"uploaded picture wins", "v.png", fb, std::string(kBase) + "admin/uploads/v.png",
       platform::ScriptedAnswer::Bytes(Png(16, 16)), true},
      {"facebook picture", nullptr, fb, fb, platform::ScriptedAnswer::Bytes(Png(16, 16)), true},
      {"download fails", "v.png", nullptr, std::string(kBase) + "admin/uploads/v.png",
       platform::ScriptedAnswer::Status(404), false},
      {"not a picture", nullptr, fb, fb, platform::ScriptedAnswer::Json("{}"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Close();
    server().ClearRecord();
    json a = OtherAnswer();
    a["profile_pic"] = c.profilePic;
    a["fb_pic_url"] = c.fbPic;
    // Scripted before opening, because the download follows the profile answer without any further
    // step from the test.
    server().Answer(c.url, c.answer);
    Open("17", a);
    Frames(3);
    // The picture is requested after the profile, so it is the last request on record.
    EXPECT_EQ(server().requests().back().url, c.url);
    EXPECT_EQ(ImageOf(In("Panel/Top/Image/img")) != popup()->defaultAvatar, c.replaced);
    EXPECT_FALSE(AnyErrorPopup());  // a picture failure is not reported
  }
}

TEST_F(OtherProfileTest, ReopeningForAnotherPlayerReplacesTheRows) {
  json a = OtherAnswer();
  a["profile_pic"] = "v.png";
  server().Answer(arena::test::UploadUrl("v.png"), platform::ScriptedAnswer::Bytes(Png(16, 16)));
  Open("17", a);
  Frames(3);
  // Without a custom picture on show here, the later check for the default avatar would prove
  // nothing.
  ASSERT_NE(ImageOf(In("Panel/Top/Image/img")), popup()->defaultAvatar);
  Close();

  json b = OtherAnswer();
  b["name"] = "Mira";
  b["games"] = json::array({json{{"id", "5"}, {"game_name", "Cricket"}, {"highscore", "301"}}});
  // Held so that the avatar check sees what reopening itself resets. This answer has no picture
  // either, so checking after it could not tell the two apart.
  server().Hold("others_profile", b.dump());
  Find(In("txt_playerId"))->GetComponent<engine::Text>()->text = "18";
  Find(kPopup)->SetActive(true);
  EXPECT_EQ(ImageOf(In("Panel/Top/Image/img")), popup()->defaultAvatar);
  server().Release("others_profile");
  Frames(3);
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(RowText(0, "txt_gameName"), "Cricket");
  EXPECT_EQ(Text(In("Panel/Top/txt_playerName")), "Mira");
  EXPECT_EQ(LastPost("others_profile")->Field("player_id"), "18");
}

TEST_F(OtherProfileTest, BadAnswersEndInTheSharedReactions) {
  // connection and signedOut say which shared popup must appear; rows and wins are what the popup
  // shows afterwards.
  struct Case {
    const char* what;
    platform::ScriptedAnswer answer;
    bool connection, signedOut;
    int rows;
    std::string wins;
  };
  json noGames = OtherAnswer();
  noGames["games"] = json::array();
  json gamesNotAList = OtherAnswer();
  gamesNotAList["games"] = json{{"id", "3"}};
  json badIds = OtherAnswer();
  // A negative id, an id of 99, an entry without id and one that is not an object: each still gets
  // a row, hence 4 below.
  badIds["games"] = json::array({json{{"id", "-4"}}, json{{"id", "99"}}, json{{"game_name", "x"}}, "junk"});
  json missing = {{"status", "success"}};
  // Rejected answers leave the 2 rows and "4/9" of the good answer before them. A success without
  // keys is applied, so the rows go and both figures turn empty, leaving just "/".
  std::vector<Case> cases = {
      {"transport failure", platform::ScriptedAnswer::Network(), true, false, 2, "4/9"},
      {"server error", platform::ScriptedAnswer::Status(500, "oops"), true, false, 2, "4/9"},
      {"signed out", platform::ScriptedAnswer::Json(R"({"status":"no_login"})"), false, true, 2, "4/9"},
      {"unknown status", platform::ScriptedAnswer::Json(R"({"status":"maybe"})"), false, false, 2, "4/9"},
      {"malformed", platform::ScriptedAnswer::Json("{{"), false, false, 2, "4/9"},
      {"no games", platform::ScriptedAnswer::Json(noGames.dump()), false, false, 0, "4/9"},
      {"games not a list", platform::ScriptedAnswer::Json(gamesNotAList.dump()), false, false, 0, "4/9"},
      {"odd game ids", platform::ScriptedAnswer::Json(badIds.dump()), false, false, 4, "4/9"},
      {"missing keys", platform::ScriptedAnswer::Json(missing.dump()), false, false, 0, "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* p : {"Canvas/error_connectionPopup", "Canvas/error_loginSession"}) Find(p)->SetActive(false);
    Close();
    Open("17");  // a good answer first
    Frames(3);
    Close();
    server().Answer("others_profile", c.answer);
    // Show, not Open, because Open would script the good answer again over the one under test.
    Show("17");
    Frames(3);
    EXPECT_EQ(ConnectionPopup(), c.connection);
    EXPECT_EQ(SignedOutPopup(), c.signedOut);
    EXPECT_FALSE(Shown(In("loadingScreen")));
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(Text(In("Panel/Bottom/TotalWins/txt_totalWins")), c.wins);
  }
}

TEST_F(OtherProfileTest, LateAnswerAfterClosingIsDropped) {
  server().Hold("others_profile", OtherAnswer().dump());
  Find(In("txt_playerId"))->GetComponent<engine::Text>()->text = "17";
  Find(kPopup)->SetActive(true);
  // Closing before the release cancels the request, so the held answer must leave neither rows nor
  // a name.
  Close();
  server().Release("others_profile");
  Frames(3);
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(Text(In("Panel/Top/txt_playerName")), "");
  EXPECT_TRUE(LastPost("others_profile")->cancelled);
  // Opened with no id written, it asks nothing and leaves no overlay on.
  server().ClearRecord();
  // Open still scripts a good answer, so a count of zero means that no request was sent.
  Open("");
  Frames(2);
  EXPECT_EQ(server().CountTo("others_profile"), 0);
  EXPECT_FALSE(Shown(In("loadingScreen")));
}

TEST_F(OtherProfileTest, InviteToClan) {
  struct Case {
    const char* what;
    platform::ScriptedAnswer answer;
    bool sent, connection;
  };
  std::vector<Case> cases = {
      {"accepted", platform::ScriptedAnswer::Json(R"({"status":"success"})"), true, false},
      {"no clan", platform::ScriptedAnswer::Json(R"({"status":"not_in_clan","error":"Join a clan first."})"), false,
       false},
      {"malformed", platform::ScriptedAnswer::Json("nope"), false, false},
      {"transport failure", platform::ScriptedAnswer::Network(), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Find("Canvas/error_connectionPopup")->SetActive(false);
    Close();
    // Reopening must bring the invite button back after the accepted round replaced it, or the tap
    // below would fail.
    Open("17");
    Frames(3);
    // The button's id text is read but the invitation goes to the shown player.
    Find(In("txt_playerId"))->GetComponent<engine::Text>()->text = "99";
    server().Answer(arena::test::ClanUrl("invite"), c.answer);
    ASSERT_TRUE(Tap(In("Panel/BtnInvite")));
    Frames(2);
    const platform::RecordedRequest* r = LastPost(arena::test::ClanUrl("invite"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->url, std::string(kBase) + "admin/clan/invite");
    // player_id is the viewer, 42, and toInvite_id the player on show, 17; a 99 here would mean
    // the changed text was used.
    EXPECT_EQ(FieldsOf(r), (Fields{{"player_id", "42"}, {"login_token", kToken}, {"version_no", "46"},
                                   {"toInvite_id", "17"}}));
    // The two buttons swap on success alone; after a refusal or failure the invite button stays
    // for another try.
    EXPECT_EQ(Shown(In("Panel/BtnInviteSent")), c.sent);
    EXPECT_EQ(Shown(In("Panel/BtnInvite")), !c.sent);
    EXPECT_EQ(ConnectionPopup(), c.connection);
    // Even the refusal that carries an error text raises no error popup.
    EXPECT_FALSE(Shown("Canvas/error_popUp"));
  }
}

}  // namespace
}  // namespace arena::account_test
