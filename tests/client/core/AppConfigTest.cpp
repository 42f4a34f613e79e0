/*
 * Resolves the app's settings from a command-line option, an environment lookup and a JSON file,
 * and checks which source wins for each value. Every case passes its own lookup function, so the
 * real process environment plays no part. The files are written to a temporary folder and must be
 * closed before they are read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "client/core/AppConfig.h"
#include "tests/support/TempDir.h"

namespace arena {
namespace {

TEST(AppConfig, ServerAddressPrecedenceAndKeys) {
  platform_test::TempDir tmp;
  const std::string dir = tmp.path;
  const std::string file = dir + "/arena.json";
  {
    std::ofstream out(file);
    out << R"({"server_url":"https://file.example","analytics_key":"FILEKEY0000000000000","video_game_id":"7654321"})";
  }
  const std::string broken = dir + "/broken.json";
  {
    std::ofstream out(broken);
    out << "{not json";
  }
  using Env = std::map<std::string, std::string>;
  struct Case {
    const char* what;
    // No option and an empty option are separate cases, and both must fall through to the next
    // source.
    std::optional<std::string> cli;
    Env env;
    std::string config;
    std::string server, key, videoId;
  };
  // Taken from the class, so the table stays right when a default changes.
  const std::string dk = AppConfig::DefaultAnalyticsKey(), dv = AppConfig::DefaultVideoAdGameId();
  const std::vector<Case> cases = {
      {"option wins", "http://127.0.0.1:8080", {{"ARENA_SERVER_URL", "https://env.example/"}}, file,
       "http://127.0.0.1:8080/", "FILEKEY0000000000000", "7654321"},
      {"environment next", std::nullopt, {{"ARENA_SERVER_URL", "https://env.example/"}}, file,
       "https://env.example/", "FILEKEY0000000000000", "7654321"},
      {"config file last", std::nullopt, {}, file, "https://file.example/", "FILEKEY0000000000000", "7654321"},
      {"empty option falls through", std::string(), {}, file, "https://file.example/", "FILEKEY0000000000000",
       "7654321"},
      {"nothing configured", std::nullopt, {}, "", "", dk, dv},
      {"unreadable config ignored", std::nullopt, {}, broken, "", dk, dv},
      {"missing config ignored", std::nullopt, {}, dir + "/absent.json", "", dk, dv},
      {"keys from the environment", std::nullopt,
       {{"ARENA_ANALYTICS_KEY", "ENVKEY00000000000000"}, {"ARENA_VIDEO_GAME_ID", "1112223"}}, file,
       "https://file.example/", "ENVKEY00000000000000", "1112223"},
  };
  for (const Case& c : cases) {
    Env env = c.env;
    AppConfig cfg = AppConfig::Resolve(c.cli, c.config, [&env](const char* name) -> std::optional<std::string> {
      auto it = env.find(name);
      // An absent name must give nullopt, which is how the lookup says that a variable is not set.
      if (it == env.end()) return std::nullopt;
      return it->second;
    });
    EXPECT_EQ(cfg.serverBaseUrl, c.server) << c.what;
    EXPECT_EQ(cfg.analyticsKey, c.key) << c.what;
    EXPECT_EQ(cfg.videoAdGameId, c.videoId) << c.what;
  }
}

// The runner's outside services: none unless configured, the environment over the file.
TEST(AppConfig, RankingAndGeocodingAddresses) {
  platform_test::TempDir tmp;
  const std::string file = tmp.path + "/arena.json";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // for the cases below.
  std::ofstream(file) << R"({"ranking_url":"https://rank.file.example/api","geocode_url":"https://geo.file.example/json",)"
                         R"("geocode_key":"FILEGEO"})";
  using Env = std::map<std::string, std::string>;
  // The ranking address gets a closing slash and the geocoding address does not: .../api turns
  // into .../api/, while .../json stays as written.
  const struct {
    const char* what;
    Env env;
    std::string config, ranking, geocode, key;
  } cases[] = {
      {"none by default", {}, "", "", "", ""},
      {"from the file", {}, file, "https://rank.file.example/api/", "https://geo.file.example/json", "FILEGEO"},
      {"the environment first",
       {{"ARENA_RANKING_URL", "https://rank.env.example/"}, {"ARENA_GEOCODE_URL", "https://geo.env.example/json"},
        {"ARENA_GEOCODE_KEY", "ENVGEO"}},
       file, "https://rank.env.example/", "https://geo.env.example/json", "ENVGEO"},
  };
  for (const auto& c : cases) {
    AppConfig cfg = AppConfig::Resolve(std::nullopt, c.config, [&c](const char* name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    });
    EXPECT_EQ(cfg.rankingServerUrl, c.ranking) << c.what;
    EXPECT_EQ(cfg.geocodeUrl, c.geocode) << c.what;
    EXPECT_EQ(cfg.geocodeKey, c.key) << c.what;
  }
}

}  // namespace
}  // namespace arena
