#pragma once
// The preference store: integers, floats and texts by key.
//
//   PlayerPrefs::SetInt("player_id", 7);
//   int id = PlayerPrefs::GetInt("player_id", 0);
//
// A value stored as one type and read as another gives the default. The
// facade forwards to the live engine's PrefsStore service; when none is
// installed an in-memory one is added on first use.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/Engine.h"

namespace platform {

class PrefsStore : public engine::EngineService {
 public:
  using Value = std::variant<int, float, std::string>;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;
  void SetInt(std::string_view key, int value) { Put(key, Value(value)); }
  void SetFloat(std::string_view key, float value) { Put(key, Value(value)); }
  void SetString(std::string_view key, std::string_view value) { Put(key, Value(std::string(value))); }
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Makes every change so far durable (a no-op in memory).
  virtual void Save() {}

  const std::unordered_map<std::string, Value>& values() const { return values_; }
  int order() const override { return 100; }  // EndFrame after the frame's other writers

 protected:
  // Change hooks for a persistent back end.
  virtual void Changed(const std::string& key, bool present) {}
  virtual void ClearedAll() {}
  std::unordered_map<std::string, Value> values_;

 private:
  void Put(std::string_view key, Value v);
};

class MemoryPrefs final : public PrefsStore {};

struct PlayerPrefs {
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();
  static PrefsStore* store();  // nullptr without a live engine
};

}  // namespace platform
