/*
 * Drives the logo picker, the team-mate panel and the share and copy buttons through taps on the
 * loaded scene, then checks what shows, what is stored and what is posted. TeamSceneTest supplies
 * the scene, the scripted server and the row readers; OpenPicker adds the route to the picker, and
 * Cell and Marked read its pages. Some tests also call the handler directly, to pass an id that is
 * not listed or to act before a team record has arrived.
 */
#include "client/social/ClanHandler.h"
#include "client/social/ShowAvatars.h"
#include "tests/client/social/TeamFixture.h"

namespace arena::test {
namespace {

constexpr const char* kPages = "Canvas/avatar_popUp/Panel/Pages/Viewport/Content";
constexpr const char* kNudge = "Canvas/nudgeTeamMates_panel/Panel/NudgeList/Viewport/Content";

class TeamExtrasTest : public TeamSceneTest {
 protected:
  ClanHandler* clan() { return Find(kTeam)->GetComponent<ClanHandler>(); }
  // The player has to be without a team, because the create button sits on the panel_notInClan
  // card. Set CLAN_LOGO_ID before calling, since the mark shown on opening follows it.
  void OpenPicker() {
    OpenTeam(json{{"status", "not_in_clan"}});
    Tap("Canvas/TabHandler/team_panel/panel_notInClan/Card/BtnCreateClan");
    Tap("Canvas/createClan_popUp/Panel/BtnLogo");
    Frames(2);
  }
  // Both indices start at 0, so logo n is on page (n - 1) / 6 at cell (n - 1) % 6: logo 7 is
  // Cell(1, 0).
  engine::GameObject* Cell(int page, int k) { return Row(kPages, page)->transform().children()[k].get(); }
  bool Marked(int page, int k) { return Cell(page, k)->FindChild("selected")->activeSelf(); }
};

TEST_F(TeamExtrasTest, LogoPickerOffersFullPagesAndMovesTheMark) {
  gm()->CLAN_LOGO_ID = 7;
  OpenPicker();
  ASSERT_EQ(Rows(kPages), 2);  // 12 logos: two pages of six
  EXPECT_EQ(TextOf(Cell(1, 0), "id"), "7");
  EXPECT_TRUE(Marked(1, 0));
  EXPECT_FALSE(Marked(0, 0));
  // Distinct emblems, one per logo number.
  EXPECT_EQ(Cell(0, 2)->GetComponent<engine::Image>()->sprite->name, "clan_logo_3");
  // Different sprite names would not prove different drawings, so one pixel of logos 3 and 4 is
  // compared as well.
  EXPECT_NE(Cell(0, 2)->GetComponent<engine::Image>()->sprite->texture->GetPixel(64, 64),
            Cell(0, 3)->GetComponent<engine::Image>()->sprite->texture->GetPixel(64, 64));
  Tap("Canvas/avatar_popUp/Panel/Pages/Viewport/Content/Page/Logo");  // the first cell
  // The tap alone changes CLAN_LOGO_ID and moves the mark; the picture on the create popup and the
  // saved clan_logo_id are checked after BtnConfirm.
  EXPECT_EQ(gm()->CLAN_LOGO_ID, 1);
  EXPECT_TRUE(Marked(0, 0));
  EXPECT_FALSE(Marked(1, 0));
  // Until then the empty slot draws nothing over its round button (no white square).
  auto* photo = Find("Canvas/createClan_popUp/Panel/BtnLogo/img_teamPhoto")->GetComponent<engine::Image>();
  EXPECT_EQ(photo->color.a, 0.f);
  Tap("Canvas/avatar_popUp/Panel/BtnConfirm");
  EXPECT_FALSE(IsActive("Canvas/avatar_popUp"));
  EXPECT_EQ(ImageOf("Canvas/createClan_popUp/Panel/BtnLogo/img_teamPhoto")->name, "clan_logo_1");
  EXPECT_EQ(photo->color, engine::Color::white());
  EXPECT_EQ(prefs().GetInt("clan_logo_id", 0), 1);
  // Reopening builds the pages again without piling them up.
  Tap("Canvas/createClan_popUp/Panel/BtnLogo");
  Frames(2);
  EXPECT_EQ(Rows(kPages), 2);
  // Rows skips inactive children, so the raw child count is what would reveal old pages left
  // behind hidden.
  EXPECT_EQ(Find(kPages)->transform().children().size(), 2u);
  EXPECT_EQ(Find(kTeam)->GetComponent<ClanHandler>()->avatar_popUp->GetComponent<ShowAvatars>()->list.size(), 12u);
}

TEST_F(TeamExtrasTest, ConfirmingWithNoLogoOrABadNumberDoesNothing) {
  // 0 stands for no choice, -1 lies below the set and 13 is one past its twelve logos.
  for (int logo : {0, 13, -1}) {
    SCOPED_TRACE(logo);
    gm()->CLAN_LOGO_ID = logo;
    OpenPicker();
    for (int p = 0; p < 2; ++p)
      for (int k = 0; k < 6; ++k) EXPECT_FALSE(Marked(p, k));
    Tap("Canvas/avatar_popUp/Panel/BtnConfirm");
    EXPECT_TRUE(IsActive("Canvas/avatar_popUp"));
    EXPECT_EQ(ImageOf("Canvas/createClan_popUp/Panel/BtnLogo/img_teamPhoto"), nullptr);
    // -5 is the fallback passed in, and none of the tried numbers equals it, so getting it back
    // means the key was not written.
    EXPECT_EQ(prefs().GetInt("clan_logo_id", -5), -5);
    // The refused confirm leaves both popups open. They are hidden by hand and the tab is left, so
    // that the next round starts afresh.
    Find("Canvas/avatar_popUp")->SetActive(false);
    Find("Canvas/createClan_popUp")->SetActive(false);
    Tap("Canvas/TabHandler/TabBar/BtnHome");
  }
  // A logo number from the server past the set shows no logo instead of failing.
  json answer = ClanAnswer();
  answer["clan_logoId"] = "99";
  OpenTeam(answer);
  EXPECT_EQ(ImageOf("Canvas/TabHandler/team_panel/panel_inClan/panel_head/img_clanIcon/Image"), nullptr);
}

TEST_F(TeamExtrasTest, InviteControlListsTeamMatesAndPostsTheContest) {
  // Joined with 2 of 5 places taken, the state in which the row shows its invite button.
  json rows = json::array({TeamRow({{"id", "901"}, {"name", "Cricket Team Clash"}, {"game_name", "Cricket"},
                                    {"is_player_joined", "1"}, {"lives", "2"}, {"clanPlayers_joined", "2"}})});
  OpenTeam(ClanAnswer(rows));
  Tap(std::string(kActive) + "/ActiveContestRow/BtnInvite");
  ASSERT_TRUE(IsActive("Canvas/nudgeTeamMates_panel"));
  // All three members of ClanAnswer are listed, the player's own id 7 among them, which puts Ravi
  // with id 8 in row 1.
  ASSERT_EQ(Rows(kNudge), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TextOf(Row(kNudge, i), "txt_index"), std::to_string(i + 1));
  EXPECT_EQ(TextOf(Row(kNudge, 1), "txt_playerId"), "8");
  EXPECT_EQ(TextOf(Row(kNudge, 1), "txt_playerName"), "Ravi");
  server().AnswerJson(ClanUrl("league_invite"), "not json");  // whatever the answer, nothing shows
  // The paths given to Tap carry no row number, so the second row's button is found through Row
  // and its click invoked directly.
  Row(kNudge, 1)->FindChild("BtnInvite")->GetComponent<engine::Button>()->onClick.Invoke();
  RunFor(0.2);
  const auto* post = LastPost(ClanUrl("league_invite"));
  EXPECT_NE(post->url.find("admin/clan/league_invite"), std::string::npos);
  EXPECT_EQ(post->FieldNames(), (std::vector<std::string>{"player_id", "otherPlayer_id", "contest_name", "game_name",
                                                          "login_token", "version_no"}));
  EXPECT_EQ(post->Field("otherPlayer_id"), "8");
  EXPECT_EQ(post->Field("contest_name"), "Cricket Team Clash");
  EXPECT_EQ(post->Field("game_name"), "Cricket");
  EXPECT_FALSE(IsActive("Canvas/error_popUp"));
  // An id that is not an active row keeps the contest chosen before.
  clan()->OpenNudgePanel("555");
  clan()->NudgePlayer("9");
  RunFor(0.2);
  EXPECT_EQ(LastPost(ClanUrl("nudge"))->Field("contest_name"), "Cricket Team Clash");
  EXPECT_EQ(Rows(kNudge), 3);
  Back();
  EXPECT_FALSE(IsActive("Canvas/nudgeTeamMates_panel"));
}

TEST_F(TeamExtrasTest, NudgesBeforeARecordOrAContestSendNothing) {
  // No team has been asked for yet, so the handler holds no record and all three calls end before
  // posting.
  clan()->OpenNudgePanel("901");
  clan()->NudgePlayer("8");
  clan()->InvitePlayer("8");
  RunFor(0.2);
  EXPECT_TRUE(PostsTo(ClanUrl("nudge")).empty());
  EXPECT_TRUE(PostsTo(ClanUrl("league_invite")).empty());
  EXPECT_FALSE(IsActive("Canvas/nudgeTeamMates_panel"));
  EXPECT_TRUE(Logged("nudge: no team record"));
  // This answer has no contests, and the 901 passed earlier was not kept: the next nudge still
  // finds no contest chosen.
  OpenTeam(ClanAnswer());
  clan()->NudgePlayer("8");  // a record, but no contest chosen yet
  RunFor(0.2);
  EXPECT_TRUE(PostsTo(ClanUrl("nudge")).empty());
  EXPECT_TRUE(Logged("nudge: no contest chosen yet"));
}

TEST_F(TeamExtrasTest, ShareOpensOneSheetAndCopyHidesItsMessageOnItsOwnClock) {
  vendors().device->android = true;
  OpenTeam(ClanAnswer());
  const std::string head = "Canvas/TabHandler/team_panel/panel_inClan/panel_head/";
  Tap(head + "BtnShare");
  RunFor(0.1);
  Tap(head + "BtnShare");  // still under way: ignored
  RunFor(2);
  ASSERT_EQ(vendors().device->shares.size(), 1u);
  EXPECT_EQ(vendors().device->shares[0].text,
            "https://play.google.com/store/apps/details?id=com.quorvane.arena Hey! Use this code to join my team. "
            "Let's win money together! TIG42X");
  EXPECT_EQ(vendors().device->shares[0].chooserTitle, "Share your new score");
  Tap(head + "BtnCopy");
  EXPECT_EQ(platform::Device::Clipboard(), "TIG42X");
  EXPECT_TRUE(IsActive("Canvas/copiedToClipBoardMsg"));
  RunFor(1);
  Tap(head + "BtnCopy");
  // At the check about 2.05 s have passed since the first copy but 1.05 s since the second; the
  // message has to be gone by then.
  RunFor(1.05);
  EXPECT_FALSE(IsActive("Canvas/copiedToClipBoardMsg"));
  // Hiding the tab mid-share frees the button for the next visit.
  Tap("Canvas/TabHandler/TabBar/BtnHome");
  EXPECT_FALSE(clan()->isProcessing);
  OpenTeam(ClanAnswer());
  engine().SetFocus(true);
  Tap(head + "BtnShare");
  RunFor(1.5);
  EXPECT_EQ(vendors().device->shares.size(), 2u);
}

}  // namespace
}  // namespace arena::test
