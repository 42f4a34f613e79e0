#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform_test {

// A fresh folder of a unique name in the temporary folder, removed with everything in it afterwards.
struct TempDir {
  std::string path;
  TempDir() {
    std::string t = (std::filesystem::temp_directory_path() / "arena-test-XXXXXX").string();
    path = mkdtemp(t.data()) ? t : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

}  // namespace platform_test
