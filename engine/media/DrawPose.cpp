/*
 * Keeps, for each interpolated body, the poses before and after its latest fixed step, and blends
 * them when drawing. StepFrom must come before StepTo in a step; Adjust then uses the pair for the
 * body and for objects below it in the hierarchy. Forget removes the entry when a body leaves and
 * keeps its map node for reuse.
 */
#include "engine/media/DrawPose.h"

#include <algorithm>

#include "engine/media/MediaState.h"

namespace engine {

void DrawPoses::StepFrom(const GameObject* body, Vector3 p, Quaternion q) {
  auto& m = MediaState::Get();
  auto it = m.drawPoses.find(body);
  if (it == m.drawPoses.end()) {
    if (m.spareDrawPoses.empty()) {
      it = m.drawPoses.emplace(body, MediaState::DrawPose{}).first;
    } else {
      // A map node taken out earlier is given a new key and put back, which saves an allocation.
      // Its old poses are cleared first, so valid starts false.
      auto node = std::move(m.spareDrawPoses.back());
      m.spareDrawPoses.pop_back();
      node.key() = body;
      node.mapped() = {};
      it = m.drawPoses.insert(std::move(node)).position;
    }
  }
  auto& pose = it->second;
  pose.fromPos = p;
  pose.fromRot = q;
  pose.stepping = true;
}

void DrawPoses::StepTo(const GameObject* body, Vector3 p, Quaternion q) {
  auto& poses = MediaState::Get().drawPoses;
  auto it = poses.find(body);
  // A StepTo without a matching StepFrom is ignored, so a pose pair is never half filled.
  if (it == poses.end() || !it->second.stepping) return;
  it->second.toPos = p;
  it->second.toRot = q;
  it->second.stepping = false;
  it->second.valid = true;
}

void DrawPoses::Forget(const GameObject* body) {
  // bodies also leave while their engine shuts down: never install state then
  Engine* e = Engine::Current();
  auto* m = e ? e->GetService<MediaState>() : nullptr;
  if (!m) return;
  constexpr size_t kSpares = 64;
  // Once 64 spares are held, the extracted node is simply freed at the end of this statement.
  if (auto node = m->drawPoses.extract(body); node && m->spareDrawPoses.size() < kSpares) {
    if (m->spareDrawPoses.capacity() == 0) m->spareDrawPoses.reserve(kSpares);
    m->spareDrawPoses.push_back(std::move(node));
  }
}

void DrawPoses::Adjust(const GameObject* object, Vector3& position, Quaternion& rotation) {
  auto& poses = MediaState::Get().drawPoses;
  if (poses.empty()) return;
  // Only the nearest recorded body counts; if its pose is unusable, the search ends without trying
  // bodies higher up.
  for (const GameObject* g = object; g; g = g->parent()) {
    auto it = poses.find(g);
    if (it == poses.end()) continue;
    const auto& pose = it->second;
    const Transform& t = g->transform();
    const Vector3 bodyPos = t.position();
    const Quaternion bodyRot = t.rotation();
    // moved by code after the step (a teleport, a reset): draw where it is
    if (!pose.valid || !(bodyPos == pose.toPos) || !(bodyRot == pose.toRot)) return;
    const auto& clock = Engine::Current()->clock;
    const float step = clock.fixedDeltaTime;
    // With a step of 0.02, a time of 1.03 and a fixed time of 1.02, k is 0.5, halfway. A step of
    // zero draws the end pose.
    const float k = step > 0 ? std::clamp(static_cast<float>((clock.time - clock.fixedTime) / step), 0.f, 1.f) : 1.f;
    const Vector3 drawnPos = Vector3::Lerp(pose.fromPos, pose.toPos, k);
    const Quaternion drawnRot = Quaternion::Slerp(pose.fromRot, pose.toRot, k);
    // the object keeps its place relative to the body
    const Quaternion turn = drawnRot * bodyRot.Inverse();
    // The offset from the body is turned by the same rotation that takes the body's real pose to
    // its drawn one.
    position = drawnPos + turn * (position - bodyPos);
    rotation = turn * rotation;
    return;
  }
}

}  // namespace engine
