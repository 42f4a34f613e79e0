/*
 * Runs the team tab: it asks the server for the player's team, shows that team or the not-in-clan
 * panel, and handles creating, joining, leaving, renaming, sharing and nudging. RequestClanInfo is
 * the hub; opening the tab and an accepted create or join lead to it, and it stores clan_data and
 * fills the head and the lists. Rows are bound by index from shownActive_, shownCompleted_ and
 * shownMembers_, so those copies must be set before a list is refreshed. Row buttons take their id
 * from the row's label at the tap. Popups go through Open and Close, which keep the back stack in
 * step with the screen.
 */
#include "client/social/ClanHandler.h"

#include "client/core/ErrorHandler.h"
#include "client/core/Formats.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/core/PictureDownload.h"
#include "client/core/PictureTable.h"
#include "client/core/ScreenKit.h"
#include "client/social/AnswerCheck.h"
#include "client/lobby/Contest.h"
#include "engine/input/Input.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/RichText.h"
#include "platform/device/Device.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Fmt.h"

namespace arena {

using engine::GameObject;
using platform::Fmt;

namespace {

// CodeOf cuts exactly these 11 characters off again, so the text and that number have to change
// together.
constexpr const char* kCodePrefix = "Team Code: ";

// Names typed by other players are shown as typed, never as markup.
std::string Plain(const std::string& s) { return engine::RichText::Escape(s); }

// An empty path means the root itself. A child that is not there is skipped, so row templates may
// leave parts out.
void SetShown(GameObject* root, std::string_view path, bool on) {
  GameObject* g = path.empty() ? root : (root ? root->FindChild(path) : nullptr);
  if (g) screen::SetActive(g, on);
}

// Takes a share such as Share gives, where 0.6 stands for 3 of 5.
void Fill(GameObject* root, std::string_view path, float v) {
  GameObject* g = root ? root->FindChild(path) : nullptr;
  if (auto* img = g ? g->GetComponent<engine::Image>() : nullptr) img->SetFillAmount(v);
}

// An empty sprite is assigned too, so a lookup that finds no picture does not leave the one a
// reused row showed before.
void SetSprite(GameObject* root, std::string_view path, engine::SpritePtr s) {
  GameObject* g = path.empty() ? root : (root ? root->FindChild(path) : nullptr);
  if (auto* img = g ? g->GetComponent<engine::Image>() : nullptr) img->sprite = std::move(s);
}

// Colours a text and an image alike, which lets one call serve both the note's label and its icon.
void Tint(GameObject* root, std::string_view path, engine::Color c) {
  GameObject* g = root ? root->FindChild(path) : nullptr;
  if (!g) return;
  if (auto* t = g->GetComponent<engine::Text>()) t->color = c;
  if (auto* i = g->GetComponent<engine::Image>()) i->color = c;
}

// The team's members, which the member and the nudge lists bind from.
void KeepMembers(const ClanData& from, ClanData& to) {
  // Copying a record onto itself is skipped. Only the fields the member rows need are taken; the
  // rest of the target stays as it was.
  if (&from == &to) return;
  to.leader_playerId = from.leader_playerId;
  to.player_id = from.player_id;
  to.player_name = from.player_name;
  to.fb_pic_url = from.fb_pic_url;
  to.upload_img_url = from.upload_img_url;
}

// The code that the head's code line carries, without its prefix.
std::string CodeOf(const engine::Text* code) {
  if (!code) return {};
  const std::string& t = code->text;
  // "Team Code: AB12" gives "AB12". The length test also keeps substr from throwing on a text
  // shorter than the prefix.
  return t.size() > 11 ? t.substr(11) : std::string();
}

// A fee of 0 reads FREE whatever its type; otherwise "c" means coins and any other type cash.
void SetFee(GameObject* row, const char* path, int fee, const std::string& type) {
  if (fee == 0) screen::SetChildText(row, path, "FREE");
  else screen::SetChildText(row, path, {type == "c" ? MoneyGlyph::kCoinsYellow : MoneyGlyph::kCash, Fmt::Int(fee)});
}

// Cash 50 with coins 200 shows both, cash 50 alone shows just cash, and no cash shows the coins,
// even when they are 0.
void SetPrize(GameObject* row, const char* path, int cash, int coins) {
  if (cash >= 1 && coins >= 1)
    screen::SetChildText(row, path, {MoneyGlyph::kCash, Fmt::Int(cash), "   ", MoneyGlyph::kCoinsYellow, Fmt::Int(coins)});
  else if (cash < 1) screen::SetChildText(row, path, {MoneyGlyph::kCoinsYellow, Fmt::Int(coins)});
  else screen::SetChildText(row, path, {MoneyGlyph::kCash, Fmt::Int(cash)});
}

// A team size of 0 is outside the format; it fills nothing rather than divide by it.
float Share(int part, int whole) { return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0.f; }

platform::Form BaseForm() { return screen::SessionForm(); }

}  // namespace

// Invoke finds its target by name, so this registration must use the same word as
// BtnCopyToClipBoard.
void ClanHandler::Awake() { RegisterMethod("Delay", [this] { Delay(); }); }

// Places the tab on the back stack and sends out its requests; runs each time the tab is shown.
void ClanHandler::OnEnable() {
  GameManager* gm = GameManager::instance;
  shown_ = true;
  if (gm && gm->IS_STORE_BUILD) {
    screen::Show(upcomingPanel);
    screen::Hide(panel_notInClan);
    screen::Hide(panel_inClan);
  }
  if (gm) gm->fromTeamPage = true;
  if (tabHandler) {
    // A screen of the lobby drawn over this tab (the challenges, when a game
    // returns to them) stays the first thing Back closes.
    BackStack& stack = tabHandler->currentVisibleObject;
    GameObject* top = stack.Top();
    GameObject* self = gameObject();
    // Over means active, under the same parent and with a higher sibling index, hence drawn later:
    // with this tab at 2 and the other screen at 5, the other one is on top.
    const bool over = top && top != self && top->activeInHierarchy() && top->parent() == self->parent() &&
                      top->transform().GetSiblingIndex() > self->transform().GetSiblingIndex();
    // The other screen is taken off and put back so that this tab lands below it: a stack of A, B
    // becomes A, tab, B. Adding the tab alone would make Back close the covered tab first.
    if (over) stack.Remove(top);
    stack.Add(self);
    if (over) stack.Add(top);
  }
  screen::Show(loading_screen);
  // Opened from a request that is ending (an accepted invitation), no task can
  // start yet: the requests then go out on the tab's first frame.
  requestsPending_ = StartTask(RequestClanInfo()).serial == 0;
  // The balance request waits together with the team request; Update sends both when the task
  // could not start.
  if (!requestsPending_ && contest) contest->GetUserMoney(txt_ownMoney.get(), txt_ownCoins.get());
}

void ClanHandler::OnDisable() {
  shown_ = false;
  if (GameManager* gm = GameManager::instance) gm->fromTeamPage = false;
  // The request that would hide the loading screen may end with the tab, so it is hidden here as
  // well.
  screen::Hide(loading_screen);
  if (tabHandler) tabHandler->currentVisibleObject.Remove(gameObject());
  // Hiding the tab ends the share task before it could clear its guard.
  isProcessing = false;
}

void ClanHandler::Update() {
  if (requestsPending_) {
    // Cleared before the start, so the deferred requests go out once and not on each frame.
    requestsPending_ = false;
    StartTask(RequestClanInfo());
    if (contest) contest->GetUserMoney(txt_ownMoney.get(), txt_ownCoins.get());
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackButton();
}

// Closes one screen per press, chosen by what lies on top of the stack. A top screen that is
// neither this tab nor one of its popups is left alone.
void ClanHandler::BackButton() {
  if (!tabHandler) return;
  GameObject* top = tabHandler->currentVisibleObject.TopAtBackPress();
  if (!top) return;
  if (top == gameObject()) {
    // Taken before the tab is switched off, as the tab change comes after that.
    MainTabHandler* tabs = tabHandler.get();
    gameObject()->SetActive(false);
    tabs->ChangeTab(1);
    return;
  }
  if (top == clan_infoPanel.get()) CloseClanInfo();
  else if (top == createClan_popUp.get()) CloseCreateClan();
  else if (top == joinClan_popUp.get()) CloseJoinClan();
  else if (top == avatar_popUp.get()) CloseAvatarSelection();
  else if (top == leaveClan_panel.get()) CloseLeaveClanPopUp();
  else if (top == changeClanName_panel.get()) CloseChangeClanName();
  else if (top == nudgeTeamMates_panel.get()) CloseNudgePanel();
}

// Shows a popup and puts it on top of the back stack. Each opening needs a matching Close, or a
// hidden popup would stay on the stack and swallow a Back press.
void ClanHandler::Open(const ObjRef& panel) {
  if (!panel) return;
  panel->SetActive(true);
  if (tabHandler) tabHandler->currentVisibleObject.Add(panel.get());
}

// Hides first, then removes the entry wherever Open put it; a popup that is not set is ignored.
void ClanHandler::Close(const ObjRef& panel) {
  if (!panel) return;
  panel->SetActive(false);
  if (tabHandler) tabHandler->currentVisibleObject.Remove(panel.get());
}

// These pairs only name the panel. A popup shown by SetActive alone would be missing from the
// stack, and BackButton could not close it.
void ClanHandler::OpenClanInfo() { Open(clan_infoPanel); }
void ClanHandler::CloseClanInfo() { Close(clan_infoPanel); }
void ClanHandler::OpenCreateClan() { Open(createClan_popUp); }
void ClanHandler::CloseCreateClan() { Close(createClan_popUp); }
void ClanHandler::OpenJoinClan() { Open(joinClan_popUp); }
void ClanHandler::CloseJoinClan() { Close(joinClan_popUp); }
void ClanHandler::OpenAvatarPopUp() { Open(avatar_popUp); }
void ClanHandler::CloseAvatarSelection() { Close(avatar_popUp); }
void ClanHandler::OpenLeaveClan() { Open(leaveClan_panel); }
void ClanHandler::CloseLeaveClanPopUp() { Close(leaveClan_panel); }
void ClanHandler::OpenChangeClanNamePanel() { Open(changeClanName_panel); }
void ClanHandler::CloseChangeClanName() { Close(changeClanName_panel); }
void ClanHandler::CloseNudgePanel() { Close(nudgeTeamMates_panel); }

// The loading screen goes up before the post and RequestMembership takes it down on success and
// failure alike. The name is copied out of the field now; a missing field sends an empty name.
void ClanHandler::CreateClan(engine::InputField* field) {
  screen::Show(loading_screen);
  StartTask(RequestCreateClan(field ? field->text() : std::string()));
}
void ClanHandler::JoinClan(engine::InputField* field) { StartTask(RequestJoinClan(field ? field->text() : std::string())); }
void ClanHandler::LeaveClan() { StartTask(RequestLeaveClan()); }
void ClanHandler::ChangeClanName(engine::InputField* field) {
  StartTask(RequestChangeName(field ? field->text() : std::string()));
}

// Accepts the logo held in CLAN_LOGO_ID for the team picture. Nothing is sent here: the number is
// stored on the device, and RequestCreateClan posts it as the new team's logo.
void ClanHandler::ConfirmAvatar() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  // Nothing chosen, or a number past the logo set: keep the picture and the popup.
  engine::SpritePtr logo = PictureForLogo(gm->avatars, gm->CLAN_LOGO_ID);
  if (gm->CLAN_LOGO_ID < 1 || !logo) return;
  if (img_teamPhoto) {
    img_teamPhoto->sprite = logo;
    img_teamPhoto->color = engine::Color::white();  // the slot was empty (clear) until now
  }
  platform::PlayerPrefs::SetInt("clan_logo_id", gm->CLAN_LOGO_ID);
  CloseAvatarSelection();
}

// Loads the team and redraws the tab. A transport failure shows an error, an unreadable answer
// changes nothing, a non-success answer shows the not-in-clan panel, and a success fills
// everything.
engine::Task ClanHandler::RequestClanInfo() {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  platform::Form form = BaseForm();
  platform::WebResult r = co_await platform::Web().Post(screen::ClanAddress(getClanInfo_url), form);
  // Comes before the tests of the answer, so none of the exits below leaves the loading screen up.
  screen::Hide(loading_screen);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  std::optional<ClanData> parsed = ClanData::Parse(r.text);
  if (!parsed) co_return;  // unreadable: the panels and the record stay
  // A record with status 0 is stored as well, so holding clan_data does not prove membership;
  // OpenNudgePanel therefore tests the status too.
  clan_data = std::move(parsed);
  // Refers into clan_data. That holds because nothing below waits, so no other answer can replace
  // the record meanwhile.
  const ClanData& d = *clan_data;
  if (d.status != 1) {
    screen::Show(panel_notInClan);
    screen::Hide(panel_inClan);
    co_return;
  }
  // Team id and logo go both to GameManager for this run and to the preferences, which outlast it.
  gm->CLAN_ID = d.clan_id;
  platform::PlayerPrefs::SetInt("clan_id", d.clan_id);
  gm->CLAN_LOGO_ID = d.clan_logoId;
  platform::PlayerPrefs::SetInt("clan_logo_id", d.clan_logoId);
  screen::Hide(panel_notInClan);
  screen::Show(panel_inClan);
  ShowHead(d);
  DisplayActiveLeagueData(d);
  DisplayCompletedLeagueData(d);
  ShowMembers(d);
}

void ClanHandler::ShowHead(const ClanData& d) {
  GameObject* head = panel_head.get();
  GameManager* gm = GameManager::instance;
  screen::SetChildText(head, "txt_clanName", Plain(d.clan_name));
  screen::SetChildText(head, "txt_gamesWon", "Games Won: " + Fmt::Int(d.clan_wins));
  // The code line stays plain text: its tail is what share and copy hand on.
  if (engine::Text* code = screen::TextAt(head, "txt_code")) {
    // With markup off, the code needs no escaping; escaped characters would otherwise end up in
    // the copied or shared code.
    code->supportRichText = false;
    code->text = kCodePrefix + d.clan_tag;
  }
  if (gm) SetSprite(head, "img_clanIcon/Image", PictureForLogo(gm->avatars, d.clan_logoId));
}

// Finds the list's component and, on first use, registers its template with the member function
// that binds it. Returns null when the list or its component is missing. Since registration
// happens once, a later call with another bind function has no effect.
engine::RecycledList* ClanHandler::RowsOf(const ObjRef& list, const ObjRef& rowTemplate,
                                         void (ClanHandler::*bind)(GameObject*, int)) {
  auto* rows = list ? list->GetComponent<engine::RecycledList>() : nullptr;
  if (rows && rows->kinds() == 0) rows->AddKind(rowTemplate.get(), [this, bind](GameObject* r, int i) { (this->*bind)(r, i); });
  return rows;
}

void ClanHandler::ShowMembers(const ClanData& d) {
  GameObject* info = clan_infoPanel.get();
  GameManager* gm = GameManager::instance;
  screen::SetChildText(info, "panel/PanelTop/txt_clanName", Plain(d.clan_name));
  if (gm) SetSprite(info, "panel/PanelTop/img_clanIcon/Image", PictureForLogo(gm->avatars, d.clan_logoId));
  if (txt_clanMembers) txt_clanMembers->text = "Team Members (" + Fmt::Int(static_cast<int>(d.player_id.size())) + ")";
  // Must precede the refresh: rows carry an index only, and BindMemberRow looks it up in this
  // copy.
  KeepMembers(d, shownMembers_);
  engine::RecycledList* rows = RowsOf(scrollRect_playerList, memberRowTemplate, &ClanHandler::BindMemberRow);
  if (!rows) return;
  rows->Clear();
  // Without a template there is nothing to build a row from, so the list stays empty.
  if (memberRowTemplate)
    for (size_t i = 0; i < d.player_id.size(); ++i) rows->Add(0, static_cast<int>(i));
  rows->Refresh();
}

void ClanHandler::BindMemberRow(GameObject* row, int idx) {
  const ClanData& d = shownMembers_;
  const size_t i = static_cast<size_t>(idx);
  if (i >= d.player_id.size()) return;
  // Indices start at 0, the numbers shown at 1.
  screen::SetChildText(row, "txt_index", Fmt::Int(idx + 1));
  screen::SetChildText(row, "txt_name", Plain(d.player_name[i]));
  // The role label appears on the leader's row alone and is switched off on the others, as a
  // reused row may have shown the leader before.
  SetShown(row, "txt_role", d.player_id[i] == d.leader_playerId);
  LoadMemberPicture(row, memberRowTemplate, "profile_pic/Image", i);
}

// Picks a member's picture for the member and nudge rows, which differ in template and path but
// share shownMembers_.
void ClanHandler::LoadMemberPicture(GameObject* row, const ObjRef& rowTemplate, std::string_view path, size_t i) {
  const ClanData& d = shownMembers_;
  GameManager* gm = GameManager::instance;
  GameObject* holder = row->FindChild(path);
  auto* raw = holder ? holder->GetComponent<engine::RawImage>() : nullptr;
  if (!raw || !gm || i >= d.player_id.size()) return;
  // The template was never bound to a member, so its texture serves as the default picture; the
  // row's own may belong to the member it showed last.
  GameObject* wasHolder = rowTemplate ? rowTemplate->FindChild(path) : nullptr;
  auto* was = wasHolder ? wasHolder->GetComponent<engine::RawImage>() : nullptr;
  // A JSON null arrives as the text "null" and counts as no picture.
  auto has = [](const std::string& s) { return !s.empty() && s != "null"; };
  std::string address;
  // An uploaded picture wins over the other one. It is stored relative to upload_imageUrl, while
  // fb_pic_url is used as the whole address.
  if (has(d.upload_img_url[i])) address = gm->upload_imageUrl + d.upload_img_url[i];
  else if (has(d.fb_pic_url[i])) address = d.fb_pic_url[i];
  // Called with an empty address too, so a member without a picture passes through the same step
  // and a reused row is not skipped.
  memberPictures_.Show(*this, raw, address, was ? was->texture : nullptr, nullptr);
}

// Fills what active and completed rows have in common. The caller has already checked i against
// the group's size.
void ClanHandler::FillContestRow(GameObject* row, const TeamContestRow& g, size_t i) {
  GameManager* gm = GameManager::instance;
  const int size = g.players_per_clan[i];
  // More than display: WireOnce reads this label at the tap to learn which contest is meant, so it
  // must hold the bare number.
  screen::SetChildText(row, "txt_contestId", Fmt::Int(g.contest_id[i]));
  screen::SetChildText(row, "txt_contestType", Fmt::Int(g.type_id[i]));
  screen::SetChildText(row, "txt_contestName", Plain(g.contest_name[i]));
  screen::SetChildText(row, "txt_gameName", Plain(g.game_name[i]));
  if (gm) {
    SetSprite(row, "img_contest", PictureForContestType(gm->league_icons, g.type_id[i]));
    SetSprite(row, "img_gameIcon", PictureForGame(gm->gameIcons, g.game_id[i]));
  }
  SetFee(row, "EntryFee/txt_entryFee", g.entry_fee[i], g.fee_type[i]);
  SetPrize(row, "TotalPrize/txt_prize", g.total_winnings[i], g.total_coinWinnings[i]);
  // Room for players in the whole contest: 2 teams of 5 give 10.
  screen::SetChildText(row, "TotalPlayers/txt_totalPlayers", Fmt::Int(g.max_clans[i] * size));
  const std::string teamSize = Fmt::Int(size);
  screen::SetChildText(row, "Teams/Team1/txt_playersJoined",
                       {Fmt::Int(g.joined_MyClanPlayers[i]), "/", teamSize, " JOINED"});
  screen::SetChildText(row, "Teams/Team2/txt_playersJoined",
                       {Fmt::Int(g.joined_OtherClanPlayers[i]), "/", teamSize, " JOINED"});
  // 3 of 5 members joined fill 0.6 of the bar.
  Fill(row, "Teams/Team1/bar_front", Share(g.joined_MyClanPlayers[i], size));
  Fill(row, "Teams/Team2/bar_front", Share(g.joined_OtherClanPlayers[i], size));
}

namespace {

// Wires a row's button once: the row is reused for other contests, so the
// action reads the contest the row shows when it is tapped.
template <class Fn>  // Fn(const std::string& contestId)
void WireOnce(GameObject* row, const char* name, Fn fn) {
  GameObject* b = row->FindChild(name);
  auto* btn = b ? b->GetComponent<engine::Button>() : nullptr;
  // The action given at the first bind stays for good, so fn must not capture anything that
  // belongs to one contest.
  if (!btn || btn->onClick.listenerCount() > 0) return;
  engine::Ref<engine::Text> id(screen::TextAt(row, "txt_contestId"));
  // The text is read inside the handler: a row wired while showing contest 12 and now showing 40
  // passes 40.
  btn->onClick.AddListener([id, fn = std::move(fn)] {
    if (id) fn(id->text);
  });
}

}  // namespace

void ClanHandler::DisplayActiveLeagueData(const ClanData& data) {
  GameObject* list = scrollRect_activeLeagues.get();
  if (!list) return;
  const TeamContestRow& g = data.active;
  // The note for an empty group hangs two levels above the list, so both parents must exist before
  // it is looked up.
  if (engine::Transform* up = list->transform().parent(); up && up->parent())
    SetShown(up->parent()->gameObject(), "txt_noActiveContest", g.size() == 0);
  // Stored before the refresh, because BindActiveRow reads this copy and not the argument.
  if (&g != &shownActive_) shownActive_ = g;
  engine::RecycledList* rows = RowsOf(scrollRect_activeLeagues, activeRowTemplate, &ClanHandler::BindActiveRow);
  if (!rows) return;
  rows->Clear();
  // Contests whose result is in are left out, but the others keep their place in the group:
  // results 0, 1, 0 add the indices 0 and 2. Renumbering them would bind the wrong contest.
  if (activeRowTemplate)
    for (size_t i = 0; i < g.size(); ++i)
      if (g.is_result[i] == 0) rows->Add(0, static_cast<int>(i));
  rows->Refresh();
}

// Fills one active contest row and chooses its buttons. Everything is set both ways, since the row
// may have shown a contest in another state.
void ClanHandler::BindActiveRow(GameObject* row, int idx) {
  const TeamContestRow& g = shownActive_;
  const size_t i = static_cast<size_t>(idx);
  if (i >= g.size()) return;
  FillContestRow(row, g, i);
  // With 2 teams joined and a minimum of 4 the note is red and names the 4; at 4 joined, or with a
  // minimum of 0, it reads Confirmed in blue.
  const bool closeToMin = g.joined_clans[i] < g.min_clans[i] && g.min_clans[i] != 0;
  const engine::Color note = engine::Color::Hex(closeToMin ? "#E00A0A" : "#3876C8");
  if (closeToMin) screen::SetChildText(row, "txt_info1", {"Will be confirmed when minimum ", Fmt::Int(g.min_clans[i]), " teams join"});
  else screen::SetChildText(row, "txt_info1", "Confirmed");
  Tint(row, "txt_info1", note);
  Tint(row, "img_info1", note);
  // A maximum of 0 means unlimited lives. The -1 of a contest not joined is neither unlimited nor
  // none, so no text appears.
  const bool unlimited = g.max_lives[i] == 0, none = !unlimited && g.lives[i] == 0;
  SetShown(row, "LivesRemaining/txt_lives", unlimited || none);
  if (unlimited || none) screen::SetChildText(row, "LivesRemaining/txt_lives", unlimited ? "Unlimited" : "None");
  if (GameObject* hearts = row->FindChild("LivesRemaining/Lives")) {
    int n = 0;
    // Shows as many hearts as lives are left: with 2, children 0 and 1 are on and the rest off.
    // For -1 the comparison fails at once and all are off.
    for (auto& h : hearts->transform().children()) screen::SetActive(h.get(), n++ < g.lives[i] && !unlimited);
  }
  const bool joined = g.isPlayerJoined[i];
  const bool running = g.is_active[i] != 0;
  const bool shortTeam = g.joined_MyClanPlayers[i] < g.players_per_clan[i];
  // Measured against the answer's own clock, not the device's. It is worked out at binding and
  // does not run down until new data comes.
  screen::SetChildText(row, "TimeRemaining/txt_timeLeft",
                       running ? TimeLeftText(g.end_time[i] - g.current_time) : std::string("00h 00m"));
  // While a contest runs, a joined player gets play. One who has not joined gets join at 3 of 5
  // members and view at 5 of 5. Invite goes along with play as long as the own team is short. Once
  // it stops running, only the calculating note remains.
  SetShown(row, "BtnPlay", running && joined);
  SetShown(row, "BtnJoin", running && !joined && shortTeam);
  SetShown(row, "BtnView", running && !joined && !shortTeam);
  SetShown(row, "BtnInvite", running && joined && shortTeam);
  SetShown(row, "txt_inviteTeamMates", running && joined && shortTeam);
  SetShown(row, "txt_calculatingResult", !running);
  // The handlers outlive this call, so they hold refs and test them at the tap instead of trusting
  // pointers from the time of binding.
  engine::Ref<Contest> c(contest.get());
  engine::Ref<ClanHandler> self(this);
  // Play and join take the same path; JoinTeamContest gets only the contest id.
  WireOnce(row, "BtnPlay", [c](const std::string& id) { if (c) c->JoinTeamContest(id); });
  WireOnce(row, "BtnJoin", [c](const std::string& id) { if (c) c->JoinTeamContest(id); });
  WireOnce(row, "BtnView", [c](const std::string& id) { if (c) c->ShowTeamLeaderboard(id); });
  WireOnce(row, "BtnInvite", [self](const std::string& id) { if (self) self->OpenNudgePanel(id); });
}

void ClanHandler::DisplayCompletedLeagueData(const ClanData& data) {
  // Kept apart from shownActive_, as each list's indices count within its own group.
  if (&data.completed != &shownCompleted_) shownCompleted_ = data.completed;
  engine::RecycledList* rows = RowsOf(scrollRect_completedLeagues, completedRowTemplate, &ClanHandler::BindCompletedRow);
  if (!rows) return;
  rows->Clear();
  if (completedRowTemplate)
    for (size_t i = 0; i < data.completed.size(); ++i) rows->Add(0, static_cast<int>(i));
  rows->Refresh();
}

void ClanHandler::BindCompletedRow(GameObject* row, int idx) {
  const TeamContestRow& g = shownCompleted_;
  const size_t i = static_cast<size_t>(idx);
  if (i >= g.size()) return;
  if (auto* img = row->GetComponent<engine::Image>()) {
    const auto* plain = completedRowTemplate ? completedRowTemplate->GetComponent<engine::Image>() : nullptr;
    // Rows of contests the player joined turn green. The others get the template's colour back, or
    // a reused row would stay green.
    if (g.isPlayerJoined[i]) img->color = engine::Color::Hex("#DAF7DB");
    else if (plain) img->color = plain->color;
  }
  FillContestRow(row, g, i);
  // A clan prize of at least 1 marks the contest as won.
  SetShown(row, "img_winner", g.clan_winnings[i] >= 1);
  // The time label carries the contest's start here, not a time left.
  screen::SetChildText(row, "TimeRemaining/txt_timeLeft", g.start_time[i].ToString());
  // A cancelled contest trades its leaderboard button for the info note.
  const bool cancelled = g.is_cancel[i] == 1;
  SetShown(row, "BtnLeaderboard", !cancelled);
  SetShown(row, "img_info1", cancelled);
  SetShown(row, "txt_info1", cancelled);
  engine::Ref<Contest> c(contest.get());
  WireOnce(row, "BtnLeaderboard", [c](const std::string& id) { if (c) c->ShowTeamLeaderboard(id); });
}

// The name is taken by value, so the task owns it across the wait even if the field's text
// changes.
engine::Task ClanHandler::RequestCreateClan(std::string name) {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  platform::Form form;
  form.AddField("player_id", gm->PLAYER_ID);
  form.AddField("login_token", gm->LOGIN_TOKEN);
  form.AddField("clan_name", name);
  form.AddField("clan_logo", gm->CLAN_LOGO_ID);
  form.AddField("version_no", gm->VERSION_NO);
  // Awaited, so this task ends after the membership request; the popup is passed along because
  // create and join each close their own.
  co_await RequestMembership(createClan_url, std::move(form), createClan_popUp);
}

engine::Task ClanHandler::RequestJoinClan(std::string code) {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  platform::Form form;
  form.AddField("player_id", gm->PLAYER_ID);
  form.AddField("login_token", gm->LOGIN_TOKEN);
  // The typed code goes out as it was entered; the server decides whether it fits a team.
  form.AddField("clan_tag", code);
  form.AddField("version_no", gm->VERSION_NO);
  co_await RequestMembership(joinClan_url, std::move(form), joinClan_popUp);
}

// A create or a join: the answer's team id is kept, the popup closes and the
// team is asked for again.
engine::Task ClanHandler::RequestMembership(std::string endpoint, platform::Form form, ObjRef popup) {
  // Not tested for null here: both callers have done so before building the form.
  GameManager* gm = GameManager::instance;
  platform::WebResult r = co_await platform::Web().Post(screen::ClanAddress(endpoint), form);
  screen::Hide(loading_screen);
  std::optional<platform::JSONNode> root = SuccessAnswer(r, errorHandler.get());
  if (!root) co_return;
  bool ok = false;
  // A success without a readable team id changes nothing: the popup stays open and the stored id
  // is kept.
  const int id = (*root)["clan_id"].AsInt(&ok);
  if (!ok) co_return;
  gm->CLAN_ID = id;
  platform::PlayerPrefs::SetInt("clan_id", id);
  Close(popup);
  // The answer gives only an id, so the full team is fetched, and that request also swaps the
  // panels.
  StartTask(RequestClanInfo());
}

engine::Task ClanHandler::RequestLeaveClan() {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  platform::WebResult r = co_await platform::Web().Post(screen::ClanAddress(leaveClan_url), BaseForm());
  // On a refusal or a transport failure the popup and the team panels stay as they are.
  if (!SuccessAnswer(r, errorHandler.get())) co_return;
  // The popup and the info panel below it both go through their close methods, so neither stays on
  // the back stack once the team is gone.
  CloseLeaveClanPopUp();
  CloseClanInfo();
  screen::Hide(panel_inClan);
  screen::Show(panel_notInClan);
}

engine::Task ClanHandler::RequestChangeName(std::string name) {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  platform::Form form = BaseForm();
  form.AddField("clan_name", name);
  platform::WebResult r = co_await platform::Web().Post(screen::ClanAddress(changeName_url), form);
  SuccessAnswer(r, errorHandler.get());
  // A transport failure also closes the panel; a refusal leaves it for another try.
  if (!r.ok()) CloseChangeClanName();
}

// --- sharing, nudges and league invites

void ClanHandler::ShareBtnPress(engine::Text* code) {
  // One share at a time; further taps are dropped until ShareRefCode or OnDisable clears the flag.
  if (isProcessing) return;
  StartTask(ShareRefCode(CodeOf(code)));
}

engine::Task ClanHandler::ShareRefCode(std::string code) {
  // Set before the first wait, so a second tap within those 0.3 seconds is already refused.
  isProcessing = true;
  co_await engine::WaitForSecondsRealtime(0.3);
  if (platform::Device::runsOnAndroid()) {
    platform::Device::Share(productUrl + kShareMiddle + code, kChooserTitle);
    // Leaves the chooser time to take the focus; without it the focus test below could pass before
    // the chooser is up.
    co_await engine::WaitForSecondsRealtime(1);
  }
  // Keeps the guard until the app has the focus again, that is, after the player is back from the
  // chooser.
  co_await engine::WaitUntil([this] { return isFocus; });
  isProcessing = false;
}

// Copies the bare code without its prefix and shows a message that Delay hides after 2 seconds.
void ClanHandler::BtnCopyToClipBoard(engine::Text* code) {
  platform::Device::SetClipboard(CodeOf(code));
  screen::Show(copiedToClipBoardMsg);
  Invoke("Delay", 2);
}

void ClanHandler::Delay() { screen::Hide(copiedToClipBoardMsg); }

// Notes the names of the contest that a nudge will mention. It reads clan_data without a test, so
// the caller must have made sure that a record is there.
void ClanHandler::SetNudgeNames(int contestId) {
  const TeamContestRow& g = clan_data->active;
  for (size_t i = 0; i < g.size(); ++i)
    if (g.contest_id[i] == contestId) {
      // Kept unescaped, since these names are posted to the server and not drawn.
      nudge_gameName = g.game_name[i];
      nudge_contestName = g.contest_name[i];
    }
}

// Opens the list of team mates for one contest. The contest names are fixed first, because
// InvitePlayer and NudgePlayer refuse to send without them.
void ClanHandler::OpenNudgePanel(const std::string& contestIdText) {
  std::optional<int> id = screen::StrictWholeNumber(contestIdText);
  if (!clan_data || clan_data->status != 1 || !id) {
    engine::Debug::Log("nudge: no team record to list the team mates from");
    return;
  }
  SetNudgeNames(*id);
  // The nudge list binds from the same copy as the member list, so it is renewed from the last
  // answer here.
  KeepMembers(*clan_data, shownMembers_);
  if (engine::RecycledList* rows = RowsOf(nudge_scrolRect, nudgeRowTemplate, &ClanHandler::BindNudgeRow)) {
    rows->Clear();
    if (nudgeRowTemplate)
      for (size_t i = 0; i < shownMembers_.player_id.size(); ++i) rows->Add(0, static_cast<int>(i));
    rows->Refresh();
  }
  Open(nudgeTeamMates_panel);
}

void ClanHandler::BindNudgeRow(GameObject* row, int idx) {
  const ClanData& d = shownMembers_;
  const size_t i = static_cast<size_t>(idx);
  if (i >= d.player_id.size()) return;
  screen::SetChildText(row, "txt_index", Fmt::Int(idx + 1));
  LoadMemberPicture(row, nudgeRowTemplate, "img_avatar/img", i);
  // This label is what the row's buttons read at the tap, so it has to hold the id alone.
  screen::SetChildText(row, "txt_playerId", Fmt::Int(d.player_id[i]));
  screen::SetChildText(row, "txt_playerName", Plain(d.player_name[i]));
  // Wired once: the action reads the player the row shows when it is tapped.
  engine::Ref<ClanHandler> self(this);
  engine::Ref<engine::Text> pid(screen::TextAt(row, "txt_playerId"));
  for (const char* name : {"BtnInvite", "BtnNudge"}) {
    GameObject* b = row->FindChild(name);
    auto* btn = b ? b->GetComponent<engine::Button>() : nullptr;
    // Moves on to the other button rather than leaving, as a template may have just one of the
    // two.
    if (!btn || btn->onClick.listenerCount() > 0) continue;
    const bool invite = name[3] == 'I';
    btn->onClick.AddListener([self, pid, invite] {
      if (!self || !pid) return;
      if (invite) self->InvitePlayer(pid->text);
      else self->NudgePlayer(pid->text);
    });
  }
}

// Sends nothing unless the id is a whole number and both contest names have been set by an opened
// nudge panel.
void ClanHandler::InvitePlayer(const std::string& playerIdText) {
  std::optional<int> id = screen::StrictWholeNumber(playerIdText);
  if (!id || !nudge_contestName || !nudge_gameName) {
    engine::Debug::Log("league_invite: no contest chosen yet; nothing sent");
    return;
  }
  StartTask(RequestNudgePlayer(*id, invitePlayer_url));
}

void ClanHandler::NudgePlayer(const std::string& playerIdText) {
  std::optional<int> id = screen::StrictWholeNumber(playerIdText);
  if (!id || !nudge_contestName || !nudge_gameName) {
    engine::Debug::Log("nudge: no contest chosen yet; nothing sent");
    return;
  }
  // Same request as an invite; only the endpoint differs.
  StartTask(RequestNudgePlayer(*id, nudgePlayer_url));
}

// Posts an invite or a nudge to one team mate, with the same fields for both endpoints.
engine::Task ClanHandler::RequestNudgePlayer(int otherPlayerId, std::string endpoint) {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  platform::Form form;
  form.AddField("player_id", gm->PLAYER_ID);
  form.AddField("otherPlayer_id", otherPlayerId);
  form.AddField("contest_name", nudge_contestName.value_or(""));
  form.AddField("game_name", nudge_gameName.value_or(""));
  form.AddField("login_token", gm->LOGIN_TOKEN);
  form.AddField("version_no", gm->VERSION_NO);
  platform::WebResult r = co_await platform::Web().Post(screen::ClanAddress(endpoint), form);
  (void)platform::JSON::Parse(r.text);  // the answer is not acted on
}

}  // namespace arena
