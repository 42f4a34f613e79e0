/*
 * A ball handed back waits on returning_ until Park switches it off and moves it to spare_, and
 * Release takes from spare_ before it copies the template.
 */
#include "client/games/cricket/BallPool.h"

namespace arena {

using namespace engine;

void BallPool::Return(GameObject* b) {
  // A ball listed twice would be parked twice and later handed out for two deliveries.
  if (!b || Returning(b)) return;
  returning_.emplace_back(b);
}

bool BallPool::Returning(const GameObject* b) const {
  for (auto& r : returning_)
    if (r.get() == b) return true;
  return false;
}

void BallPool::Park() {
  for (auto& r : returning_)
    if (GameObject* b = r.get()) {
      b->SetActive(false);
      spare_.emplace_back(b);
    }
  returning_.clear();
}

GameObject* BallPool::TakeSpare() {
  while (!spare_.empty()) {
    GameObject* b = spare_.back().get();
    // Popped before the test, so an entry whose reference has gone null is dropped and the search
    // goes on.
    spare_.pop_back();
    if (b) return b;
  }
  return nullptr;
}

BallPool::Released BallPool::Release(Component& machine, Rigidbody2D* tmpl, const FloatRange& height,
                                     const FloatRange& spin, const FloatRange& velocity) {
  Transform& t = machine.transform();
  const Vector3 release = t.position() + t.up() * height.GetRandom();
  const float s = spin.GetRandom();
  const float v = velocity.GetRandom();
  // Tested after the three draws, so a missing template still uses up the same random numbers.
  if (!tmpl) return {};
  GameObject* copy = TakeSpare();
  const bool reused = copy != nullptr;
  if (reused) {
    copy->layer = tmpl->gameObject()->layer;
    copy->transform().SetPosition(release);
    copy->transform().SetRotation(Quaternion::identity());
  } else {
    copy = Instantiate(tmpl->gameObject(), release, Quaternion::identity());
  }
  copy->SetActive(true);
  auto* body = copy->GetComponent<Rigidbody2D>();
  if (body) {
    body->SetAngularVelocity(s);
    const Vector3 r = t.right() * (-v);
    body->SetVelocity(Vector2(r.x, r.y));
  }
  return {body, reused};
}

}  // namespace arena
