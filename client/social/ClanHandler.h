#pragma once
// The lobby's Team tab: whether the player belongs to a team, creating,
// joining, leaving and renaming one, its head, members and team contests,
// sharing its code and nudging or inviting team mates to a team contest.
// Every request goes to the clan address.
#include <optional>
#include <string>
#include <string_view>

#include "client/core/PictureDownload.h"
#include "client/social/ClanData.h"
#include "engine/Engine.h"
#include "engine/ui/UI.h"
#include "platform/http/Form.h"

namespace engine {
class RecycledList;
}

namespace arena {

class Contest;
class ErrorHandler;
class MainTabHandler;

class ClanHandler : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;

  std::string getClanInfo_url = "clan_info";
  std::string createClan_url = "create_clan";
  std::string joinClan_url = "join_clan";
  std::string leaveClan_url = "left_clan";
  std::string changeName_url = "clan_change_name";
  std::string invitePlayer_url = "league_invite";
  std::string nudgePlayer_url = "nudge";
  // Heads the team-code share text.
  std::string productUrl = "https://play.google.com/store/apps/details?id=com.quorvane.arena";

  ObjRef panel_notInClan, panel_inClan, upcomingPanel, loading_screen, clan_infoPanel, createClan_popUp,
      joinClan_popUp, avatar_popUp, leaveClan_panel, changeClanName_panel, nudgeTeamMates_panel, panel_head;
  engine::Ref<engine::Image> img_teamPhoto;
  engine::Ref<engine::Text> txt_clanMembers;
  ObjRef scrollRect_activeLeagues, scrollRect_completedLeagues, scrollRect_playerList, nudge_scrolRect;
  ObjRef activeRowTemplate, completedRowTemplate, memberRowTemplate, nudgeRowTemplate;
  ObjRef copiedToClipBoardMsg;
  engine::Ref<engine::Text> txt_ownMoney, txt_ownCoins;
  engine::Ref<Contest> contest;
  engine::Ref<MainTabHandler> tabHandler;
  engine::Ref<ErrorHandler> errorHandler;

  std::optional<ClanData> clan_data;
  std::optional<std::string> nudge_contestName, nudge_gameName;
  bool isProcessing = false;
  bool isFocus = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override { isFocus = hasFocus; }

  void BackButton();
  void OpenClanInfo();
  void CloseClanInfo();
  void OpenCreateClan();
  void CloseCreateClan();
  void OpenJoinClan();
  void CloseJoinClan();
  void OpenAvatarPopUp();
  void CloseAvatarSelection();
  void OpenLeaveClan();
  void CloseLeaveClanPopUp();
  void OpenChangeClanNamePanel();
  void CloseChangeClanName();
  void CloseNudgePanel();
  void CreateClan(engine::InputField* field);
  void JoinClan(engine::InputField* field);
  void LeaveClan();
  void ChangeClanName(engine::InputField* field);
  void ConfirmAvatar();

  void DisplayActiveLeagueData(const ClanData& data);
  void DisplayCompletedLeagueData(const ClanData& data);

  void ShareBtnPress(engine::Text* code);
  void BtnCopyToClipBoard(engine::Text* code);
  void OpenNudgePanel(const std::string& contestIdText);
  void InvitePlayer(const std::string& playerIdText);
  void NudgePlayer(const std::string& playerIdText);

  engine::Task RequestClanInfo();
  engine::Task RequestCreateClan(std::string name);
  engine::Task RequestJoinClan(std::string code);
  engine::Task RequestMembership(std::string endpoint, platform::Form form, ObjRef popup);
  engine::Task RequestLeaveClan();
  engine::Task RequestChangeName(std::string name);
  engine::Task RequestNudgePlayer(int otherPlayerId, std::string endpoint);
  engine::Task ShareRefCode(std::string code);
  void Delay();

  static constexpr const char* kShareMiddle = " Hey! Use this code to join my team. Let's win money together! ";
  static constexpr const char* kChooserTitle = "Share your new score";

 private:
  void Open(const ObjRef& panel);
  void Close(const ObjRef& panel);
  void ShowHead(const ClanData& d);
  void ShowMembers(const ClanData& d);
  void FillContestRow(engine::GameObject* row, const TeamContestRow& g, size_t i);
  void BindActiveRow(engine::GameObject* row, int i);
  void BindCompletedRow(engine::GameObject* row, int i);
  void BindMemberRow(engine::GameObject* row, int i);
  void BindNudgeRow(engine::GameObject* row, int i);
  // The recycled list on a list's content, its one kind of row added on first use.
  engine::RecycledList* RowsOf(const ObjRef& list, const ObjRef& rowTemplate, void (ClanHandler::*bind)(engine::GameObject*, int));
  // `path` is the picture's holder in a row and in its template (whose picture a row shows until its own is there).
  void LoadMemberPicture(engine::GameObject* row, const ObjRef& rowTemplate, std::string_view path, size_t i);
  // The records the lists' rows are bound from.
  TeamContestRow shownActive_, shownCompleted_;
  ClanData shownMembers_;  // its members only
  RowPictures memberPictures_;
  void SetNudgeNames(int contestId);
  bool shown_ = false;
  bool requestsPending_ = false;
};

}  // namespace arena
