#pragma once
// Small pieces of world upkeep the 2D and 3D worlds share: the service
// lookup, the swap-remove of their indexed lists, the parents-first order of
// the pose write-back, and the one-hit-per-collider rule of RaycastAll.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Engine.h"

namespace engine::physics {

// The world service of the current engine, made on first use.
template <class World>
World& GetWorld() {
  Engine* e = Engine::Current();
  if (auto* w = e->GetService<World>()) return *w;
  return *e->AddService(std::make_unique<World>());
}
// Null while nothing has needed the world yet (or outside an engine).
template <class World>
World* FindWorld() {
  Engine* e = Engine::Current();
  return e ? e->GetService<World>() : nullptr;
}

// Removes list[index] in constant time by moving the last entry into its
// place. `indexOf(item)` is the int& where an item keeps its position; the
// moved entry's is updated and `index` (the removed item's own) becomes -1.
template <class T, class IndexOf>
void SwapRemove(std::vector<T*>& list, int& index, IndexOf indexOf) {
  T* last = list.back();
  list[static_cast<size_t>(index)] = last;
  indexOf(last) = index;
  list.pop_back();
  index = -1;
}

inline int DepthOf(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

// `order` becomes `bodies` sorted by depth, so a child's pose is written after
// whatever carried it. Most scenes nest no bodies, and skip the sort.
template <class Body, class Depth>
void ParentsFirst(const std::vector<Body*>& bodies, std::vector<Body*>& order, Depth depth) {
  order.assign(bodies.begin(), bodies.end());
  bool nested = false;
  for (const Body* rb : order) nested |= depth(rb) > 0;
  if (nested) std::sort(order.begin(), order.end(), [&](const Body* a, const Body* b) { return depth(a) < depth(b); });
}

// RaycastAll keeps one hit per collider, the nearest, nearest first; `along`
// gives a hit's place on the ray.
template <class Hit, class Along>
void KeepNearestPerCollider(std::vector<Hit>& hits, Along along) {
  std::sort(hits.begin(), hits.end(), [&](const Hit& a, const Hit& b) { return along(a) < along(b); });
  std::vector<Hit> unique;
  for (auto& h : hits)
    if (std::none_of(unique.begin(), unique.end(), [&](const Hit& u) { return u.collider == h.collider; }))
      unique.push_back(h);
  hits.swap(unique);
}

}  // namespace engine::physics
