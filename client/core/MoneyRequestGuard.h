#pragma once
// Keeps a request that moves money (a withdrawal, a paid contest join) from
// being paid twice. A screen holds one guard per kind of money request:
//
//   MoneyRequestGuard guard;                        // a member of the screen
//
//   void OnTap() {
//     if (guard.NeedsCheck()) { StartTask(CheckBalance()); return; }   // never a send
//     auto ticket = guard.TryBegin();
//     if (!ticket) return;                          // one is in flight: no second post
//     StartTask(Send(std::move(ticket)));
//   }
//   Task Send(MoneyRequestGuard::Ticket ticket) {
//     WebResult r = co_await Web().Post(...);
//     if (MoneyRequestGuard::IsLost(r)) { ticket.Lost(); show kCheckingText; start CheckBalance(); co_return; }
//     ticket.Answered();                            // the server spoke: its answer holds
//     ...
//   }
//   Task CheckBalance() {
//     auto check = guard.BeginCheck();              // empty when none is due or one runs
//     if (!check) co_return;
//     WebResult r = co_await Web().Post(balance endpoint ...);
//     if (balance read) check.Answered(); else check.Lost();   // still unknown: check again later
//   }
//
// A lost answer (a transport failure after the server may have acted) leaves
// the outcome unknown; so does a ticket dropped before its answer came (the
// task ended with the screen). While the outcome is unknown the guard refuses
// every send until a balance check has read the balance from the server.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/http/WebResult.h"
#include "platform/json/JSON.h"

namespace arena {

class MoneyRequestGuard {
 public:
  enum class State { Ready, InFlight, Unknown, Checking };

  // What the player reads while the outcome is being checked.
  static constexpr const char* kCheckingText =
      "The connection dropped before the server answered. We are checking your balance to see whether your "
      "request went through. Please wait before you try again.";

  // One request, or one balance check, in flight. Moves; says how it ended
  // once; dropped without a word it counts as lost.
  class Ticket {
   public:
    Ticket() = default;
    Ticket(Ticket&& o) noexcept : state_(std::move(o.state_)), ends_(o.ends_) { o.state_.reset(); }
    Ticket& operator=(Ticket&& o) noexcept;
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    ~Ticket() { Lost(); }
    explicit operator bool() const { return static_cast<bool>(state_); }
    // The server answered (whatever it said): sends may go on.
    void Answered() { End(State::Ready); }
    // No answer: the outcome is unknown until a balance check reads it.
    void Lost() { End(State::Unknown); }

   private:
    friend class MoneyRequestGuard;
    Ticket(std::shared_ptr<State> s, State ends) : state_(std::move(s)), ends_(ends) {}
    void End(State s);
    std::shared_ptr<State> state_;
    State ends_ = State::InFlight;
  };

  // Whether an answer to a money request is lost: a transport failure or a
  // time-out, or a gateway's or server's failure status (408, 5xx) without a
  // readable answer. The server may have acted on it all the same.
  static bool IsLost(const platform::WebResult& r);
  // A balance field in paise (hundredths of a rupee), when it reads as a
  // finite amount.
  static std::optional<int64_t> Paise(const platform::JSONNode& field);

  State state() const { return *state_; }
  // Whether a send must wait for a balance check first.
  bool NeedsCheck() const { return *state_ == State::Unknown || *state_ == State::Checking; }
  bool Ready() const { return *state_ == State::Ready; }

  // A ticket for a send, or an empty one while a request is in flight or the
  // last outcome is unknown.
  Ticket TryBegin();
  // A ticket for a balance check when one is due and none is running.
  Ticket BeginCheck();

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>(State::Ready);
};

}  // namespace arena
