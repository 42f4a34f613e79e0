/*
 * Returns objects to their pool: an instance hands itself to its owner, which parks and hides it,
 * and a spawned item does so once its top is below the spawner's bottom.
 */
#include "client/games/arcade/snake/Pool.h"

#include "client/games/arcade/snake/Spawner.h"

namespace arena::snake {

using namespace engine;

void PoolInstance::DestroyPoolInstance() {
  if (!canDestroy) return;
  if (pool) pool->DestroyPoolInstance(this);
  else engine::Destroy(gameObject());
  if (onDestroyPoolInstance) onDestroyPoolInstance();
}

void PoolBase::DestroyPoolInstance(PoolInstance* instance) {
  if (instance && instance->CanDestroy()) Park(instance);
}

void PoolBase::Park(PoolInstance* instance) {
  Transform& t = instance->transform();
  t.SetParent(&transform(), false);
  t.localPosition = Vector3::zero();
  // Set before the hook runs, so a return attempted from inside it fails CanDestroy() instead of
  // parking the instance twice.
  instance->destroyed = true;
  instance->OnDestroy_Pool();
  instance->gameObject()->SetActive(false);
}

void SpawnItem::FixedUpdate() {
  Spawner* spawner = Spawner::Instance();
  if (!spawner) {
    Debug::LogError("1");
    return;
  }
  if (Top() < spawner->Bottom()) DestroyPoolInstance();
}

}  // namespace arena::snake
