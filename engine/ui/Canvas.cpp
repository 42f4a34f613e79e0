/*
 * Finds canvases and group state by walking parent links upward from an object. Each canvas enters
 * a per-engine list as it wakes, and every read of that list first drops the entries whose canvas
 * is gone.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {
struct CanvasRegistry : EngineService {
  std::vector<Ref<Canvas>> canvases;
};
}  // namespace

std::vector<Ref<Canvas>>& LiveCanvases() {
  Engine* e = Engine::Current();
  auto* r = e->GetService<CanvasRegistry>();
  if (!r) r = e->AddService(std::make_unique<CanvasRegistry>());
  std::erase_if(r->canvases, [](const Ref<Canvas>& c) { return !c; });
  return r->canvases;
}

void Canvas::Awake() {
  EnsureRect(gameObject());
  LiveCanvases().push_back(this);
}

bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

GroupState GroupStateOf(const GameObject* go) {
  GroupState s;
  for (const GameObject* g = go; g; g = g->parent()) {
    auto* cg = g->GetComponent<CanvasGroup>();
    if (!cg || !cg->enabled()) continue;
    // Nested alphas of 0.5 and 0.5 give 0.25. A disabled group was skipped above, so its
    // ignoreParentGroups does not stop the walk.
    s.alpha *= cg->alpha;
    s.interactable = s.interactable && cg->interactable;
    s.blocksRaycasts = s.blocksRaycasts && cg->blocksRaycasts;
    if (cg->ignoreParentGroups) break;
  }
  return s;
}

Canvas* CanvasOf(const GameObject* go) {
  Canvas* found = nullptr;
  for (const GameObject* g = go; g; g = g->parent()) {
    if (auto* c = g->GetComponent<Canvas>()) {
      // Tested even after a nearer canvas was found: a disabled one higher up still hides the
      // object.
      if (!c->enabled()) return nullptr;
      if (!found) found = c;
    }
  }
  return found;
}

}  // namespace engine
