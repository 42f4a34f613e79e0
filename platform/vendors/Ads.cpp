/*
 * Simulates ad networks from scripted timelines that say when an ad loads, whether it can be shown
 * and how it ends. Load gives an ad a ticket and a timeline; callbacks scheduled with Later move
 * it from Loading to Ready or Failed, and after Show from Showing to Done. Raise logs, stores and
 * hands out the resulting events. Callbacks carry the ticket and look the ad up again, since it
 * may have been replaced or disposed of meanwhile. Ads reaches the networks through one engine
 * service.
 */
#include "platform/vendors/Ads.h"

#include <algorithm>
#include <charconv>
#include <memory>

namespace platform {

std::string ToString(AdOutcome o) {
  switch (o) {
    case AdOutcome::Completed: return "completed";
    case AdOutcome::Skipped: return "skipped";
    case AdOutcome::Failed: return "failed";
    case AdOutcome::Closed: return "closed";
  }
  return "closed";
}

std::string ToString(AdEvent::Kind k) {
  switch (k) {
    case AdEvent::Kind::Loaded: return "Loaded";
    case AdEvent::Kind::LoadFailed: return "LoadFailed";
    case AdEvent::Kind::Opened: return "Opened";
    case AdEvent::Kind::ShowFailed: return "ShowFailed";
    case AdEvent::Kind::Rewarded: return "Rewarded";
    case AdEvent::Kind::Closed: return "Closed";
  }
  return "Closed";
}

// --- timeline text

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Trims s even when the word does not match; only a match removes text beyond blanks. Parse can
// therefore try one word after another on the same rest.
bool Consume(std::string_view& s, std::string_view word) {
  s = Trim(s);
  if (s.substr(0, word.size()) != word) return false;
  s.remove_prefix(word.size());
  return true;
}

// "after N s" (also "N s", "Ns", "N seconds"); true when nothing is left after it.
bool ReadAfter(std::string_view s, std::optional<double>& seconds) {
  s = Trim(s);
  // No time given is valid and leaves `seconds` unset, so the caller decides on the default.
  if (s.empty()) return true;
  if (!Consume(s, "after")) return false;
  s = Trim(s);
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || v < 0) return false;
  s.remove_prefix(size_t(end - s.data()));
  s = Trim(s);
  if (!(s.empty() || s == "s" || s == "sec" || s == "second" || s == "seconds")) return false;
  seconds = v;
  return true;
}

}  // namespace

// Reads clauses split by ';' or ','. "ready after 2 s; completed after 5 s" sets loadSeconds 2,
// showSeconds 5 and outcome Completed. Later clauses overwrite earlier ones, and one bad clause
// rejects the whole text.
std::optional<AdTimeline> AdTimeline::Parse(std::string_view text, std::string* error) {
  AdTimeline t;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(";,", start);
    std::string_view clause = Trim(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
    // One past the size ends the loop after the last clause; a separator at the very end still
    // leaves one empty clause, which is skipped.
    start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    if (clause.empty()) continue;
    std::string_view rest = clause;
    std::optional<double> after;
    bool ok = false;
    if (Consume(rest, "ready")) {
      ok = ReadAfter(rest, after);
      t.loads = true;
      // A bare "ready" means at once, whereas a bare "fails to load" keeps the load time set so
      // far.
      t.loadSeconds = after.value_or(0);
    } else if (Consume(rest, "fails to load")) {
      ok = ReadAfter(rest, after);
      t.loads = false;
      if (after) t.loadSeconds = *after;
    } else if (Consume(rest, "never ready") || Consume(rest, "never loads")) {
      ok = Trim(rest).empty();
      // A negative time makes Load schedule nothing, so the ad stays in Loading.
      t.loadSeconds = -1;
    } else if (Consume(rest, "not showable")) {
      ok = Trim(rest).empty();
      t.showable = false;
    } else if (Consume(rest, "fails to show")) {
      ok = Trim(rest).empty();
      t.outcome = AdOutcome::Failed;
    } else {
      for (auto [word, outcome] : {std::pair{"completed", AdOutcome::Completed}, std::pair{"skipped", AdOutcome::Skipped},
                                   std::pair{"closed", AdOutcome::Closed}}) {
        if (Consume(rest, word)) {
          ok = ReadAfter(rest, after);
          t.outcome = outcome;
          if (after) t.showSeconds = *after;
          break;
        }
      }
    }
    // Covers both an unknown opening and a known one followed by text that cannot be read.
    if (!ok) {
      if (error) *error = "unknown ad timeline clause \"" + std::string(clause) + "\"";
      return std::nullopt;
    }
  }
  return t;
}

