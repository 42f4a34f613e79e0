/*
 * Builds the team tab: a page for players without a team, a page for a team with its contest
 * lists, and the popups both lead to. A ClanHandler on the tab object is the centre: its fields
 * receive the panels, lists and row templates, and the buttons call back into it through a Ref.
 * Pages, popups and templates start hidden, and it is left to the handler to show them and to fill
 * rows made from the templates. The last step lets the contest confirm page look up a team contest
 * in the data the handler holds.
 */
#include "client/scenes/TeamPanels.h"

#include "client/core/ErrorHandler.h"
#include "client/core/MainTabHandler.h"
#include "client/lobby/ConfirmEnterContest.h"
#include "client/lobby/Contest.h"
#include "client/scenes/BackStackPanel.h"
#include "client/scenes/SceneKit.h"
#include "client/social/ClanHandler.h"
#include "client/social/ShowAvatars.h"
#include "engine/ui/Icons.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;
using scenekit::Action;
using scenekit::Label;

namespace {

constexpr float kContentH = 1280 - Style::tabBarHeight;

Text* Small(GameObject* parent, const std::string& name, const UiRect& r, const std::string& text = {},
            TextAnchor align = TextAnchor::MiddleLeft, Color c = Style::text()) {
  return Label(parent, name, r, text, Style::smallSize, align, c);
}

// Keeps a value on an object, such as a contest or player id, as the text of an inactive child.
// Code that has the row can read the value back by the child's name.
Text* Hidden(GameObject* parent, const std::string& name) {
  Text* t = MakeText(name, parent, UiRect::TopLeft(0, 0, 10, 10), "", Style::smallSize);
  t->gameObject()->SetActive(false);
  return t;
}

// Icons are glyphs drawn as text, so their size is a font size and the rectangle just places them.
// The object is returned so that a caller can hide the icon.
GameObject* Icon(GameObject* parent, const std::string& name, const UiRect& r, const char* glyph, int size, Color c) {
  return MakeText(name, parent, r, glyph, size, c, TextAnchor::MiddleCenter)->gameObject();
}

// The two balances at the right end of a tab's header.
void Balances(GameObject* panel, Ref<Text>& money, Ref<Text>& coins) {
  // The panel needs a child named "Header", since the lookup result serves as a parent straight
  // away. The two texts go back through the Ref parameters, which bind to the handler's fields.
  // The boxes end at 572 + 124 = 696, 24 short of the 720 edge.
  GameObject* header = panel->FindChild("Header");
  Image* m = MakePanel("btn_ownMoney", header, UiRect::TopLeft(392, 24, 168, 64), Style::secondary());
  m->cornerRadius = Style::buttonRadius;
  money = Label(m->gameObject(), "txt_ownMoney", UiRect::Inset(8, 0, 8, 0), "", Style::smallSize);
  Image* c = MakePanel("btn_ownCoins", header, UiRect::TopLeft(572, 24, 124, 64), Style::secondary());
  c->cornerRadius = Style::buttonRadius;
  coins = Label(c->gameObject(), "txt_ownCoins", UiRect::Inset(8, 0, 8, 0), "", Style::smallSize);
}

// A fill bar: a dark track with a "bar_front" filled from the left.
void Bar(GameObject* parent, const UiRect& r, Color c) {
  Image* back = MakePanel("bar_back", parent, r, Style::background());
  back->cornerRadius = 8;
  // Track and fill share one rectangle, so fillAmount is the coloured share of the track: on a 184
  // wide team bar, 0.5 colours the left 92. It starts at 0, an empty bar.
  Image* front = MakeImage("bar_front", parent, r, nullptr, c);
  front->type = Image::Type::Filled;
  front->fillMethod = Image::FillMethod::Horizontal;
  front->fillAmount = 0;
  front->cornerRadius = 8;
}

// A logo holder: a disc with the emblem image "Image" on it.
GameObject* LogoHolder(GameObject* parent, const std::string& name, const UiRect& r) {
  Image* disc = MakePanel(name, parent, r, Style::panelPressed());
  // Half the width as radius makes a circle if the rectangle is square and has a fixed size, as in
  // 160 by 160 with radius 80; the sizeDelta of a stretched rectangle is not its width.
  disc->cornerRadius = r.sizeDelta.x / 2;
  MakeImage("Image", disc->gameObject(), UiRect::Stretch(10), nullptr, Color::white());
  return disc->gameObject();
}

// A round player picture with its raw image `inner`.
GameObject* Avatar(GameObject* parent, const std::string& name, const std::string& inner, const UiRect& r) {
  Image* ring = MakePanel(name, parent, r, Style::primary());
  ring->cornerRadius = r.sizeDelta.x / 2;
  Icon(ring->gameObject(), "placeholder", UiRect::Stretch(), Icons::person, 40, Style::primaryText());
  RawImage* img = MakeRawImage(inner, ring->gameObject(), UiRect::Stretch(4));
  img->color = Color::clear();  // shows once a picture arrives
  return ring->gameObject();
}

Image* Card(const std::string& name, GameObject* parent, const UiRect& r) {
  Image* card = MakePanel(name, parent, r, Style::panel());
  card->cornerRadius = Style::cornerRadius;
  return card;
}

// What both kinds of team-contest row share.
GameObject* ContestRow(const std::string& name, GameObject* parent, float height) {
  // The part both kinds share ends at 160 + 36 = 196; the callers add their own controls below
  // that and pass the full height they need. The value texts stay empty here, as the row is a
  // template to be filled per contest.
  GameObject* row = Card(name, parent, UiRect::TopLeft(0, 0, Style::rowWidth, height))->gameObject();
  Hidden(row, "txt_contestId");
  Hidden(row, "txt_contestType");
  MakeImage("img_gameIcon", row, UiRect::TopLeft(16, 16, 64, 64), nullptr, Color::white())->cornerRadius = 12;
  Label(row, "txt_contestName", UiRect::TopLeft(96, 12, 460, 40), "", Style::bodySize, TextAnchor::MiddleLeft)
      ->SetBold(true);
  Small(row, "txt_gameName", UiRect::TopLeft(96, 52, 460, 32), "", TextAnchor::MiddleLeft, Style::textSecondary());
  MakeImage("img_contest", row, UiRect::TopLeft(600, 20, 56, 56), nullptr, Color::white())->cornerRadius = 28;
  const char* caps[] = {"Entry", "Prize pool", "Players"};
  const char* cells[] = {"EntryFee", "TotalPrize", "TotalPlayers"};
  const char* texts[] = {"txt_entryFee", "txt_prize", "txt_totalPlayers"};
  // The three arrays run in parallel. Cells start at 16, 232 and 448 and are 208 wide, so 8
  // separates them and the last ends at 656.
  for (int i = 0; i < 3; ++i) {
    GameObject* cell = MakeRect(cells[i], row, UiRect::TopLeft(16 + 216.f * i, 88, 208, 64))->gameObject();
    Small(cell, "caption", UiRect::TopLeft(0, 0, 208, 26), caps[i], TextAnchor::MiddleLeft, Style::textSecondary());
    Label(cell, texts[i], UiRect::TopLeft(0, 26, 208, 38), "", Style::bodySize, TextAnchor::MiddleLeft);
  }
  GameObject* teams = MakeRect("Teams", row, UiRect::TopLeft(16, 160, 380, 36))->gameObject();
  const char* names[] = {"Team1", "Team2"};
  const char* colours[] = {"#18C244", "#FF5A5F"};
  // The bar goes in before the count, so the text draws over the fill. Both teams use the same
  // child names; the parent, "Team1" or "Team2", tells them apart.
  for (int i = 0; i < 2; ++i) {
    GameObject* t = MakeRect(names[i], teams, UiRect::TopLeft(192.f * i, 0, 184, 36))->gameObject();
    Bar(t, UiRect::Stretch(), Color::Hex(colours[i]));
    MakeText("txt_playersJoined", t, UiRect::Stretch(), "", Style::smallSize, Style::text(), TextAnchor::MiddleCenter);
  }
  GameObject* time = MakeRect("TimeRemaining", row, UiRect::TopLeft(404, 160, 252, 36))->gameObject();
  Small(time, "txt_timeLeft", UiRect::Stretch(), "", TextAnchor::MiddleRight, Style::textSecondary());
  return row;
}

// Row buttons start hidden because several occupy the same spot, and which one applies depends on
// the contest. They get no listener here; that is left to whoever fills the row.
Button* RowButton(GameObject* row, const std::string& name, const UiRect& r, const std::string& label,
                  ButtonColors colours = {}) {
  Button* b = MakeButton(name, row, r, label, colours, Style::smallSize);
  b->gameObject()->SetActive(false);
  return b;
}

// BtnPlay, BtnJoin, BtnView and the calculating text share the place at 456, 280, so a filled row
// should show one of them at most.
GameObject* ActiveRowTemplate(GameObject* parent) {
  GameObject* row = ContestRow("ActiveContestRow", parent, 356);
  Image* dot = MakePanel("img_info1", row, UiRect::TopLeft(16, 210, 16, 16), Color::Hex("#3876C8"));
  dot->cornerRadius = 8;
  Small(row, "txt_info1", UiRect::TopLeft(40, 200, 616, 36), "", TextAnchor::MiddleLeft);
  Small(row, "txt_inviteTeamMates", UiRect::TopLeft(16, 240, 420, 36), "Your team needs more players",
        TextAnchor::MiddleLeft, Style::textSecondary())
      ->gameObject()
      ->SetActive(false);
  GameObject* lives = MakeRect("LivesRemaining", row, UiRect::TopLeft(456, 240, 200, 36))->gameObject();
  GameObject* hearts = MakeRect("Lives", lives, UiRect::Stretch())->gameObject();
  // Hearts are set from the right: heart1 starts at 200 - 180 = 20 and heart5 at 164, ending at
  // 200. Each is hidden by itself, so a row can show as many as it has lives. The text after them
  // takes the same rectangle and is an alternative to them.
  for (int i = 0; i < 5; ++i)
    Icon(hearts, "heart" + std::to_string(i + 1), UiRect::TopLeft(200 - 36.f * (5 - i), 0, 36, 36), Icons::heart, 30,
         Style::error())
        ->SetActive(false);
  Small(lives, "txt_lives", UiRect::Stretch(), "", TextAnchor::MiddleRight)->gameObject()->SetActive(false);
  Small(row, "txt_calculatingResult", UiRect::TopLeft(456, 280, 200, 64), "Calculating result",
        TextAnchor::MiddleCenter, Style::coins())
      ->gameObject()
      ->SetActive(false);
  RowButton(row, "BtnInvite", UiRect::TopLeft(240, 280, 200, 64), "Invite", ButtonColors::Secondary());
  RowButton(row, "BtnPlay", UiRect::TopLeft(456, 280, 200, 64), "Play");
  RowButton(row, "BtnJoin", UiRect::TopLeft(456, 280, 200, 64), "Join");
  RowButton(row, "BtnView", UiRect::TopLeft(456, 280, 200, 64), "View", ButtonColors::Secondary());
  row->SetActive(false);
  return row;
}

GameObject* CompletedRowTemplate(GameObject* parent) {
  GameObject* row = ContestRow("CompletedContestRow", parent, 280);
  Icon(row, "img_winner", UiRect::TopLeft(540, 20, 56, 56), Icons::trophy, 48, Style::coins())->SetActive(false);
  Image* dot = MakePanel("img_info1", row, UiRect::TopLeft(16, 234, 16, 16), Style::error());
  dot->cornerRadius = 8;
  dot->gameObject()->SetActive(false);
  Small(row, "txt_info1", UiRect::TopLeft(40, 208, 300, 64), "Cancelled", TextAnchor::MiddleLeft, Style::error())
      ->gameObject()
      ->SetActive(false);
  RowButton(row, "BtnLeaderboard", UiRect::TopLeft(456, 208, 200, 64), "Leaderboard", ButtonColors::Secondary());
  row->SetActive(false);
  return row;
}

GameObject* MemberRowTemplate(GameObject* parent) {
  GameObject* row = Card("MemberRow", parent, UiRect::TopLeft(0, 0, 576, 104))->gameObject();
  Label(row, "txt_index", UiRect::TopLeft(8, 0, 48, 104), "", Style::bodySize);
  Avatar(row, "profile_pic", "Image", UiRect::TopLeft(64, 16, 72, 72));
  Label(row, "txt_name", UiRect::TopLeft(152, 0, 280, 104), "", Style::bodySize, TextAnchor::MiddleLeft);
  // Named like a text but really a badge: a pill with the fixed word "Leader" inside. A row shows
  // or hides the whole badge instead of setting a text.
  Image* role = MakePanel("txt_role", row, UiRect::TopLeft(440, 32, 120, 40), Style::primary());
  role->cornerRadius = 20;
  Label(role->gameObject(), "Text", UiRect::Stretch(), "Leader", Style::smallSize, TextAnchor::MiddleCenter,
        Style::primaryText());
  role->gameObject()->SetActive(false);
  row->SetActive(false);
  return row;
}

GameObject* NudgeRowTemplate(GameObject* parent) {
  GameObject* row = Card("NudgeRow", parent, UiRect::TopLeft(0, 0, 576, 104))->gameObject();
  Label(row, "txt_index", UiRect::TopLeft(8, 0, 40, 104), "", Style::bodySize);
  Avatar(row, "img_avatar", "img", UiRect::TopLeft(52, 16, 72, 72));
  Label(row, "txt_playerName", UiRect::TopLeft(136, 0, 200, 104), "", Style::smallSize, TextAnchor::MiddleLeft);
  Hidden(row, "txt_playerId");
  // Unlike the contest rows' buttons, these two are visible as soon as a copy of the row is
  // active. They have no listener yet; the hidden txt_playerId above tells which player a copy
  // stands for.
  MakeButton("BtnNudge", row, UiRect::TopLeft(340, 24, 112, 56), "Nudge", ButtonColors::Secondary(), Style::smallSize);
  MakeButton("BtnInvite", row, UiRect::TopLeft(460, 24, 108, 56), "Invite", {}, Style::smallSize);
  row->SetActive(false);
  return row;
}

Button* CloseX(GameObject* panel, const std::function<void()>& fn) {
  Button* b = Action("BtnClose", panel, UiRect::TopLeft(Style::popupWidth - 80, 16, 64, 64), Icons::close, fn,
                     ButtonColors::Secondary());
  return b;
}

// Returns both parts: root, which is switched to open or close the popup, and panel, the card that
// takes the contents. The title stops 96 short of the card's right edge, clear of the close
// button, which begins 80 from it.
scenekit::Popup TitledPopup(const std::string& name, GameObject* parent, float height, const std::string& title) {
  scenekit::Popup p = scenekit::MakePopup(name, parent, height);
  Label(p.panel, "txt_title", UiRect::TopLeft(24, 16, Style::popupWidth - 120, 64), title, Style::titleSize,
        TextAnchor::MiddleLeft)
      ->SetBold(true);
  p.root->SetActive(false);
  return p;
}

// A text field on a popup card, set off from the card by the background colour.
InputField* PopupField(GameObject* panel, const UiRect& r, const std::string& placeholder) {
  InputField* f = scenekit::Field("InputField", panel, r, placeholder, InputField::ContentType::Standard, 0);
  if (auto* bg = f->gameObject()->GetComponent<Image>()) bg->color = Style::background();
  return f;
}

// Wraps a call on the handler as a button callback. The Ref is tested at the tap, so a button that
// outlives the handler does nothing. Buttons that also pass a text or an input field write their
// own lambda, because f receives the handler alone.
template <class F>
std::function<void()> On(Ref<ClanHandler> h, F f) {
  return [h, f] {
    if (h) f(h.get());
  };
}

}  // namespace

