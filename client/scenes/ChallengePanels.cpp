/*
 * Builds two lobby screens, the challenges list and the invitations list, and the home-screen
 * button that opens the first. Both screens get a component with its references filled in, a list,
 * and one hidden row to use as a pattern. Most texts are left empty here, to be filled through
 * stored references or child names. BuildChallengesPanel must run before AddChallengesEntry, which
 * looks up the component it adds.
 */
#include "client/core/ErrorHandler.h"
#include "client/core/MainTabHandler.h"
#include "client/lobby/Contest.h"
#include "client/scenes/SceneKit.h"
#include "client/scenes/TeamPanels.h"
#include "client/social/Challenges.h"
#include "client/social/NotificationPanel.h"
#include "engine/ui/Icons.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;
using scenekit::Label;

namespace {

// The height left above the tab bar. Each list then takes off the header and 32 more, 16 for the
// gap above it and 16 for the one below.
constexpr float kContentH = 1280 - Style::tabBarHeight;

// An inactive text carries a row's id: it isn't drawn, but code that has the row can still read it
// by name.
Text* Hidden(GameObject* parent, const std::string& name) {
  Text* t = MakeText(name, parent, UiRect::TopLeft(0, 0, 10, 10), "", Style::smallSize);
  t->gameObject()->SetActive(false);
  return t;
}

GameObject* ChallengeRow(GameObject* parent) {
  Image* card = MakePanel("ChallengeRow", parent, UiRect::TopLeft(0, 0, Style::rowWidth, 216), Style::panel());
  card->cornerRadius = Style::cornerRadius;
  GameObject* row = card->gameObject();
  Hidden(row, "txt_challengeId");
  Hidden(row, "txt_gameId");
  MakeImage("Img_logo", row, UiRect::TopLeft(16, 16, 88, 88), nullptr, Color::white())->cornerRadius = 16;
  Label(row, "txt_gameName", UiRect::TopLeft(120, 12, 360, 40), "", Style::bodySize, TextAnchor::MiddleLeft)->SetBold(true);
  Label(row, "txt_description", UiRect::TopLeft(120, 52, 536, 56), "", Style::smallSize, TextAnchor::MiddleLeft,
        Style::textSecondary());
  GameObject* prize = MakeRect("TotalPrize", row, UiRect::TopLeft(480, 12, 176, 40))->gameObject();
  Label(prize, "currency_icon", UiRect::TopLeft(0, 0, 48, 40), "", Style::bodySize, TextAnchor::MiddleRight);
  Label(prize, "txt_price", UiRect::TopLeft(56, 0, 120, 40), "", Style::bodySize, TextAnchor::MiddleLeft)->SetBold(true);
  GameObject* prog = MakeRect("Progression", row, UiRect::TopLeft(16, 124, 420, 72))->gameObject();
  Image* back = MakePanel("bar_back", prog, UiRect::TopLeft(0, 0, 420, 24), Style::background());
  back->cornerRadius = 12;
  Image* front = MakeImage("bar_front", prog, UiRect::TopLeft(0, 0, 420, 24), nullptr, Style::cash());
  // The filled front lies exactly over the back, so fillAmount alone shows the progress: 0 draws
  // nothing of it and 0.5 would draw 210 of the 420.
  front->type = Image::Type::Filled;
  front->fillMethod = Image::FillMethod::Horizontal;
  front->fillAmount = 0;
  front->cornerRadius = 12;
  Label(prog, "txt_progress", UiRect::TopLeft(0, 32, 260, 40), "", Style::smallSize, TextAnchor::MiddleLeft);
  // Sits on the same line as the progress text, since 124 + 32 is also 156. That text ends at 16 +
  // 260 = 276, so the lives start clear of it at 288.
  GameObject* lives = MakeRect("LivesRemaining", row, UiRect::TopLeft(288, 156, 148, 40))->gameObject();
  MakeText("heart", lives, UiRect::TopLeft(0, 2, 36, 36), Icons::heart, 30, Style::error(), TextAnchor::MiddleCenter);
  Label(lives, "txt_lives", UiRect::TopLeft(44, 0, 104, 40), "", Style::smallSize, TextAnchor::MiddleLeft);
  MakeButton("BtnJoin", row, UiRect::TopLeft(456, 136, 200, 64), "Play");
  // Covers the same spot as BtnJoin, so a finished challenge shows this in place of the button. It
  // starts hidden, which makes a playable row the default.
  Image* done = MakePanel("Completed", row, UiRect::TopLeft(456, 136, 200, 64), Style::panelPressed());
  done->cornerRadius = Style::buttonRadius;
  Label(done->gameObject(), "Text", UiRect::Stretch(), "Completed", Style::smallSize, TextAnchor::MiddleCenter,
        Style::cash());
  done->gameObject()->SetActive(false);
  Image* lock = MakePanel("locked_overlay", row, UiRect::Stretch(), Color(0, 0, 0, 0.6f));
  lock->cornerRadius = Style::cornerRadius;
  MakeText("icon", lock->gameObject(), UiRect::Centered(96, 96), Icons::lock, 80, Style::textSecondary(),
           TextAnchor::MiddleCenter);
  lock->gameObject()->SetActive(false);
  // The pattern is a child of the panel itself, so it must be off or it would show there as a
  // stray row.
  row->SetActive(false);
  return row;
}

}  // namespace

