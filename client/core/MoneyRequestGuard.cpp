/*
 * Hands out tickets that share the guard's state by shared ownership, so a ticket that outlives
 * its guard still writes to valid memory. A send moves Ready to InFlight and a check moves Unknown
 * to Checking; ending the ticket sets Ready or Unknown.
 */
#include "client/core/MoneyRequestGuard.h"

#include <cmath>

namespace arena {

MoneyRequestGuard::Ticket& MoneyRequestGuard::Ticket::operator=(Ticket&& o) noexcept {
  if (this != &o) {
    // The step held so far ends as lost first; otherwise its guard would stay busy with no ticket
    // left to release it.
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

bool MoneyRequestGuard::IsLost(const platform::WebResult& r) {
  if (r.isNetworkError) return true;
  if (!r.isHttpError || (r.status != 408 && r.status < 500)) return false;
  const platform::JSONNode root = platform::JSON::Parse(r.text);
  // A 500 that carries a status word counts as answered.
  return root["status"].Value().empty();
}

std::optional<int64_t> MoneyRequestGuard::Paise(const platform::JSONNode& field) {
  std::optional<double> v = field.TryDouble();
  if (!v || !std::isfinite(*v) || std::fabs(*v) > 1e13) return std::nullopt;
  // Rounding matters: 19.99 * 100 lands just under 1999 and would be cut to 1998.
  return static_cast<int64_t>(std::llround(*v * 100));
}

}  // namespace arena
