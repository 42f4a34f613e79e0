#pragma once
// The runner's country finder: the country code the ranking post carries,
// kept in the runner's own store under "CodeCountry". With none stored (or
// "Null") it takes the country of the system language at once; then, when
// the user allows location, the device's position goes to the
// reverse-geocoding service and the country of its answer is stored.
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Task.h"
#include "platform/device/DeviceInfo.h"

namespace arena::runner {

class GetCountryPlayer : public engine::Component {
 public:
  std::string urlGeocode;  // empty: the system language's country only
  std::string keyGeocode;  // sent with the position when set
  int maxWait = 20;        // seconds the location service may take to start

  void Awake() override;
  void Start() override;
  engine::Task FindByLocation();

  // "IN" for "hi" or "en_IN"; empty when the language says nothing.
  static std::string CountryOfLanguage(const platform::SystemLanguage& language);
  // The "short_name" of the first country component of an "OK" answer; empty otherwise.
  static std::string CountryOfGeocode(std::string_view answer);
};

}  // namespace arena::runner
