/*
 * Plays out Facebook start-up, log-in and app events from scripted settings, giving delayed
 * answers through Later. Init has to succeed before ActivateApp counts or a log-in can go through.
 * A successful log-in fills the token that CurrentAccessToken returns and registers it with the
 * SecretGuard, which LogAppEvent consults.
 */
#include "platform/vendors/Facebook.h"

#include <memory>

namespace platform {

engine::Future<bool> FacebookSdk::Init() {
  Record("Init");
  engine::Promise<bool> promise;
  auto future = promise.GetFuture();
  Later(initDelay, [this, promise]() mutable {
    // initFails is read when the delay runs out, so setting it after the call still counts.
    if (!initFails) initialized_ = true;
    promise.Resolve(initialized_);
  });
  return future;
}

void FacebookSdk::ActivateApp() {
  Record("ActivateApp");
  if (!initialized_) {
    engine::Debug::Log("Facebook: ActivateApp before Init completed");
    return;
  }
  ++activations_;
}

engine::Future<FacebookLoginResult> FacebookSdk::LogInWithReadPermissions(std::vector<std::string> permissions) {
  Record("LogInWithReadPermissions", permissions);
  engine::Promise<FacebookLoginResult> promise;
  auto future = promise.GetFuture();
  if (!initialized_) {
    FacebookLoginResult r;
    r.error = "Facebook is not initialised";
    Later(0, [promise, r]() mutable { promise.Resolve(r); });
    return future;
  }
  // Copied at the call, so changing nextLogin while this log-in waits affects later ones only.
  LoginScript script = nextLogin;
  Later(script.delay, [this, promise, script, permissions]() mutable {
    FacebookLoginResult r;
    switch (script.outcome) {
      case LoginScript::Outcome::Success:
        loggedIn_ = true;
        token_ = {script.token, script.userId, permissions};
        r.accessToken = token_;
        // Registered before the promise resolves, so the guard knows the token before the caller
        // receives it.
        SecretGuard::Remember("Facebook access token", script.token);
        break;
      case LoginScript::Outcome::Cancel: r.cancelled = true; break;
      case LoginScript::Outcome::Error: r.error = script.error; break;
    }
    promise.Resolve(r);
  });
  return future;
}

void FacebookSdk::LogOut() {
  Record("LogOut");
  loggedIn_ = false;
  token_ = {};
}

bool FacebookSdk::LogAppEvent(const std::string& name, std::optional<double> valueToSum, const EventParams& params) {
  const SecretGuard* guard = SecretGuard::Get();
  std::string why = guard ? guard->Check(name, params) : std::string();
  if (!why.empty()) {
    engine::Debug::Log("Facebook app event refused: " + why);
    return false;
  }
  // Recorded only after the guard agrees, so a refused event leaves no trace in the call record.
  Record("LogAppEvent", {name});
  appEvents_.push_back({name, valueToSum, params});
  return true;
}

FacebookSdk* FacebookSdk::Get() {
  auto* e = engine::Engine::Current();
  if (!e) return nullptr;
  if (auto* s = e->GetService<FacebookSdk>()) return s;
  return e->AddService(std::make_unique<FacebookSdk>());
}

}  // namespace platform
