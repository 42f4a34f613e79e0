/*
 * Builds the home tab and the contest lobby under one parent and hands both back inactive, with
 * the screen components' fields pointing at the widgets made here. List rows, ads and shop
 * thumbnails are hidden templates. A tap runs through a lambda that holds Ref handles and calls a
 * screen, the tab handler or Contest; contest rows pass along the id or type kept in a hidden
 * text. BuildLobbyPanels has to make the lobby before the home tab, which looks it up by name.
 * FinishLobbyPanels then connects the loading screens and adds a badge.
 */
#include "client/scenes/LobbyPanels.h"

#include "client/core/ErrorHandler.h"
#include "client/core/MainTabHandler.h"
#include "client/lobby/Contest.h"
#include "client/lobby/GameSelectionScreen.h"
#include "client/lobby/GetAvailableContest.h"
#include "client/scenes/LobbyArt.h"
#include "client/scenes/SceneKit.h"
#include "engine/ui/Icons.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;

namespace {

// The canvas width that the fixed x positions below are worked out from, mostly with a margin of
// 24 on each side.
constexpr float kW = 720;
constexpr float kRowW = Style::rowWidth, kRowH = Style::rowHeight;

// Positions are from the parent's top left corner. Raycasts are off so that a text lying on a
// button or card does not swallow the tap meant for it; bold needs both the bold font and the
// flag.
Text* T(const std::string& name, GameObject* parent, float x, float y, float w, float h, const std::string& text,
        int size, Color colour = Style::text(), TextAnchor align = TextAnchor::MiddleLeft, bool bold = false) {
  Text* t = MakeText(name, parent, UiRect::TopLeft(x, y, w, h), text, size, colour, align);
  t->raycastTarget = false;
  if (bold) {
    t->font = Style::boldFont;
    t->SetBold(true);
  }
  return t;
}

// An empty rectangle without a graphic, used to group cells under a name that can be searched for.
GameObject* Box(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
  return MakeRect(name, parent, UiRect::TopLeft(x, y, w, h))->gameObject();
}

// A coloured panel that lets taps through, for tags, marks and badges lying on something that can
// be pressed.
GameObject* Flat(const std::string& name, GameObject* parent, float x, float y, float w, float h, Color c) {
  Image* img = MakePanel(name, parent, UiRect::TopLeft(x, y, w, h), c);
  img->raycastTarget = false;
  return img->gameObject();
}

Button* Btn(const std::string& name, GameObject* parent, float x, float y, float w, float h, const std::string& label,
            ButtonColors colours = {}, int size = Style::smallSize) {
  return MakeButton(name, parent, UiRect::TopLeft(x, y, w, h), label, colours, size);
}

// A balance: a secondary button holding the figure's text.
Text* Balance(const std::string& button, const std::string& text, GameObject* parent, float x, float w) {
  // The button is made with an empty label, which is then removed in favour of a text with its own
  // name, so the figure can be found by that name. The text is 16 narrower than the button, 8 on
  // each side.
  Button* b = Btn(button, parent, x, 24, w, 64, "", ButtonColors::Secondary());
  if (GameObject* label = b->gameObject()->FindChild("Text")) Destroy(label);
  Text* t = T(text, b->gameObject(), 8, 0, w - 16, 64, "", Style::smallSize, Style::text(), TextAnchor::MiddleCenter);
  return t;
}

// Hearts of a lives cell: hidden until a row shows some.
void Hearts(GameObject* cell, float x, float y) {
  // Three hearts 26 apart, each 24 wide, end at 76 and fit the 84-wide cell. Each is hidden on its
  // own, so a row can show one, two or three.
  GameObject* lives = Box("Lives", cell, x, y, 84, 24);
  for (int i = 0; i < 3; ++i)
    T("Heart" + std::to_string(i + 1), lives, i * 26.f, 0, 24, 24, "\u2665", 22, Style::error(),
      TextAnchor::MiddleCenter)
        ->gameObject()
        ->SetActive(false);
}

// Returns its argument, so an object can be created and hidden in one expression.
GameObject* Hidden(GameObject* g) {
  g->SetActive(false);
  return g;
}

// --- the home tab -----------------------------------------------------------

GameObject* GameRowTemplate(GameObject* templates, GameSelectionScreen* screen, GameObject* contestLobby) {
  // Builds the pattern for one game card. Its texts and picture are empty, so whoever makes a card
  // from it has to fill them by the child names used here.
  Image* row = MakePanel("GameRow", templates, UiRect::TopLeft(0, 0, kRowW, kRowH), Style::panel());
  GameObject* g = row->gameObject();
  MakeImage("Img_logo", g, UiRect::TopLeft(16, 16, 112, 112), nullptr, Color::white())->raycastTarget = false;
  // The game's id travels in this invisible text, and SelectGame is given the text itself. The
  // name has to stay as spelled, because the lookup further down uses it.
  Hidden(T("txt_gametId", g, 0, 0, 10, 10, "", 10)->gameObject());
  T("txt_name", g, 144, 14, 340, 48, "", Style::bodySize, Style::text(), TextAnchor::MiddleLeft, true);
  T("txt_description", g, 144, 62, 340, 66, "", 22, Style::textSecondary(), TextAnchor::UpperLeft);
  GameObject* prize = Box("TotalPrize", g, 496, 12, 160, 64);
  T("txt_label", prize, 0, 0, 160, 24, "Prize pot", 20, Style::textSecondary(), TextAnchor::MiddleRight);
  T("txt_price", prize, 0, 24, 160, 40, "", Style::bodySize, Style::cash(), TextAnchor::MiddleRight, true);
  Button* play = Btn("BtnPlay", g, 496, 84, 160, 48, "PLAY");
  Ref<Text> id(g->FindChild("txt_gametId")->GetComponent<Text>());
  Ref<GameSelectionScreen> s(screen);
  Ref<GameObject> lobbyPanel(contestLobby);
  // The game is selected before the lobby is shown, so the lobby opens for the game just picked.
  // Each handle is tested at the time of the tap, so a target that has gone is skipped.
  auto select = [id, s, lobbyPanel] {
    if (s) s->SelectGame(id.get());
    if (lobbyPanel) lobbyPanel->SetActive(true);
  };
  // The button and the card share one lambda, so both ways of tapping do the same thing.
  play->onClick.AddListener(select);
  // The whole card takes the tap too.
  auto* cardButton = g->AddComponent<Button>();
  // Names the card's own panel as the graphic this button works with, since it was added to a
  // finished panel and has none of its own.
  cardButton->targetGraphic = row;
  cardButton->onClick.AddListener(select);
  g->SetActive(false);
  return g;
}

// Fills in screenOut as soon as the component exists and returns the panel inactive. The lobby
// panel must already be under d.lobby when this runs.
GameObject* BuildHome(const LobbyPanelsDeps& d, GameSelectionScreen*& screenOut) {
  GameObject* g = MakePanel("availableGames_panel", d.lobby, scenekit::ContentArea(), Style::background())->gameObject();
  scenekit::Header(g, "Home", 540);
  auto* s = g->AddComponent<GameSelectionScreen>();
  screenOut = s;
  GameObject* header = g->FindChild("Header");
  // The two balances stand side by side in the header: cash covers 196 to 376 and coins start 8
  // further on, at 384.
  s->txt_ownMoney = Balance("BtnCash", "txt_ownMoney", header, 196, 180);
  s->txt_ownCoins = Balance("BtnCoins", "txt_ownCoins", header, 384, 104);
  {
    Button* signOut = scenekit::HeaderButton(g, "BtnSignOut", "Sign out", 200);
    Ref<ErrorHandler> handler(d.errorHandler);
    signOut->onClick.AddListener([handler] {
      if (handler) handler->LogOut();
    });
  }
  // The partner banner: a drawn card until a cached picture replaces it.
  Button* bannerButton = Btn("BtnBanner", g, 24, 128, 672, 144, "", ButtonColors{Color::Hex("#6C3CE0"), Style::text()});
  // The built-in label is removed because the banner carries its own picture and two texts.
  if (GameObject* label = bannerButton->gameObject()->FindChild("Text")) Destroy(label);
  Image* banner = MakeImage("banner_zintra", bannerButton->gameObject(), UiRect::Stretch(),
                            scenekit::Flat("banner_card", Color::Hex("#6C3CE0")), Color::white());
  // The picture covers the whole button, so it must let taps through.
  banner->raycastTarget = false;
  T("txt_partner", bannerButton->gameObject(), 24, 24, 624, 56, "Zintra", Style::titleSize, Style::text(),
    TextAnchor::MiddleLeft, true);
  T("txt_partnerLine", bannerButton->gameObject(), 24, 80, 624, 40, "Offers for players", Style::smallSize,
    Style::text());
  s->banner_zintra = banner;
  // The home tab's callbacks share this handle and test it when tapped, so a button does nothing
  // if its screen is gone.
  Ref<GameSelectionScreen> sr(s);
  bannerButton->onClick.AddListener([sr] {
    if (sr) sr->OpenCustomAd();
  });

  // The three buttons fill the width between the margins with gaps of 16: 24 to 232, 248 to 456
  // and 472 to 696.
  scenekit::Action("BtnFacebook", g, UiRect::TopLeft(24, 288, 208, 64), "Facebook", [sr] {
    if (sr) sr->GoToFacebookPage();
  }, ButtonColors::Secondary(), Style::smallSize);
  scenekit::Action("BtnInstagram", g, UiRect::TopLeft(248, 288, 208, 64), "Instagram", [sr] {
    if (sr) sr->GoToInstaPage();
  }, ButtonColors::Secondary(), Style::smallSize);
  Button* invites = scenekit::Action("BtnInvitations", g, UiRect::TopLeft(472, 288, 224, 64), "Invitations", [sr] {
    if (sr) sr->OpenNotificationPanel();
  }, ButtonColors::Secondary(), Style::smallSize);
  {
    // The badge overlaps the button's corner on purpose: it starts 12 above the button and ends at
    // 188 + 40 = 228, 4 past its right edge.
    GameObject* badge = Flat("inviteCLan_notification", invites->gameObject(), 188, -12, 40, 40, Style::error());
    T("Text", badge, 0, 0, 40, 40, "", 22, Style::text(), TextAnchor::MiddleCenter, true);
    badge->SetActive(false);
    s->inviteCLan_notification = badge;
  }

  // The list takes what is left below the buttons, 1152 - 368 = 784 high.
  ScrollRect* list = MakeScrollList("GameList", g, UiRect::TopLeft(0, 368, kW, 1152 - 368), Style::gap);
  // The screen gets the scrolling content, not the list around it, so rows can be put straight
  // under this object. The contest lobby's field of a similar name holds the list itself.
  s->scrolRect = list->content->gameObject();

  // The parent is hidden as well as the template in it, so even an activated template would not
  // show here.
  GameObject* templates = Hidden(Box("Templates", g, 0, 0, kW, kRowH));
  // Found because the lobby was built first. Without it the field below would be null, and a tap
  // on a row would select a game but open nothing.
  GameObject* contestLobby = d.lobby->FindChild("availableContest_panel");
  s->rowTemplate = GameRowTemplate(templates, s, contestLobby);

  // The invitations panel (its rows are the clan screens' own).
  {
    GameObject* p = scenekit::ScreenPanel("notification_panel", g, "Invitations", 160);
    // Stretches the finished panel over the whole home tab, replacing the rectangle it was made
    // with.
    UiRect::Stretch().ApplyTo(p->GetComponent<RectTransform>());
    scenekit::Action("BtnClose", p->FindChild("Header"), UiRect::TopLeft(kW - 24 - 140, 24, 140, 64), "Close", [sr] {
      if (sr) sr->CloseNotificationPanel();
    }, ButtonColors::Secondary(), Style::smallSize);
    scenekit::Label(p, "txt_empty", UiRect::TopLeft(24, 160, 672, 64), "No invitations yet.", Style::bodySize,
                    TextAnchor::MiddleCenter, Style::textSecondary());
    p->SetActive(false);
    s->notification_panel = p;
  }
  {
    GameObject* tut = MakeDim("tutorialPanel", g)->gameObject();
    T("Text", tut, 48, 300, 624, 120, "Pick a game to play your first contest for free", Style::bodySize,
      Style::text(), TextAnchor::MiddleCenter, true);
    // The dim lets taps through, so the player can pick a game in the list underneath while the
    // hint is showing.
    tut->GetComponent<Image>()->raycastTarget = false;
    tut->SetActive(false);
    s->tutorialPanel = tut;
  }
  scenekit::MessagePopupLook daily;
  // Names the popup's button to match the name the other closing buttons use.
  daily.buttonName = "BtnClose";
  s->dailyFree_popUp = scenekit::MessagePopup("dailyFree_popUp", g, daily);
  scenekit::CoverTabBar(s->dailyFree_popUp.get());
  {
    scenekit::Popup p = scenekit::MakePopup("quitGame_popUp", g, 320);
    scenekit::Label(p.panel, "Text", UiRect::TopLeft(24, 24, 576, 140), "Do you want to quit the game?");
    // Stay just hides the popup and needs no screen, so it holds the popup's root; Quit goes
    // through the screen component.
    Ref<GameObject> popup(p.root);
    scenekit::Action("BtnQuit", p.panel, UiRect::TopLeft(48, 210, 252, 80), "Quit", [sr] {
      if (sr) sr->QuitApplication();
    });
    scenekit::Action("BtnStay", p.panel, UiRect::TopLeft(324, 210, 252, 80), "Stay", [popup] { scenekit::Hide(popup); },
                     ButtonColors::Secondary());
    p.root->SetActive(false);
    scenekit::CoverTabBar(p.root);
    s->quitGame_popUp = p.root;
  }
  s->contest = d.contest;
  s->errorHandler = d.errorHandler;
  s->tabHandler = d.tabHandler;
  s->fbAdManager = d.ads.fb;
  s->adMobManager = d.ads.admob;
  s->availableContest_panel = contestLobby;
  // Left hidden until something opens the tab. The same holds for the lobby panel.
  g->SetActive(false);
  return g;
}

// --- the contest lobby ------------------------------------------------------

void FreeTag(GameObject* g) {
  // The tag sits right under the 48-wide picture of contest and team rows: that picture ends at 10
  // + 48 = 58 and the tag starts at 62 with the same width. It is hidden until a row turns out to
  // be free.
  GameObject* free = Flat("img_free", g, 16, 62, 48, 20, Style::cash());
  T("Text", free, 0, 0, 48, 20, "FREE", 14, Style::primaryText(), TextAnchor::MiddleCenter, true);
  free->SetActive(false);
}

// The fee, prize and winners cells that contest and live rows share.
void MoneyCells(GameObject* g) {
  // The names are the same for both kinds of row, so the same filling code can serve them. The
  // currency sign takes 28 of the cell's 220 and the price the remaining 192, aligned right.
  GameObject* prize = Box("TotalPrize", g, 436, 8, 220, 36);
  T("currency_icon", prize, 0, 0, 28, 36, "", 26, Style::text(), TextAnchor::MiddleLeft, true);
  T("txt_price", prize, 28, 0, 192, 36, "", 26, Style::text(), TextAnchor::MiddleRight, true);
  GameObject* fee = Box("EntryFee", g, 436, 44, 220, 24);
  T("txt_entryFee", fee, 0, 0, 220, 24, "", 20, Style::textSecondary(), TextAnchor::MiddleRight);
  FreeTag(g);
  GameObject* winners = Box("Winners", g, 280, 44, 150, 24);
  T("txt_winners", winners, 0, 0, 150, 24, "", 20, Style::textSecondary());
}

// Places a 200 by 56 button 16 from the row's right edge and 12 from its bottom. Each button made
// through here lands on that same spot, so a row should have just one of them active at a time.
// The action may be any callable without arguments.
template <class F>
Button* RowButton(const std::string& name, GameObject* row, const std::string& label, ButtonColors colours, F fn) {
  Button* b = Btn(name, row, kRowW - 16 - 200, kRowH - 12 - 56, 200, 56, label, colours, 24);
  b->onClick.AddListener(std::move(fn));
  return b;
}

// The pieces contest rows and team rows share.
// The hidden id texts; returns "txt_contestId".
Text* RowIds(GameObject* g) {
  // Contest and team rows keep their id and type in texts nobody sees. The callbacks read the id
  // when tapped, so it has to be written into the row before its buttons are used.
  Text* id = T("txt_contestId", g, 0, 0, 10, 10, "", 10);
  Hidden(id->gameObject());
  Hidden(T("txt_contestType", g, 0, 0, 10, 10, "", 10)->gameObject());
  return id;
}

// Draws two strips on one place, the front one made second so it lies on top. The front strip is
// cut horizontally by its fill amount, which is left for the row's code to set; the back keeps its
// full width.
Image* Bar(GameObject* parent, float x, float y, float w, Color colour) {
  Flat("bar_back", parent, x, y, w, 6, Style::panelPressed());
  Image* bar = MakePanel("bar_front", parent, UiRect::TopLeft(x, y, w, 6), colour);
  bar->raycastTarget = false;
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  return bar;
}

// The lives cell and the time left along the bottom of a row.
void LivesAndTime(GameObject* g) {
  GameObject* lives = Box("LivesRemaining", g, 16, 116, 200, 24);
  T("txt_lives", lives, 0, 0, 200, 24, "", 20, Style::textSecondary());
  // The hearts start at the same corner as the lives text, so a row should show one or the other.
  // They sit in a child "Lives" inside the cell "LivesRemaining".
  Hearts(lives, 0, 0);
  GameObject* time = Box("TimeRemaining", g, 220, 116, 200, 24);
  T("txt_timeLeft", time, 0, 0, 200, 24, "", 20, Style::textSecondary());
}

// Join (given its action), Play and the disabled Full, stacked on one place.
template <class F>
void JoinPlayFull(GameObject* g, Ref<Text> idRef, Ref<Contest> c, F join) {
  // Join is the one left active, and its label is empty for the row's code to fill, for example
  // with a fee.
  RowButton("BtnJoin", g, "", ButtonColors::Secondary(), std::move(join));
  // Play is the same for contest and team rows, so it is wired here, while the join action comes
  // from the caller.
  RowButton("BtnPlay", g, "PLAY", {}, [idRef, c] {
    if (c && idRef) c->PlayTheContest(idRef->text);
  })->gameObject()->SetActive(false);
  Button* full = RowButton("BtnFull", g, "FULL", {Style::disabled(), Style::disabledText()}, [] {});
  // A full contest shows a button that cannot be pressed; its action is empty as well.
  full->interactable = false;
  full->gameObject()->SetActive(false);
}

// Builds the pattern for an ordinary contest. Of the four buttons on the shared spot, Join, Play,
// Full and Results, Join alone starts visible.
GameObject* ContestRowTemplate(GameObject* templates, Contest* contest) {
  Image* bg = MakePanel("ContestRow", templates, UiRect::TopLeft(0, 0, kRowW, kRowH), Style::panel());
  GameObject* g = bg->gameObject();
  Text* id = RowIds(g);
  // A picture to start with. Asking for the table again is cheap, since the drawn sprites are
  // kept; the row's code can put another in its place.
  MakeImage("Img_logo", g, UiRect::TopLeft(16, 10, 48, 48), lobbyart::LeagueIcons()[0], Color::white())
      ->raycastTarget = false;
  T("txt_name", g, 76, 8, 356, 36, "", 26, Style::text(), TextAnchor::MiddleLeft, true);
  T("txt_moneyType", g, 76, 44, 200, 24, "", 18, Style::textSecondary());
  MoneyCells(g);
  GameObject* players = Box("PlayersJoined", g, 76, 72, 360, 44);
  T("txt_spotsLeft", players, 0, 0, 250, 22, "", 18, Style::text());
  Flat("img", players, 254, 7, 8, 8, Style::text());
  // The strip runs from 268 to 360 and so ends with the cell; the small square before it closes
  // the line of text.
  Bar(players, 268, 8, 92, Style::text());
  T("txt_description", players, 0, 22, 360, 22, "", 18, Style::text());
  LivesAndTime(g);
  Ref<Text> idRef(id);
  Ref<Contest> c(contest);
  JoinPlayFull(g, idRef, c, [idRef, c] {
    if (c && idRef) c->JoinTheContest(idRef->text);
  });
  // Made last among the buttons on this spot and hidden, so it can take over from Play or Join
  // once there are results to see.
  RowButton("BtnLeaderboard", g, "RESULTS", ButtonColors::Secondary(), [idRef, c] {
    if (c && idRef) c->ShowLeaderboard(idRef->text);
  })->gameObject()->SetActive(false);
  // The pointing hand stands 8 to the left of the button: it ends at kRowW - 224 and the button
  // starts at kRowW - 216. Both are centred 40 above the row's bottom edge.
  GameObject* thumb = Flat("img_thumb", g, kRowW - 16 - 200 - 56, kRowH - 12 - 48, 48, 40, Style::primary());
  T("Text", thumb, 0, 0, 48, 40, "\u261B", 28, Style::primaryText(), TextAnchor::MiddleCenter);
  thumb->SetActive(false);
  g->SetActive(false);
  return g;
}

// A live row has no contest id, no Play and no lives cell. Its hidden text holds the type, and
// that is what Join passes on.
GameObject* LiveRowTemplate(GameObject* templates, Contest* contest) {
  Image* bg = MakePanel("LiveRow", templates, UiRect::TopLeft(0, 0, kRowW, kRowH), Style::panel());
  GameObject* g = bg->gameObject();
  Text* type = T("txt_contestType", g, 0, 0, 10, 10, "", 10);
  Hidden(type->gameObject());
  GameObject* tag = Flat("img_live", g, 16, 12, 48, 24, Style::error());
  T("Text", tag, 0, 0, 48, 24, "LIVE", 14, Style::text(), TextAnchor::MiddleCenter, true);
  T("txt_name", g, 76, 8, 356, 36, "", 26, Style::text(), TextAnchor::MiddleLeft, true);
  T("txt_kind", g, 76, 44, 200, 24, "1 on 1 battle", 20, Style::textSecondary());
  MoneyCells(g);
  Ref<Text> typeRef(type);
  Ref<Contest> c(contest);
  RowButton("BtnJoin", g, "", ButtonColors::Secondary(), [typeRef, c] {
    if (c && typeRef) c->JoinTheBotFightMode(typeRef->text);
  });
  g->SetActive(false);
  return g;
}

// A team contest shares the ids, the lower line and the buttons with contest rows but has its own
// prize cell and one bar per team, and its join goes to JoinTeamContest.
GameObject* ClanRowTemplate(GameObject* templates, Contest* contest) {
  Image* bg = MakePanel("TeamContestRow", templates, UiRect::TopLeft(0, 0, kRowW, kRowH), Style::panel());
  GameObject* g = bg->gameObject();
  Text* id = RowIds(g);
  MakeImage("img_contest", g, UiRect::TopLeft(16, 10, 48, 48), nullptr, Color::white())->raycastTarget = false;
  T("txt_contestName", g, 76, 8, 356, 36, "", 26, Style::text(), TextAnchor::MiddleLeft, true);
  GameObject* prize = Box("TotalPrize", g, 436, 8, 220, 36);
  T("txt_prize", prize, 0, 0, 220, 36, "", 24, Style::text(), TextAnchor::MiddleRight, true);
  GameObject* fee = Box("EntryFee", g, 436, 44, 220, 24);
  T("txt_entryFee", fee, 0, 0, 220, 24, "", 20, Style::textSecondary(), TextAnchor::MiddleRight);
  FreeTag(g);
  GameObject* total = Box("TotalPlayers", g, 76, 44, 200, 24);
  T("txt_totalPlayers", total, 0, 0, 200, 24, "", 20, Style::textSecondary());
  GameObject* teams = Box("Teams", g, 76, 70, 360, 40);
  for (int t = 0; t < 2; ++t) {
    // Two columns of 170 at 0 and 180 fit into the 360-wide cell with 10 between them. Both hold
    // children of the same names, so they must be looked up under "Team1" or "Team2".
    GameObject* team = Box(t == 0 ? "Team1" : "Team2", teams, t * 180.f, 0, 170, 40);
    T("txt_playersJoined", team, 0, 0, 170, 20, "", 18, Style::text());
    Bar(team, 0, 26, 160, t == 0 ? Style::cash() : Style::error());
  }
  Flat("img_info1", g, 16, 96, 8, 8, Style::text());
  T("txt_info1", g, 28, 88, 400, 24, "", 18, Style::text());
  LivesAndTime(g);
  Ref<Text> idRef(id);
  Ref<Contest> c(contest);
  JoinPlayFull(g, idRef, c, [idRef, c] {
    if (c && idRef) c->JoinTeamContest(idRef->text);
  });
  g->SetActive(false);
  return g;
}

// A heading between groups of rows, with a title and a smaller line. Its height is fixed at 72 and
// does not follow kRowH.
GameObject* HeaderTemplate(GameObject* templates) {
  GameObject* g = Box("CategoryHeader", templates, 0, 0, kRowW, 72);
  T("Text1", g, 8, 4, kRowW - 16, 36, "", 28, Style::primary(), TextAnchor::MiddleLeft, true);
  T("Text2", g, 8, 40, kRowW - 16, 28, "", 20, Style::textSecondary());
  g->SetActive(false);
  return g;
}

// The two ad templates differ just in name. Each has the size of a contest row, and the texts are
// a neutral card that shows until something else fills it.
GameObject* AdTemplate(GameObject* templates, const std::string& name) {
  GameObject* g = Flat(name, templates, 0, 0, kRowW, kRowH, Style::panelPressed());
  GameObject* tag = Flat("img_ad", g, 16, 16, 48, 28, Style::primary());
  T("Text", tag, 0, 0, 48, 28, "Ad", 18, Style::primaryText(), TextAnchor::MiddleCenter, true);
  T("txt_title", g, 80, 16, 560, 40, "Sponsored", 26, Style::text(), TextAnchor::MiddleLeft, true);
  T("txt_body", g, 80, 60, 560, 60, "Offers from our partners", 22, Style::textSecondary(), TextAnchor::UpperLeft);
  g->SetActive(false);
  return g;
}

void BuildShop(GameObject* g, GetAvailableContest* s, MainTabHandler* tabs) {
  Ref<GetAvailableContest> sr(s);
  // The selector: the chosen cosmetic and the button that opens the shop; the
  // game's banner covers it for games without cosmetics.
  GameObject* selector = Box("panel_selectCosmetics", g, 24, 352, 672, 72);
  // Has no label at first; the text child is kept, unlike in the balances, so that it can show the
  // chosen cosmetic.
  Button* open = Btn("Btn", selector, 0, 0, 672, 72, "", ButtonColors::Secondary(), Style::smallSize);
  MakeImage("img", open->gameObject(), UiRect::TopLeft(8, 8, 56, 56), lobbyart::Cosmetics(1, 48)[0], Color::white())
      ->raycastTarget = false;
  // The picture ends at 8 + 56 = 64, so starting the label at 80 leaves a gap of 16 beside it.
  if (GameObject* label = open->gameObject()->FindChild("Text"))
    UiRect::Inset(80, 0, 16, 0).ApplyTo(label->GetComponent<RectTransform>());
  open->onClick.AddListener([sr] {
    if (sr) sr->OpenCosmetics();
  });
  // Made after the button, so it lies over it when shown.
  MakeImage("Banner", selector, UiRect::Stretch(), nullptr, Color::white());
  s->panel_selectCosmetics = selector;
  s->btb_selectCosmetics = open;

  // Covers the whole lobby, and starts hidden. It is made after the list and the banner, so it
  // draws over both.
  GameObject* shop = MakePanel("cosmetics_panel", g, UiRect::Stretch(), Style::background())->gameObject();
  scenekit::Header(shop, "Shop", 180);
  scenekit::Action("BtnClose", shop->FindChild("Header"), UiRect::TopLeft(kW - 24 - 140, 24, 140, 64), "Close", [sr] {
    if (sr) sr->CloseCosmetics();
  }, ButtonColors::Secondary(), Style::smallSize);
  GameObject* strip = Box("Thumbnails", shop, 24, 136, 672, 128);
  auto* h = strip->AddComponent<HorizontalLayoutGroup>();
  // Thumbnails are 112 wide, so with this spacing five take 5 * 112 + 4 * 16 = 624 and fit the
  // 672-wide strip; a sixth would stick out.
  h->spacing = 16;
  h->childAlignment = TextAnchor::MiddleCenter;
  s->cosmetic_scrollRect = strip;
  Hidden(T("txt_cosmeticId", shop, 0, 0, 10, 10, "", 10)->gameObject());
  Hidden(T("txt_cosmeticIndex", shop, 0, 0, 10, 10, "", 10)->gameObject());
  // These two texts hold which cosmetic is on show. The buttons below read the id from there, so
  // it must be updated together with the picture and the name.
  s->cosmetic_id = shop->FindChild("txt_cosmeticId")->GetComponent<Text>();
  s->cosmetic_index = shop->FindChild("txt_cosmeticIndex")->GetComponent<Text>();
  Image* shown = MakeImage("img_cosmetic", shop, UiRect::TopLeft(260, 288, 200, 200), nullptr, Color::white());
  shown->raycastTarget = false;
  s->img_cosmetic = shown;
  s->cosmetic_name = T("txt_name", shop, 24, 504, 672, 56, "", Style::titleSize, Style::text(),
                       TextAnchor::MiddleCenter, true);
  s->cosmetic_description = T("txt_description", shop, 48, 568, 624, 96, "", Style::bodySize,
                              Style::textSecondary(), TextAnchor::UpperCenter);
  scenekit::Action("BtnPrevious", shop, UiRect::TopLeft(24, 688, 120, 80), "<", [sr] {
    if (sr) sr->PreviousCosmetics();
  }, ButtonColors::Secondary());
  scenekit::Action("BtnNext", shop, UiRect::TopLeft(576, 688, 120, 80), ">", [sr] {
    if (sr) sr->NextCosmetics();
  }, ButtonColors::Secondary());
  Ref<Text> shownId(s->cosmetic_id.get());
  // This BUY does not buy yet: it hands the shown id to the confirmation popup, whose own button
  // does.
  Button* buy = scenekit::Action("BtnBuy", shop, UiRect::TopLeft(184, 688, 352, 80), "BUY", [sr, shownId] {
    if (sr) sr->OpenConfirmCosmeticPopup(shownId.get());
  }, ButtonColors::Secondary());
  // Lies on exactly the same rectangle as BUY, so one of the two has to be hidden. BUY is the
  // visible one at the start.
  Button* equip = scenekit::Action("BtnEquip", shop, UiRect::TopLeft(184, 688, 352, 80), "EQUIP", [sr, shownId] {
    if (sr) sr->EquipeCosmetics(shownId.get());
  });
  equip->gameObject()->SetActive(false);
  s->btn_buy = buy->gameObject();
  s->btn_equipe = equip->gameObject();
  GameObject* thumb = MakePanel("CosmeticThumb", shop, UiRect::TopLeft(0, 0, 112, 112), Style::panel())->gameObject();
  MakeImage("Img", thumb, UiRect::Stretch(8), nullptr, Color::white())->raycastTarget = false;
  thumb->SetActive(false);
  s->cosmeticThumbTemplate = thumb;
  shop->SetActive(false);
  s->cosmetics_panel = shop;

  // A sibling of the shop, made after it, so the question appears on top.
  GameObject* popup = MakeDim("confirmCosmeticPopup", g)->gameObject();
  GameObject* box = Box("PopUp", popup, 0, 0, kW, 1152);
  UiRect::Stretch().ApplyTo(box->GetComponent<RectTransform>());
  GameObject* panel = MakePanel("Panel", box, UiRect::Centered(Style::popupWidth, 560))->gameObject();
  // The popup keeps its own id, apart from the shop's, and the purchase uses this one. It
  // therefore has to be filled when the popup opens.
  Text* popupId = T("txt_cosmeticId", panel, 0, 0, 10, 10, "", 10);
  Hidden(popupId->gameObject());
  Hidden(T("txt_cosmeticIndex", panel, 0, 0, 10, 10, "", 10)->gameObject());
  MakeImage("Img", panel, UiRect::TopLeft(232, 24, 160, 160), nullptr, Color::white())->raycastTarget = false;
  T("txt_carName", panel, 24, 200, 576, 56, "", Style::titleSize, Style::text(), TextAnchor::MiddleCenter, true);
  T("txt_feeType", panel, 24, 264, 576, 96, "", Style::smallSize, Style::textSecondary(), TextAnchor::MiddleCenter);
  Ref<Text> idRef(popupId);
  scenekit::Action("BtnBuy", panel, UiRect::TopLeft(48, 400, 300, 88), "BUY", [sr, idRef] {
    if (sr) sr->BuyCosmetics(idRef.get());
  }, ButtonColors::Secondary());
  scenekit::Action("BtnClose", panel, UiRect::TopLeft(372, 400, 204, 88), "Close", [sr] {
    if (sr) sr->CloseConfirmCosmeticPopup();
  }, {Style::disabled(), Style::text()});
  popup->SetActive(false);
  s->confirmCosmeticPopup = popup;
  (void)tabs;
}

// Sets screenOut early and returns the panel inactive. The building order is also the drawing
// order: shop, popup and tutorials come after the list so that they can cover it.
GameObject* BuildContestLobby(const LobbyPanelsDeps& d, GetAvailableContest*& screenOut) {
  GameObject* g = MakePanel("availableContest_panel", d.lobby, scenekit::ContentArea(), Style::background())->gameObject();
  GameObject* header = MakePanel("Header", g, UiRect::TopBand(Style::headerHeight), Style::panel())->gameObject();
  auto* s = g->AddComponent<GetAvailableContest>();
  screenOut = s;
  Ref<GetAvailableContest> sr(s);
  // The arrow closes the lobby whatever else was opened since (the Back key
  // closes only the top of the BackStack).
  Ref<MainTabHandler> tabRef(d.tabHandler);
  // Hides the lobby first and then asks the main tab handler for tab 1. This ChangeTab belongs to
  // the tab bar and is not the one the group and tab buttons below call on the lobby screen.
  scenekit::Action("BtnBack", header, UiRect::TopLeft(16, 24, 64, 64), Icons::back, [sr, tabRef] {
    if (!sr) return;
    sr->gameObject()->SetActive(false);
    if (tabRef) tabRef->ChangeTab(1);
  }, ButtonColors::Secondary());
  Image* logo = MakeImage("img_logo", header, UiRect::TopLeft(92, 20, 72, 72), nullptr, Color::white());
  logo->raycastTarget = false;
  s->img_logo = logo;
  // The name has to fit between the logo and the cash button: it runs from 176 to 416, and the
  // button starts at 420.
  s->txt_gameName = T("txt_gameName", header, 176, 0, 240, 112, "", Style::bodySize, Style::text(),
                      TextAnchor::MiddleLeft, true);
  s->txt_ownMoney = Balance("BtnCash", "txt_ownMoney", header, 420, 156);
  s->txt_ownCoins = Balance("BtnCoins", "txt_ownCoins", header, 584, 112);

  // The two groups, each with a "selected" mark its button switches.
  GameObject* groups[2];
  const char* groupNames[] = {"BtnSuper", "BtnBonus"};
  const char* groupLabels[] = {"Super", "Bonus"};
  const int groupIds[] = {GetAvailableContest::kSuperGroup, GetAvailableContest::kBonusGroup};
  // Two passes are needed: each button's action refers to the other button, so both must exist
  // before either is wired.
  for (int i = 0; i < 2; ++i) {
    Button* b = Btn(groupNames[i], g, 24 + i * 348.f, 120, 324, 64, groupLabels[i], ButtonColors::Secondary(),
                    Style::bodySize);
    groups[i] = b->gameObject();
    // A strip 6 high at 58, so it ends at the bottom edge of the 64-high button. Neither group
    // starts marked; the mark comes with the first tap or from the screen's own code.
    Flat("selected", groups[i], 0, 58, 324, 6, Style::primary())->SetActive(false);
  }
  for (int i = 0; i < 2; ++i) {
    Ref<GameObject> me(groups[i]), other(groups[1 - i]);
    const int id = groupIds[i];
    // The tap lights its own mark and clears the other's before the screen switches, so at most
    // one stays lit. The id is copied into the lambda because the loop variable is gone by then.
    groups[i]->GetComponent<Button>()->onClick.AddListener([sr, me, other, id] {
      if (me)
        if (GameObject* m = me->FindChild("selected")) m->SetActive(true);
      if (other)
        if (GameObject* m = other->FindChild("selected")) m->SetActive(false);
      if (sr) sr->ChangeTab(id);
    });
  }
  s->super_tab = groups[0];
  s->bonus_tab = groups[1];
  GameObject* info = MakePanel("GroupInfo", g, UiRect::TopLeft(24, 192, 672, 56), Color::Hex("#B7D5DC"))->gameObject();
  s->tab_description = T("tab_description", info, 12, 0, 648, 56, "", 20, Style::primaryText(), TextAnchor::MiddleLeft);
  for (int i = 0; i < 3; ++i) {
    // Tabs of 208 every 232 leave gaps of 24 and end at 696. They have no label and stay hidden,
    // so the screen decides how many a group needs.
    Button* b = Btn("Tab" + std::to_string(i + 1), g, 24 + i * 232.f, 256, 208, 52, "", {}, Style::smallSize);
    const int id = i + 1;
    // Tab numbers start at 1 while the vector starts at 0: tabs[0] calls ChangeTab(1). The group
    // buttons call the same method with their group ids.
    b->onClick.AddListener([sr, id] {
      if (sr) sr->ChangeTab(id);
    });
    b->gameObject()->SetActive(false);
    s->tabs.emplace_back(b->gameObject());
  }
  s->txt_tabDescription = T("txt_tabDescription", g, 24, 312, 672, 36, "", 22, Style::textSecondary());

  // The fixed bands add up down the screen: tab text to 348, the cosmetics selector from 352 to
  // 424, the list from 432 to 1040 and the banner area from there to 1152. Moving one means moving
  // its neighbours.
  RecycledList* list = MakeRecycledList("ContestList", g, UiRect::TopLeft(0, 432, kW, 1040 - 432), Style::gap);
  s->scrollRect = list->gameObject();

  // The banner area under the list.
  GameObject* area = Box("Panel", g, 0, 1040, kW, 112);
  GameObject* video = Box("VideoPanel", area, 0, 0, kW, 112);
  Button* banner = Btn("BtnBanner", video, 24, 8, 672, 96, "", ButtonColors{Color::Hex("#6C3CE0"), Style::text()});
  if (GameObject* label = banner->gameObject()->FindChild("Text")) Destroy(label);
  T("txt_partner", banner->gameObject(), 24, 0, 624, 96, "Zintra  \u00B7  offers for players", Style::bodySize,
    Style::text(), TextAnchor::MiddleLeft, true);
  // A fully clear picture over the banner, ready to show something later. Its raycasts are off, so
  // the button below still gets the tap.
  MakeImage("Image", video, UiRect::TopLeft(24, 8, 672, 96), nullptr, Color::clear())->raycastTarget = false;
  banner->onClick.AddListener([sr] {
    if (sr) sr->OpenCustomAd();
  });

  Ref<MainTabHandler> tabs(d.tabHandler);
  Ref<GameObject> self(g);
  // Lies across the last part of the list, at 952 to 1024, and is made after it, so it covers rows
  // while shown. It closes the lobby before switching to tab 3, or the lobby would stay on top of
  // the new tab.
  Button* clan = scenekit::Action("GoToClan", g, UiRect::TopLeft(24, 952, 672, 72), "Join a team to play team contests",
                                  [tabs, self] {
                                    if (self) self->SetActive(false);
                                    if (tabs) tabs->ChangeTab(3);
                                  }, ButtonColors::Secondary(), Style::smallSize);
  clan->gameObject()->SetActive(false);

  // Called at this point so that the shop covers what was made above, while the tutorial panels
  // made next can still cover the lobby.
  BuildShop(g, s, d.tabHandler);

  // The first lobby's tutorial: the dim under the header (the way back and
  // the balances stay bright) with its hint, and the free rows lifted over it
  // where they stand in the list. The first panel, shown outside the store
  // build, adds a pointer to the rows.
  Image* dim = MakeDim("tutorialPanel2", g);
  // Starts below the header, so positions inside this panel count from the header's lower edge and
  // not from the top of the screen.
  UiRect::Inset(0, Style::headerHeight, 0, 0).ApplyTo(dim->rectTransform());
  GameObject* tut2 = dim->gameObject();
  // The hint on a card of its own, so the dimmed group buttons do not show through it.
  Image* hintCard = MakePanel("hint_card", tut2, UiRect::TopLeft(24, 8, 672, 136), Style::panel());
  hintCard->cornerRadius = Style::cornerRadius;
  // The card is just a backing for the text and does not take taps.
  hintCard->raycastTarget = false;
  T("txt_hint", tut2, 48, 8, 624, 136, "Play a FREE contest to start winning", Style::titleSize, Style::primary(),
    TextAnchor::MiddleCenter, true);
  tut2->SetActive(false);
  s->tutorialPanel2 = tut2;
  // The same inset as the dim, but without a background of its own, so it adds nothing but the
  // text and the arrow.
  GameObject* tut1 = MakeRect("tutorialPanel1", g, UiRect::Inset(0, Style::headerHeight, 0, 0))->gameObject();
  T("Text", tut1, 48, 176, 624, 56, "Tap FREE below to join", Style::bodySize, Style::text(),
    TextAnchor::MiddleCenter);
  // Centred on the screen: 328 plus half of 64 is 360, half the canvas width.
  T("img_pointer", tut1, 328, 240, 64, 64, "\u25BC", 48, Style::primary(), TextAnchor::MiddleCenter);
  tut1->SetActive(false);
  s->tutorialPanel1 = tut1;

  GameObject* templates = Hidden(Box("Templates", g, 0, 0, kW, kRowH));
  // The templates sit under a hidden parent, out of the list. The row buttons call the Contest
  // given here, so it must be supplied before building; setting s->contest afterwards would not
  // rewire them.
  s->contestRowTemplate = ContestRowTemplate(templates, d.contest);
  s->liveRowTemplate = LiveRowTemplate(templates, d.contest);
  s->clanRowTemplate = ClanRowTemplate(templates, d.contest);
  s->headerTemplate = HeaderTemplate(templates);
  s->adTemplate1 = AdTemplate(templates, "InListAd1");
  s->adTemplate2 = AdTemplate(templates, "InListAd2");
  // One banner per game in order of id, so game g is at index g - 1.
  s->small_gameBanners = lobbyart::GameBanners();

  s->contest = d.contest;
  s->errorHandler = d.errorHandler;
  s->tabHandler = d.tabHandler;
  s->fbAdManager = d.ads.fb;
  s->mintAds = d.ads.mint;
  s->videoAds = d.ads.video;
  g->SetActive(false);
  return g;
}

}  // namespace

