#pragma once
// The protected store for app secrets (the login token).
//
//   SecureStore::Set("login_token", token);
//   std::string t = SecureStore::Get("login_token");
//
// The real back end seals the whole store with libsodium (XSalsa20-Poly1305)
// under a random key kept in a file only the user can read (mode 0600,
// created on first use). Nothing secret is written in the clear.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Engine.h"

namespace platform {

class SecretStore : public engine::EngineService {
 public:
  std::string Get(std::string_view key, std::string_view defaultValue = {}) const;
  bool Has(std::string_view key) const;
  void Set(std::string_view key, std::string_view value);
  void Delete(std::string_view key);
  void DeleteAll();
  const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }

 protected:
  virtual void Persist() {}
  std::map<std::string, std::string, std::less<>> entries_;
};

class MemorySecrets final : public SecretStore {};

class SodiumSecrets final : public SecretStore {
 public:
  // `storePath` holds the sealed entries, `keyPath` the key. An unreadable or
  // tampered store is moved aside with a log line and a fresh one started.
  static std::unique_ptr<SodiumSecrets> Open(const std::string& storePath, const std::string& keyPath);
  ~SodiumSecrets() override;
  bool usable() const { return keyReady_; }

 protected:
  void Persist() override;

 private:
  SodiumSecrets() = default;
  bool LoadKey();
  void LoadStore();
  std::string storePath_, keyPath_;
  unsigned char key_[32] = {};
  bool keyReady_ = false;
};

struct SecureStore {
  static std::string Get(std::string_view key, std::string_view defaultValue = {});
  static bool Has(std::string_view key);
  static void Set(std::string_view key, std::string_view value);
  static void Delete(std::string_view key);
  static void DeleteAll();
  static SecretStore* store();  // in-memory one added on first use
};

}  // namespace platform