// --- one network

void AdNetwork::Initialize(std::vector<std::string> args) {
  Record("Initialize", std::move(args));
  initialized_ = true;
}

bool AdNetwork::ScriptText(const std::string& unit, std::string_view text) {
  std::string error;
  auto t = AdTimeline::Parse(text, &error);
  // Text that does not parse is logged and leaves the existing script as it was.
  if (!t) {
    engine::Debug::Log(vendor() + ": " + error);
    return false;
  }
  Script(unit, *t);
  return true;
}

// Picks the timeline for one load: a queued one for the unit, a queued one from the shared entry,
// the unit's standing one, the shared standing one, then the defaults. A queued timeline is used
// up by the load that takes it; standing ones remain.
AdTimeline AdNetwork::TimelineFor(const std::string& unit) {
  for (const std::string& key : {unit, std::string()}) {
    auto q = queued_.find(key);
    if (q != queued_.end() && !q->second.empty()) {
      AdTimeline t = std::move(q->second.front());
      q->second.pop_front();
      return t;
    }
  }
  if (auto it = standing_.find(unit); it != standing_.end()) return it->second;
  if (auto it = standing_.find(""); it != standing_.end()) return it->second;
  return {};
}

// Tickets grow, so the walk from the back meets the newest ad first. The pointer holds only until
// the entry is erased, which Load does to Disposed and Done ads.
const AdNetwork::Ad* AdNetwork::NewestOf(const std::string& unit, uint64_t* ticket) const {
  for (auto it = ads_.rbegin(); it != ads_.rend(); ++it)
    if (it->second.unit == unit && it->second.state != State::Disposed) {
      if (ticket) *ticket = it->first;
      return &it->second;
    }
  return nullptr;
}

uint64_t AdNetwork::Load(const std::string& unit) {
  Record("Load", {unit});
  // The unit's earlier ad that has not been shown is replaced.
  for (auto& [t, ad] : ads_)
    if (ad.unit == unit && (ad.state == State::Loading || ad.state == State::Ready || ad.state == State::Failed))
      ad.state = State::Disposed;
  // An ad that is Showing survives this, so loading the next one does not disturb it.
  std::erase_if(ads_, [](auto& kv) { return kv.second.state == State::Disposed || kv.second.state == State::Done; });
  uint64_t ticket = ++nextTicket_;
  Ad& ad = ads_[ticket];
  ad.unit = unit;
  // Fixed at load time; a script set afterwards applies from the next load.
  ad.timeline = TimelineFor(unit);
  if (ad.timeline.loadSeconds >= 0) {
    Later(ad.timeline.loadSeconds, [this, ticket] {
      auto it = ads_.find(ticket);
      // If the unit was loaded again before this ran, the old ticket is gone and nothing is raised
      // for it.
      if (it == ads_.end() || it->second.state != State::Loading) return;
      if (it->second.timeline.loads) {
        it->second.state = State::Ready;
        Raise(AdEvent::Kind::Loaded, ticket);
      } else {
        it->second.state = State::Failed;
        Raise(AdEvent::Kind::LoadFailed, ticket, AdOutcome::Failed, it->second.timeline.loadError);
      }
    });
  }
  return ticket;
}