GameObject* MakeTabPanel(const char* name, GameObject* lobby, const char* title) {
  GameObject* g = scenekit::ScreenPanel(name, lobby, title, 340);
  g->SetActive(false);
  return g;
}

// The tab panel in d must already have its header, to which the balances and the "New" pill are
// attached. d.confirm may be null, and then the lookup at the end is left out.
void BuildTeamPanels(const TeamPanelsDeps& d) {
  GameObject* tab = d.teamPanel;
  auto* h = tab->AddComponent<ClanHandler>();
  Ref<ClanHandler> self(h);
  h->tabHandler = d.tabHandler;
  h->errorHandler = d.errorHandler;
  h->contest = d.contest;
  h->loading_screen = d.loadingScreen;
  Balances(tab, h->txt_ownMoney, h->txt_ownCoins);

  // --- not in a team
  GameObject* out = MakeRect("panel_notInClan", tab, UiRect::Inset(0, Style::headerHeight, 0, 0))->gameObject();
  {
    GameObject* card = Card("Card", out, UiRect::TopLeft(24, 120, 672, 520))->gameObject();
    Icon(card, "icon", UiRect::TopLeft(256, 32, 160, 160), Icons::group, 140, Style::primary());
    Label(card, "txt_title", UiRect::TopLeft(24, 208, 624, 64), "Play as a team", Style::titleSize)->SetBold(true);
    Label(card, "txt_body", UiRect::TopLeft(24, 272, 624, 96),
          "Create a team and invite friends with its code, or join a team with a code.", Style::smallSize,
          TextAnchor::MiddleCenter, Style::textSecondary());
    Action("BtnCreateClan", card, UiRect::TopLeft(40, 400, 280, 80), "Create Team", On(self, [](ClanHandler* c) { c->OpenCreateClan(); }));
    Action("BtnJoinClan", card, UiRect::TopLeft(352, 400, 280, 80), "Join Team",
           On(self, [](ClanHandler* c) { c->OpenJoinClan(); }), ButtonColors::Secondary());
  }
  // The two pages fill the same area under the header, so both start hidden and one at a time is
  // to be shown.
  out->SetActive(false);
  h->panel_notInClan = out;

  // --- in a team: the head, then the active or the completed contests
  GameObject* in = MakeRect("panel_inClan", tab, UiRect::Inset(0, Style::headerHeight, 0, 0))->gameObject();
  {
    GameObject* head = Card("panel_head", in, UiRect::TopLeft(24, 16, 672, 208))->gameObject();
    LogoHolder(head, "img_clanIcon", UiRect::TopLeft(20, 24, 160, 160));
    Label(head, "txt_clanName", UiRect::TopLeft(200, 16, 456, 56), "", Style::titleSize, TextAnchor::MiddleLeft)
        ->SetBold(true);
    Small(head, "txt_gamesWon", UiRect::TopLeft(200, 72, 456, 36), "", TextAnchor::MiddleLeft, Style::textSecondary());
    Text* code = Label(head, "txt_code", UiRect::TopLeft(200, 108, 300, 40), "", Style::smallSize, TextAnchor::MiddleLeft,
                       Style::primary());
    code->supportRichText = false;
    Ref<Text> codeRef(code);
    // Copy and share pass the text object, not a string, so the callback works with whatever code
    // is set at the time of the tap; here it is still empty.
    Action("BtnCopy", head, UiRect::TopLeft(512, 100, 64, 56), Icons::copy,
           [self, codeRef] { if (self) self->BtnCopyToClipBoard(codeRef.get()); }, ButtonColors::Secondary());
    Action("BtnShare", head, UiRect::TopLeft(592, 100, 64, 56), Icons::share,
           [self, codeRef] { if (self) self->ShareBtnPress(codeRef.get()); }, ButtonColors::Secondary());
    Action("BtnMembers", head, UiRect::TopLeft(200, 152, 200, 48), "Members",
           On(self, [](ClanHandler* c) { c->OpenClanInfo(); }), ButtonColors::Secondary(), Style::smallSize);
    h->panel_head = head;

    // Both lists take the same place: 320 leaves room for the head card (16 to 224) and the
    // segment buttons (240 to 304), and 16 stays free at the bottom.
    const float listTop = 320;
    RecycledList* activeRows = MakeRecycledList("ActiveContests", in, UiRect::TopLeft(24, listTop, 672, kContentH - Style::headerHeight - listTop - 16));
    RecycledList* doneRows = MakeRecycledList("CompletedContests", in, UiRect::TopLeft(24, listTop, 672, kContentH - Style::headerHeight - listTop - 16));
    ScrollRect* active = activeRows->scrollRect();
    ScrollRect* done = doneRows->scrollRect();
    Label(active->gameObject(), "txt_noActiveContest", UiRect::TopLeft(0, 40, 672, 120),
          "No team contests running right now", Style::bodySize, TextAnchor::MiddleCenter, Style::textSecondary())
        ->gameObject()
        ->SetActive(false);
    // The page opens on Active, so the completed list starts hidden; this is set by hand because
    // pick has not run yet.
    done->gameObject()->SetActive(false);
    Ref<GameObject> a(active->gameObject()), c(done->gameObject());
    GameObject* seg = MakeRect("Segments", in, UiRect::TopLeft(24, 240, 672, 64))->gameObject();
    Button* ba = MakeButton("BtnActive", seg, UiRect::TopLeft(0, 0, 328, 64), "Active", {}, Style::smallSize);
    Button* bc = MakeButton("BtnCompleted", seg, UiRect::TopLeft(344, 0, 328, 64), "Completed", ButtonColors::Secondary(),
                            Style::smallSize);
    Ref<Image> ia(ba->gameObject()->GetComponent<Image>()), ic(bc->gameObject()->GetComponent<Image>());
    Ref<Text> ta(screen::LabelOf(ba->gameObject())), tc(screen::LabelOf(bc->gameObject()));
    // Switches the lists and recolours both buttons to match. It is purely visual: the handler is
    // not called and nothing is loaded, so filling the lists must happen elsewhere. The Refs are
    // captured by value and each listener holds its own copy, since the locals end with this
    // function.
    auto pick = [a, c, ia, ic, ta, tc](bool showActive) {
      if (a) a->SetActive(showActive);
      if (c) c->SetActive(!showActive);
      if (ia) ia->color = showActive ? Style::primary() : Style::secondary();
      if (ic) ic->color = showActive ? Style::secondary() : Style::primary();
      if (ta) ta->color = showActive ? Style::primaryText() : Style::text();
      if (tc) tc->color = showActive ? Style::text() : Style::primaryText();
    };
    ba->onClick.AddListener([pick] { pick(true); });
    bc->onClick.AddListener([pick] { pick(false); });
    h->scrollRect_activeLeagues = activeRows->gameObject();
    h->scrollRect_completedLeagues = doneRows->gameObject();
    h->activeRowTemplate = ActiveRowTemplate(in);
    h->completedRowTemplate = CompletedRowTemplate(in);
  }
  in->SetActive(false);
  h->panel_inClan = in;

  // The store build's notice: a "New" pill beside the title, so the team
  // panels under it stay usable.
  Image* pill = MakePanel("upcomingPanel", tab->FindChild("Header"), UiRect::TopLeft(150, 36, 96, 40), Style::cash());
  pill->cornerRadius = 20;
  pill->raycastTarget = false;
  Label(pill->gameObject(), "Text", UiRect::Stretch(), "New", Style::smallSize, TextAnchor::MiddleCenter);
  GameObject* upcoming = pill->gameObject();
  upcoming->SetActive(false);
  h->upcomingPanel = upcoming;

  // Popups are attached to the canvas instead of the tab, so they are not confined to the tab's
  // area or hidden with it. Later ones draw over earlier ones, which is what lets the logo picker
  // open above the create popup.
  GameObject* over = d.canvas;
  // --- the info panel: members, rename and leave
  {
    // The popup title is left empty because the team's name takes its place.
    scenekit::Popup p = TitledPopup("clan_infoPanel", over, 1040, "");
    // The card is renamed for this popup alone, so code that looks it up as "panel" depends on
    // this line.
    p.panel->SetName("panel");
    GameObject* pt = MakeRect("PanelTop", p.panel, UiRect::TopLeft(0, 0, Style::popupWidth, 200))->gameObject();
    LogoHolder(pt, "img_clanIcon", UiRect::TopLeft(24, 24, 136, 136));
    Label(pt, "txt_clanName", UiRect::TopLeft(176, 40, 340, 64), "", Style::titleSize, TextAnchor::MiddleLeft)->SetBold(true);
    h->txt_clanMembers = Small(pt, "txt_clanMembers", UiRect::TopLeft(176, 104, 340, 40), "", TextAnchor::MiddleLeft,
                               Style::textSecondary());
    RecycledList* list = MakeRecycledList("MemberList", p.panel, UiRect::TopLeft(24, 200, 576, 720));
    h->scrollRect_playerList = list->gameObject();
    h->memberRowTemplate = MemberRowTemplate(p.panel);
    Action("BtnRename", p.panel, UiRect::TopLeft(24, 944, 276, 72), "Rename",
           On(self, [](ClanHandler* c) { c->OpenChangeClanNamePanel(); }), ButtonColors::Secondary());
    Action("BtnLeave", p.panel, UiRect::TopLeft(324, 944, 276, 72), "Leave Team",
           On(self, [](ClanHandler* c) { c->OpenLeaveClan(); }));
    CloseX(p.panel, On(self, [](ClanHandler* c) { c->CloseClanInfo(); }));
    h->clan_infoPanel = p.root;
  }
  // --- create a team: a logo and a name
  {
    scenekit::Popup p = TitledPopup("createClan_popUp", over, 560, "Create Team");
    Button* logo = Action("BtnLogo", p.panel, UiRect::TopLeft(232, 96, 160, 160), "",
                          On(self, [](ClanHandler* c) { c->OpenAvatarPopUp(); }), ButtonColors::Secondary());
    logo->gameObject()->GetComponent<Image>()->cornerRadius = 80;
    // The round button shows through until a logo is picked.
    Image* photo = MakeImage("img_teamPhoto", logo->gameObject(), UiRect::Stretch(16), nullptr, Color::clear());
    // Inset by 16, the 160 button leaves a picture 128 wide, so a radius of 64 makes it round. It
    // ignores touches, so a tap on the logo still reaches the button.
    photo->cornerRadius = 64;
    photo->raycastTarget = false;
    Small(logo->gameObject(), "txt_pick", UiRect::TopLeft(-40, 160, 240, 36), "Tap to pick a logo",
          TextAnchor::MiddleCenter, Style::textSecondary());
    h->img_teamPhoto = photo;
    InputField* name = PopupField(p.panel, UiRect::TopLeft(48, 316, 528, 80), "Team name");
    Ref<InputField> field(name);
    // The field is passed whole, so the handler gets the name as it stands at the tap; the join
    // and rename popups work the same way.
    Action("BtnCreate", p.panel, UiRect::TopLeft(48, 432, 528, 88), "Create",
           [self, field] { if (self) self->CreateClan(field.get()); });
    CloseX(p.panel, On(self, [](ClanHandler* c) { c->CloseCreateClan(); }));
    h->createClan_popUp = p.root;
  }
  // --- join a team by its code
  {
    scenekit::Popup p = TitledPopup("joinClan_popUp", over, 400, "Join Team");
    InputField* code = PopupField(p.panel, UiRect::TopLeft(48, 128, 528, 80), "Team code");
    Ref<InputField> field(code);
    Action("BtnJoin", p.panel, UiRect::TopLeft(48, 264, 528, 88), "Join",
           [self, field] { if (self) self->JoinClan(field.get()); });
    CloseX(p.panel, On(self, [](ClanHandler* c) { c->CloseJoinClan(); }));
    h->joinClan_popUp = p.root;
  }
  // --- the logo picker
  {
    scenekit::Popup p = TitledPopup("avatar_popUp", over, 720, "Choose a logo");
    PagedScrollRect* pages = MakePagedScroll("Pages", p.panel, UiRect::TopLeft(24, 96, 576, 480));
    // The picker sits on the popup's root and so is switched on and off with it. It gets the
    // pager's content as the place for its pages, and a page and a cell as templates.
    auto* picker = p.root->AddComponent<ShowAvatars>();
    picker->scrollRect = pages->content->gameObject();
    picker->pager = pages;
    // A page: two rows of three cells.
    GameObject* page = MakeRect("Page", p.panel, UiRect::TopLeft(0, 0, 576, 400))->gameObject();
    page->SetActive(false);
    picker->pageTemplate = page;
    Button* cell = MakeButton("Logo", p.panel, UiRect::TopLeft(0, 0, 168, 168), "", ButtonColors::Secondary());
    // The button comes with a text child that a logo cell has no use for; Destroy is called only
    // if one is found.
    if (GameObject* label = cell->gameObject()->FindChild("Text")) Destroy(label);
    cell->gameObject()->GetComponent<Image>()->color = Color::white();
    Image* sel = MakePanel("selected", cell->gameObject(), UiRect::TopLeft(120, 4, 44, 44), Style::cash());
    sel->cornerRadius = 22;
    sel->raycastTarget = false;
    MakeText("tick", sel->gameObject(), UiRect::Stretch(), "\xE2\x9C\x94", Style::smallSize, Style::text(),
             TextAnchor::MiddleCenter);
    sel->gameObject()->SetActive(false);
    Hidden(cell->gameObject(), "id");
    cell->gameObject()->SetActive(false);
    picker->logoTemplate = cell->gameObject();
    // Confirming goes to the handler, not to the picker, because the handler holds the create
    // popup's picture that stands for the chosen logo.
    Action("BtnConfirm", p.panel, UiRect::TopLeft(48, 608, 528, 88), "Confirm",
           On(self, [](ClanHandler* c) { c->ConfirmAvatar(); }));
    CloseX(p.panel, On(self, [](ClanHandler* c) { c->CloseAvatarSelection(); }));
    h->avatar_popUp = p.root;
  }
  // --- leave and rename
  {
    // Leaving takes a second tap, and there is no close cross: the ways out are Leave and Stay.
    scenekit::Popup p = TitledPopup("leaveClan_panel", over, 360, "Leave Team");
    Label(p.panel, "Text", UiRect::TopLeft(24, 96, 576, 120), "Do you really want to leave your team?",
          Style::bodySize);
    Action("BtnYes", p.panel, UiRect::TopLeft(24, 248, 276, 80), "Leave", On(self, [](ClanHandler* c) { c->LeaveClan(); }));
    Action("BtnNo", p.panel, UiRect::TopLeft(324, 248, 276, 80), "Stay",
           On(self, [](ClanHandler* c) { c->CloseLeaveClanPopUp(); }), ButtonColors::Secondary());
    h->leaveClan_panel = p.root;
  }
  {
    scenekit::Popup p = TitledPopup("changeClanName_panel", over, 400, "Rename Team");
    InputField* name = PopupField(p.panel, UiRect::TopLeft(48, 128, 528, 80), "New team name");
    Ref<InputField> field(name);
    Action("BtnChange", p.panel, UiRect::TopLeft(48, 264, 528, 88), "Rename",
           [self, field] { if (self) self->ChangeClanName(field.get()); });
    CloseX(p.panel, On(self, [](ClanHandler* c) { c->CloseChangeClanName(); }));
    h->changeClanName_panel = p.root;
  }
  // --- the team mates of a contest, to nudge or invite
  {
    scenekit::Popup p = TitledPopup("nudgeTeamMates_panel", over, 880, "Invite team mates");
    RecycledList* list = MakeRecycledList("NudgeList", p.panel, UiRect::TopLeft(24, 96, 576, 760));
    h->nudge_scrolRect = list->gameObject();
    h->nudgeRowTemplate = NudgeRowTemplate(p.panel);
    CloseX(p.panel, On(self, [](ClanHandler* c) { c->CloseNudgePanel(); }));
    h->nudgeTeamMates_panel = p.root;
  }
  {
    Image* toast = MakePanel("copiedToClipBoardMsg", over, UiRect::TopLeft(160, 1000, 400, 72), Style::panelPressed());
    toast->cornerRadius = 36;
    // A passing message: taps go through it to whatever lies below.
    toast->raycastTarget = false;
    Label(toast->gameObject(), "Text", UiRect::Stretch(), "Team code copied", Style::smallSize);
    toast->gameObject()->SetActive(false);
    h->copiedToClipBoardMsg = toast->gameObject();
  }

  // The confirm page reads a team contest's figures from this tab's record.
  if (d.confirm) {
    // Answers from the record as it is at the time of the call, and copies the figures out so the
    // result does not depend on the record later. No answer comes back if the handler is gone, no
    // record is loaded, its status is not 1 or the id is not among the active contests; completed
    // ones are not searched.
    d.confirm->teamTabContest = [self](int contestId) -> std::optional<TeamTabContest> {
      if (!self || !self->clan_data || self->clan_data->status != 1) return std::nullopt;
      const TeamContestRow& g = self->clan_data->active;
      // The record keeps one array per figure, joined by index: if contest_id[2] matches,
      // entry_fee[2] and max_lives[2] belong to it. The arrays must therefore be of equal length.
      // The first match ends the search.
      for (size_t i = 0; i < g.size(); ++i) {
        if (g.contest_id[i] != contestId) continue;
        TeamTabContest c;
        c.end_time = g.end_time[i];
        // One clock value serves the whole record, so it has no index; set against end_time it
        // gives the time left.
        c.current_time = g.current_time;
        c.entry_fee = g.entry_fee[i];
        c.max_lives = g.max_lives[i];
        c.total_winnings = g.total_winnings[i];
        c.joined_clans = g.joined_clans[i];
        c.max_clans = g.max_clans[i];
        c.type_id = g.type_id[i];
        c.game_id = g.game_id[i];
        c.game_name = g.game_name[i];
        return c;
      }
      return std::nullopt;
    };
  }
}

}  // namespace arena
