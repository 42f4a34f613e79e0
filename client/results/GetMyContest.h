#pragma once
// The my-contests tab: the player's active contests (running, or ended and
// awaiting their result) and completed ones, fetched each time the panel is
// shown; the completed list pages through the server's history with a
// load-more row at its end. Opening the completed list marks the contests
// that ended since the last look as seen.
#include <string>

#include "client/results/LeaderBoardData.h"
#include "engine/Engine.h"
#include "engine/Task.h"
#include "engine/ui/Graphic.h"
#include "platform/http/Form.h"

namespace arena {

class Contest;
class ErrorHandler;
class MainTabHandler;

class GetMyContest : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;

  std::string getActiveContest_url = "get_my_contests";
  std::string getCompletedContest_url = "get_my_contests_comp";
  std::string notification_read = "new_contest_read";
  platform::Form form;
  MyContestData activeContestData, completedContestData, loadMoreData;
  int index = 0;
  bool isActiveLoaded = false;
  bool isCompletedLoaded = false;

  ObjRef tab_active, tab_completed;
  ObjRef active_panel, completed_panel;  // first child: "scrolRect" and "Text"
  ObjRef activeRowTemplate, completedRowTemplate, loadMoreTemplate;
  ObjRef loading_screen;
  ObjRef error_popUp;  // "Panel/Text"
  ObjRef active_loader, completed_loader;
  engine::Ref<Contest> contest;
  engine::Ref<engine::Text> txt_ownMoney, txt_ownCoins;
  ObjRef contestEnd_notification1, contestEnd_notification2;
  engine::Ref<ErrorHandler> errorHandler;
  engine::Ref<MainTabHandler> tabHandler;

  void ShowActive();
  void ShowCompleted();
  void LoadMore();
  void BackButton();
  MyContestData ProcessJson(const std::string& body, int kind);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  enum class Kind { Active, Completed, LoadMore };
  engine::Task ReqActiveContest();
  engine::Task ReqCompletedContest(int pageIndex);
  engine::Task ReqLoadMore(int pageIndex);
  engine::Task NotificationRead();
  engine::Task OpenActive();
  engine::Task OpenCompleted();
  engine::Task Request(Kind kind, int pageIndex);
  void AddMoreData(const MyContestData& page);
  void FillCommon(engine::GameObject* row, const MyContestData& d, int i);
  void FillCompleted(engine::GameObject* row, const MyContestData& d, int i);
  engine::GameObject* List(const ObjRef& panel) const;  // the rows' parent
  engine::GameObject* EmptyText(const ObjRef& panel) const;
  void ClearList(const ObjRef& panel);
  engine::GameObject* AddRow(const ObjRef& panel, const ObjRef& rowTemplate);
};

}  // namespace arena
