#pragma once
// Text resources packed with the app and loaded by name, as a game kit loads
// its level files: every file under a client folder named "Resources" is
// compiled into the program under its path below that folder, without the
// extension ("client/games/arcade/match3/Resources/Levels/1.json" is
// "Levels/1").
//
//   if (auto text = Resources::LoadText("Levels/" + Fmt::Int(world + 1))) Parse(*text);
//
// A live engine may carry a ResourceOverrides service whose texts take the
// place of packed ones (tests give a level of their own, or a broken one).
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ServiceHost.h"

namespace arena {

struct Resources {
  // The text of the named resource, or nothing when there is none.
  static std::optional<std::string> LoadText(std::string_view name);
};

class ResourceOverrides : public engine::EngineService {
 public:
  std::map<std::string, std::string, std::less<>> texts;
};

}  // namespace arena
