#include "client/core/Resources.h"

#include "engine/Engine.h"

namespace arena {

// Defined in the source the build generates from the Resources folders.
std::optional<std::string_view> PackedResource(std::string_view name);

std::optional<std::string> Resources::LoadText(std::string_view name) {
  if (engine::Engine* e = engine::Engine::Current())
    if (auto* o = e->GetService<ResourceOverrides>()) {
      auto it = o->texts.find(name);
      if (it != o->texts.end()) return it->second;
    }
  if (auto packed = PackedResource(name)) return std::string(*packed);
  return std::nullopt;
}

}  // namespace arena
