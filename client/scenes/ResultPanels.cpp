/*
 * Builds the lobby's leaderboard and my-contests screens as object trees and hands the finished
 * parts to GetLeaderboard and GetMyContest through their fields. BuildResultPanels runs the two
 * builders in turn, and each one adds its component to the screen first, because the buttons and
 * rows made later capture it. Ids travel as text: the builders leave empty id texts in the screens
 * and rows, and the tap handlers read them at the moment of the tap. Row templates are built once
 * and kept under an inactive holder. Popups hang on the canvas rather than on the lobby, so each
 * of them is hidden separately.
 */
#include "client/scenes/ResultPanels.h"

#include "client/core/ErrorHandler.h"
#include "client/core/MainTabHandler.h"
#include "client/lobby/Contest.h"
#include "client/results/AccumulatedScore.h"
#include "client/results/GetLeaderboard.h"
#include "client/results/GetMyContest.h"
#include "client/scenes/SceneKit.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;
using scenekit::Action;
using scenekit::Label;

namespace {

// Rows and the leaderboard's scroll view share this width. The columns use fixed offsets that end
// at 656 (506 + 150 for the winnings), so a narrower row would push the winnings past its edge.
constexpr float kRowW = Style::rowWidth;
// Fits a 64-high picture with 24 above and below it: 24 + 64 + 24 = 112. The offsets of 24 in the
// board rows depend on this.
constexpr float kBoardRowH = 112;

// Label with the small size fixed, so the alignment and the colour follow the text directly. The
// defaults give left-aligned secondary text.
Text* Small(GameObject* parent, const std::string& name, const UiRect& r, const std::string& text = {},
            TextAnchor a = TextAnchor::MiddleLeft, Color c = Style::textSecondary()) {
  return Label(parent, name, r, text, Style::smallSize, a, c);
}

// A labelled figure of a head: "label" above "text".
void Figure(GameObject* parent, const std::string& name, float x, float y, float w, const std::string& label) {
  // The label takes y 8 to 40 and the value 40 to 88 of the 96-high box, so they stack without
  // overlap. The value starts empty.
  GameObject* box = MakePanel(name, parent, UiRect::TopLeft(x, y, w, 96))->gameObject();
  Small(box, "label", UiRect::TopLeft(0, 8, w, 32), label, TextAnchor::MiddleCenter);
  Label(box, "text", UiRect::TopLeft(0, 40, w, 48), "", Style::bodySize, TextAnchor::MiddleCenter);
}

// Makes three hidden hearts of 40 each, so the rectangle should be 120 wide, as both callers pass.
// To show a number of lives, other code has to switch the hearts on one by one.
GameObject* Hearts(GameObject* parent, const UiRect& r) {
  GameObject* lives = MakeRect("Lives", parent, r)->gameObject();
  // Names count from 1 while positions count from 0: i = 0 gives "heart1" at x 0, and i = 2 gives
  // "heart3" at x 80, ending at 120.
  for (int i = 0; i < 3; ++i)
    MakeText("heart" + std::to_string(i + 1), lives, UiRect::TopLeft(i * 40.f, 0, 40, r.sizeDelta.y), "\u2665",
             Style::bodySize, Style::error(), TextAnchor::MiddleCenter)
        ->gameObject()
        ->SetActive(false);
  return lives;
}

// Two layouts share the same 150-wide place: one amount over the full height, or an amount above
// coins. The first starts visible and the second hidden, so a switch has to flip both or they
// overlap. Both contain a child named "winning_amount", so look it up through its block and not
// from the row.
void Winnings(GameObject* row, float x, float h) {
  GameObject* w1 = MakeRect("winning_type1", row, UiRect::TopLeft(x, 0, 150, h))->gameObject();
  Label(w1, "winning_amount", UiRect::Stretch(), "", Style::bodySize, TextAnchor::MiddleRight);
  GameObject* w2 = MakeRect("winning_type2", row, UiRect::TopLeft(x, 0, 150, h))->gameObject();
  // The two lines meet at the row's middle. With h = 112 the amount takes y 16 to 56 and the coins
  // 56 to 96.
  Small(w2, "winning_amount", UiRect::TopLeft(0, h / 2 - 40, 150, 40), "", TextAnchor::MiddleRight, Style::text());
  Small(w2, "winning_coins", UiRect::TopLeft(0, h / 2, 150, 40), "", TextAnchor::MiddleRight, Style::text());
  w2->SetActive(false);
}

// A player's picture on a row: a raw image the download fills, tinted until then.
void Avatar(GameObject* row) {
  // Starts where the rank column ends (16 + 88 = 104) and ends at 168, which leaves 16 before the
  // name at 184.
  GameObject* pic = MakeRect("profile_pic", row, UiRect::TopLeft(104, 24, 64, 64))->gameObject();
  MakeRawImage("Image", pic, UiRect::Stretch())->color = Style::secondary();
}

// The row's own object carries the background Image, which BoardRow and TeamRow fetch again as
// their button's target graphic. The row is left inactive and at position 0, 0, so showing and
// placing it is up to the code that uses the template.
GameObject* RowBase(const std::string& name, GameObject* parent, float h, Color c) {
  Image* bg = MakePanel(name, parent, UiRect::TopLeft(0, 0, kRowW, h), c);
  GameObject* row = bg->gameObject();
  row->SetActive(false);
  return row;
}

// A contest board row: tapping it opens the player's profile, tapping the
// score opens the player's scores in an accumulating contest.
GameObject* BoardRow(const std::string& name, GameObject* parent, Color c, GetLeaderboard* board) {
  GameObject* row = RowBase(name, parent, kBoardRowH, c);
  Label(row, "rank", UiRect::TopLeft(16, 0, 88, kBoardRowH), "", Style::bodySize, TextAnchor::MiddleLeft);
  // The badge starts at the same x as the plain rank and has a "rank" text of its own, in the
  // colour meant for a primary background. It starts hidden so that the two ranks do not show over
  // each other.
  Image* cosmetic = MakeImage("Cosmetic", row, UiRect::TopLeft(16, 24, 64, 64), nullptr, Style::primary());
  Label(cosmetic->gameObject(), "rank", UiRect::Stretch(), "", Style::smallSize, TextAnchor::MiddleCenter,
        Style::primaryText());
  cosmetic->gameObject()->SetActive(false);
  Avatar(row);
  // Serves as storage, not as display: it has no size and is hidden. Both click handlers below
  // read its text at the tap, so it may be empty while the row is being built.
  Text* player = Small(row, "player_id", UiRect::TopLeft(0, 0, 0, 0));
  player->gameObject()->SetActive(false);
  Label(row, "name", UiRect::TopLeft(184, 0, 200, kBoardRowH), "", Style::bodySize, TextAnchor::MiddleLeft);
  Small(row, "name_underline", UiRect::TopLeft(184, 72, 200, 24), "", TextAnchor::MiddleLeft)->gameObject()->SetActive(false);
  Text* scoreText = Label(row, "high_score", UiRect::TopLeft(384, 0, 120, kBoardRowH), "", Style::bodySize,
                          TextAnchor::MiddleCenter);
  // The score has to catch taps itself. Without this a tap on it would land on the row behind and
  // open the profile instead of the score list.
  scoreText->raycastTarget = true;
  Button* score = scoreText->gameObject()->AddComponent<Button>();
  score->targetGraphic = scoreText;
  Small(row, "high_scoreUnderline", UiRect::TopLeft(384, 72, 120, 24), "", TextAnchor::MiddleCenter);
  // 506 lies just past the score column's end (384 + 120 = 504) and is also the x of the
  // "winnings" heading in the table header, so move the two together.
  Winnings(row, 506, kBoardRowH);
  // The handlers run long after this function has returned, so they capture Refs by value and test
  // both before use. A tap with either one gone does nothing.
  Ref<GetLeaderboard> b(board);
  Ref<Text> id(player);
  Button* open = row->AddComponent<Button>();
  open->targetGraphic = row->GetComponent<Image>();
  open->onClick.AddListener([b, id] {
    if (b && id) b->OpenUserProfile(id->text);
  });
  // is_add is read at the tap and not at build time, since the contest's data comes later than the
  // template. With any value other than 1 this handler does nothing.
  score->onClick.AddListener([b, id] {
    if (b && id && b->ldData.is_add == 1) b->OpenUserAccumulatedScoreList(id->text);
  });
  return row;
}

// A team board row: tapping it opens the team's members.
GameObject* TeamRow(const std::string& name, GameObject* parent, Color c, GetLeaderboard* board) {
  // The team's score sits under its name here and has no button of its own, so the row has a
  // single tap action.
  GameObject* row = RowBase(name, parent, kBoardRowH, c);
  Label(row, "rank", UiRect::TopLeft(16, 0, 88, kBoardRowH), "", Style::bodySize, TextAnchor::MiddleLeft);
  GameObject* pic = MakeRect("profile_pic", row, UiRect::TopLeft(104, 24, 64, 64))->gameObject();
  MakeImage("Image", pic, UiRect::Stretch(), nullptr, Style::secondary())->cornerRadius = 32;  // a round team logo
  Label(row, "name", UiRect::TopLeft(184, 16, 240, 48), "", Style::bodySize, TextAnchor::MiddleLeft);
  // Unlike the player id on a board row, this id is visible, and the tap handler passes the same
  // text on. It must stay the bare id: a prefix added for display would end up in
  // OpenClanPlayerLeaderboard.
  Text* clan = Small(row, "clan_id", UiRect::TopLeft(184, 64, 100, 40));
  Small(row, "high_score", UiRect::TopLeft(284, 64, 140, 40), "", TextAnchor::MiddleLeft, Style::text());
  Winnings(row, 506, kBoardRowH);
  Ref<GetLeaderboard> b(board);
  Ref<Text> id(clan);
  Button* open = row->AddComponent<Button>();
  open->targetGraphic = row->GetComponent<Image>();
  open->onClick.AddListener([b, id] {
    if (b && id) b->OpenClanPlayerLeaderboard(id->text);
  });
  return row;
}

// Takes no GetLeaderboard because the row itself is not a button. The winnings are a single text
// that ends at 544 (424 + 120), which leaves 16 before the nudge button at 560.
GameObject* MemberRow(const std::string& name, GameObject* parent, Color c) {
  GameObject* row = RowBase(name, parent, kBoardRowH, c);
  Label(row, "rank", UiRect::TopLeft(16, 0, 88, kBoardRowH), "", Style::bodySize, TextAnchor::MiddleLeft);
  Avatar(row);
  Small(row, "txt_playerId", UiRect::TopLeft(0, 0, 0, 0))->gameObject()->SetActive(false);
  Label(row, "name", UiRect::TopLeft(184, 16, 240, 48), "", Style::bodySize, TextAnchor::MiddleLeft);
  Small(row, "high_score", UiRect::TopLeft(184, 64, 240, 40));
  Label(row, "winning_amount", UiRect::TopLeft(424, 0, 120, kBoardRowH), "", Style::bodySize, TextAnchor::MiddleRight);
  MakeButton("btn_nudge", row, UiRect::TopLeft(560, 28, 96, 56), "Nudge", ButtonColors::Secondary(), Style::smallSize);
  return row;
}

// The balance figures in a screen's header; the texts are the buttons' labels.
void Balances(GameObject* screen, Ref<Text>* money, Ref<Text>* coins) {
  // The screen must have a "Header" child, as the ones from ScreenPanel do here; the result is
  // used unchecked. Callers pass the addresses of their component's text fields, which are filled
  // with the two labels so that later balance changes can be written straight to them.
  GameObject* header = screen->FindChild("Header");
  Button* m = MakeButton("BtnMoney", header, UiRect::TopLeft(400, 24, 140, 64), "", ButtonColors::Secondary(),
                         Style::smallSize);
  Button* c = MakeButton("BtnCoins", header, UiRect::TopLeft(556, 24, 140, 64), "", ButtonColors::Secondary(),
                         Style::smallSize);
  *money = m->gameObject()->FindChild("Text")->GetComponent<Text>();
  *coins = c->gameObject()->FindChild("Text")->GetComponent<Text>();
}

// The inactive holder keeps the templates off the screen, whatever the state of a single template
// is.
GameObject* Templates(GameObject* parent) {
  GameObject* t = MakeRect("Templates", parent, UiRect::Stretch())->gameObject();
  t->SetActive(false);
  return t;
}

// Works from the top of the screen down, then makes the templates and the three panels that open
// over the board. The order among siblings matters, because a later child is drawn over an earlier
// one and takes its taps.
void BuildLeaderboard(const ResultPanelsDeps& deps, ResultPanels& out) {
  GameObject* panel = scenekit::ScreenPanel("leaderboard_panel", deps.lobby, "Leaderboard", 340);
  out.leaderboardPanel = panel;
  auto* board = panel->AddComponent<GetLeaderboard>();
  out.leaderboard = board;
  // These pointers are copied as they come and may be null; BuildResultPanels insists on the lobby
  // and the canvas alone.
  board->tabHandler = deps.tabHandler;
  board->errorHandler = deps.errorHandler;
  board->contest = deps.contest;
  board->fbAdManager = deps.ads.fb;
  board->mintAds = deps.ads.mint;
  board->profile_panel = deps.otherProfilePopup;
  Balances(panel, &board->txt_ownMoney, &board->txt_ownCoins);
  // Back to the screen it was opened over.
  scenekit::BackControl(panel, [p = Ref<GameObject>(panel)] { scenekit::Hide(p); });
  // Keeps the id of the contest on show. The PLAY button below finds this text by name, so
  // renaming it would turn that button into one that does nothing.
  Small(panel, "txt_contestId", UiRect::TopLeft(0, 0, 0, 0))->gameObject()->SetActive(false);

  GameObject* info = MakeRect("GameInfo", panel, UiRect::TopLeft(24, 128, 320, 64))->gameObject();
  MakeImage("game_icon", info, UiRect::TopLeft(0, 0, 64, 64), nullptr, Style::primary());
  Label(info, "txt_gameName", UiRect::TopLeft(80, 0, 240, 64), "", Style::bodySize, TextAnchor::MiddleLeft);
  GameObject* league = MakeRect("LeagueInformation", panel, UiRect::TopLeft(360, 128, 336, 64))->gameObject();
  Label(league, "txt_leagueName", UiRect::TopLeft(0, 0, 216, 64), "", Style::smallSize, TextAnchor::MiddleRight);
  // "Live" and "Finished" occupy the same rectangle, and "Live" starts visible. Whoever changes
  // the state has to switch one off along with switching the other on.
  Label(league, "Live", UiRect::TopLeft(224, 12, 112, 40), "LIVE", Style::smallSize, TextAnchor::MiddleCenter,
        Style::cash());
  Label(league, "Finished", UiRect::TopLeft(224, 12, 112, 40), "FINISHED", Style::smallSize, TextAnchor::MiddleCenter,
        Style::error())
      ->gameObject()
      ->SetActive(false);
  // Four figures of 156 with gaps of 16 fill the strip exactly: the last one starts at 516 and
  // ends at 672.
  GameObject* winners = MakeRect("WinnersData", panel, UiRect::TopLeft(24, 208, 672, 96))->gameObject();
  Figure(winners, "TotalWinning", 0, 0, 156, "Prize pool");
  Figure(winners, "EntryFee", 172, 0, 156, "Entry");
  Figure(winners, "Winners", 344, 0, 156, "Winners");
  Figure(winners, "TotalEntries", 516, 0, 156, "Entries");
  // A transparent button stretched over the whole strip. It is added after the figures so that it
  // lies on top of them, and a tap on any figure opens the winners.
  Action("BtnWinners", winners, UiRect::Stretch(), "", [b = Ref<GetLeaderboard>(board)] {
    if (b) b->ShowWinners();
  }, {Color::clear(), Color::clear()});
  // The headings follow the columns of the board rows: 16, 184 and 506 are the same offsets. "HIGH
  // SCORE" is wider than its column but shares its centre, 364 + 80 = 384 + 60 = 444.
  GameObject* heads = MakeRect("TableHeaders", panel, UiRect::TopLeft(24, 316, 672, 40))->gameObject();
  Small(heads, "rank", UiRect::TopLeft(16, 0, 100, 40), "RANK");
  Small(heads, "player", UiRect::TopLeft(184, 0, 120, 40), "PLAYER");
  Small(heads, "points", UiRect::TopLeft(364, 0, 160, 40), "HIGH SCORE", TextAnchor::MiddleCenter);
  Small(heads, "winnings", UiRect::TopLeft(506, 0, 150, 40), "WINNINGS", TextAnchor::MiddleRight);

  RecycledList* rows = MakeRecycledList("ScrollView", panel, UiRect::TopLeft(24, 364, kRowW, 620), 8);
  // The RecycledList sits on the content object, and the ScrollRect is two levels above it. The
  // component needs both, so this walk has to follow the structure that MakeRecycledList builds.
  ScrollRect* list = rows->gameObject()->parent()->parent()->GetComponent<ScrollRect>();
  board->scrollView = list;
  board->content = rows->gameObject();

  GameObject* bottom = MakePanel("Bottom", panel, UiRect::TopLeft(0, 996, 720, 156), Style::tabBar())->gameObject();
  board->bottom_panel = bottom;
  {
    GameObject* p = MakeRect("Panel", bottom, UiRect::Stretch())->gameObject();
    Small(p, "label_time", UiRect::TopLeft(24, 16, 200, 36), "Ends in");
    Label(p, "text_timeLeft", UiRect::TopLeft(24, 52, 200, 48), "", Style::bodySize, TextAnchor::MiddleLeft);
    GameObject* lives = MakeRect("LivesRemaining", p, UiRect::TopLeft(240, 16, 200, 100))->gameObject();
    Small(lives, "label", UiRect::TopLeft(0, 0, 200, 36), "Lives");
    Label(lives, "txt_lives", UiRect::TopLeft(0, 36, 200, 48), "", Style::bodySize, TextAnchor::MiddleLeft);
    // The hearts lie on the same spot as txt_lives, so only one of the two should be in use at a
    // time. Both start blank: the hearts are hidden and the text is empty.
    Hearts(lives, UiRect::TopLeft(0, 36, 120, 48));
    Ref<Contest> contest(deps.contest);
    Ref<GameObject> self(panel);
    // Looks the id text up at each tap, so the button plays the contest whose id the panel holds
    // at that moment. It starts hidden, and the tap is ignored if the panel, the text or the
    // Contest is gone.
    Action("BtnPlayAgain", p, UiRect::TopLeft(476, 30, 220, 96), "PLAY", [contest, self] {
      auto* id = self ? self->FindChild("txt_contestId") : nullptr;
      if (contest && id) contest->PlayTheContest(id->GetComponent<Text>()->text);
    })->gameObject()->SetActive(false);
    // Stretches over the same bar as "Panel" and starts hidden. The two are alternatives, so
    // showing this one calls for hiding the other.
    GameObject* cancelled = MakeRect("PanelCancelled", bottom, UiRect::Stretch())->gameObject();
    Label(cancelled, "Text", UiRect::Stretch(24), "This contest was cancelled. Entry fees are refunded.",
          Style::bodySize, TextAnchor::MiddleCenter, Style::error());
    cancelled->SetActive(false);
  }
  // Made after the list and the bottom bar so that it covers them while it is shown.
  board->loading_screen = scenekit::LoadingOverlay("LoadingScreen", panel);

  GameObject* templates = Templates(panel);
  // Each kind of row comes as a pair that differs in name and background, so that neighbouring
  // rows can alternate in shade.
  board->rowTemplate1 = BoardRow("row1", templates, Style::panel(), board);
  board->rowTemplate2 = BoardRow("row2", templates, Style::panelPressed(), board);
  board->clanRowTemplate1 = TeamRow("clanRow1", templates, Style::panel(), board);
  board->clanRowTemplate2 = TeamRow("clanRow2", templates, Style::panelPressed(), board);
  board->memberRowTemplate1 = MemberRow("memberRow1", templates, Style::panel());
  board->memberRowTemplate2 = MemberRow("memberRow2", templates, Style::panelPressed());

  // The winners popup.
  {
    scenekit::Popup p = scenekit::MakePopup("winners_panel", deps.canvas, 360);
    Label(p.panel, "txt_title", UiRect::TopLeft(24, 24, 576, 64), "Prizes", Style::titleSize)->SetBold(true);
    Label(p.panel, "Text", UiRect::TopLeft(24, 96, 576, 140),
          "The pool is shared by the top ranks when the league ends.", Style::bodySize, TextAnchor::MiddleCenter,
          Style::textSecondary());
    // The handler hides the root, the same object that winners_panel stores. Hiding just the inner
    // panel would leave the rest of the popup up.
    Ref<GameObject> root(p.root);
    Action("BtnOk", p.panel, UiRect::TopLeft(212, 264, 200, 72), "OK", [root] { scenekit::Hide(root); });
    p.root->SetActive(false);
    board->winners_panel = p.root;
  }
  // The members' board of a team.
  {
    // The title is passed empty because the team's logo and name take its place in the header. The
    // screen is a later child of the lobby than the leaderboard, so it opens on top of it.
    GameObject* members = scenekit::ScreenPanel("clanPlayerLeaderboard_panel", deps.lobby, "", 160);
    board->clanPlayer_panel = members;
    GameObject* header = members->FindChild("Header");
    board->img_clanLogo = MakeImage("img_clanLogo", header, UiRect::TopLeft(24, 24, 64, 64), nullptr, Style::primary());
    board->txt_clanName =
        Label(header, "txt_clanName", UiRect::TopLeft(104, 24, 440, 64), "", Style::titleSize, TextAnchor::MiddleLeft);
    // Closing goes through the component rather than hiding the panel here, as the Back control
    // above does, so the component can finish its own work on this board.
    Action("BtnClose", header, UiRect::TopLeft(556, 24, 140, 64), "Close", [b = Ref<GetLeaderboard>(board)] {
      if (b) b->CloseClanPlayerLeaderboard();
    }, ButtonColors::Secondary(), Style::smallSize);
    GameObject* body = MakeRect("Panel", members, UiRect::Inset(0, 112, 0, 0))->gameObject();
    ScrollRect* memberList = MakeScrollList("ScrollView", body, UiRect::Inset(24, 16, 24, 16), 8);
    board->clanPlayer_content = memberList->content->gameObject();
    // The overlay belongs to the body below the header and not to the whole screen, so "Close"
    // stays within reach while the members load.
    scenekit::LoadingOverlay("LoadingScreen", body);
    members->SetActive(false);
  }
  // The scores of one player in an accumulating contest.
  {
    scenekit::Popup p = scenekit::MakePopup("accumulatedScore_panel", deps.canvas, 720);
    auto* acc = p.root->AddComponent<AccumulatedScore>();
    acc->errorHandler = deps.errorHandler;
    // The id texts sit on the root, the object that carries AccumulatedScore, and not in the
    // visible panel.
    Small(p.root, "txt_playerId", UiRect::TopLeft(0, 0, 0, 0))->gameObject()->SetActive(false);
    Small(p.root, "txt_contestId", UiRect::TopLeft(0, 0, 0, 0))->gameObject()->SetActive(false);
    Label(p.panel, "txt_title", UiRect::TopLeft(24, 24, 576, 64), "All scores", Style::titleSize)->SetBold(true);
    ScrollRect* scores = MakeScrollList("ScrollView", p.panel, UiRect::TopLeft(24, 104, 576, 500), 8);
    acc->content = scores->content->gameObject();
    // The score row's template is kept outside the scroll content, so the list holds no blank
    // entry, and it is hidden because the root it hangs on is shown with the popup.
    GameObject* row = MakePanel("row", p.root, UiRect::TopLeft(0, 0, 576, 72))->gameObject();
    Label(row, "sr_no", UiRect::TopLeft(16, 0, 96, 72), "", Style::bodySize, TextAnchor::MiddleLeft,
          Style::textSecondary());
    Label(row, "score", UiRect::TopLeft(112, 0, 448, 72), "", Style::bodySize, TextAnchor::MiddleRight);
    row->SetActive(false);
    acc->rowTemplate = row;
    Action("BtnClose", p.panel, UiRect::TopLeft(212, 624, 200, 72), "Close", [b = Ref<GetLeaderboard>(board)] {
      if (b) b->CloseUserAccumulatedScoreList();
    }, ButtonColors::Secondary());
    acc->loading_screen = scenekit::LoadingOverlay("LoadingScreen", p.panel);
    p.root->SetActive(false);
    board->accumulated_panel = p.root;
  }
  // Hides the board with its own children. The popups and the members' board have other parents,
  // which is why each was switched off above.
  panel->SetActive(false);
}

// --- my contests

// The fields both my-contests rows share.
void ContestRowHead(GameObject* row, Contest* contest, bool completed) {
  // Fills the upper part of a row and its button; the callers add what differs in the space from y
  // 168 down.
  MakeImage("Img_gameIcon", row, UiRect::TopLeft(16, 16, 64, 64), nullptr, Style::primary());
  Label(row, "txt_gameName", UiRect::TopLeft(96, 12, 300, 40), "", Style::bodySize, TextAnchor::MiddleLeft);
  Small(row, "txt_contestName", UiRect::TopLeft(96, 52, 300, 32));
  // The hidden id that the row's button passes on. Both handlers below read it when tapped, not
  // when built.
  Text* id = Small(row, "txt_contestId", UiRect::TopLeft(0, 0, 0, 0));
  id->gameObject()->SetActive(false);
  MakeImage("Img_trophy", row, UiRect::TopLeft(608, 16, 48, 48), nullptr, Style::coins());
  // Each box is 156 wide and they step by 164, which leaves gaps of 8: 16, 180, 344 and 508, with
  // the last ending at 664. The value text gets its own name per box, unlike the "text" in Figure.
  auto figure = [&](const char* name, const char* text, float x, const char* label) {
    GameObject* g = MakeRect(name, row, UiRect::TopLeft(x, 96, 156, 64))->gameObject();
    Small(g, "label", UiRect::TopLeft(0, 0, 156, 28), label);
    Label(g, text, UiRect::TopLeft(0, 28, 156, 36), "", Style::smallSize, TextAnchor::MiddleLeft);
  };
  figure("TotalPrice", "txt_price", 16, "Prize pool");
  figure("EntryFee", "txt_entryFee", 180, "Entry");
  figure("Rank", "txt_rank", 344, "Rank");
  figure("Winning", "txt_winning", 508, "Won");
  Ref<Contest> c(contest);
  Ref<Text> idRef(id);
  // Both buttons would take the same place, so a row gets just the one for its kind and nothing
  // has to be switched later.
  if (completed) {
    Action("BtnLeaderboard", row, UiRect::TopLeft(456, 176, 200, 56), "Leaderboard", [c, idRef] {
      if (c && idRef) c->ShowLeaderboard(idRef->text);
    }, ButtonColors::Secondary(), Style::smallSize);
  } else {
    Action("BtnPlay", row, UiRect::TopLeft(456, 176, 200, 56), "PLAY", [c, idRef] {
      if (c && idRef) c->PlayTheContest(idRef->text);
    }, {}, Style::smallSize);
  }
}

GameObject* ActiveRow(GameObject* parent, Contest* contest) {
  GameObject* row = RowBase("activeRow", parent, 248, Style::panel());
  ContestRowHead(row, contest, false);
  GameObject* lives = MakeRect("LivesRemaining", row, UiRect::TopLeft(16, 168, 140, 32))->gameObject();
  // Lies under the three hearts and starts hidden, as a text form of the lives for when the hearts
  // are not used.
  Small(lives, "txt_lives", UiRect::Stretch(), "", TextAnchor::MiddleLeft, Style::text())->gameObject()->SetActive(false);
  Hearts(lives, UiRect::TopLeft(0, 0, 120, 32));
  GameObject* time = MakeRect("TimeRemaining", row, UiRect::TopLeft(164, 168, 140, 32))->gameObject();
  Small(time, "txt_timeLeft", UiRect::Stretch(), "", TextAnchor::MiddleLeft, Style::text());
  // Has exactly the rectangle of "BtnPlay", so the button must be hidden when this text is shown,
  // or the two overlap.
  Small(row, "txt_calculatingResult", UiRect::TopLeft(456, 176, 200, 56), "Calculating result...",
        TextAnchor::MiddleRight, Style::primary())
      ->gameObject()
      ->SetActive(false);
  GameObject* joined = MakeRect("PlayersJoined", row, UiRect::TopLeft(16, 204, 424, 40))->gameObject();
  MakeImage("Image", joined, UiRect::TopLeft(0, 0, 8, 8), nullptr, Style::secondary());
  MakeImage("bar_back", joined, UiRect::TopLeft(16, 0, 200, 8), nullptr, Style::secondary());
  Image* bar = MakeImage("bar_front", joined, UiRect::TopLeft(16, 0, 200, 8), nullptr, Style::secondary());
  // A filled image shows part of itself from one side, so progress is set as a fill amount and the
  // rectangle keeps its 200 width.
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  Small(joined, "text1", UiRect::TopLeft(224, -12, 200, 32));
  Small(joined, "text2", UiRect::TopLeft(0, 12, 424, 28));
  return row;
}

GameObject* CompletedRow(GameObject* parent, Contest* contest) {
  GameObject* row = RowBase("completedRow", parent, 248, Style::panel());
  ContestRowHead(row, contest, true);
  GameObject* time = MakeRect("Time", row, UiRect::TopLeft(16, 176, 300, 56))->gameObject();
  Small(time, "txt_time", UiRect::Stretch());
  Label(row, "img_winner", UiRect::TopLeft(320, 176, 120, 56), "WINNER", Style::smallSize, TextAnchor::MiddleCenter,
        Style::cash())
      ->gameObject()
      ->SetActive(false);
  // Starts at the same x as "img_winner" and ends at 450, just before the button at 456. Both
  // start hidden, and at most one of them should be shown.
  Label(row, "txt_contestCancelled", UiRect::TopLeft(320, 176, 130, 56), "Cancelled", Style::smallSize,
        TextAnchor::MiddleCenter, Style::error())
      ->gameObject()
      ->SetActive(false);
  return row;
}

// The top inset of 208 clears the tabs, which end at 200 (128 + 72). The list and the message for
// an empty list share one inner panel; the message starts hidden, so an empty list looks blank
// until it is switched on.
GameObject* ListPanel(const std::string& name, GameObject* screen, const std::string& emptyText) {
  GameObject* p = MakeRect(name, screen, UiRect::Inset(0, 208, 0, 0))->gameObject();
  GameObject* first = MakeRect("Panel", p, UiRect::Stretch())->gameObject();
  MakeRecycledList("scrolRect", first, UiRect::Inset(24, 0, 24, 16));
  Label(first, "Text", UiRect::TopLeft(24, 120, 672, 120), emptyText, Style::bodySize, TextAnchor::MiddleCenter,
        Style::textSecondary())
      ->gameObject()
      ->SetActive(false);
  return p;
}

// Both list panels are built in full and switched by visibility, so changing the tab does not
// rebuild anything here.
void BuildMyContests(const ResultPanelsDeps& deps, ResultPanels& out) {
  GameObject* screen = scenekit::ScreenPanel("myContest_panel", deps.lobby, "My Contests", 340);
  out.myContestPanel = screen;
  auto* my = screen->AddComponent<GetMyContest>();
  out.myContests = my;
  my->tabHandler = deps.tabHandler;
  my->errorHandler = deps.errorHandler;
  my->contest = deps.contest;
  Balances(screen, &my->txt_ownMoney, &my->txt_ownCoins);

  Ref<GetMyContest> self(my);
  GameObject* tabs = MakeRect("Tabs", screen, UiRect::TopLeft(24, 128, 672, 72))->gameObject();
  Action("BtnActive", tabs, UiRect::TopLeft(0, 0, 328, 64), "Active", [self] {
    if (self) self->ShowActive();
  }, ButtonColors::Secondary());
  Action("BtnCompleted", tabs, UiRect::TopLeft(344, 0, 328, 64), "Completed", [self] {
    if (self) self->ShowCompleted();
  }, ButtonColors::Secondary());
  // The underlines start at y 64, where the buttons end, and repeat their x and width (0 and 344,
  // 328 wide). Moving a tab button means moving its line too.
  my->tab_active = MakeImage("tab_active", tabs, UiRect::TopLeft(0, 64, 328, 6), nullptr, Style::primary())->gameObject();
  my->tab_completed =
      MakeImage("tab_completed", tabs, UiRect::TopLeft(344, 64, 328, 6), nullptr, Style::primary())->gameObject();
  // Sits on the right end of the "Completed" tab, at 628 to 668 of 344 to 672, and rises 8 above
  // it. It is added after the buttons so that it is drawn over them.
  Image* badge = MakeImage("contestEnd_notification1", tabs, UiRect::TopLeft(628, -8, 40, 40), nullptr, Style::error());
  Label(badge->gameObject(), "Text", UiRect::Stretch(), "", Style::smallSize, TextAnchor::MiddleCenter);
  badge->gameObject()->SetActive(false);
  my->contestEnd_notification1 = badge->gameObject();

  my->active_panel = ListPanel("active_panel", screen, "You have no running contests. Join one from the home tab.");
  my->completed_panel = ListPanel("completed_panel", screen, "No completed contests yet.");
  // Each list has a loader inside its own panel, so a loader disappears with its list when the tab
  // changes. loading_screen below covers the whole screen instead.
  my->active_loader = scenekit::LoadingOverlay("active_loader", my->active_panel.get());
  my->completed_loader = scenekit::LoadingOverlay("completed_loader", my->completed_panel.get());
  // The active list is left visible, so the screen first opens on running contests.
  my->completed_panel->SetActive(false);
  my->loading_screen = scenekit::LoadingOverlay("loading_screen", screen);

  GameObject* templates = Templates(screen);
  my->activeRowTemplate = ActiveRow(templates, deps.contest);
  my->completedRowTemplate = CompletedRow(templates, deps.contest);
  {
    // Built on RowBase so that it has the width of the contest rows and can stand in the same
    // list.
    GameObject* more = RowBase("loadMoreRow", templates, 96, Style::panel());
    Button* b = MakeButton("BtnLoadMore", more, UiRect::Stretch(), "Load more", ButtonColors::Secondary());
    b->onClick.AddListener([self] {
      if (self) self->LoadMore();
    });
    my->loadMoreTemplate = more;
  }
  my->error_popUp = scenekit::MessagePopup("myContest_errorPopUp", deps.canvas);
  screen->SetActive(false);
}

}  // namespace

// Without a lobby or a canvas there is nothing to attach to, so the result comes back with all its
// pointers null and no object is made. Callers have to check before using them. Each successful
// call builds a new set of screens.
ResultPanels BuildResultPanels(const ResultPanelsDeps& deps) {
  ResultPanels out;
  if (!deps.lobby || !deps.canvas) return out;
  BuildLeaderboard(deps, out);
  BuildMyContests(deps, out);
  return out;
}

}  // namespace arena