bool AdNetwork::IsReady(const std::string& unit) const {
  const Ad* ad = NewestOf(unit);
  return ad && ad->state == State::Ready;
}

// Stricter than IsReady: a "not showable" ad counts as ready but Show refuses it.
bool AdNetwork::IsShowable(const std::string& unit) const {
  const Ad* ad = NewestOf(unit);
  return ad && ad->state == State::Ready && ad->timeline.showable;
}

uint64_t AdNetwork::Show(const std::string& unit) {
  Record("Show", {unit});
  uint64_t ticket = 0;
  const Ad* found = NewestOf(unit, &ticket);
  if (!found || found->state != State::Ready || !found->timeline.showable) {
    engine::Debug::Log(vendor() + ": no ad ready to show for " + unit);
    return 0;
  }
  // One ad at a time per network, whatever the unit; a showing_.ticket of 0 means none.
  if (showing_.ticket) {
    engine::Debug::Log(vendor() + ": an ad is already showing");
    return 0;
  }
  Ad& ad = ads_[ticket];
  ad.state = State::Showing;
  AdTimeline t = ad.timeline;
  // A show that is to fail gets 0 seconds, so there is no countdown for it.
  showing_ = {ticket, unit, engine::Time::unscaledTime(), t.outcome == AdOutcome::Failed ? 0 : t.showSeconds};
  if (t.outcome == AdOutcome::Failed) {
    Later(0, [this, ticket] { Finish(ticket, AdOutcome::Failed); });
  } else {
    Later(0, [this, ticket] {
      auto it = ads_.find(ticket);
      // An ad disposed of before this point does not report Opened.
      if (it != ads_.end() && it->second.state == State::Showing) Raise(AdEvent::Kind::Opened, ticket);
    });
    Later(t.showSeconds, [this, ticket, outcome = t.outcome] { Finish(ticket, outcome); });
  }
  if (onShowStarted) onShowStarted(*this);
  return ticket;
}

void AdNetwork::KeepLoaded(const std::string& unit) {
  if (std::find(keepLoaded_.begin(), keepLoaded_.end(), unit) == keepLoaded_.end()) keepLoaded_.push_back(unit);
  const Ad* ad = NewestOf(unit);
  // A newest ad that is Failed, Done or absent starts a new load; one that is loading, ready or on
  // screen is left alone.
  if (!ad || !(ad->state == State::Loading || ad->state == State::Ready || ad->state == State::Showing)) Load(unit);
}

void AdNetwork::Finish(uint64_t ticket, AdOutcome outcome) {
  auto it = ads_.find(ticket);
  // The first end wins. When the player closes a 5 s ad after 2 s, it ends as Skipped, and the
  // timer set by Show later finds it no longer Showing and does nothing.
  if (it == ads_.end() || it->second.state != State::Showing) return;
  it->second.state = State::Done;
  if (std::find(keepLoaded_.begin(), keepLoaded_.end(), it->second.unit) != keepLoaded_.end())
    Later(0, [this, unit = it->second.unit] { Load(unit); });
  // Cleared before the events go out, so a listener can show another ad from its handler.
  if (showing_.ticket == ticket) showing_ = {};
  if (outcome == AdOutcome::Failed) {
    Raise(AdEvent::Kind::ShowFailed, ticket, AdOutcome::Failed, "The ad failed to show");
    return;
  }
  // Rewarded comes before Closed and only for a completed ad. A failed show raises ShowFailed
  // alone, without Closed.
  if (outcome == AdOutcome::Completed) Raise(AdEvent::Kind::Rewarded, ticket, outcome);
  Raise(AdEvent::Kind::Closed, ticket, outcome);
}

