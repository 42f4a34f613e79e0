/*
 * Settles the player's country in two passes. Awake fills an empty store from the device language
 * without waiting; Start then launches a coroutine that may overwrite that value with the country
 * of the device's position. The two static functions report failure as an empty string, which is
 * not stored, so a failed lookup leaves the earlier value in place.
 */
#include "client/games/arcade/runner/GetCountryPlayer.h"

#include <cstdio>

#include "client/games/arcade/runner/RunnerSaveStore.h"
#include "platform/http/Form.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"

namespace arena::runner {

using namespace engine;

namespace {

bool CountryCode(std::string_view c) {
  return c.size() == 2 && c[0] >= 'A' && c[0] <= 'Z' && c[1] >= 'A' && c[1] <= 'Z';
}

void Store(const std::string& code) { RunnerSaveStore::SetString(kCodeCountry, code, true); }

}  // namespace

std::string GetCountryPlayer::CountryOfLanguage(const platform::SystemLanguage& language) {
  // A region given by the device wins over the table: "en" with region "IN" gives IN, plain "en"
  // gives US.
  if (!language.region.empty()) return language.region;
  // The country most of a language's speakers live in.
  static const struct {
    const char* language;
    const char* country;
  } kCountries[] = {{"en", "US"}, {"hi", "IN"}, {"bn", "BD"}, {"ta", "IN"}, {"te", "IN"}, {"mr", "IN"},
                    {"gu", "IN"}, {"kn", "IN"}, {"ml", "IN"}, {"pa", "IN"}, {"or", "IN"}, {"ur", "PK"},
                    {"ru", "RU"}, {"fr", "FR"}, {"de", "DE"}, {"es", "ES"}, {"pt", "PT"}, {"ar", "SA"},
                    {"ja", "JP"}, {"ko", "KR"}, {"zh", "CN"}, {"vi", "VN"}, {"it", "IT"}, {"id", "ID"},
                    {"th", "TH"}, {"tr", "TR"}, {"nl", "NL"}, {"pl", "PL"}, {"uk", "UA"}, {"fa", "IR"}};
  for (const auto& c : kCountries)
    if (language.language == c.language) return c.country;
  // A language outside the table gives no country, and Awake then stores nothing.
  return {};
}

std::string GetCountryPlayer::CountryOfGeocode(std::string_view text) {
  platform::JSONNode answer = platform::JSON::Parse(text);
  if (answer["status"].ValueView() != "OK") return {};
  platform::JSONNode results = answer["results"];
  for (int i = 0; i < results.Count(); ++i) {
    platform::JSONNode parts = results[i]["address_components"];
    for (int j = 0; j < parts.Count(); ++j) {
      platform::JSONNode types = parts[j]["types"];
      for (int k = 0; k < types.Count(); ++k)
        if (types[k].ValueView() == "country") {
          std::string code = parts[j]["short_name"].Value();
          // The first country component decides. If its short name is not two capital letters, the
          // search ends empty and does not try the next result.
          return CountryCode(code) ? code : std::string();
        }
    }
  }
  return {};
}

void GetCountryPlayer::Awake() {
  const std::string stored = RunnerSaveStore::GetString(kCodeCountry, true);
  if (!stored.empty() && stored != "Null") return;
  const std::string code = CountryOfLanguage(platform::DeviceInfo::systemLanguage());
  if (!code.empty()) Store(code);
}

// Runs even when a country is already stored, so a position found later replaces it.
void GetCountryPlayer::Start() {
  if (!urlGeocode.empty()) StartTask(FindByLocation());
}

Task GetCountryPlayer::FindByLocation() {
  platform::LocationService* location = platform::Location::service();
  if (!location) co_return;
  if (!location->HasUserAuthorizedPermission() && !co_await location->RequestUserPermission()) co_return;
  location->Start();
  // Real seconds: a paused game does not stretch the wait.
  for (int waited = 0; location->status() == platform::LocationStatus::Initializing && waited < maxWait; ++waited)
    co_await WaitForSecondsRealtime(1);
  // Also catches a service still initializing after maxWait waits of one second; it is stopped
  // like one that failed.
  if (location->status() != platform::LocationStatus::Running) {
    location->Stop();
    co_return;
  }
  const platform::LocationData at = location->lastData();
  location->Stop();
  char latlng[64];
  // The widest valid pair, -90.000000,-180.000000, takes 22 characters, well within the buffer.
  std::snprintf(latlng, sizeof latlng, "%.6f,%.6f", at.latitude, at.longitude);
  std::string url = urlGeocode + "?latlng=" + latlng;
  if (!keyGeocode.empty()) url += "&key=" + platform::PercentEncode(keyGeocode);
  // The position and the key stay out of the log.
  platform::WebResult r = co_await platform::Web().Get(url, {.secret = true});
  if (!r.ok()) co_return;
  const std::string code = CountryOfGeocode(r.text);
  if (!code.empty()) Store(code);
}

}  // namespace arena::runner
