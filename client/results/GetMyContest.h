#pragma once
// The my-contests tab: the player's active contests (running, or ended and
// awaiting their result) and completed ones, fetched each time the panel is
// shown; the completed list pages through the server's history with a
// load-more row at its end. Opening the completed list marks the contests
// that ended since the last look as seen.
#include <string>
#include <utility>
#include <vector>

#include "client/results/LeaderBoardData.h"
#include "engine/Engine.h"
#include "engine/Task.h"
#include "engine/ui/Graphic.h"
#include "platform/http/Form.h"

namespace engine {
class RecycledList;
}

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
  void AddCompletedPage(const MyContestData& page, int markedNew);
  void FillCommon(engine::GameObject* row, const MyContestData& d, int i);
  void BindActive(engine::GameObject* row, int i);
  void BindCompleted(engine::GameObject* row, int item, bool markedNew);
  void BindLoadMore(engine::GameObject* row);
  engine::GameObject* List(const ObjRef& panel) const;  // the rows' parent
  engine::GameObject* EmptyText(const ObjRef& panel) const;
  // The recycled rows of the active and the completed list, their kinds added on first use.
  engine::RecycledList* ActiveRows();
  engine::RecycledList* CompletedRows();

  enum CompletedKind { kCompletedRow, kNewResultRow, kLoadMoreRow };
  engine::Ref<engine::RecycledList> activeRows_, completedRows_;
  // The completed list's pages as they came, and per contest row its page and place in it.
  std::vector<MyContestData> completedPages_;
  std::vector<std::pair<int, int>> completedAt_;
  bool noMoreData_ = false;  // the last page asked for was empty
};

}  // namespace arena
