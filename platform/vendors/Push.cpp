/*
 * Simulates a device that registers for push messages, hands its token to listeners and passes on
 * incoming messages. The first token listener starts the registration timer, and RefreshToken
 * starts another that overrides it. Both end in Registered, which raises the token to the
 * listeners.
 */
#include "platform/vendors/Push.h"

#include <memory>

#include "platform/vendors/SecretGuard.h"

namespace platform {

PushMessaging::PushMessaging(std::string token, double tokenDelay)
    : VendorStandIn("PushMessaging"), token_(std::move(token)), tokenDelay_(tokenDelay) {}

void PushMessaging::Registered() {
  if (neverRegisters) return;
  registered_ = true;
  // The guard learns the token before listeners do, so one that logs it at once is already
  // refused.
  SecretGuard::Remember("push token", token_);
  tokenListeners_.Raise(token_);
}

Subscription PushMessaging::OnTokenReceived(std::function<void(const std::string& token)> handler) {
  Record("OnTokenReceived");
  if (registered_) {
    // Late listener: only this one hears the current token, next frame.
    auto shared = std::make_shared<std::function<void(const std::string&)>>(handler);
    // The listener list holds the owning reference, so the delayed call does nothing once the
    // handler has been removed from it.
    std::weak_ptr<std::function<void(const std::string&)>> weak = shared;
    auto sub = tokenListeners_.Add([shared](const std::string& t) { (*shared)(t); });
    Later(0, [this, weak] {
      if (auto h = weak.lock()) (*h)(token_);
    });
    return sub;
  }
  auto sub = tokenListeners_.Add(std::move(handler));
  if (!scheduled_) {
    scheduled_ = true;
    // With a 1 s delay, a refresh at 0.5 s raises generation_ from 0 to 1; the timer firing at 1 s
    // still holds 0 and delivers nothing.
    uint64_t gen = generation_;
    Later(tokenDelay_, [this, gen] {
      if (gen == generation_) Registered();
    });
  }
  return sub;
}

Subscription PushMessaging::OnMessageReceived(std::function<void(const PushMessage&)> handler) {
  Record("OnMessageReceived");
  return messageListeners_.Add(std::move(handler));
}

void PushMessaging::RefreshToken(std::string token, double delay) {
  Record("RefreshToken");
  uint64_t gen = ++generation_;
  // Keeps a first listener that subscribes during the wait from starting its own registration.
  scheduled_ = true;
  Later(delay, [this, gen, token = std::move(token)] {
    if (gen != generation_) return;
    token_ = token;
    Registered();
  });
}

void PushMessaging::Deliver(PushMessage message) {
  Later(0, [this, message = std::move(message)] { messageListeners_.Raise(message); });
}

PushMessaging* PushMessaging::Get() {
  auto* e = engine::Engine::Current();
  if (!e) return nullptr;
  if (auto* s = e->GetService<PushMessaging>()) return s;
  return e->AddService(std::make_unique<PushMessaging>());
}

}  // namespace platform
