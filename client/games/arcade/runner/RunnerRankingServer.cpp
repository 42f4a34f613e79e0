/*
 * Sends a run's totals to a ranking server and keeps the country's players it returns as rivals to
 * chase. SendScore starts PostScore, which awaits its own request and then RequestCountryRanking.
 * A good answer replaces three parallel lists, and LateUpdate then checks them in each frame
 * against Modules::scorePlayer. The label and its box are touched only when the chosen index
 * changes, which shownRival_ remembers.
 */
#include "client/games/arcade/runner/RunnerRankingServer.h"

#include <cmath>
#include <cstdio>

#include "client/games/arcade/runner/Modules.h"
#include "client/games/arcade/runner/RunnerSaveStore.h"
#include "platform/device/DeviceInfo.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/vendors/SecretGuard.h"

namespace arena::runner {

using namespace engine;

RunnerRankingServer* RunnerRankingServer::instance = nullptr;

void RunnerRankingServer::Awake() { instance = this; }

void RunnerRankingServer::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void RunnerRankingServer::SendScore() {
  if (urlServer.empty() || Modules::countryEnemy != 1) return;
  StartTask(PostScore());
}

Task RunnerRankingServer::PostScore() {
  const std::string id = platform::DeviceInfo::deviceUniqueIdentifier();
  // Leaving here skips both requests, so the rivals already held stay as they are.
  if (id.empty() || id == "Null") co_return;
  // The identifier names the device: it may go to the ranking server in the
  // form (never logged) but never into an analytics event.
  platform::SecretGuard::Remember("device identifier", id);
  // The protected read gives an empty string when the stored country fails its check, so an
  // altered value goes out as "Null", just like a missing one.
  std::string country = RunnerSaveStore::GetString(kCodeCountry, true);
  if (country.empty()) country = "Null";
  platform::Form f;
  f.AddField("table", table);
  f.AddField("idUser", id);
  f.AddField("name", Modules::fbName);
  f.AddField("avatar", Modules::fbLinkAvatar.empty() ? std::string("Null") : Modules::fbLinkAvatar);
  // Rounded to the nearest whole number with halves away from zero: 1234.5 is sent as 1235.
  f.AddField("score", std::lround(Modules::totalScore));
  f.AddField("country", country);
  f.AddField("win", Modules::winNow);
  f.AddField("lose", Modules::loseNow);
  f.AddField("fail", Modules::failNow);
  platform::WebResult posted = co_await platform::Web().Post(urlServer + urlPostScore, std::move(f));
  // A failed post is only logged. The ranking is still requested, as rivals can be shown without
  // this score having arrived.
  if (!posted.ok()) Debug::Log("runner ranking: the score post failed: " + posted.error);
  co_await RequestCountryRanking(country);
}

Task RunnerRankingServer::RequestCountryRanking(std::string country) {
  platform::Form f;
  f.AddField("table", table);
  f.AddField("limit", limit);
  f.AddField("country", country);
  platform::WebResult r = co_await platform::Web().Post(urlServer + urlCountryRanking, std::move(f));
  // Both this exit and the status check come before the lists are cleared, so a failed answer
  // leaves the last good rivals on show.
  if (!r.ok()) co_return;
  platform::JSONNode answer = platform::JSON::Parse(r.text);
  if (answer["status"].ValueView() != "OK") co_return;
  platform::JSONNode players = answer["players"];
  // One index picks the same player in all three lists, so they must be cleared and filled
  // together.
  listRivalName.clear();
  listRivalAvatar.clear();
  listRivalScore.clear();
  for (int i = 0; i < players.Count(); ++i) {
    platform::JSONNode p = players[i];
    listRivalName.push_back(p["name"].Value());
    listRivalAvatar.push_back(p["avatar"].Value());
    listRivalScore.push_back(p["score"].AsInt());
  }
  // -2 is neither an index nor the -1 for no rival, so ShowRival cannot return early. Without it,
  // a new player at the same index as the old one would leave the old name on the label.
  shownRival_ = -2;
  ShowRival();
}

// Scans the whole list instead of relying on its order, and the strict comparison keeps the first
// of two equal scores. With a player score of 1500 and named rivals at 3000, 1800 and 1200, it
// returns index 1.
int RunnerRankingServer::NextRival() const {
  int best = -1;
  for (int i = 0; i < static_cast<int>(listRivalScore.size()); ++i)
    if (listRivalName[static_cast<size_t>(i)] != "Null" && !listRivalName[static_cast<size_t>(i)].empty() &&
        static_cast<float>(listRivalScore[static_cast<size_t>(i)]) > Modules::scorePlayer &&
        (best < 0 || listRivalScore[static_cast<size_t>(i)] < listRivalScore[static_cast<size_t>(best)]))
      best = i;
  return best;
}

void RunnerRankingServer::ShowRival() {
  if (!txt_rival) return;
  const bool running = Modules::statusGame == StatusGame::play || Modules::statusGame == StatusGame::start;
  // Outside play and start the index is forced to -1, which hides the box until the next run.
  const int next = running ? NextRival() : -1;
  if (next == shownRival_) return;  // the text changes only when the rival does
  shownRival_ = next;
  if (rivalBox) rivalBox->SetActive(next >= 0);
  if (next < 0) return;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%07d", listRivalScore[static_cast<size_t>(next)]);
  txt_rival->text = listRivalName[static_cast<size_t>(next)] + " " + digits;
}

void RunnerRankingServer::LateUpdate() { ShowRival(); }

}  // namespace arena::runner
