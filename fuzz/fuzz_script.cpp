// The app's script reader: any text is read or refused with a reason.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto script = arena::Script::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!script && error.empty()) __builtin_trap();
  return 0;
}
