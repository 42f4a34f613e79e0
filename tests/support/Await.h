#pragma once
// Awaits a Future in a task owned by a throwaway component, for tests of
// services that answer asynchronously.
//
//   auto* w = Awaiter<GalleryPick>::Start(Gallery::Pick({}));
//   engine.Step(0.2);
//   ASSERT_TRUE(w->value);
#include <optional>

#include "engine/Engine.h"

namespace arena::test {

template <class T>
class Awaiter : public engine::Component {
 public:
  std::optional<T> value;
  static Awaiter* Start(engine::Future<T> future) {
    auto* a = engine::GameObject::New("Awaiter")->AddComponent<Awaiter>();
    a->StartTask(a->Wait(std::move(future)));
    return a;
  }

 private:
  engine::Task Wait(engine::Future<T> f) { value = co_await f; }
};

}  // namespace arena::test
