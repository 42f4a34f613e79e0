/*
 * Reveals a named button on the game-over panel, and quietly does nothing in "LoginScene" or
 * without panel or child.
 */
#include "client/ads/AdCommon.h"

namespace arena::ads {

void ShowGameOverButton(engine::GameObject* gameOverPanel, std::string_view name) {
  if (engine::SceneManager::ActiveSceneName() == "LoginScene" || !gameOverPanel) return;
  if (engine::GameObject* button = gameOverPanel->FindChild(name)) button->SetActive(true);
}

}  // namespace arena::ads