// Returns the panels together with their screen components, which the two builders write into the
// same struct. Both panels are inactive, so the caller chooses which to show.
LobbyPanels BuildLobbyPanels(const LobbyPanelsDeps& d) {
  LobbyPanels p;
  // The lobby first: the home rows open it.
  p.contestLobby = BuildContestLobby(d, p.lobbyScreen);
  p.home = BuildHome(d, p.homeScreen);
  // The home tab draws under the lobby screens.
  p.home->transform().SetAsFirstSibling();
  return p;
}

// A second step, for objects that come from elsewhere. Each part is skipped when its object is
// missing. Call it once: a second call would add another badge to the button and leave the first
// one behind.
void FinishLobbyPanels(const LobbyPanels& p, GameObject* loading_screen, GameObject* loading_screenLeague,
                       GameObject* myContestsButton) {
  if (p.homeScreen) p.homeScreen->loading_screen = loading_screen;
  if (p.lobbyScreen) p.lobbyScreen->loading_screen = loading_screenLeague;
  // The badge belongs to a button outside the home tab, but the home screen controls it, so both
  // are needed before it is made.
  if (p.homeScreen && myContestsButton) {
    GameObject* badge = Flat("contestEnd_notification", myContestsButton, 110, 4, 36, 36, Style::error());
    T("Text", badge, 0, 0, 36, 36, "", 20, Style::text(), TextAnchor::MiddleCenter, true);
    // Starts hidden with an empty text, like the invitations badge.
    badge->SetActive(false);
    p.homeScreen->contestEnd_notification = badge;
  }
}

}  // namespace arena
