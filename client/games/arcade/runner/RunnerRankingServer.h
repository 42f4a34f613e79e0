#pragma once
// The runner's own ranking server, outside the system: at each reset of the
// run the device's best score goes to its post-score address, then the
// country's best runners come back as the rivals shown during runs. Nothing
// here reaches the platform's game server or the session component.
//
//   ranking->urlServer = config.rankingServerUrl;   // empty: nothing is sent
//   ranking->SendScore();                           // PageMainGame at each reset
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Task.h"
#include "engine/ui/Graphic.h"

namespace arena::runner {

class RunnerRankingServer : public engine::Component {
 public:
  static RunnerRankingServer* instance;

  std::string urlServer;  // base address, ending in "/"
  std::string urlPostScore = "post_score";
  std::string urlCountryRanking = "country_ranking";
  std::string table = "useFerrowick";
  std::string limit = "30";

  // The country's runners from the last answer, best first.
  std::vector<std::string> listRivalName, listRivalAvatar;
  std::vector<int> listRivalScore;
  // The rival to pass next, shown during runs ("Diya 0001800").
  engine::Ref<engine::Text> txt_rival;
  engine::Ref<engine::GameObject> rivalBox;  // hidden when there is no one to chase

  void SendScore();
  engine::Task PostScore();
  engine::Task RequestCountryRanking(std::string country);
  // Index of the rival the run is chasing now (the lowest score above the
  // player's), -1 when every rival is passed or none is known. Nameless
  // runners ("Null": no Facebook name, this device among them) are not chased.
  int NextRival() const;

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void ShowRival();
  int shownRival_ = -2;
};

}  // namespace arena::runner