// Needs d.challengesPanel with its "Header" child already in place, because the balances are put
// into that header.
void BuildChallengesPanel(const TeamPanelsDeps& d) {
  GameObject* panel = d.challengesPanel;
  auto* c = panel->AddComponent<Challenges>();
  c->tabHandler = d.tabHandler;
  c->errorHandler = d.errorHandler;
  c->contest = d.contest;
  c->panel_gameLoader = d.gameLoader;
  GameObject* header = panel->FindChild("Header");
  // The panel is hidden before tab 1 is selected, and without a tab handler it is only hidden.
  scenekit::BackControl(panel, [p = Ref<GameObject>(panel), tabs = Ref<MainTabHandler>(d.tabHandler)] {
    scenekit::Hide(p);
    if (tabs) tabs->ChangeTab(1);
  });
  Image* m = MakePanel("btn_ownMoney", header, UiRect::TopLeft(392, 24, 168, 64), Style::secondary());
  m->cornerRadius = Style::buttonRadius;
  c->txt_ownMoney = Label(m->gameObject(), "txt_ownMoney", UiRect::Inset(8, 0, 8, 0), "", Style::smallSize);
  Image* k = MakePanel("btn_ownCoins", header, UiRect::TopLeft(572, 24, 124, 64), Style::secondary());
  k->cornerRadius = Style::buttonRadius;
  c->txt_ownCoins = Label(k->gameObject(), "txt_ownCoins", UiRect::Inset(8, 0, 8, 0), "", Style::smallSize);
  RecycledList* list = MakeRecycledList("ScrollView", panel,
                                        UiRect::TopLeft(24, Style::headerHeight + 16, 672, kContentH - Style::headerHeight - 32));
  c->scrolRect = list->gameObject();
  c->rowTemplate = ChallengeRow(panel);
}

// A scene without this panel is allowed, and the call then does nothing.
void BuildNotificationPanel(const TeamPanelsDeps& d) {
  GameObject* panel = d.notificationPanel;
  if (!panel) return;
  auto* n = panel->AddComponent<NotificationPanel>();
  n->tabHandler = d.tabHandler;
  n->errorHandler = d.errorHandler;
  n->loadingScreen = d.loadingScreen;
  RecycledList* list = MakeRecycledList("ScrollView", panel,
                                        UiRect::TopLeft(24, Style::headerHeight + 16, 672, kContentH - Style::headerHeight - 32));
  n->scrolRect = list->gameObject();
  // The panel's own empty note says there is no invitation.
  GameObject* empty = panel->FindChild("txt_empty");
  // An existing note is reused, and one is made only if it is lacking. It starts hidden, so the
  // screen doesn't claim to be empty before its contents are known.
  if (!empty)
    empty = Label(panel, "txt_empty", UiRect::TopLeft(24, 160, 672, 64), "No invitations yet.", Style::bodySize,
                  TextAnchor::MiddleCenter, Style::textSecondary())
                ->gameObject();
  empty->SetActive(false);
  n->txt_noNotification = empty;
  // A row: the invitation with its two answers, and the note a rejection leaves.
  Image* card = MakePanel("InviteRow", panel, UiRect::TopLeft(0, 0, Style::rowWidth, 176), Style::panel());
  card->cornerRadius = Style::cornerRadius;
  GameObject* row = card->gameObject();
  // Panel1 and Panel2 fill the same row and take turns: the question shows first, and the
  // rejection note replaces it when Panel1 is switched off and Panel2 on.
  GameObject* p1 = MakeRect("Panel1", row, UiRect::Stretch())->gameObject();
  MakeText("icon", p1, UiRect::TopLeft(16, 16, 64, 64), Icons::group, 56, Style::primary(), TextAnchor::MiddleCenter);
  Label(p1, "Text", UiRect::TopLeft(96, 8, 560, 88), "", Style::smallSize, TextAnchor::MiddleLeft);
  Hidden(p1, "txt_inviteId");
  MakeButton("BtnAccept", p1, UiRect::TopLeft(240, 100, 200, 64), "Accept", {}, Style::smallSize);
  MakeButton("BtnReject", p1, UiRect::TopLeft(456, 100, 200, 64), "Reject", ButtonColors::Secondary(), Style::smallSize);
  GameObject* p2 = MakeRect("Panel2", row, UiRect::Stretch())->gameObject();
  Label(p2, "Text", UiRect::Stretch(16), "Invitation rejected", Style::bodySize, TextAnchor::MiddleCenter,
        Style::textSecondary());
  p2->SetActive(false);
  row->SetActive(false);
  n->rowTemplate = row;
}

void AddChallengesEntry(GameObject* home, GameObject* challengesPanel) {
  // The row under the banner makes room for a fourth button.
  const char* row[] = {"BtnFacebook", "BtnInstagram", "BtnInvitations"};
  // A step of 172 is a 156 wide button and a gap of 16, so the three go to 24, 196 and 368. The
  // new button follows at 540 and ends at 696, 24 short of the 720 edge. A missing button is
  // skipped.
  for (int i = 0; i < 3; ++i)
    if (GameObject* b = home->FindChild(row[i]))
      UiRect::TopLeft(24 + 172.f * i, 288, 156, 64).ApplyTo(b->GetComponent<RectTransform>());
  if (GameObject* badge = home->FindChild("BtnInvitations/inviteCLan_notification"))
    UiRect::TopLeft(124, -12, 40, 40).ApplyTo(badge->GetComponent<RectTransform>());
  // Looked up once, now. If the component isn't there yet, the Ref stays empty and the button does
  // nothing.
  Ref<Challenges> ch(challengesPanel->GetComponent<Challenges>());
  Button* b = scenekit::Action("BtnChallenges", home, UiRect::TopLeft(540, 288, 156, 64), "Challenges", [ch] {
    if (ch) ch->OpenChallenges();
  }, ButtonColors::Secondary(), Style::smallSize);
  // Beside its row, under the panels the home screen opens over itself.
  if (GameObject* inv = home->FindChild("BtnInvitations"))
    b->gameObject()->transform().SetSiblingIndex(inv->transform().GetSiblingIndex() + 1);
}

}  // namespace arena
