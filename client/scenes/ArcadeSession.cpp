/*
 * Builds the hidden end screen, the session object and its panels, and returns pointers to the end
 * screen and the session component.
 */
#include "client/scenes/ArcadeSession.h"

#include "client/results/GameOver.h"
#include "client/scenes/AdObjects.h"
#include "client/scenes/GameOverPanels.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;

ArcadeSession BuildArcadeSession(GameObject* root) {
  ArcadeSession s;
  s.endScreen = MakeRect("GameOverScreen", root, UiRect::Stretch())->gameObject();
  MakeText("txt_submitting", s.endScreen, UiRect::TopLeft(0, 1180, 720, 48), "Sending your score...",
           Style::smallSize, Style::textSecondary(), TextAnchor::MiddleCenter);
  s.endScreen->SetActive(false);
  // Created without a parent, so it is not tied to the canvas. The panels come last because they
  // need both the session component and the ad managers.
  GameObject* session = GameObject::New("GameOverManager");
  AdManagers ads = MakeAdManagers(session);
  s.gameOver = session->AddComponent<GameOver>();
  BuildGameOverPanels(root, s.gameOver, ads);
  return s;
}

}  // namespace arena
