#pragma once
// The services an engine drives (input, web transport, preferences, physics,
// vendors), found by type, their hooks called in ascending order().
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Scene;

// A service the engine drives. Hooks run in ascending order().
class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual int order() const { return 0; }
  virtual void BeginFrame() {}
  virtual void AfterFixedStep() {}
  virtual void EndFrame() {}
  virtual void OnSceneLoaded(const Scene&) {}
  virtual void OnSceneUnloading(const Scene&) {}
  virtual void OnFocus(bool) {}
  virtual void OnPause(bool) {}
  virtual void OnQuit() {}
};

class ServiceHost {
 public:
  ServiceHost() = default;
  ServiceHost(const ServiceHost&) = delete;
  ~ServiceHost() { Clear(); }

  template <class T>
  T* Add(std::unique_ptr<T> service) {
    T* raw = service.get();
    byType_[typeid(T)] = raw;
    Insert(std::move(service));
    return raw;
  }
  template <class I, class T>
  T* AddAs(std::unique_ptr<T> service) {
    T* raw = Add<T>(std::move(service));
    byType_[typeid(I)] = raw;
    return raw;
  }
  template <class T>
  T* Get() const {
    auto it = byType_.find(typeid(T));
    return it == byType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Calls `hook` on each service in order. A hook may add services; those
  // added during the walk are called from the next walk on.
  template <class F>
  void Each(F&& hook) {
    for (size_t i = 0; i < services_.size(); ++i) hook(*services_[i]);
  }
  // Destroys the services, the last added first.
  void Clear();

 private:
  void Insert(std::unique_ptr<EngineService> s);
  std::vector<std::unique_ptr<EngineService>> services_;
  std::unordered_map<std::type_index, EngineService*> byType_;
};

}  // namespace engine
