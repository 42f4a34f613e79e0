/*
 * Lists the scores of one player in one contest when its panel is enabled. OnEnable reads the two
 * ids from labels in the panel, so they must be written before the panel is switched on. It then
 * raises the spinner and starts the request, whose answer ProcessJson turns into the record that
 * DisplayData draws.
 */
#include "client/results/AccumulatedScore.h"

#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/results/ResultScreens.h"
#include "client/wallet/WalletCommon.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/text/Fmt.h"

namespace arena {

namespace {

// A label reading 12 gives 12. A missing label or a text that is not a whole number gives 0, and
// the request still goes out with that 0.
int IdIn(engine::GameObject* panel, const char* name) {
  engine::Text* t = wallet::TextAt(panel, name);
  return static_cast<int>(platform::ParseWholeNumber(t ? t->text : std::string()).value_or(0));
}

}  // namespace

void AccumulatedScore::OnEnable() {
  const int playerId = IdIn(gameObject(), "txt_playerId");
  const int contestId = IdIn(gameObject(), "txt_contestId");
  wallet::SetActive(loading_screen.get(), true);
  StartTask(RequestAccumulatedScore(playerId, contestId));
}

engine::Task AccumulatedScore::RequestAccumulatedScore(int playerId, int contestId) {
  GameManager* gm = GameManager::instance;
  // The form is a member, so it is made anew to drop the fields of the previous opening.
  form = platform::Form();
  // The listed player's id, the viewer's token.
  form.AddField("player_id", playerId);
  form.AddField("contest_id", contestId);
  form.AddField("login_token", gm ? gm->LOGIN_TOKEN : std::string());
  form.AddField("version_no", gm ? gm->VERSION_NO : 0);
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(getAccumulated_score_url), form);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError("Something went wrong");
    co_return;
  }
  userScore = ProcessJson(r.text);
  if (userScore.success) {
    DisplayData(userScore);
    wallet::SetActive(loading_screen.get(), false);
    co_return;
  }
  if (errorHandler) errorHandler->HandleError(r.text);
  // When the handler shows a popup for this answer the spinner is left up; otherwise it is lowered
  // here.
  if (!results::ErrorShowsPopup(r.text)) wallet::SetActive(loading_screen.get(), false);
}

UserScore AccumulatedScore::ProcessJson(const std::string& body) {
  UserScore s;
  platform::JSONNode root = platform::JSON::Parse(body);
  // For a word other than success the record stays empty and the caller passes the raw body to the
  // error handler instead.
  if (root["status"].Value() != "success") return s;
  s.success = true;
  s.error = root["error"].Value();
  platform::JSONNode scores = root["scores"];
  for (int i = 0; i < scores.Count(); ++i) s.score.push_back(scores[i]["score"].Value());
  return s;
}

void AccumulatedScore::DisplayData(const UserScore& s) {
  engine::GameObject* list = content.get();
  if (!list) return;
  // Old rows go before the template is tested, so without a template the list ends empty. Counting
  // down keeps the remaining indices valid.
  for (int i = list->transform().childCount() - 1; i >= 0; --i)
    engine::Destroy(list->transform().GetChild(i)->gameObject());
  if (!rowTemplate) return;
  for (size_t i = 0; i < s.score.size(); ++i) {
    engine::GameObject* row = engine::Instantiate(rowTemplate.get(), &list->transform());
    if (!row) continue;
    // Switched on so that the copy shows whatever active state the template was left in.
    row->SetActive(true);
    wallet::SetChildText(row, "sr_no", platform::Fmt::Int(static_cast<int64_t>(i) + 1) + ".");
    wallet::SetChildText(row, "score", s.score[i]);
  }
}

}  // namespace arena
