#include "client/account/AuthenticationManager.h"
#include "client/account/UserProfile.h"
#include "client/core/BackButtonHandler.h"
#include "client/core/ErrorHandler.h"
#include "client/lobby/Contest.h"
#include "client/results/GetMyContest.h"
#include "client/lobby/ConfirmEnterContest.h"
#include "client/lobby/GetAvailableContest.h"
#include "client/lobby/GameSelectionScreen.h"
#include "client/scenes/AccountPanels.h"
#include "client/scenes/AdObjects.h"
#include "client/scenes/BattlePanels.h"
#include "client/scenes/ConfirmPanels.h"
#include "client/scenes/LobbyPanels.h"
#include "client/scenes/PopupQueue.h"
#include "client/scenes/WalletPanels.h"
#include "client/social/NetworkManagerBot.h"
#include "client/wallet/InviteFriend.h"
#include "client/core/GameManager.h"
#include "client/core/LoadingScreen.h"
#include "client/core/MainTabHandler.h"
#include "client/results/GetLeaderboard.h"
#include "client/scenes/BackStackPanel.h"
#include "client/scenes/ResultPanels.h"
#include "client/scenes/SceneKit.h"
#include "client/scenes/Scenes.h"
#include "client/scenes/SignInPanels.h"
#include "client/scenes/TeamPanels.h"
#include "client/social/Challenges.h"
#include "engine/ui/Icons.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;

namespace {

using scenekit::ContentArea;
using scenekit::Flat;
using scenekit::Header;
using scenekit::Label;
using scenekit::LoadingOverlay;
using scenekit::MakePopup;
using scenekit::MessagePopup;
using scenekit::Popup;

constexpr float kW = 720, kH = 1280;

// An empty lobby screen that later work fills.
GameObject* Screen(const std::string& name, GameObject* parent, const std::string& title, MainTabHandler* tabs,
                   bool backToHome, bool registerOnShow = true) {
  GameObject* g = MakePanel(name, parent, ContentArea(), Style::background())->gameObject();
  Header(g, title, Style::margin);
  auto* s = g->AddComponent<BackStackPanel>();
  s->tabHandler = tabs;
  s->backToHome = backToHome;
  s->registerOnShow = registerOnShow;
  g->SetActive(false);
  return g;
}

// A button that hides `target` when tapped.
Button* CloseButton(const std::string& name, GameObject* parent, const UiRect& r, GameObject* target,
                    const std::string& label = "OK") {
  Ref<GameObject> t(target);
  return scenekit::Action(name, parent, r, label, [t] { scenekit::Hide(t); });
}

// The error handler's message popups: "Panel"/"Text" and an OK button, in the BackStack while shown.
GameObject* LobbyMessage(const std::string& name, GameObject* parent, MainTabHandler* tabs,
                         const std::string& text = {}) {
  scenekit::MessagePopupLook look;
  look.text = text;
  look.backTabs = tabs;
  return MessagePopup(name, parent, look);
}

GameObject* Ribbon(GameObject* parent) {
  return MakePanel("img_ribbon", parent, UiRect::TopLeft(0, 0, Style::popupWidth, 96), Style::primary())
      ->gameObject();
}

}  // namespace

