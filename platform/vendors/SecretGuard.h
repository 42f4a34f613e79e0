#pragma once
// Keeps secrets out of what the app hands to outside services (analytics and
// app events). The app registers each secret as it learns it:
//
//   SecretGuard::Register("login token", token);
//   SecretGuard::Register("session salt", salt);
//   SecretGuard::Register("payout number", mobile);
//
// An event is refused when a parameter is named like a secret ("login_token",
// "salt", "mobile", ...) or when its name or a value holds a registered
// secret or a value of the protected store. Secrets shorter than 4
// characters are not matched: they cannot be told from ordinary values.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace platform {

using EventParams = std::map<std::string, std::string>;

class SecretGuard : public engine::EngineService {
 public:
  // `kind` says what it is, for the refusal's log line; a kind registered
  // again replaces its value (a refreshed push token).
  void Register(std::string kind, std::string value);
  void Forget(std::string_view kind);
  void Clear() { secrets_.clear(); }
  static bool IsSecretName(std::string_view parameterName);
  // Empty when the event may go; otherwise why not (naming the kind of
  // secret and the parameter, never the value).
  std::string Check(std::string_view eventName, const EventParams& params) const;

  static SecretGuard* Get();  // the live engine's guard, added on first use
  // Shorthands on the live guard.
  static void Remember(std::string kind, std::string value) {
    if (auto* g = Get()) g->Register(std::move(kind), std::move(value));
  }

 private:
  std::string Holds(std::string_view text) const;  // the kind held, or empty
  std::vector<std::pair<std::string, std::string>> secrets_;
};

}  // namespace platform
