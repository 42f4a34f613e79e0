/*
 * Decides whether an event may leave the app by comparing its name and parameters with known
 * secrets. Register keeps one value per kind, and Check runs each text through Holds, which
 * searches those values and then the protected store. Parameter names are also judged by their
 * wording alone.
 */
#include "platform/vendors/SecretGuard.h"

#include <memory>

#include "platform/prefs/SecureStore.h"

namespace platform {

namespace {

constexpr size_t kMinLength = 4;

std::string Normalised(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '_' || c == '-' || c == ' ' || c == '.') continue;
    out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  return out;
}

std::string DigitsOf(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A number of six digits or more also matches when written with blanks,
// dashes or a country prefix around it.
bool Contains(std::string_view text, std::string_view secret) {
  // Applied when matching, not when registering, so short values from the protected store are
  // skipped too.
  if (secret.size() < kMinLength) return false;
  if (text.find(secret) != std::string_view::npos) return true;
  // Digits are joined across the whole text: "+1 98 76-54" becomes "1987654", which contains the
  // secret "987654". Searching instead of comparing is what lets the prefix through.
  if (secret.size() >= 6 && AllDigits(secret)) return DigitsOf(text).find(secret) != std::string::npos;
  return false;
}

}  // namespace

void SecretGuard::Register(std::string kind, std::string value) {
  for (auto& [k, v] : secrets_)
    if (k == kind) {
      v = std::move(value);
      return;
    }
  secrets_.emplace_back(std::move(kind), std::move(value));
}

void SecretGuard::Forget(std::string_view kind) {
  std::erase_if(secrets_, [&](auto& s) { return s.first == kind; });
}

bool SecretGuard::IsSecretName(std::string_view parameterName) {
  // Case and separators are dropped first, so "Login-Token" becomes "logintoken" and matches
  // "token".
  std::string n = Normalised(parameterName);
  for (std::string_view part : {"token", "salt", "password", "secret", "mobile", "phone"})
    if (n.find(part) != std::string::npos) return true;
  // Needs the whole name, because as a fragment it would also hit harmless names such as "Hot
  // Price", normalised to "hotprice".
  return n == "otp";
}

std::string SecretGuard::Holds(std::string_view text) const {
  for (auto& [kind, value] : secrets_)
    if (Contains(text, value)) return kind;
  // The store is looked up but not created here; without an engine or a store, the registered
  // secrets alone decide.
  if (auto* e = engine::Engine::Current())
    if (auto* store = e->GetService<SecretStore>())
      for (auto& [key, value] : store->entries())
        if (Contains(text, value)) return "protected value \"" + key + "\"";
  return {};
}

std::string SecretGuard::Check(std::string_view eventName, const EventParams& params) const {
  if (auto kind = Holds(eventName); !kind.empty()) return "its name holds a " + kind;
  for (auto& [name, value] : params) {
    if (IsSecretName(name)) return "parameter \"" + name + "\" is named like a secret";
    if (auto kind = Holds(name); !kind.empty()) return "a parameter name holds a " + kind;
    // The name has passed Holds by now, so the message can quote it; the value is described only
    // by its kind.
    if (auto kind = Holds(value); !kind.empty()) return "parameter \"" + name + "\" holds a " + kind;
  }
  return {};
}

SecretGuard* SecretGuard::Get() {
  auto* e = engine::Engine::Current();
  if (!e) return nullptr;
  if (auto* g = e->GetService<SecretGuard>()) return g;
  return e->AddService(std::make_unique<SecretGuard>());
}

}  // namespace platform
