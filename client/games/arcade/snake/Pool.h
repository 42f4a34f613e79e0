#pragma once
// The generic object pool of the snake field. Every object on the field is a
// PoolInstance: made once (a pool's pre-built `size` when its scene object
// wakes, one more whenever the pool runs dry), handed out, parked again and
// reused, last in first out. Nothing on the field is created or destroyed
// during play once the pools are warm.
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace arena::snake {

class PoolBase;

class PoolInstance : public engine::Component {
 public:
  PoolInstance() = default;
  // A copy made by a pool starts as a fresh instance: may be returned, not
  // parked, nobody listening, no pool until the pool sets it.
  PoolInstance(const PoolInstance& o) : Component(o) {}

  bool canDestroy = true;
  bool destroyed = false;  // parked in its pool
  // Raised after each return; the one listener is the head tracker (BallManager).
  std::function<void()> onDestroyPoolInstance;
  engine::Ref<PoolBase> pool;

  bool CanDestroy() const { return canDestroy && !destroyed; }
  void SetCanDestroy(bool v) { canDestroy = v; }
  bool PoolInstanceIsDestroyed() const { return destroyed; }
  void Initialize(PoolBase* owner) { pool = owner; }

  // Returns this object to its pool (destroys it when it has none).
  virtual void DestroyPoolInstance();
  // Called as the pool parks it.
  virtual void OnDestroy_Pool() {}
};

// A pooled object the spawner places; parked once its top is below the view.
class SpawnItem : public PoolInstance {
 public:
  virtual float Extent() const { return 0; }
  float Top() const { return transform().position().y + Extent(); }
  void FixedUpdate() override;
};

class PoolBase : public engine::Component {
 public:
  virtual void DestroyPoolInstance(PoolInstance* instance);

 protected:
  // Under the pool at local zero, parked, its hook called, hidden.
  void Park(PoolInstance* instance);
};

template <class T>
class Pool : public PoolBase {
 public:
  T* model = nullptr;  // the template, set in the builder
  int size = 0;        // instances to pre-build; one more for each made on demand
  std::vector<T*> destroyed;  // the parked instances, the latest last

  // The set-up; the factories call it once they are the registered copy.
  void SetUpPool() {
    if (!model) return;
    model->SetCanDestroy(false);
    model->gameObject()->SetActive(false);
    model->destroyed = true;
    destroyed.reserve(static_cast<size_t>(size) * 2 + 8);
    CreatePool();
  }

  void CreatePool() {
    for (int i = 0; i < size; ++i) DestroyPoolInstance(Make());
  }

  T* CreatePoolInstance() {
    T* instance = nullptr;
    if (destroyed.empty()) {
      instance = Make();
      ++size;
    } else {
      instance = destroyed.back();
      destroyed.pop_back();
      if (!instance->destroyed) engine::Debug::LogError("Pop an active object : " + instance->name());
    }
    instance->destroyed = false;
    instance->gameObject()->SetActive(true);
    return instance;
  }

  void DestroyPoolInstance(PoolInstance* instance) override {
    if (!instance || !instance->CanDestroy()) return;
    Park(instance);
    destroyed.push_back(static_cast<T*>(instance));
  }

 private:
  T* Make() {
    engine::GameObject* copy = engine::Instantiate(model->gameObject(), &transform());
    T* instance = copy->GetComponent<T>();
    instance->Initialize(this);
    return instance;
  }
};

}  // namespace arena::snake
