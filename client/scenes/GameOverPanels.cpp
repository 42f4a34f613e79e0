/*
 * Builds the whole end-of-game interface once, hidden, and connects it to the GameOver component
 * that later shows and fills it. Layout picks the rectangles for the screen's orientation, then
 * the result panel, its challenge counterpart, the lives and ad offers and the canvas-wide popups
 * are made in that order. Roots that GameOver must switch are stored in its fields, and three of
 * them are also returned to the caller. Most labels are not stored here, so other code can reach
 * them just through their object names and parents, which makes those names part of the contract.
 */
#include "client/scenes/GameOverPanels.h"

#include "client/ads/VideoAdsButton.h"
#include "client/core/GameManager.h"
#include "client/results/GameOver.h"
#include "client/scenes/SceneKit.h"
#include "client/scenes/Scenes.h"
#include "engine/ui/UiFactory.h"
#include "platform/text/Fmt.h"

namespace arena {

using namespace engine;
using scenekit::Action;
using scenekit::Label;

namespace {

constexpr float kRowH = Style::rowHeight;

// Where the result panel's blocks sit: one column on the portrait canvas;
// on the landscape canvas of the cricket and racer scenes the score, buttons
// and banner on the left and the ranks (or the challenge) on the right.
struct Layout {
  // colW is the width of the score and button column, rowW that of a rank row, and half is half of
  // colW for the two score columns. The rectangles below are measured from the top left of the
  // full-screen panel.
  float colW, rowW, half;
  UiRect scoreHead, score, acc, notAvailable, ends, lives, rankList, replay, customAd;
  UiRect progress, chLives, prize, description, endText, rewardAd;
  float buttonsX, buttonsY;
  // Splits the button line into three equal parts with two gaps; i runs from 0 to 2. With a width
  // of 600 and a gap of 16, for example, each part would be about 189.3 wide and the second would
  // start about 205.3 to the right of the first.
  UiRect Third(int i) const {
    const float w = (colW - 2 * Style::gap) / 3;
    return UiRect::TopLeft(buttonsX + i * (w + Style::gap), buttonsY, w, 80);
  }
  // The two-button version of the same line, with i 0 or 1. It may share the place with Third
  // because the result part uses thirds and the challenge part halves, and one is shown instead of
  // the other.
  UiRect Half(int i) const {
    const float w = (colW - Style::gap) / 2;
    return UiRect::TopLeft(buttonsX + i * (w + Style::gap), buttonsY, w, 80);
  }

