// The JSON reader: any text parses without a crash, and every accessor of
// every node answers.
#include <cstdint>
#include <string_view>

#include "platform/json/JSON.h"

namespace {

void Walk(const platform::JSONNode& n, int depth) {
  (void)n.Value();
  (void)n.AsInt();
  (void)n.AsLong();
  (void)n.AsFloat();
  (void)n.AsDouble();
  (void)n.AsBool();
  (void)n.TryInt();
  (void)n.ToString();
  (void)n["status"].Value();
  (void)n[-1].Value();
  if (depth > 64) return;
  const int count = n.Count();
  for (int i = 0; i < count && i < 256; ++i) {
    if (n.IsObject()) Walk(n[n.KeyAt(i)], depth + 1);
    Walk(n[i], depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::JSONNode root = platform::JSON::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  Walk(root, 0);
  (void)root.ConversionFailed();
  return 0;
}
