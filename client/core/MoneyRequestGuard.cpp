#include "client/core/MoneyRequestGuard.h"

namespace arena {

MoneyRequestGuard::Ticket& MoneyRequestGuard::Ticket::operator=(Ticket&& o) noexcept {
  if (this != &o) {
    Lost();
    state_ = std::move(o.state_);
    ends_ = o.ends_;
    o.state_.reset();
  }
  return *this;
}

void MoneyRequestGuard::Ticket::End(State s) {
  if (!state_) return;
  // Only the ticket that holds the guard's current step may end it.
  if (*state_ == ends_) *state_ = s;
  state_.reset();
}

MoneyRequestGuard::Ticket MoneyRequestGuard::TryBegin() {
  if (*state_ != State::Ready) return {};
  *state_ = State::InFlight;
  return Ticket(state_, State::InFlight);
}

MoneyRequestGuard::Ticket MoneyRequestGuard::BeginCheck() {
  if (*state_ != State::Unknown) return {};
  *state_ = State::Checking;
  return Ticket(state_, State::Checking);
}

}  // namespace arena
