/*
 * Builds the app's settings from layered sources. Resolve prepares an environment lookup and reads
 * the config file once, then settles each value separately, so one setting may come from the
 * environment and the next from the file. Values that no source supplies keep the defaults of
 * AppConfig.
 */
#include "client/core/AppConfig.h"

#include <cstdlib>

#include "engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/json/JSON.h"

// Build defaults; a build may override them with compile definitions.
#ifndef ARENA_ANALYTICS_KEY
#define ARENA_ANALYTICS_KEY "QV7K2M9XR4T8B6N3J5WA"
#endif
#ifndef ARENA_VIDEO_GAME_ID
// An override has to be a string literal too, because the functions below return it as
// std::string.
#define ARENA_VIDEO_GAME_ID "3581426"
#endif

namespace arena {

std::string AppConfig::DefaultAnalyticsKey() { return ARENA_ANALYTICS_KEY; }
std::string AppConfig::DefaultVideoAdGameId() { return ARENA_VIDEO_GAME_ID; }

std::string AppConfig::NormalizeBase(std::string url) {
  while (!url.empty() && (url.back() == ' ' || url.back() == '\n' || url.back() == '\r')) url.pop_back();
  if (!url.empty() && url.back() != '/') url.push_back('/');
  return url;
}

AppConfig AppConfig::Resolve(const std::optional<std::string>& cliServer, const std::string& configPath,
                             const EnvLookup& envIn) {
  EnvLookup env = envIn ? envIn : [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    // A variable set to nothing counts as unset, so the next source gets its turn. An injected
    // lookup has to do this filtering itself.
    if (!v || !*v) return std::nullopt;
    return std::string(v);
  };
  platform::JSONNode file;
  if (!configPath.empty() && platform::Files::Exists(configPath)) {
    auto read = platform::Files::ReadAllBytes(configPath);
    if (read) {
      file = platform::JSON::Parse(read.text());
      if (!file.IsObject()) {
        engine::Debug::Log("Config file is not a JSON object, ignored: " + configPath);
        file = {};
      }
    }
  }
  auto fromFile = [&](const char* key) -> std::optional<std::string> {
    platform::JSONNode v = file[key];
    // Only non-empty strings count: a game id written as a bare number is passed over and the
    // default stays.
    if (!v.IsString() || v.ValueView().empty()) return std::nullopt;
    return v.Value();
  };

  AppConfig cfg;
  if (cliServer && !cliServer->empty()) {
    cfg.serverBaseUrl = *cliServer;
  } else if (auto e = env("ARENA_SERVER_URL")) {
    cfg.serverBaseUrl = *e;
  } else if (auto f = fromFile("server_url")) {
    cfg.serverBaseUrl = *f;
  }
  cfg.serverBaseUrl = NormalizeBase(cfg.serverBaseUrl);
  if (auto e = env("ARENA_ANALYTICS_KEY")) cfg.analyticsKey = *e;
  else if (auto f = fromFile("analytics_key")) cfg.analyticsKey = *f;
  if (auto e = env("ARENA_VIDEO_GAME_ID")) cfg.videoAdGameId = *e;
  else if (auto f = fromFile("video_game_id")) cfg.videoAdGameId = *f;
  auto setting = [&](const char* envName, const char* fileKey) {
    if (auto e = env(envName)) return *e;
    return fromFile(fileKey).value_or(std::string());
  };
  cfg.rankingServerUrl = setting("ARENA_RANKING_URL", "ranking_url");
  if (!cfg.rankingServerUrl.empty()) cfg.rankingServerUrl = NormalizeBase(cfg.rankingServerUrl);
  // Left without a trailing slash, since a query is added to this address.
  cfg.geocodeUrl = setting("ARENA_GEOCODE_URL", "geocode_url");
  cfg.geocodeKey = setting("ARENA_GEOCODE_KEY", "geocode_key");
  return cfg;
}

}  // namespace arena
