#pragma once
// The ad networks, as stand-ins: Audience Network, AdMob, Mintegral, the
// video network with named placements, StartApp and GreedyGame. Each is an
// AdNetwork with units (placements) that load, become ready, show and end
// with an outcome, all reported as events on the engine loop, following a
// timeline that tests and the sandbox settings script:
//
//   auto* mtg = Ads::Mintegral();
//   mtg->ScriptText("reward_unit", "ready after 1.5 s; skipped after 2 s");
//   sub_ = mtg->Listen([this](const AdEvent& e) { ... });
//   mtg->Load("reward_unit");
//   if (mtg->IsReady("reward_unit")) mtg->Show("reward_unit");
//
// A load replaces the unit's earlier ad that has not been shown; an ad that
// is showing still reports its end. Every call is recorded (calls()); calls
// with no effect here (GreedyGame's refresh, StartApp's splash, banner
// placement) go through Call(name, args) and are only recorded.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/Subscription.h"
#include "platform/vendors/StandIn.h"

namespace platform {

// How a shown ad ends: watched to its end; closed early by the player
// (skipped); failed to show; or closed with no judgement (an interstitial).
enum class AdOutcome { Completed, Skipped, Failed, Closed };
std::string ToString(AdOutcome o);

// What one load of a unit does, and how its show then goes.
struct AdTimeline {
  bool loads = true;            // false: the load fails with loadError
  double loadSeconds = 1.5;     // < 0: the load never ends
  std::string loadError = "No fill";
  bool showable = true;         // the video network's content is an ad
  AdOutcome outcome = AdOutcome::Completed;
  double showSeconds = 5;       // playing time before the outcome

  // Clauses separated by ';' or ',', e.g. "ready after 1.5 s; skipped after 2 s":
  //   "ready [after N s]", "fails to load [after N s]", "never ready",
  //   "not showable", "completed|skipped|closed [after N s]", "fails to show".
  // Unset parts keep their defaults. Empty on a clause it does not know.
  static std::optional<AdTimeline> Parse(std::string_view text, std::string* error = nullptr);
};

struct AdEvent {
  enum class Kind { Loaded, LoadFailed, Opened, ShowFailed, Rewarded, Closed };
  Kind kind = Kind::Loaded;
  std::string network, unit;
  uint64_t ticket = 0;                  // the load this event belongs to
  AdOutcome outcome = AdOutcome::Closed;  // for Closed and ShowFailed
  std::string message;                  // error text of LoadFailed / ShowFailed
  // Watched to its end: Mintegral's "converted", the video network's Finished.
  bool completed() const { return kind == Kind::Closed && outcome == AdOutcome::Completed; }
};
std::string ToString(AdEvent::Kind k);

class AdNetwork : public VendorStandIn {
 public:
  explicit AdNetwork(std::string name) : VendorStandIn(std::move(name)) {}

  void Initialize(std::vector<std::string> args = {});
  bool initialized() const { return initialized_; }
  bool supported = true;  // the device is one the network serves

  // The timeline of a unit's loads: one queued with ScriptNext is used once,
  // before the unit's standing one; "" scripts every unit of the network.
  void Script(const std::string& unit, AdTimeline t) { standing_[unit] = std::move(t); }
  void ScriptNext(const std::string& unit, AdTimeline t) { queued_[unit].push_back(std::move(t)); }
  bool ScriptText(const std::string& unit, std::string_view text);  // false (and a log line) when it does not parse

  uint64_t Load(const std::string& unit);
  bool IsReady(const std::string& unit) const;
  bool IsShowable(const std::string& unit) const;  // ready, and its content is an ad
  // Shows the unit's ready ad; 0 when none is ready or another ad of this
  // network is still showing.
  uint64_t Show(const std::string& unit);
  // The network keeps the unit loaded by itself, as the video network does
  // with its placements: loads it now unless an ad of it is loading or
  // ready, and again each time one of its ads has been shown.
  void KeepLoaded(const std::string& unit);
  // Drops an ad: it will report nothing more; one that is showing ends at once.
  void Dispose(uint64_t ticket);
  // Anything else the app asks of the network; recorded only.
  void Call(std::string method, std::vector<std::string> args = {}) { Record(std::move(method), std::move(args)); }

  Subscription Listen(std::function<void(const AdEvent&)> handler) { return listeners_.Add(std::move(handler)); }

  // The ad on screen, for the desktop panel.
  struct Showing {
    uint64_t ticket = 0;
    std::string unit;
    double startedAt = 0, seconds = 0;
  };
  const Showing* showing() const { return showing_.ticket ? &showing_ : nullptr; }
  double remainingSeconds() const;
  // The player closes the ad: skipped while time remains, completed after.
  void CloseByPlayer();

  // Every event raised, in order.
  const std::vector<AdEvent>& events() const { return events_; }
  int CountEvents(AdEvent::Kind kind, const std::string& unit = {}) const;

  // Called when a show starts (the desktop builds its panel here).
  std::function<void(AdNetwork&)> onShowStarted;

 private:
  enum class State { Loading, Ready, Failed, Showing, Done, Disposed };
  struct Ad {
    std::string unit;
    AdTimeline timeline;
    State state = State::Loading;
  };
  AdTimeline TimelineFor(const std::string& unit);
  const Ad* NewestOf(const std::string& unit, uint64_t* ticket = nullptr) const;
  void Raise(AdEvent::Kind kind, uint64_t ticket, AdOutcome outcome = AdOutcome::Closed, std::string message = {});
  void Finish(uint64_t ticket, AdOutcome outcome);

  bool initialized_ = false;
  std::vector<std::string> keepLoaded_;
  uint64_t nextTicket_ = 0;
  std::map<uint64_t, Ad> ads_;
  std::map<std::string, AdTimeline> standing_;
  std::map<std::string, std::deque<AdTimeline>> queued_;
  Showing showing_;
  uint64_t showSerial_ = 0;
  std::vector<AdEvent> events_;
  Listeners<const AdEvent&> listeners_;
};

// The six networks of the app, one engine service.
class AdNetworks : public engine::EngineService {
 public:
  AdNetwork audienceNetwork{"AudienceNetwork"};
  AdNetwork adMob{"AdMob"};
  AdNetwork mintegral{"Mintegral"};
  AdNetwork videoNetwork{"VideoNetwork"};
  AdNetwork startApp{"StartApp"};
  AdNetwork greedyGame{"GreedyGame"};

  AdNetwork* ByName(std::string_view name);  // nullptr when unknown
  std::vector<AdNetwork*> all();
  // Applies a timeline to "network" (every unit) or "network/unit".
  bool ScriptText(std::string_view target, std::string_view timeline);
};

struct Ads {
  static AdNetworks* service();  // the live engine's, added on first use
  static AdNetwork* AudienceNetwork();
  static AdNetwork* AdMob();
  static AdNetwork* Mintegral();
  static AdNetwork* VideoNetwork();
  static AdNetwork* StartApp();
  static AdNetwork* GreedyGame();
};

}  // namespace platform
