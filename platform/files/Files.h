#pragma once
// The app data folder and whole-file helpers. Failures come back with the
// system's message; nothing throws.
//
//   auto w = Files::WriteAllBytes(Files::persistentDataPath() + "/APK/qv.apk", bytes);
//   if (!w) Debug::Log("Error: " + w.error);
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace platform {

struct FileResult {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
  static FileResult Fail(std::string message) { return {false, std::move(message)}; }
};

struct ReadResult {
  bool ok = false;
  std::vector<uint8_t> bytes;
  std::string error;
  explicit operator bool() const { return ok; }
  std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

// The data folder of the live engine, installed as a service.
class DataFolder : public engine::EngineService {
 public:
  explicit DataFolder(std::string path, bool removeWhenDone = false)
      : path(std::move(path)), removeWhenDone_(removeWhenDone) {}
  ~DataFolder() override;
  std::string path;

 private:
  bool removeWhenDone_;
};

struct Files {
  // The DataFolder service's path, else the default: $XDG_DATA_HOME/arena or
  // ~/.local/share/arena. No trailing slash.
  static std::string persistentDataPath();
  static std::string DefaultDataPath();
  static FileResult CreateDirectory(const std::string& path);  // with parents; existing is fine
  // Creates the folder (and missing parents) and makes it readable by the
  // user alone (0700), also when it existed with a looser mode.
  static FileResult CreatePrivateDirectory(const std::string& path);
  // Writes to a temporary file beside the target, then renames it over the
  // target, so a reader never sees half a file. Creates no folders.
  static FileResult WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, int mode = 0644);
  static FileResult WriteAllText(const std::string& path, const std::string& text);
  static ReadResult ReadAllBytes(const std::string& path);
  static bool Exists(const std::string& path);  // file or folder
  static bool DirectoryExists(const std::string& path);
  static FileResult Delete(const std::string& path);
  static std::string DirectoryOf(const std::string& path);  // "" for a bare name
};

}  // namespace platform
