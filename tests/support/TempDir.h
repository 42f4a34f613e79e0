#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace platform_test {

// A fresh folder of a unique name ("<prefix>-XXXXXX") in the temporary
// folder, removed with everything in it when this goes: at the end of the
// scope, of the test or of the program, and on a failed assertion or an
// exception too. Tests and benchmarks make their folders only this way.
struct TempDir {
  std::string path;
  explicit TempDir(std::string_view prefix = "arena-test") {
    std::error_code ec;
    std::string t = (std::filesystem::temp_directory_path(ec) / (std::string(prefix) + "-XXXXXX")).string();
    path = !ec && mkdtemp(t.data()) ? t : std::string();
  }
  ~TempDir() {
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

}  // namespace platform_test