void AdNetwork::Dispose(uint64_t ticket) {
  auto it = ads_.find(ticket);
  if (it == ads_.end()) return;
  Record("Dispose", {it->second.unit});
  // Disposing of an ad on screen ends it without a Closed event, because Finish acts only on ads
  // still Showing.
  it->second.state = State::Disposed;
  if (showing_.ticket == ticket) showing_ = {};
}

double AdNetwork::remainingSeconds() const {
  if (!showing_.ticket) return 0;
  double left = showing_.startedAt + showing_.seconds - engine::Time::unscaledTime();
  return left > 0 ? left : 0;
}

void AdNetwork::CloseByPlayer() {
  if (!showing_.ticket) return;
  uint64_t ticket = showing_.ticket;
  Record("CloseByPlayer", {showing_.unit});
  // Closing with time left is a skip and earns no reward; at zero the scripted outcome stands.
  AdOutcome outcome = remainingSeconds() > 0 ? AdOutcome::Skipped : ads_[ticket].timeline.outcome;
  Later(0, [this, ticket, outcome] { Finish(ticket, outcome); });
}

void AdNetwork::Raise(AdEvent::Kind kind, uint64_t ticket, AdOutcome outcome, std::string message) {
  AdEvent e;
  e.kind = kind;
  e.network = vendor();
  e.ticket = ticket;
  auto it = ads_.find(ticket);
  if (it != ads_.end()) e.unit = it->second.unit;
  e.outcome = outcome;
  e.message = std::move(message);
  if (logCalls) engine::Debug::Log(vendor() + " " + e.unit + ": " + ToString(kind));
  // Stored before the listeners run, so CountEvents called from a handler includes this event.
  events_.push_back(e);
  listeners_.Raise(e);
}

int AdNetwork::CountEvents(AdEvent::Kind kind, const std::string& unit) const {
  int n = 0;
  // An empty unit counts the events of all units.
  for (auto& e : events_) n += e.kind == kind && (unit.empty() || e.unit == unit) ? 1 : 0;
  return n;
}

// --- the six

AdNetwork* AdNetworks::ByName(std::string_view name) {
  for (AdNetwork* n : all())
    if (n->vendor() == name) return n;
  return nullptr;
}

std::vector<AdNetwork*> AdNetworks::all() {
  return {&audienceNetwork, &adMob, &mintegral, &videoNetwork, &startApp, &greedyGame};
}

bool AdNetworks::ScriptText(std::string_view target, std::string_view timeline) {
  // The target is "vendor" or "vendor/unit", split at the first slash. Without a unit the timeline
  // goes to the shared entry that TimelineFor falls back on.
  size_t slash = target.find('/');
  AdNetwork* n = ByName(target.substr(0, slash));
  if (!n) {
    engine::Debug::Log("Unknown ad network in \"" + std::string(target) + "\"");
    return false;
  }
  return n->ScriptText(slash == std::string_view::npos ? std::string() : std::string(target.substr(slash + 1)), timeline);
}

// Creates the service on first use. The result is null only when no engine is current, and the
// accessors below pass that null on.
AdNetworks* Ads::service() {
  auto* e = engine::Engine::Current();
  if (!e) return nullptr;
  if (auto* s = e->GetService<AdNetworks>()) return s;
  return e->AddService(std::make_unique<AdNetworks>());
}

AdNetwork* Ads::AudienceNetwork() { auto* s = service(); return s ? &s->audienceNetwork : nullptr; }
AdNetwork* Ads::AdMob() { auto* s = service(); return s ? &s->adMob : nullptr; }
AdNetwork* Ads::Mintegral() { auto* s = service(); return s ? &s->mintegral : nullptr; }
AdNetwork* Ads::VideoNetwork() { auto* s = service(); return s ? &s->videoNetwork : nullptr; }
AdNetwork* Ads::StartApp() { auto* s = service(); return s ? &s->startApp : nullptr; }
AdNetwork* Ads::GreedyGame() { auto* s = service(); return s ? &s->greedyGame : nullptr; }

}  // namespace platform
