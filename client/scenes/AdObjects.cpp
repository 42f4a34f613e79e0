/*
 * Builds the one object that carries a scene's four ad managers and points three of them at the
 * screens they serve.
 */
#include "client/scenes/AdObjects.h"

#include "client/lobby/Contest.h"
#include "client/results/GameOver.h"

namespace arena {

AdManagers MakeAdManagers(engine::GameObject* parent) {
  engine::GameObject* g = engine::GameObject::New("AdsManager", parent);
  AdManagers m;
  m.fb = g->AddComponent<FacebookAdsManager>();
  m.mint = g->AddComponent<MintegralAdsManager>();
  m.admob = g->AddComponent<AdMobManager>();
  m.video = g->AddComponent<VideoAdsManager>();
  return m;
}

// The video manager takes no targets here. Passing null clears a target, so a later call fully
// replaces an earlier one.
void AdManagers::SetTargets(Contest* contest, GameOver* gameOver, engine::GameObject* gameOverPanel) const {
  fb->contest = contest;
  fb->gameOver = gameOver;
  fb->gameOver_panel = gameOverPanel;
  mint->contest = contest;
  mint->gameOver = gameOver;
  mint->gameOver_panel = gameOverPanel;
  admob->contest = contest;
  admob->gameOver = gameOver;
  admob->gameOver_panel = gameOverPanel;
}

}  // namespace arena