void BuildLoginScene(const AppConfig& config) {
  MakeGameManagerObject(config);

  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* root = canvas->gameObject();
  MakePanel("Background", root, UiRect::Stretch(), Style::background());

  // The error handler first, so the lobby's buttons can reach it.
  GameObject* ehObject = MakeRect("ErrorHandler", root, UiRect::Centered(0, 0))->gameObject();
  auto* eh = ehObject->AddComponent<ErrorHandler>();

  // The ad managers and the join controller: objects of their own that stay
  // active for the whole stay in the scene, reached by the screens through references.
  AdManagers ads = MakeAdManagers(root);
  GameObject* contestObject = MakeRect("Contest", root, UiRect::Centered(0, 0))->gameObject();
  auto* contest = contestObject->AddComponent<Contest>();
  ads.SetTargets(contest, nullptr, nullptr);

  // --- the lobby: tab panels, screens over them and the tab bar
  GameObject* lobby = MakeRect("TabHandler", root, UiRect::Stretch())->gameObject();
  auto* tabs = lobby->AddComponent<MainTabHandler>();
  eh->tabHandler = tabs;
  eh->tabHandler_panel = lobby;

  LobbyPanelsDeps lobbyDeps;
  lobbyDeps.lobby = lobby;
  lobbyDeps.errorHandler = eh;
  lobbyDeps.tabHandler = tabs;
  lobbyDeps.contest = contest;
  lobbyDeps.ads = ads;
  LobbyPanels lobbyPanels = BuildLobbyPanels(lobbyDeps);
  GameObject* home = lobbyPanels.home;
  GameObject* team = MakeTabPanel("team_panel", lobby, "Team");
  GameObject* wallet = Screen("wallet_panel", lobby, "Wallet", tabs, true);
  GameObject* profile = Screen("profile_panel", lobby, "Profile", tabs, true);

  GameObject* contestLobby = lobbyPanels.contestLobby;
  contestLobby->transform().SetAsLastSibling();  // over the tab panels
  // The leaderboard opens over the contest lobby; my contests is the second tab.
  ResultPanelsDeps resultDeps;
  resultDeps.canvas = root;
  resultDeps.lobby = lobby;
  resultDeps.tabHandler = tabs;
  resultDeps.errorHandler = eh;
  resultDeps.contest = contest;
  resultDeps.ads = ads;
  ResultPanels results = BuildResultPanels(resultDeps);
  GameObject* myContests = results.myContestPanel;
  myContests->transform().SetSiblingIndex(home->transform().GetSiblingIndex() + 1);
  tabs->tabs = {home, myContests, team, wallet, profile};
  GameObject* leaderboard = results.leaderboardPanel;
  GameObject* challenges = MakeTabPanel("panel_challanges", lobby, "Challenges");
  GameObject* battleResult = Screen("panel_battleLeaderboard", lobby, "Battle Result", tabs, false);
  GameObject* botResult = Screen("panel_battleLeaderboardBot", lobby, "Battle Result", tabs, false);
  // The bot battle's own way back ends its replay too (BuildBattleResultBot).
  scenekit::BackControl(battleResult, [p = Ref<GameObject>(battleResult)] { scenekit::Hide(p); });
  for (GameObject* g : {battleResult, botResult}) {
    MakeText("txt_contestId", g, UiRect::TopLeft(kW - Style::margin - 200, 24, 200, 64), "",
             Style::smallSize, Style::textSecondary(), TextAnchor::MiddleRight);
  }
  tabs->panel_leaderboard = leaderboard;
  tabs->panel_battleLeaderboard = battleResult;
  tabs->panel_battleLeaderboardBot = botResult;
  tabs->panel_availableLeaguesPanel = contestLobby;
  tabs->panel_challanges = challenges;

  // The tab bar: four buttons; in the store build the fourth shows the fifth panel.
  GameObject* bar = MakePanel("TabBar", lobby, UiRect::BottomBand(Style::tabBarHeight), Style::tabBar())->gameObject();
  const char* labels[] = {"Home", "Contests", "Team", "Account"};
  const char* names[] = {"BtnHome", "BtnMyContests", "BtnTeam", "BtnAccount"};
  const char* icons[] = {Icons::home, Icons::trophy, Icons::group, Icons::person};
  const float bw = kW / 4;
  for (int i = 0; i < 4; ++i) {
    Button* b = MakeButton(names[i], bar, UiRect::TopLeft(bw * i + 8, 8, bw - 16, Style::tabBarHeight - 16),
                           labels[i], {Style::tabBar(), Color::grey()}, Style::smallSize);
    GameObject* bo = b->gameObject();
    // Unselected: a grey icon over a grey label; selected: the label in black on a pill.
    GameObject* icon = MakeImage("img1", bo, UiRect::Centered(56, 56, 0, 20), nullptr, Color::clear())->gameObject();
    MakeText("icon", icon, UiRect::Stretch(), icons[i], 48, Style::textSecondary(), TextAnchor::MiddleCenter);
    MakeImage("img2", bo, UiRect::Stretch(), nullptr, Style::primary())->gameObject()->SetActive(false);
    if (GameObject* label = bo->FindChild("Text")) {
      UiRect::Inset(0, 60, 0, 8).ApplyTo(label->GetComponent<RectTransform>());
      label->transform().SetAsLastSibling();
    }
    Ref<MainTabHandler> t(tabs);
    const int id = i + 1;
    b->onClick.AddListener([t, id] {
      if (t) t->TapTab(id);
    });
    tabs->btns.push_back(bo);
  }

  // The confirm page and the battle lobbies, over the lobby's screens and its tab bar.
  ConfirmPanelsDeps entryDeps;
  entryDeps.canvas = root;
  entryDeps.lobby = lobby;
  entryDeps.errorHandler = eh;
  entryDeps.tabHandler = tabs;
  entryDeps.contest = contest;
  entryDeps.ads = ads;
  entryDeps.contestLobby = contestLobby;
  entryDeps.leaderboard = leaderboard;
  ConfirmPanels entry = BuildConfirmPanels(entryDeps);

  // The Team and Challenges tabs and the clan invitations.
  TeamPanelsDeps teamDeps;
  teamDeps.canvas = root;
  teamDeps.teamPanel = team;
  teamDeps.challengesPanel = challenges;
  teamDeps.lobby = lobby;
  teamDeps.gameLoader = entry.gameLoader;
  teamDeps.errorHandler = eh;
  teamDeps.tabHandler = tabs;
  teamDeps.contest = contest;
  teamDeps.confirm = entry.confirm;

  // The invite pop-up (its screen's Back returns to the home tab).
  GameObject* invitePopup = nullptr;
  {
    GameObject* invite = MakeDim("invite_popUp", lobby)->gameObject();
    invitePopup = invite;
    GameObject* panel = MakePanel("Panel", invite, UiRect::Centered(Style::popupWidth, 420))->gameObject();
    GameObject* ribbon = Ribbon(panel);
    MakeText("Text", ribbon, UiRect::Stretch(), "Earn Rs.", Style::titleSize, Style::primaryText(),
             TextAnchor::MiddleCenter);
    Label(panel, "txt_message", UiRect::TopLeft(24, 120, 576, 160), "Invite your friends and earn on every sign-up.");
    CloseButton("BtnClose", panel, UiRect::TopLeft(324, 320, 252, 72), invite, "Later");
    auto* s = invite->AddComponent<BackStackPanel>();
    s->tabHandler = tabs;
    s->backToHome = true;
    invite->SetActive(false);
    tabs->invite_popUp = invite;
  }

  // --- loading overlays of the lobby
  eh->loading_gameScreen = LoadingOverlay("loading_gameScreen", root);
  eh->loading_screen = LoadingOverlay("loading_screen", root);
  eh->loading_screenLeague = LoadingOverlay("loading_screenLeague", root);
  FinishLobbyPanels(lobbyPanels, eh->loading_screen.get(), eh->loading_screenLeague.get(), tabs->btns[1].get());
  teamDeps.loadingScreen = eh->loading_screen.get();
  BuildTeamPanels(teamDeps);
  BuildChallengesPanel(teamDeps);
  teamDeps.notificationPanel = home->FindChild("notification_panel");
  BuildNotificationPanel(teamDeps);
  AddChallengesEntry(home, challenges);
  // The spinner covers the team popups that wait on it.
  eh->loading_screen->transform().SetAsLastSibling();

  // --- wallet screens (deposit, withdrawal, daily rewards and wheel, referral, rating)
  WalletPanelsDeps walletDeps;
  walletDeps.canvas = root;
  walletDeps.lobby = lobby;
  walletDeps.errorHandler = eh;
  walletDeps.tabHandler = tabs;
  walletDeps.profilePanel = profile;
  walletDeps.fbAdManager = ads.fb;
  walletDeps.mintAds = ads.mint;
  {
    Ref<Contest> c(contest);
    Ref<GameObject> profileRef(profile);
    walletDeps.getUserMoney = [c, profileRef](Text* cash, Text* coins) {
      if (c) c->GetUserMoney(cash, coins);
      // The profile under a deposit shows what it read when it opened: it reads again.
      if (profileRef && profileRef->activeInHierarchy())
        if (auto* up = profileRef->GetComponentInChildren<UserProfile>()) up->ShowProfile();
    };
  }
  WalletPanels walletPanels = BuildWalletPanels(walletDeps);
  // The invite pop-up's own action opens the invite panel in its place.
  if (walletPanels.inviteFriendPanel && walletPanels.inviteFriend) {
    Ref<GameObject> popup(invitePopup), invitePanel(walletPanels.inviteFriendPanel);
    Ref<InviteFriend> inviteFriend(walletPanels.inviteFriend);
    scenekit::Action("BtnInvite", invitePopup->FindChild("Panel"), UiRect::TopLeft(48, 320, 252, 72), "Invite", [popup, invitePanel, inviteFriend] {
      if (popup) popup->SetActive(false);
      if (invitePanel) invitePanel->SetActive(true);
      if (inviteFriend) inviteFriend->OpenInviteFriend();
    });
  }

  // --- sign-in panels
  SignInRefs signIn;
  signIn.dailyRewardPanel = walletPanels.dailyRewardPanel;
  BuildSignInPanels(root, signIn);
  if (signIn.auth) {
    signIn.auth->TabHandler = lobby;
    signIn.auth->errorHandler = eh;
    signIn.auth->userProfile = profile;
  }

  // --- account screens (profile, other players, identity check, picture); after
  // sign-in, whose "ShowProfile" the profile screen receives
  AccountPanelsDeps accountDeps;
  accountDeps.canvas = root;
  accountDeps.lobby = lobby;
  accountDeps.profilePanel = profile;
  accountDeps.errorHandler = eh;
  accountDeps.tabHandler = tabs;
  accountDeps.auth = signIn.auth;
  accountDeps.withdrawPanel = walletPanels.withdrawPanel;
  accountDeps.inviteFriendPanel = walletPanels.inviteFriendPanel;
  accountDeps.redeemCodePanel = walletPanels.redeemCodePanel;
  accountDeps.depositPanel = walletPanels.depositPanel;
  accountDeps.storeBuild = true;  // the app ships as the store build (GameManager turns it on at its wake)
  AccountPanels accountPanels = BuildAccountPanels(accountDeps);
  if (results.leaderboard) results.leaderboard->profile_panel = accountPanels.otherProfilePopup;

  // The sign-in popups stand in the BackStack while shown, and Back closes them.
  for (GameObject* popup : {signIn.errorPopup, signIn.bonusCashPopUp, signIn.dailyRewardPanel}) {
    if (!popup || popup->GetComponent<BackStackPanel>()) continue;
    auto* s = popup->AddComponent<BackStackPanel>();
    s->tabHandler = tabs;
  }
  eh->signOut = [auth = Ref<AuthenticationManager>(signIn.auth)] {
    if (auth) auth->LogOut();
  };
  eh->login_panel = signIn.registerPanel;
  eh->panel_loginGuest = signIn.registerPanelGuest;
  eh->loading_screenSignUp = signIn.loadingPanel;
  eh->availableGames_panel = home;
  eh->myContest_panel = myContests;
  eh->availableContest_panel = contestLobby;
  eh->profile_panel = profile;
  eh->leaderboard_panel = leaderboard;

  // --- the error handler's popups, above everything else
  eh->error_popUp = LobbyMessage("error_popUp", root, tabs);
  eh->withdrawalError_popUp = LobbyMessage("withdrawalError_popUp", root, tabs);
  {
    Popup p = MakePopup("error_loginSession", root, 400, tabs);
    Label(p.panel, "Text", UiRect::Inset(Style::margin, Style::margin, Style::margin, 140));
    Button* b = MakeButton("BtnSignIn", p.panel, UiRect::TopLeft(162, 300, 300, 72), "Sign in again");
    Ref<ErrorHandler> handler(eh);
    Ref<GameObject> popup(p.root);
    b->onClick.AddListener([handler, popup] {
      if (popup) popup->SetActive(false);
      if (handler) handler->LogOut();
    });
    p.root->SetActive(false);
    eh->error_loginSession = p.root;
  }
  {
    Popup p = MakePopup("error_connectionPopup", root, 360, tabs);
    Label(p.root, "txt_connectionError", UiRect::Centered(Style::popupWidth - 48, 200, 0, 60));
    Button* b = MakeButton("BtnRetry", p.root, UiRect::Centered(200, 72, 0, -110), "OK");
    Ref<ErrorHandler> handler(eh);
    Ref<GameObject> popup(p.root);
    b->onClick.AddListener([handler, popup] {
      if (popup) popup->SetActive(false);
      if (handler) handler->ClsoeErrorConnectionPopUp();
    });
    p.root->SetActive(false);
    eh->error_connectionPopup = p.root;
  }
  eh->panel_cashNotAvailable = LobbyMessage("panel_cashNotAvailable", root, tabs);
  eh->panel_maintenance =
      LobbyMessage("panel_maintenance", root, tabs, "We are down for maintenance. Please come back soon.");
  BuildJoinPopups(entryDeps, entry);
  challenges->GetComponent<Challenges>()->panel_gameLoader = entry.gameLoader;
  // The bot battle's result panel runs the opponent search on the bot lobby.
  contest->networkManBot = BuildBattleResultBot(botResult, entry.botLobby, entry.gameLoader, eh, ads.fb);
  contest->networkManBot->contest = contest;
  {
    // The update popup: its rows are copies of the "prefab" template.
    Popup p = MakePopup("update_availablePanel", root, 720, tabs);
    const float top = (kH - 720) / 2;
    Text* t = MakeText("Text", p.root, UiRect::TopLeft(48, top + 24, 624, 64), "", Style::titleSize, Style::text(),
                       TextAnchor::MiddleCenter);
    t->SetBold(true);
    ScrollRect* list = MakeScrollList("ScrollView", p.root, UiRect::TopLeft(72, top + 104, 576, 480), 8);
    (void)list;
    Text* row = MakeText("prefab", p.root, UiRect::TopLeft(0, 0, 576, 48), "", Style::smallSize, Style::text(),
                         TextAnchor::MiddleLeft);
    row->gameObject()->SetActive(false);
    Button* update = MakeButton("BtnUpdate", p.root, UiRect::TopLeft(96, top + 608, 260, 80), "Update");
    Ref<ErrorHandler> handler(eh);
    update->onClick.AddListener([handler] {
      if (handler) handler->UpdateVersion();
    });
    CloseButton("BtnLater", p.root, UiRect::TopLeft(364, top + 608, 260, 80), p.root, "Later");
    p.root->SetActive(false);
    eh->update_availablePanel = p.root;
  }

  // Every balance header follows each refresh, whichever screen asked for it.
  {
    std::vector<std::pair<Ref<Text>, Ref<Text>>> headers = {
        {lobbyPanels.homeScreen->txt_ownMoney, lobbyPanels.homeScreen->txt_ownCoins},
        {lobbyPanels.lobbyScreen->txt_ownMoney, lobbyPanels.lobbyScreen->txt_ownCoins},
        {entry.confirm->txt_ownMoney, entry.confirm->txt_ownCoins},
        {results.leaderboard->txt_ownMoney, results.leaderboard->txt_ownCoins},
        {results.myContests->txt_ownMoney, results.myContests->txt_ownCoins},
    };
    if (auto* ch = challenges->GetComponent<Challenges>()) headers.emplace_back(ch->txt_ownMoney, ch->txt_ownCoins);
    for (auto& [money, coins] : headers) {
      contest->all_txtOwnMoney.push_back(money);
      contest->all_txtOwnCoin.push_back(coins);
    }
  }
  // The wheel's prize is in the balance once the wheel closes.
  if (GameObject* close = walletPanels.spinWheelObject ? walletPanels.spinWheelObject->FindChild("btn_close") : nullptr)
    close->GetComponent<Button>()->onClick.AddListener([c = Ref<Contest>(contest)] {
      if (c) c->GetUserMoney(nullptr, nullptr);
    });

  for (const char* popup : {"completeKYC_popUp", "KYCSubmitted_panel"})
    if (GameObject* g = profile->FindChild(popup)) scenekit::CoverTabBar(g);

  // The sign-up bonus waits for the wheel and the calendar of the first lobby.
  if (signIn.bonusCashPopUp) {
    auto* queue = GameObject::New("PopupQueue", root)->AddComponent<PopupQueue>();
    queue->popups = {Ref<GameObject>(signIn.bonusCashPopUp)};
    if (walletPanels.spinWheelObject) queue->blockers.emplace_back(walletPanels.spinWheelObject);
    if (GameObject* cal = walletPanels.dailyRewardPanel ? walletPanels.dailyRewardPanel->FindChild("rewardPanel") : nullptr)
      queue->blockers.emplace_back(cal);
  }

  // The tab bar draws first: the screens stop above it, and every popup a
  // screen opens (the quit popup, the identity check) dims it and takes its taps.
  bar->transform().SetAsFirstSibling();

  lobby->SetActive(false);
}

}  // namespace arena
