/*
 * Builds the screens a player passes on the way into a contest: the confirm page, two battle
 * lobbies, the no-lives popup and the game loader. BuildConfirmPanels makes the page first,
 * because that step stores the Confirm button in the Contest, and the lobbies need the button for
 * their Cancel. BuildJoinPopups works on its own and puts its panels on the canvas instead of the
 * lobby. The panels start hidden, and pointers to them are shared out to Contest and ErrorHandler
 * as well as returned.
 */
#include "client/scenes/ConfirmPanels.h"

#include "client/ads/VideoAdsButton.h"
#include "client/core/BackButtonHandler.h"
#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/core/LoadingScreen.h"
#include "client/core/MainTabHandler.h"
#include "client/lobby/ConfirmEnterContest.h"
#include "client/lobby/Contest.h"
#include "client/lobby/ContestRecords.h"
#include "client/scenes/BattlePanels.h"
#include "client/scenes/SceneKit.h"
#include "client/social/NetworkManagerBot.h"
#include "engine/ui/UiFactory.h"
#include "platform/time/Clock.h"

namespace arena {

using namespace engine;

namespace {

using scenekit::Action;
using scenekit::Label;

constexpr float kW = 720;

// Holds a value for other code to read by name without drawing it; the text starts as `value`,
// which is empty unless given.
Text* Hidden(const std::string& name, GameObject* parent, const std::string& value = {}) {
  Text* t = MakeText(name, parent, UiRect::TopLeft(0, 0, 10, 10), value, Style::smallSize);
  t->gameObject()->SetActive(false);
  return t;
}

Text* Small(GameObject* parent, const std::string& name, const UiRect& r, const std::string& text = {},
            TextAnchor align = TextAnchor::MiddleLeft, Color c = Style::text()) {
  return Label(parent, name, r, text, Style::smallSize, align, c);
}

// A button whose label is the text `labelName` (the balance buttons of a header).
Text* BalanceButton(GameObject* parent, const std::string& name, const std::string& labelName, const UiRect& r) {
  // The button's own label is left empty and a second text goes on top, so that the balance can be
  // found and set under a name of its own. The text is returned, not the button.
  Button* b = MakeButton(name, parent, r, "", ButtonColors::Secondary(), Style::smallSize);
  return Label(b->gameObject(), labelName, UiRect::Inset(8, 0, 8, 0), "", Style::smallSize, TextAnchor::MiddleCenter);
}


// Puts the page and its component into `out` and, when there is a contest, registers the page and
// the fee button with it. BuildConfirmPanels relies on that second part for the lobbies.
void BuildConfirmPage(const ConfirmPanelsDeps& d, ConfirmPanels& out) {
  GameObject* page = MakePanel("confirmEnter_panel", d.lobby, UiRect::Stretch(), Style::background())->gameObject();
  auto* c = page->AddComponent<ConfirmEnterContest>();
  out.confirmPanel = page;
  out.confirm = c;

  GameObject* head = MakePanel("Head", page, UiRect::TopBand(Style::headerHeight), Style::panel())->gameObject();
  Ref<ConfirmEnterContest> self(c);
  Action("btn_back", head, UiRect::TopLeft(16, 20, 72, 72), "\u2190", [self] {
    if (self) self->BackButton();
  }, ButtonColors::Secondary());
  Label(head, "txt_title", UiRect::TopLeft(104, 0, 280, Style::headerHeight), "Confirm", Style::titleSize,
        TextAnchor::MiddleLeft)
      ->SetBold(true);
  c->txt_ownMoney = BalanceButton(head, "btn_ownMoney", "txt_ownMoney", UiRect::TopLeft(392, 24, 168, 64));
  c->txt_ownCoins = BalanceButton(head, "btn_ownCoins", "txt_ownCoins", UiRect::TopLeft(572, 24, 124, 64));

  GameObject* info = MakePanel("GameInfo", page, UiRect::TopLeft(24, 128, 672, 120))->gameObject();
  MakeImage("game_icon", info, UiRect::TopLeft(12, 12, 96, 96), nullptr, Color::white());
  Label(info, "txt_gameName", UiRect::TopLeft(124, 8, 536, 56), "", Style::titleSize, TextAnchor::MiddleLeft)
      ->SetBold(true);
  Small(info, "img_clock", UiRect::TopLeft(124, 68, 36, 40), "\u25F7", TextAnchor::MiddleCenter, Style::primary());
  Small(info, "text_timeLeft", UiRect::TopLeft(168, 68, 300, 40), "", TextAnchor::MiddleLeft, Style::textSecondary());

  GameObject* prize = MakePanel("Panel2", page, UiRect::TopLeft(24, 264, 672, 96))->gameObject();
  Label(prize, "txt_winningCash", UiRect::TopLeft(16, 0, 240, 96), "", Style::titleSize, TextAnchor::MiddleLeft);
  Small(prize, "img_playerJoined", UiRect::TopLeft(256, 28, 40, 40), "\u263A", TextAnchor::MiddleCenter,
        Style::primary());
  Small(prize, "txt_playerJoined", UiRect::TopLeft(296, 0, 360, 96), "", TextAnchor::MiddleRight);

  // Four rules; each opens its explanation.
  GameObject* rules = MakeRect("RulesPanel", page, UiRect::TopLeft(24, 376, 672, 112))->gameObject();
  // One pass makes a hidden popup and the block that opens it. Blocks start at 0, 172, 344 and
  // 516, and the last ends at 516 + 156 = 672, the width of the panel.
  for (int i = 1; i <= 4; ++i) {
    GameObject* pop = MakeDim("PopUp" + std::to_string(i), page)->gameObject();
    GameObject* panel = MakePanel("panel", pop, UiRect::Centered(Style::popupWidth, 400))->gameObject();
    Label(panel, "Text", UiRect::Inset(Style::margin, Style::margin, Style::margin, 120), "", Style::bodySize);
    // Made anew in each pass and captured by value, so Block3 opens PopUp3 and not the last popup
    // made.
    Ref<GameObject> popRef(pop);
    Action("BtnOk", panel, UiRect::TopLeft((Style::popupWidth - 200) / 2, 304, 200, 72), "OK",
           [popRef] { scenekit::Hide(popRef); });
    pop->SetActive(false);
    Button* block = Action("Block" + std::to_string(i), rules, UiRect::TopLeft((i - 1) * 172.f, 0, 156, 112), "",
                           [popRef] {
                             if (popRef) popRef->SetActive(true);
                           },
                           ButtonColors::Secondary(), Style::smallSize);
    (void)block;
  }

  ScrollRect* chart = MakeScrollList("ScrollView", page, UiRect::TopLeft(24, 504, 672, 400), 8);
  // The component gets the object the rows go under, not the scroll list around it; if the list
  // has no content the reference is null.
  c->scrollRect = chart->content ? chart->content->gameObject() : nullptr;
  GameObject* row = MakePanel("ChartRow", page, UiRect::TopLeft(0, 0, 672, 72))->gameObject();
  Small(row, "txt_rank", UiRect::TopLeft(24, 0, 360, 72));
  Label(row, "txt_cash", UiRect::TopLeft(384, 0, 264, 72), "", Style::bodySize, TextAnchor::MiddleRight);
  row->SetActive(false);
  c->rowTemplate = row;

  GameObject* bottom = MakePanel("BottomPanel", page, UiRect::TopLeft(0, 920, kW, 360))->gameObject();
  Small(bottom, "txt_moneyDeductFromAccnt1", UiRect::TopLeft(24, 12, 672, 40));
  Small(bottom, "txt_moneyDeductFromAccnt2", UiRect::TopLeft(24, 52, 672, 40));
  Small(bottom, "txt_moneyDeductFromAccnt", UiRect::TopLeft(24, 92, 672, 40));
  Small(bottom, "txt_moneyTypeMessage", UiRect::TopLeft(24, 132, 672, 40), "", TextAnchor::MiddleLeft,
        Style::textSecondary());
  GameObject* livesCell = MakeRect("LivesRemaining", bottom, UiRect::TopLeft(24, 176, 672, 40))->gameObject();
  Small(livesCell, "txt_lives", UiRect::Stretch())->gameObject()->SetActive(false);
  MakeImage("Lives", livesCell, UiRect::TopLeft(0, 4, 32, 32), nullptr, Style::error())->gameObject()->SetActive(false);

  // Three buttons share this one place: the plain confirm and two for watching an ad. Only the
  // plain one starts visible, and showing another means hiding it, or they would lie on top of
  // each other.
  const UiRect confirmRect = UiRect::TopLeft(24, 232, 672, 96);
  Ref<Contest> contest(d.contest);
  Button* fee = Action("BtnConfirm", bottom, confirmRect, "Confirm", [contest] {
    if (contest) contest->EnterTheContest("");
  });
  Action("BtnConfirmAd", bottom, confirmRect, "Confirm (WatchAd)", [self] {
    if (self) self->ShowRewardedVideoAd();
  })->gameObject()->SetActive(false);
  Button* video = MakeButton("BtnConfirmVideoAd", bottom, confirmRect, "Confirm (WatchAd)");
  auto* vb = video->gameObject()->AddComponent<VideoAdsButton>();
  vb->contest = d.contest;
  Ref<VideoAdsButton> vbRef(vb);
  video->onClick.AddListener([vbRef] {
    if (vbRef) vbRef->ShowRewardAdInJoinContest();
  });
  video->gameObject()->SetActive(false);
  // The tutorial's pointer to Confirm.
  Text* pointer = Small(bottom, "img_thumb", UiRect::TopLeft(328, 176, 64, 56), "\u25BC", TextAnchor::MiddleCenter,
                        Style::primary());
  // The thumb is only a picture, so it must not catch taps meant for what lies under it. It spans
  // 176 to 232 and so ends exactly at the top of Confirm.
  pointer->raycastTarget = false;
  pointer->gameObject()->SetActive(false);

  c->txt_contestId = Hidden("txt_contestId", page);
  Hidden("txt_contestTypeId", page);
  Hidden("txt_isLive", page, "0");
  c->loadingScreen = scenekit::LoadingOverlay("loading_chart", page);
  c->contest = d.contest;
  c->errorHandler = d.errorHandler;
  c->tabHandler = d.tabHandler;
  c->fbAdManager = d.ads.fb;
  c->mintAds = d.ads.mint;
  page->SetActive(false);

  if (d.contest) {
    d.contest->panel_confirmEnterContest = page;
    d.contest->confirm_button = fee->gameObject();
  }
}

// A battle lobby: the player against an opponent being searched for.
GameObject* BuildLobby(const std::string& name, const ConfirmPanelsDeps& d, GameObject* confirmButton) {
  // Both lobbies are made here and differ only in name. BuildBattleResultBot looks up "Panel",
  // "img_p1", "img_p2/ring/img" and the two name texts in the lobby it is given, so these names
  // and this nesting have to stay.
  GameObject* lobby = MakePanel(name, d.lobby, UiRect::Stretch(), Style::background())->gameObject();
  GameObject* head = MakePanel("Head", lobby, UiRect::TopBand(Style::headerHeight), Style::panel())->gameObject();
  Label(head, "txt_title", UiRect::Inset(Style::margin, 0, Style::margin, 0), "Battle", Style::titleSize,
        TextAnchor::MiddleLeft)
      ->SetBold(true);
  GameObject* panel = MakePanel("Panel", lobby, UiRect::TopLeft(24, 160, 672, 600))->gameObject();
  // Round portraits: the player's stand-in face until the picture loads; the
  // opponent's slot shows the search's faces going by.
  auto player = [&](const std::string& suffix, float x, int face) {
    // Each layer is 8 in from the last on every side: the slot is 200 with radius 100, the ring
    // 184 with radius 92, and the picture 168. Changing the size means changing both radii, or the
    // circles turn into rounded squares.
    Image* slot = MakeImage("img_" + suffix, panel, UiRect::TopLeft(x, 40, 200, 200), nullptr, Style::panelPressed());
    slot->cornerRadius = 100;
    Image* ring = MakeImage("ring", slot->gameObject(), UiRect::Stretch(8), nullptr, Style::primary());
    ring->cornerRadius = 92;
    MakeRawImage("img", ring->gameObject(), UiRect::Stretch(8))->texture = BattleFace(face);
  };
  player("p1", 56, 0);
  player("p2", 416, 1);
  Label(panel, "txt_vs", UiRect::TopLeft(256, 100, 160, 80), "VS", Style::titleSize)->SetBold(true);
  Label(panel, "txt_nameP1", UiRect::TopLeft(16, 256, 280, 48));
  Small(panel, "txt_player1_id", UiRect::TopLeft(16, 304, 280, 40), "", TextAnchor::MiddleCenter,
        Style::textSecondary());
  Label(panel, "txt_nameP2", UiRect::TopLeft(376, 256, 280, 48));
  GameObject* banner =
      MakeImage("MatchedSuccessful", panel, UiRect::TopLeft(24, 400, 624, 160), nullptr, Style::disabled())
          ->gameObject();
  // Spinner and tick share one place; the tick starts off, as the search is still running when the
  // lobby opens.
  scenekit::Spinner("Loader", banner, UiRect::TopLeft(24, 40, 80, 80));
  // White on the box, which turns green once matched.
  Label(banner, "tic", UiRect::TopLeft(24, 40, 80, 80), "\u2714", Style::titleSize)->gameObject()->SetActive(false);
  Label(banner, "Text", UiRect::TopLeft(120, 0, 488, 160), "Searching for opponent", Style::bodySize,
        TextAnchor::MiddleLeft);

  // The child "Text" holds the amount and starts empty. At 324 wide, boxes at 24 and 372 leave a
  // gap of 24 between them and the same margin at both edges.
  auto box = [&](const std::string& boxName, const std::string& caption, float x) {
    GameObject* b = MakePanel(boxName, lobby, UiRect::TopLeft(x, 792, 324, 136))->gameObject();
    Small(b, "txt_caption", UiRect::TopLeft(0, 12, 324, 40), caption, TextAnchor::MiddleCenter, Style::textSecondary());
    Label(b, "Text", UiRect::TopLeft(0, 56, 324, 64), "", Style::titleSize);
  };
  box("EntryFee", "Entry fee", 24);
  box("TotalPrize", "Prize", 372);
  Hidden("txt_contestType_id", lobby);
  Hidden("txt_contestId", lobby);
  Ref<GameObject> self(lobby), confirm(confirmButton);
  // Cancel hides the lobby and lets Confirm be tapped again, in case entering the contest had
  // switched it off. With no confirm button it just hides the lobby.
  Action("BtnCancel", lobby, UiRect::TopLeft(210, 968, 300, 96), "Cancel", [self, confirm] {
    scenekit::Hide(self);
    if (confirm)
      if (auto* b = confirm->GetComponent<Button>()) b->interactable = true;
  }, ButtonColors::Secondary());
  lobby->SetActive(false);
  return lobby;
}

}  // namespace

ConfirmPanels BuildConfirmPanels(const ConfirmPanelsDeps& d) {
  ConfirmPanels out;
  // With no lobby to build in, the result comes back unfilled, so a caller has to allow for
  // missing panels.
  if (!d.lobby) return out;
  BuildConfirmPage(d, out);
  // Read only now, because BuildConfirmPage has just set it.
  GameObject* confirmButton = d.contest ? d.contest->confirm_button.get() : nullptr;
  out.botLobby = BuildLobby("panel_botBattle", d, confirmButton);
  out.liveLobby = BuildLobby("panel_liveBattle", d, confirmButton);
  if (Contest* c = d.contest) {
    c->panel_lobbyBot = out.botLobby;
    c->panel_lobby = out.liveLobby;
    c->panel_availableContest = d.contestLobby;
    c->panel_leaderboard = d.leaderboard;
    c->errorHandler = d.errorHandler;
    c->fbAdManager = d.ads.fb;
    c->mintAds = d.ads.mint;
    // The lives purchase refreshes the balance texts of the page under it.
    c->txt_moneyOnLeaderboard = out.confirm->txt_ownMoney;
    c->txt_coinOnLeaderboard = out.confirm->txt_ownCoins;
  }
  if (d.errorHandler) d.errorHandler->confirmEnter_panel = out.confirmPanel;
  return out;
}

// Adds the popup and the loader to `out` but reads nothing from it, so it doesn't depend on the
// lobby panels having been built. Without a canvas it leaves `out` as it was. The contest may be
// null: the panels are still made, and BtnAddLives then does nothing.
void BuildJoinPopups(const ConfirmPanelsDeps& d, ConfirmPanels& out) {
  if (!d.canvas) return;
  Contest* c = d.contest;
  Ref<Contest> contest(c);

  // The lives panel: buy lives with money or earn them with a rewarded video.
  scenekit::Popup p = scenekit::MakePopup("panel_livesNotAvailable", d.canvas, 640, d.tabHandler);
  GameObject* panel = p.panel;
  MakeImage("Img", panel, UiRect::TopLeft(262, 24, 100, 100), nullptr, Color::white());
  Label(panel, "txt_description", UiRect::TopLeft(24, 136, 576, 80), "You have no lives left in this contest.");
  // The buttons read this text when tapped, not when built, so the contest's id has to be written
  // into it before the popup is shown. That way one popup can serve different contests.
  Text* idText = Hidden("txt_contestId", panel);
  Ref<Text> id(idText);
  Small(panel, "txt_getLives", UiRect::TopLeft(24, 224, 576, 48), "", TextAnchor::MiddleCenter, Style::textSecondary());
  // The three networks' buttons share one place; the panel shows one of them.
  Button* watch = MakeButton("BtnWatchRewardVideo", panel, UiRect::TopLeft(112, 280, 400, 80), "",
                             {Style::panel(), Style::text()});
  GameObject* w = watch->gameObject();
  Button* video = MakeButton("BtnVideoRewardVideo", panel, UiRect::TopLeft(112, 280, 400, 80), "Watch video");
  auto* vb = video->gameObject()->AddComponent<VideoAdsButton>();
  vb->contest = c;
  Ref<VideoAdsButton> vbRef(vb);
  video->onClick.AddListener([vbRef, id] {
    if (vbRef && id) vbRef->ShowRewardAdInContestSelection(id->text);
  });
  Ref<FacebookAdsManager> fb(d.ads.fb);
  Action("BtnFBRewardVideo", panel, UiRect::TopLeft(112, 280, 400, 80), "Watch video", [fb, id] {
    if (fb && id) fb->ShowRewardedVideoGetLives(id->text);
  });
  Ref<MintegralAdsManager> mint(d.ads.mint);
  Action("BtnMintegralRewardVideo", panel, UiRect::TopLeft(112, 280, 400, 80), "Watch video", [mint, id] {
    if (mint && id) mint->ShowRewardedVideoGetLives(id->text);
  });
  // All three start off, so the popup offers no video until one of them is switched on.
  for (const char* b : {"BtnVideoRewardVideo", "BtnFBRewardVideo", "BtnMintegralRewardVideo"})
    panel->FindChild(b)->SetActive(false);
  w->SetActive(false);  // a frame for the reward buttons in other layouts; only its clickability is used here
  // Shares its place with BtnPlay below, which starts off, so switching one on means switching the
  // other off.
  Button* add = Action("BtnAddLives", panel, UiRect::TopLeft(112, 376, 400, 80), "", [contest, id] {
    if (contest && id) contest->GetMoreLives(id->text);
  });
  Label(add->gameObject(), "text2", UiRect::Stretch(), "", Style::bodySize, TextAnchor::MiddleCenter,
        Style::primaryText());
  Ref<GameObject> root(p.root);
  // The popup is hidden first, so it isn't left standing over the loader or the game that follows.
  Action("BtnPlay", panel, UiRect::TopLeft(112, 376, 400, 80), "Play", [contest, id, root] {
    scenekit::Hide(root);
    if (contest && id) contest->PlayTheContest(id->text);
  })->gameObject()->SetActive(false);
  Action("BtnClose", panel, UiRect::TopLeft(212, 488, 200, 72), "Close", [root] { scenekit::Hide(root); },
         ButtonColors::Secondary());
  // A child of the root, not of the panel, so the overlay can cover the whole popup. Contest gets
  // it as its loading screen further down.
  GameObject* buying = scenekit::LoadingOverlay("loading_lives", p.root);
  p.root->SetActive(false);
  out.livesPanel = p.root;

  // The game loader: the chosen game's icon and name while its scene is on the way.
  GameObject* loader = MakeDim("panel_gameLoader", d.canvas)->gameObject();
  MakeImage("game_icon", loader, UiRect::Centered(160, 160, 0, 200), nullptr, Color::white());
  Label(loader, "txt_gameName", UiRect::Centered(Style::popupWidth, 72, 0, 72), "", Style::titleSize)->SetBold(true);
  scenekit::Spinner("Spinner", loader, UiRect::Centered(96, 96, 0, -60));
  Label(loader, "Text", UiRect::Centered(Style::popupWidth, 64, 0, -160), "Loading game...");
  loader->AddComponent<BackButtonHandler>()->tabHandler = d.tabHandler;
  loader->SetActive(false);
  out.gameLoader = loader;

  const SpritePtr broken = scenekit::Flat("broken_heart", Style::error());
  const SpritePtr complete = scenekit::Flat("complete_heart", Style::cash());
  if (c) {
    c->panel_livesNotAvailable = p.root;
    c->loadingScreen = buying;
    c->panel_gameLoader = loader;
    c->broken_heart = broken;
    c->complete_heart = complete;
  }
  // ErrorHandler gets the same popup and loader objects as Contest, not copies, so either class
  // can open or close them and both see the one state. Each is wired only if it is there.
  if (ErrorHandler* eh = d.errorHandler) {
    eh->panel_livesNotAvailable = p.root;
    eh->panel_gameLoader = loader;
    eh->broken_heart = broken;
  }
}


}  // namespace arena
