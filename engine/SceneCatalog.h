#pragma once
// The scenes an app registers, by name and build index, and the load that is
// requested for the end of the frame. Building, waking and tearing down a
// scene is the engine's; this part only knows which scenes there are.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Scene;

class SceneCatalog {
 public:
  using Builder = std::function<void(Scene&)>;

  // A second registration under a name replaces the builder, keeping its index.
  void Register(std::string name, Builder builder);
  int IndexOf(std::string_view name) const;  // -1 when no scene has that name
  int count() const { return static_cast<int>(scenes_.size()); }
  const std::string& NameAt(int index) const { return scenes_[index].first; }
  const Builder& BuilderAt(int index) const { return scenes_[index].second; }

  // The last request before the end of a frame wins.
  void Request(std::string name) { request_ = std::move(name); }
  std::optional<std::string> TakeRequest() { return std::exchange(request_, std::nullopt); }

 private:
  std::vector<std::pair<std::string, Builder>> scenes_;
  std::optional<std::string> request_;
};

}  // namespace engine
