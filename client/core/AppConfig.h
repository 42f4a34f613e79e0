#pragma once
// Settings the app reads at start instead of compiled-in literals: the server
// base address, the analytics key and the video ad network's game id.
//
//   arena::AppConfig cfg = arena::AppConfig::Resolve(cliServer, "arena.json");
//   arena::SetupApp(engine, cfg);
//
// Precedence for the base address: the --server option, then the environment
// variable ARENA_SERVER_URL, then "server_url" of the config file. The keys
// take ARENA_ANALYTICS_KEY / ARENA_VIDEO_GAME_ID, then the config file
// ("analytics_key", "video_game_id"), then the build defaults. The runner's
// ranking server and the reverse-geocoding service are outside the system:
// ARENA_RANKING_URL / "ranking_url", ARENA_GEOCODE_URL / "geocode_url" and
// ARENA_GEOCODE_KEY / "geocode_key", none by default (nothing is sent).
#include <functional>
#include <optional>
#include <string>

namespace arena {

struct AppConfig {
  // Base of every server address, ending in "/" ("https://host/"). Empty when
  // nothing configured one; the front end then starts its local server.
  std::string serverBaseUrl;
  std::string analyticsKey = DefaultAnalyticsKey();
  std::string videoAdGameId = DefaultVideoAdGameId();
  // Base of the runner's ranking server, ending in "/"; empty: no ranking posts.
  std::string rankingServerUrl;
  // The reverse-geocoding address (its query is added); empty: the country
  // comes from the system language only. The key goes with it when set.
  std::string geocodeUrl;
  std::string geocodeKey;

  static std::string DefaultAnalyticsKey();
  static std::string DefaultVideoAdGameId();

  // `getenv` is injectable for tests; `configPath` may be empty or missing.
  using EnvLookup = std::function<std::optional<std::string>(const char*)>;
  static AppConfig Resolve(const std::optional<std::string>& cliServer, const std::string& configPath = {},
                           const EnvLookup& env = {});
  // Adds the trailing "/" the relative addresses are joined to.
  static std::string NormalizeBase(std::string url);
};

}  // namespace arena
