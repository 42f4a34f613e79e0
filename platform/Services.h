#pragma once
// Installing the platform services into an engine.
//
//   engine::Engine e;
//   platform::InstallCoreServices(e, {});              // the app
//   auto core = platform::InstallTestCoreServices(e);  // a test
//   core.server->AnswerJson("get_profile", "{...}");
#include <string>

#include "engine/Engine.h"
#include "platform/device/DeviceInfo.h"
#include "platform/files/Files.h"
#include "platform/http/CurlTransport.h"
#include "platform/http/ScriptedServer.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SecureStore.h"
#include "platform/prefs/SqlitePrefs.h"
#include "platform/time/Clock.h"

namespace platform {

struct PlatformSettings {
  std::string dataPath;  // empty: Files::DefaultDataPath()
  std::string prefsFile = "prefs.sqlite";
  std::string secretsFile = "secrets.sealed";
  std::string secretsKeyFile = "secrets.key";
  HttpSettings http;
};

struct CoreServices {
  DataFolder* folder = nullptr;
  SqlitePrefs* prefs = nullptr;
  SodiumSecrets* secrets = nullptr;
  CurlTransport* web = nullptr;
  SystemClock* clock = nullptr;
};
// Creates the data folder; the prefs, secret and web back ends; the clock.
CoreServices InstallCoreServices(engine::Engine& engine, const PlatformSettings& settings);

struct TestCoreServices {
  DataFolder* folder = nullptr;
  MemoryPrefs* prefs = nullptr;
  MemorySecrets* secrets = nullptr;
  ScriptedServer* server = nullptr;
  FixedClock* clock = nullptr;
  TestDeviceInfo* deviceInfo = nullptr;
  TestLocation* location = nullptr;
};
// In-memory stores, the scripted server, a fixed clock, and a scripted device
// identity and location (permission refused until a test allows it). `dataPath` is the
// test's own folder (created when missing); when empty, a temporary folder is
// made and removed with the engine.
TestCoreServices InstallTestCoreServices(engine::Engine& engine, const std::string& dataPath = {},
                                         DateTime now = DateTime::FromParts(2024, 1, 1, 12).value());

}  // namespace platform