  static Layout For(bool landscape) {
    Layout l;
    // The height of exactly three rows and the two gaps between them.
    const float rankH = 3 * kRowH + 2 * Style::gap;
    if (!landscape) {
      // The numbers below are written for a column of 672 starting at x = 24 and do not follow
      // Style::rowWidth; change them together.
      l.colW = l.rowW = Style::rowWidth;
      l.half = l.colW / 2;
      l.scoreHead = UiRect::TopLeft(24, 40, 672, 48);
      l.score = UiRect::TopLeft(24, 88, 672, 80);
      // Covers the place of scoreHead and score, 32 to 176 against 40 to 168, so just one of the
      // two score displays can be readable at a time.
      l.acc = UiRect::TopLeft(24, 32, 672, 144);
      l.ends = UiRect::TopLeft(24, 192, 328, 64);
      // Two boxes share the column: 24 + 328 = 352, a gap of 16, then 368 to 696.
      l.lives = UiRect::TopLeft(368, 192, 328, 64);
      l.rankList = UiRect::TopLeft(24, 280, 672, rankH);
      l.notAvailable = UiRect::TopLeft(24, 420, 672, 120);
      l.replay = UiRect::TopLeft(24, 784, 672, 96);
      l.buttonsX = 24;
      l.buttonsY = 896;
      l.customAd = UiRect::TopLeft(24, 1000, 672, 152);
      // Centred under the column: 136 + 224 = 360, the same middle as 24 + 336.
      l.rewardAd = UiRect::TopLeft(136, 1168, 448, 80);
      // From here the challenge blocks reuse the area of the ends, lives and rank blocks, as the
      // two parts are not shown together.
      l.progress = UiRect::TopLeft(24, 200, 672, 96);
      l.chLives = UiRect::TopLeft(24, 312, 328, 80);
      l.prize = UiRect::TopLeft(368, 312, 328, 80);
      l.description = UiRect::TopLeft(24, 408, 672, 160);
      l.endText = UiRect::TopLeft(24, 600, 672, 80);
    } else {
      // The left column spans x = 24 to 624 and the right one 656 to 1256. The lowest block,
      // rewardAd, ends at 624 + 72 = 696.
      l.colW = l.rowW = 600;
      l.half = l.colW / 2;
      l.scoreHead = UiRect::TopLeft(24, 24, 600, 48);
      l.score = UiRect::TopLeft(24, 72, 600, 80);
      l.acc = UiRect::TopLeft(24, 16, 600, 144);
      l.ends = UiRect::TopLeft(24, 168, 292, 64);
      l.lives = UiRect::TopLeft(332, 168, 292, 64);
      l.replay = UiRect::TopLeft(24, 248, 600, 88);
      l.buttonsX = 24;
      l.buttonsY = 352;
      l.customAd = UiRect::TopLeft(24, 456, 600, 152);
      l.rewardAd = UiRect::TopLeft(100, 624, 448, 72);
      l.rankList = UiRect::TopLeft(656, 24, 600, rankH);
      // Lies inside the ranks' area in both orientations, since this notice stands in for the
      // list.
      l.notAvailable = UiRect::TopLeft(656, 200, 600, 120);
      l.progress = UiRect::TopLeft(656, 24, 600, 96);
      l.chLives = UiRect::TopLeft(656, 136, 292, 80);
      l.prize = UiRect::TopLeft(964, 136, 292, 80);
      l.description = UiRect::TopLeft(656, 232, 600, 160);
      l.endText = UiRect::TopLeft(656, 408, 600, 80);
    }
    return l;
  }
};

// A button bound to one operation of the session component.
template <class F>
Button* Bound(const std::string& name, GameObject* parent, const UiRect& r, const std::string& label, GameOver* go,
              F op, ButtonColors colours = {}, int size = Style::bodySize) {
  // The handle is tested at each click, so a button that outlives the session component does
  // nothing instead of calling into a dead object. `op` is a pointer to a member function, which
  // lets one helper serve Restart, GoToHome and the rest.
  Ref<GameOver> ref(go);
  return Action(name, parent, r, label, [ref, op] {
    if (ref) (ref.get()->*op)();
  }, colours, size);
}

// Three heart icons, switched on by position.
GameObject* Hearts(GameObject* parent, const UiRect& r) {
  // Hearts are 48 wide in steps of 52, so three take 2 * 52 + 48 = 152 units, which fits the 156
  // the caller gives. They start switched off, so none shows until the number of lives is known.
  GameObject* lives = MakeRect("Lives", parent, r)->gameObject();
  for (int i = 0; i < 3; ++i) {
    Text* heart = MakeText("heart" + std::to_string(i + 1), lives, UiRect::TopLeft(i * 52.f, 0, 48, r.sizeDelta.y),
                           "\u2665", Style::titleSize, Style::error(), TextAnchor::MiddleCenter);
    heart->gameObject()->SetActive(false);
  }
  return lives;
}

// One of the three rank rows of the result panel.
void RankRow(GameObject* list, int k, float rowW) {
  // The three rows get the same rectangle here; stacking them is left to the list's content
  // object.
  GameObject* row = MakePanel("Row" + std::to_string(k), list, UiRect::TopLeft(0, 0, rowW, kRowH))->gameObject();
  Label(row, "txt_rank", UiRect::TopLeft(16, 0, 96, kRowH), "", Style::bodySize, TextAnchor::MiddleLeft);
  GameObject* pic = MakeRect("profile_pic", row, UiRect::TopLeft(112, 32, 80, 80))->gameObject();
  // The radius is half of the 80-unit picture, which makes it a circle.
  MakeImage("Image", pic, UiRect::Stretch(), nullptr, Style::secondary())->cornerRadius = 40;  // round avatars
  // The 392 is the 208 before the name plus the 184 kept for the winnings. In a 600 row the name
  // ends at 208 + 208 = 416, exactly where the winnings begin.
  Label(row, "txt_name", UiRect::TopLeft(208, 20, rowW - 392, 56), "", Style::bodySize, TextAnchor::MiddleLeft);
  Label(row, "txt_score", UiRect::TopLeft(208, 76, rowW - 392, 48), "", Style::smallSize, TextAnchor::MiddleLeft,
        Style::textSecondary());
  // Two versions of the winnings share this place: type1 has one amount over the full height,
  // type2 an amount above a line of coins. Type1 is the one left on, so showing type2 means
  // switching type1 off as well.
  GameObject* w1 = MakeRect("winning_type1", row, UiRect::TopLeft(rowW - 184, 0, 168, kRowH))->gameObject();
  Label(w1, "winning_amount", UiRect::Stretch(), "", Style::bodySize, TextAnchor::MiddleRight);
  GameObject* w2 = MakeRect("winning_type2", row, UiRect::TopLeft(rowW - 184, 0, 168, kRowH))->gameObject();
  Label(w2, "winning_amount", UiRect::TopLeft(0, 24, 168, 48), "", Style::smallSize, TextAnchor::MiddleRight);
  Label(w2, "winning_coins", UiRect::TopLeft(0, 72, 168, 48), "", Style::smallSize, TextAnchor::MiddleRight);
  w2->SetActive(false);
  row->SetActive(false);  // shown by the score answer
}

// A general popup whose "text" label is left empty for the caller's message. OK just hides it, so
// the same object can be shown again with other words.
GameObject* MessagePopup(const std::string& name, GameObject* parent) {
  scenekit::Popup p = scenekit::MakePopup(name, parent, 400);
  Text* head = Label(p.panel, "txt_head", UiRect::TopLeft(24, 24, 576, 64), "Oops!", Style::titleSize);
  head->SetBold(true);
  Label(p.panel, "text", UiRect::TopLeft(24, 100, 576, 180), "");
  Ref<GameObject> root(p.root);
  Action("BtnOk", p.panel, UiRect::TopLeft(212, 300, 200, 72), "OK", [root] { scenekit::Hide(root); });
  p.root->SetActive(false);
  return p.root;
}

}  // namespace

GameOverPanels BuildGameOverPanels(GameObject* canvas, GameOver* go, const AdManagers& ads, bool landscape) {
  GameOverPanels out;
  const Layout L = Layout::For(landscape);
  // GameOver gets the same ad managers as the buttons below.
  go->fbAdManager = ads.fb;
  go->mintAds = ads.mint;
  go->adMobManager = ads.admob;

  // --- the result panel
  GameObject* panel = MakePanel("gameOver_panel", canvas, UiRect::Stretch(), Style::background())->gameObject();
  out.gameOverPanel = panel;
  go->gameOver_panel = panel;
  Label(panel, "txt_scoreHead", L.scoreHead, "YOUR SCORE", Style::bodySize,
        TextAnchor::MiddleCenter, Style::textSecondary());
  Text* score = Label(panel, "txt_score", L.score, "0", Style::bigSize);
  score->SetBold(true);
  {
    // Shows this game's score beside the league total, in two halves of the column. Its
    // "txt_score" repeats the name of the plain score label above, so a lookup by name has to
    // start from the right parent.
    GameObject* acc = MakeRect("AccumulatedLeagueScore", panel, L.acc)->gameObject();
    Label(acc, "txt_scoreLabel", UiRect::TopLeft(0, 0, L.half, 56), "THIS GAME", Style::smallSize,
          TextAnchor::MiddleCenter, Style::textSecondary());
    Label(acc, "txt_totalLabel", UiRect::TopLeft(L.half, 0, L.half, 56), "TOTAL SCORE", Style::smallSize,
          TextAnchor::MiddleCenter, Style::textSecondary());
    Label(acc, "txt_score", UiRect::TopLeft(0, 56, L.half, 80), "", Style::bigSize)->SetBold(true);
    Label(acc, "txt_totalScore", UiRect::TopLeft(L.half, 56, L.half, 80), "", Style::bigSize, TextAnchor::MiddleCenter,
          Style::primary())->SetBold(true);
    acc->SetActive(false);
  }
  Label(panel, "txt_leaderboardNotAvailable", L.notAvailable,
        "The leaderboard of an instant league shows when it ends.", Style::bodySize, TextAnchor::MiddleCenter,
        Style::textSecondary())
      ->gameObject()
      ->SetActive(false);

  // Holds what belongs to a normal contest, so it can be swapped for "Challenges" with one switch.
  // It stretches over the whole panel, which keeps the Layout coordinates valid inside it.
  GameObject* body = MakeRect("Panel", panel, UiRect::Stretch())->gameObject();
  {
    GameObject* ends = MakePanel("LeagueEndsIn", body, L.ends)->gameObject();
    Label(ends, "text1", UiRect::TopLeft(16, 0, 160, 64), "Ends in", Style::smallSize, TextAnchor::MiddleLeft,
          Style::textSecondary());
    // Placed from the right: in a 328-wide box it covers 152 to 312, leaving a margin of 16.
    Label(ends, "text2", UiRect::TopLeft(L.ends.sizeDelta.x - 176, 0, 160, 64), "", Style::bodySize,
          TextAnchor::MiddleRight);
    GameObject* lives = MakePanel("LivesRemaining", body, L.lives)->gameObject();
    Label(lives, "text1", UiRect::TopLeft(16, 0, 120, 64), "Lives", Style::smallSize, TextAnchor::MiddleLeft,
          Style::textSecondary());
    // The number and the hearts are two ways to show the lives, and both end 16 units before the
    // right edge. The number starts hidden; the hearts' parent is on, but its icons are not.
    Label(lives, "txt_livesRemaining", UiRect::TopLeft(L.lives.sizeDelta.x - 192, 0, 176, 64), "", Style::bodySize,
          TextAnchor::MiddleRight)
        ->gameObject()
        ->SetActive(false);
    Hearts(lives, UiRect::TopLeft(L.lives.sizeDelta.x - 172, 0, 156, 64));
  }
  {
    GameObject* rankList = MakeRect("RankList", body, L.rankList)
                               ->gameObject();
    ScrollRect* list = MakeScrollList("ScrollView", rankList, UiRect::Stretch());
    GameObject* content = list->content->gameObject();
    for (int k = 0; k < 3; ++k) RankRow(content, k, L.rowW);
    // Despite the field's name this is the object that directly holds the rows, not the one with
    // the ScrollRect component.
    go->scrollRect = content;
  }
  // Starts a normal contest again; the button of the same name in the challenge part calls
  // RestartChallenge instead.
  Bound("Btn_replay", body, L.replay, "PLAY AGAIN", go, &GameOver::Restart);
  Bound("BtnLeaderboard", body, L.Third(0), "Leaderboard", go, &GameOver::GoToLeaderboard,
        ButtonColors::Secondary(), Style::smallSize);
  Bound("BtnLeagues", body, L.Third(1), "Leagues", go, &GameOver::GoToLeagues,
        ButtonColors::Secondary(), Style::smallSize);
  Bound("BtnHome", body, L.Third(2), "Home", go, &GameOver::GoToHome,
        ButtonColors::Secondary(), Style::smallSize);

  // The challenge part, shown instead of "Panel" after a challenge.
  {
    // Several names used in "Panel" return here, such as LivesRemaining, Btn_replay and BtnHome,
    // so a search must go through this object to find the challenge versions.
    GameObject* ch = MakeRect("Challenges", panel, UiRect::Stretch())->gameObject();
    GameObject* prog = MakePanel("Progression", ch, L.progress)->gameObject();
    MakeImage("bar_back", prog, UiRect::TopLeft(16, 56, L.colW - 32, 24), nullptr, Style::secondary());
    // Lies exactly over bar_back and is cut by fillAmount from 0 to 1. In the landscape layout the
    // bar is 600 - 32 = 568 wide, so 0.5 shows 284 of it and the back shows through for the rest.
    Image* bar = MakeImage("bar_front", prog, UiRect::TopLeft(16, 56, L.colW - 32, 24), nullptr, Style::cash());
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0;
    Label(prog, "txt_progressLabel", UiRect::TopLeft(16, 8, 320, 44), "Played", Style::smallSize,
          TextAnchor::MiddleLeft, Style::textSecondary());
    Label(prog, "txt_progress", UiRect::TopLeft(L.colW - 336, 8, 320, 44), "", Style::smallSize, TextAnchor::MiddleRight);
    GameObject* lives = MakePanel("LivesRemaining", ch, L.chLives)->gameObject();
    Label(lives, "txt_livesLabel", UiRect::TopLeft(16, 0, 140, 80), "Lives", Style::smallSize,
          TextAnchor::MiddleLeft, Style::textSecondary());
    Label(lives, "txt_lives", UiRect::TopLeft(156, 0, 156, 80), "", Style::bodySize, TextAnchor::MiddleRight);
    GameObject* prize = MakePanel("TotalPrize", ch, L.prize)->gameObject();
    Label(prize, "txt_prizeLabel", UiRect::TopLeft(16, 0, 120, 80), "Prize", Style::smallSize,
          TextAnchor::MiddleLeft, Style::textSecondary());
    // The currency sign is text too, right-aligned from 136 to 176 so that it ends where the field
    // of the amount begins.
    Label(prize, "currency_icon", UiRect::TopLeft(136, 0, 40, 80), "", Style::bodySize, TextAnchor::MiddleRight);
    Label(prize, "txt_price", UiRect::TopLeft(176, 0, 136, 80), "", Style::bodySize, TextAnchor::MiddleRight);
    Label(ch, "txt_description", L.description, "", Style::bodySize, TextAnchor::UpperCenter,
          Style::textSecondary());
    // Kept hidden until there is a final message; its place below the description stays free
    // meanwhile.
    Text* end = Label(ch, "txt_endGameText", L.endText, "", Style::titleSize);
    end->SetBold(true);
    end->gameObject()->SetActive(false);
    Bound("Btn_replay", ch, L.replay, "PLAY AGAIN", go, &GameOver::RestartChallenge);
    // Two buttons, hence Half instead of Third.
    Bound("BtnChallenges", ch, L.Half(0), "Challenges", go, &GameOver::GoToChallange,
          ButtonColors::Secondary());
    Bound("BtnHome", ch, L.Half(1), "Home", go, &GameOver::GoToHome,
          ButtonColors::Secondary());
    // The normal part is the default; switching to the challenge part means turning this on and
    // "Panel" off.
    ch->SetActive(false);
  }

  // The partner banner and the custom ad below the buttons.
  {
    GameObject* custom = MakeRect("customAd", panel, L.customAd)->gameObject();
    // A drawn card until the cached picture replaces its sprite; the image
    // itself stays white so the picture shows in its own colours.
    Image* banner = MakeImage("banner_zintra", custom, UiRect::Stretch(), scenekit::Flat("banner_card", Style::panel()),
                              Color::white());
    // The button sits on the picture itself, so the whole banner can be clicked.
    Button* open = banner->gameObject()->AddComponent<Button>();
    open->targetGraphic = banner;
    Ref<GameOver> ref(go);
    open->onClick.AddListener([ref] {
      if (ref) ref->OpenCustomBanner();
    });
    Label(banner->gameObject(), "txt_partner", UiRect::Stretch(16), "Zintra", Style::smallSize,
          TextAnchor::MiddleCenter, Style::textSecondary());
    // The picture and its container are stored separately: one to change the sprite, the other to
    // show or hide the whole block.
    go->banner_zintra = banner;
    go->customAd = custom;
  }

  // The lives panel after a game with no lives left.
  {
    // A child of the result panel, not of the canvas, so it cannot be seen while that panel is
    // off.
    scenekit::Popup p = scenekit::MakePopup("LivesNotAvailable", panel, 560);
    Text* head = Label(p.panel, "txt_head", UiRect::TopLeft(24, 24, 576, 64), "No lives left", Style::titleSize);
    head->SetBold(true);
    Label(p.panel, "txt_getLives", UiRect::TopLeft(24, 96, 576, 56), "", Style::bodySize);
    Label(p.panel, "txt_description", UiRect::TopLeft(24, 160, 576, 96), "Watch a video to get more lives.",
          Style::smallSize, TextAnchor::MiddleCenter, Style::textSecondary());
    // Four buttons share this rectangle: one for each of the three video sources, and PLAY.
    // Whoever shows one must keep the others hidden, or they lie on top of each other.
    const UiRect videoRect = UiRect::TopLeft(112, 272, 400, 88);
    // Made without an action first, because the click has to go to a VideoAdsButton that can be
    // added just once the button's object exists.
    Button* video = MakeButton("BtnVideoRewardVideo", p.panel, videoRect, "Watch video");
    auto* videoAds = video->gameObject()->AddComponent<VideoAdsButton>();
    videoAds->gameOver = go;
    Ref<VideoAdsButton> vref(videoAds);
    video->onClick.AddListener([vref] {
      if (vref) vref->ShowRewardAdInGameOver();
    });
    Ref<FacebookAdsManager> fb(ads.fb);
    Action("BtnFBRewardVideo", p.panel, videoRect, "Watch video", [fb] {
      if (fb) fb->ShowRewardedVideo();
    });
    Ref<MintegralAdsManager> mint(ads.mint);
    Action("BtnMintegralRewardVideo", p.panel, videoRect, "Watch video", [mint] {
      if (mint) mint->ShowRewardAd();
    });
    // Hides the three video buttons by name; these strings must stay equal to the names given
    // above.
    for (const char* n : {"BtnVideoRewardVideo", "BtnFBRewardVideo", "BtnMintegralRewardVideo"})
      p.panel->FindChild(n)->SetActive(false);
    // Takes the place of the video buttons and starts a new game through the same Restart as the
    // replay button.
    Bound("BtnPlay", p.panel, videoRect, "PLAY", go, &GameOver::Restart)->gameObject()->SetActive(false);
    MakeButton("BtnAddLives", p.panel, UiRect::TopLeft(112, 376, 400, 72), "Add lives")->gameObject()->SetActive(false);
    Ref<GameObject> root(p.root);
    // Hides the popup alone and leaves the result panel with its other buttons in view.
    Action("BtnClose", p.panel, UiRect::TopLeft(212, 464, 200, 72), "Close", [root] { scenekit::Hide(root); },
           ButtonColors::Secondary());
    p.root->SetActive(false);
  }

  // The networks' own offer of lives: each manager shows its button here when
  // its rewarded video loads in a game scene. They share one place.
  {
    // Local handles are copied into the closures, so a click is ignored if that manager is missing
    // or already gone.
    Ref<FacebookAdsManager> fb(ads.fb);
    Ref<AdMobManager> admob(ads.admob);
    Ref<MintegralAdsManager> mint(ads.mint);
    const char* label = "Watch a video for more lives";
    Action("BtnFBRewardAd", panel, L.rewardAd, label, [fb] {
      if (fb) fb->ShowRewardedVideo();
    }, {}, Style::smallSize)->gameObject()->SetActive(false);
    Action("BtnAdMobRewardAd", panel, L.rewardAd, label, [admob] {
      if (admob) admob->ShowRewardVideoAd();
    }, {}, Style::smallSize)->gameObject()->SetActive(false);
    // The same name is used inside the lives panel above, so here the direct child of the result
    // panel is the one that offers lives in passing.
    Action("BtnMintegralRewardVideo", panel, L.rewardAd, label, [mint] {
      if (mint) mint->ShowRewardAd();
    }, {}, Style::smallSize)->gameObject()->SetActive(false);
    // Comes after the three buttons so that the panel given to the managers already contains them.
    ads.SetTargets(nullptr, go, panel);
  }
  // Switched off once its contents are complete; turning it on later brings back the children that
  // were left on.
  panel->SetActive(false);

  // --- overlays and popups above the panel
  GameObject* loading = scenekit::LoadingOverlay("loading_screen", canvas);
  // Made after the result panel and on the same canvas, so it is drawn over it. The caller and
  // GameOver both get this object.
  out.loadingScreen = loading;
  go->loading_screen = loading;
  go->popUp_error = MessagePopup("popUp_error", canvas);
  {
    // Unlike the plain message popup, this one repeats the score and offers another try, so the
    // player can see what would be sent.
    scenekit::Popup p = scenekit::MakePopup("popUp_error2", canvas, 480);
    Text* head = Label(p.panel, "txt_head", UiRect::TopLeft(24, 24, 576, 64), "Score not sent", Style::titleSize);
    head->SetBold(true);
    Label(p.panel, "txt_error", UiRect::TopLeft(24, 96, 576, 120), "", Style::bodySize, TextAnchor::MiddleCenter,
          Style::textSecondary());
    Label(p.panel, "txt_scoreLabel", UiRect::TopLeft(24, 224, 288, 72), "Your score", Style::bodySize,
          TextAnchor::MiddleLeft);
    Label(p.panel, "txt_score", UiRect::TopLeft(312, 224, 288, 72), "", Style::bigSize, TextAnchor::MiddleRight)
        ->SetBold(true);
    // Sending again is left to GameOver and the click does not hide the popup itself. The two
    // buttons span 48 to 348 and 364 to 576, with a gap of 16.
    Bound("BtnResubmit", p.panel, UiRect::TopLeft(48, 336, 300, 96), "SEND AGAIN", go, &GameOver::ResubmitScore);
    // Leaving the score unsent keeps the result panel, with its way back to the lobby.
    Ref<GameObject> root(p.root);
    Action("BtnClose", p.panel, UiRect::TopLeft(364, 336, 212, 96), "Close", [root] { scenekit::Hide(root); },
           ButtonColors::Secondary());
    p.root->SetActive(false);
    go->popUp_error2 = p.root;
  }
  {
    // An opaque cover for the time a game loads, with the title left empty to be filled in. Being
    // later on the canvas, it also hides the result panel and the popups made before it.
    GameObject* loader = MakePanel("panel_gameLoader", canvas, UiRect::Stretch(), Style::background())->gameObject();
    MakeImage("Image", loader, UiRect::Centered(200, 200, 0, 160), nullptr, Style::primary());
    Label(loader, "title", UiRect::Centered(672, 80, 0, 0), "", Style::titleSize)->SetBold(true);
    Label(loader, "Text", UiRect::Centered(672, 64, 0, -80), "Loading game...", Style::bodySize,
          TextAnchor::MiddleCenter, Style::textSecondary());
    loader->SetActive(false);
    go->panel_gameLoader = loader;
  }
  {
    // Belongs to the canvas, not to the result panel, so the offer can be shown while the result
    // panel is still off.
    scenekit::Popup p = scenekit::MakePopup("panel_watchAdForExtraLive", canvas, 440);
    Text* head = Label(p.panel, "txt_head", UiRect::TopLeft(24, 24, 576, 64), "Extra chance!", Style::titleSize);
    head->SetBold(true);
    Label(p.panel, "txt_message", UiRect::TopLeft(24, 96, 576, 96), "Watch a video and keep batting.",
          Style::bodySize, TextAnchor::MiddleCenter, Style::textSecondary());
    // Shared by the three video buttons, of which one at most should be on.
    const UiRect videoRect = UiRect::TopLeft(112, 208, 400, 88);
    Ref<MintegralAdsManager> mint(ads.mint);
    Action("BtnMintegralRewardVideo", p.panel, videoRect, "Watch video", [mint] {
      // Calls the extra-life operation, not the ShowRewardAd used in the lives panel: the reward
      // here is to go on playing the current game. The other two buttons differ from their
      // counterparts in the same way.
      if (mint) mint->ShowRewardVideoGetExtraLife();
    });
    Button* video = MakeButton("BtnVideoRewardVideo", p.panel, videoRect, "Watch video");
    auto* videoAds = video->gameObject()->AddComponent<VideoAdsButton>();
    videoAds->gameOver = go;
    Ref<VideoAdsButton> vref(videoAds);
    video->onClick.AddListener([vref] {
      if (vref) vref->ShowRewardAdForExtraLife();
    });
    Ref<FacebookAdsManager> fb(ads.fb);
    Action("BtnFBRewardVideo", p.panel, videoRect, "Watch video", [fb] {
      if (fb) fb->ShowRewardVideoGetExtraLife();
    });
    // They start off, so the popup offers just Skip until a video button is switched on.
    for (const char* n : {"BtnVideoRewardVideo", "BtnFBRewardVideo", "BtnMintegralRewardVideo"})
      p.panel->FindChild(n)->SetActive(false);
    // Goes through GameOver instead of simply hiding the popup, because refusing the video has to
    // let the end of the game proceed.
    Bound("BtnSkip", p.panel, UiRect::TopLeft(212, 320, 200, 72), "Skip", go, &GameOver::SkipAd,
          ButtonColors::Secondary());
    p.root->SetActive(false);
    go->panel_watchAdForExtraLive = p.root;
    out.extraChancePanel = p.root;
  }
  // The returned pointers refer to objects that live in the canvas tree; the caller does not own
  // them.
  return out;
}

}  // namespace arena
