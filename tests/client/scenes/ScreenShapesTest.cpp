// What the lobby's screens draw where a placeholder used to be: spinners are
// rings with a gap turning in their boxes, prize marks and avatars are round,
// partner banners keep their picture's colours, popups dim the tab bar, and
// every balance header follows a refresh.
#include <gtest/gtest.h>

#include <string>

#include "client/lobby/Contest.h"
#include "client/wallet/DailyRewards.h"
#include "engine/input/InputDriver.h"
#include "tests/client/core/CoreSceneTest.h"

namespace arena::testing {
namespace {

class ScreenShapesTest : public CoreSceneTest {
 protected:
  void SetUp() override {
    CoreSceneTest::SetUp();
    EnterLobby();
  }
  static float Alpha(const engine::SpritePtr& s, int x, int y) { return s->texture->GetPixel(x, y).a; }
  engine::Image* ImageAt(const std::string& path) { return Find(path)->GetComponent<engine::Image>(); }
};

TEST_F(ScreenShapesTest, SpinnersAreRingsWithAGapTurningInTheirBoxes) {
  const char* spinners[][2] = {
      {"Canvas/panel_gameLoader", "Canvas/panel_gameLoader/Spinner"},
      {"Canvas/loading_screen", "Canvas/loading_screen/Spinner"},
      {"panel_botBattle", "panel_botBattle/Panel/MatchedSuccessful/Loader"},
      {"panel_battleLeaderboardBot", "panel_battleLeaderboardBot/Panel/MatchedSuccessful/Loader"},
  };
  for (auto& [panel, path] : spinners) {
    SCOPED_TRACE(path);
    engine::Image* ring = ImageAt(path);
    ASSERT_NE(ring->sprite, nullptr);
    EXPECT_EQ(Alpha(ring->sprite, 32, 32), 0.f);   // hollow
    EXPECT_GT(Alpha(ring->sprite, 32, 4), 0.5f);   // the ring, at the bottom
    EXPECT_EQ(Alpha(ring->sprite, 52, 52), 0.f);   // the gap, upper right
    Find(panel)->SetActive(true);
    if (engine::GameObject* box = Find(path)->transform().parent()->gameObject(); !box->activeSelf()) box->SetActive(true);
    Frames(1);
    auto* rt = ring->rectTransform();
    EXPECT_EQ(rt->pivot, engine::Vector2(0.5f, 0.5f));
    const engine::Vector2 centre = rt->worldRect().center();
    const engine::Quaternion before = rt->transform().localRotation;
    RunFor(0.3);
    EXPECT_NE(rt->transform().localRotation, before);  // it turns
    EXPECT_EQ(rt->worldRect().center(), centre);       // about its own middle
    Find(panel)->SetActive(false);
  }
}

TEST_F(ScreenShapesTest, PrizeMarksAndAvatarsAreRound) {
  auto* rewards = Find("DailyRewardPanel")->GetComponent<DailyRewards>();
  for (const engine::SpritePtr& mark : {rewards->ruppes_img, rewards->coin_img}) {
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(Alpha(mark, 0, 0), 0.f);
    EXPECT_EQ(Alpha(mark, 63, 63), 0.f);
    EXPECT_EQ(Alpha(mark, 32, 32), 1.f);
  }
  // Today's pointer is an arrow, not a block.
  EXPECT_EQ(Text("DailyRewardPanel/rewardPanel/Panel/content/Day1/finger"), "\u25B2");
  for (const char* avatar : {"panel_botBattle/Panel/img_p1", "panel_botBattle/Panel/img_p2",
                             "panel_botBattle/Panel/img_p1/ring", "panel_battleLeaderboardBot/Panel/img_p1/ring",
                             "panel_battleLeaderboardBot/Panel/img_p2/ring"}) {
    SCOPED_TRACE(avatar);
    engine::Image* img = ImageAt(avatar);
    const engine::Rect r = img->rectTransform()->worldRect();
    EXPECT_GE(img->cornerRadius, std::min(r.width, r.height) / 2);
  }
  // The home banner's card takes the picture in its own colours.
  EXPECT_EQ(ImageAt("availableGames_panel/BtnBanner/banner_zintra")->color, engine::Color::white());
}

TEST_F(ScreenShapesTest, TheResultPanelShowsItsBannerInItsOwnColoursAndRoundAvatars) {
  Load("FlappyScene");
  engine::Image* banner = ImageAt("gameOver_panel/customAd/banner_zintra");
  EXPECT_EQ(banner->color, engine::Color::white());
  ASSERT_NE(banner->sprite, nullptr);  // the drawn card until a picture comes
  // The rank rows' avatars are round.
  for (int k = 0; k < 3; ++k) {
    engine::Image* pic = ImageAt("Content/Row" + std::to_string(k) + "/profile_pic/Image");
    EXPECT_GE(pic->cornerRadius, pic->rectTransform()->worldRect().width / 2) << k;
  }
}

TEST_F(ScreenShapesTest, PopupsOverTheLobbyDimTheTabBar) {
  Back();  // the home screen's Back: the quit popup
  Frames(2);
  ASSERT_TRUE(IsActive("availableGames_panel/quitGame_popUp"));
  engine::DriveResult tab = engine::InputDriver::Reachable("Canvas/TabHandler/TabBar/BtnAccount");
  EXPECT_FALSE(tab.ok);
  EXPECT_NE(tab.reason.find("quitGame_popUp"), std::string::npos) << tab.reason;
  Find("availableGames_panel/quitGame_popUp")->SetActive(false);

  Tap("Canvas/TabHandler/TabBar/BtnAccount");
  Find("profile_panel/completeKYC_popUp")->SetActive(true);
  Frames(1);
  tab = engine::InputDriver::Reachable("Canvas/TabHandler/TabBar/BtnHome");
  EXPECT_FALSE(tab.ok);
  EXPECT_NE(tab.reason.find("completeKYC_popUp"), std::string::npos) << tab.reason;
}

// A new player's bonus popup waits for the wheel and the calendar instead of
// opening stacked on them.
TEST_F(ScreenShapesTest, TheBonusPopupWaitsForTheWheelAndTheCalendar) {
  Find("Canvas/SpinWheel")->SetActive(true);
  Find("Canvas/BonusCash_popUp")->SetActive(true);  // as the sign-in answer opens it
  Frames(2);
  EXPECT_FALSE(IsActive("Canvas/BonusCash_popUp"));
  Find("Canvas/SpinWheel")->SetActive(false);
  Find("Canvas/DailyRewardPanel")->SetActive(true);  // the calendar follows the wheel
  Find("DailyRewardPanel/rewardPanel")->SetActive(true);
  Frames(2);
  EXPECT_FALSE(IsActive("Canvas/BonusCash_popUp"));
  Find("DailyRewardPanel/rewardPanel")->SetActive(false);
  Frames(2);
  EXPECT_TRUE(IsActive("Canvas/BonusCash_popUp"));
}

// A deposit made from the profile's wallet shows in the profile at once: the
// profile reads its balances again with the refresh.
TEST_F(ScreenShapesTest, ADepositRefreshesTheOpenProfile) {
  Tap("Canvas/TabHandler/TabBar/BtnAccount");
  RunFor(0.3);
  ASSERT_EQ(PostsTo("get_profile").size(), 1u);
  server().AnswerJson("cash_back", R"({"status":"success","data":[]})");
  Find("deposit_panel")->SetActive(true);
  Frames(2);
  Tap("deposit_panel/Panel/BtnOption2");
  Tap("deposit_panel/Panel/BtnAddMoney");
  ASSERT_TRUE(vendors().webView->isOpen());
  RunFor(0.3);
  const size_t before = PostsTo("get_profile").size();
  vendors().webView->PostFromPage(R"({"status":"success","TXNAMOUNT":"200","bonus":"0","coins":"0"})");
  RunFor(0.3);
  EXPECT_EQ(PostsTo("get_profile").size(), before + 1);
}

// The wheel's close refreshes the balance, and the refresh writes every header.
TEST_F(ScreenShapesTest, EveryBalanceHeaderFollowsARefresh) {
  server().AnswerJson("send_player_money", R"({"status":"success","wm":"8","own_money":"0","rewarded_money":"0",)"
                                           R"("deposited_money":"0","coins":"30"})");
  Find("Canvas/SpinWheel")->SetActive(true);
  Find("Canvas/SpinWheel/btn_close")->SetActive(true);  // as the wheel shows it once its prize is in
  Frames(1);
  Tap("Canvas/SpinWheel/btn_close");
  RunFor(0.3);
  const char* headers[][2] = {
      {"availableGames_panel/Header/BtnCash/txt_ownMoney", "availableGames_panel/Header/BtnCoins/txt_ownCoins"},
      {"availableContest_panel/Header/BtnCash/txt_ownMoney", "availableContest_panel/Header/BtnCoins/txt_ownCoins"},
      {"confirmEnter_panel/Head/btn_ownMoney/txt_ownMoney", "confirmEnter_panel/Head/btn_ownCoins/txt_ownCoins"},
      {"leaderboard_panel/Header/BtnMoney/Text", "leaderboard_panel/Header/BtnCoins/Text"},
      {"myContest_panel/Header/BtnMoney/Text", "myContest_panel/Header/BtnCoins/Text"},
      {"panel_challanges/Header/btn_ownMoney/txt_ownMoney", "panel_challanges/Header/btn_ownCoins/txt_ownCoins"},
  };
  for (auto& [money, coins] : headers) {
    SCOPED_TRACE(money);
    EXPECT_EQ(Text(money), "<color=#18C244>$</color> 8");
    EXPECT_EQ(Text(coins), "<color=#ffb700>*</color> 30");
  }
}

}  // namespace
}  // namespace arena::testing
