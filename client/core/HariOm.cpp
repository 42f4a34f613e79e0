/*
 * Registers the scene change by name on waking, because Start schedules it through that name.
 */
#include "client/core/HariOm.h"

namespace arena {

void HariOm::Awake() {
  RegisterMethod("ChangeScene", [this] { ChangeScene(); });
}

void HariOm::Start() { Invoke("ChangeScene", kDelay); }

void HariOm::ChangeScene() { engine::SceneManager::LoadScene("LoginScene"); }

}  // namespace arena
