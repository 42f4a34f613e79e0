/*
 * Fills an engine with one set of platform services, real back ends or test doubles, and returns
 * plain pointers to them. The engine takes ownership, so those pointers must not outlive it. Both
 * sets register under the same base types, such as PrefsStore and WebTransport, so a lookup by
 * base type finds whichever was installed. The data folder is settled first because the real
 * stores open files inside it.
 */
#include "platform/Services.h"

#include "platform/image/ImageDecoder.h"

#include <cstdlib>
#include <filesystem>

namespace platform {

CoreServices InstallCoreServices(engine::Engine& engine, const PlatformSettings& settings) {
  CoreServices s;
  // Trailing slashes go before file names are joined on: "/data//" becomes "/data", while a lone
  // "/" stays.
  std::string dir = settings.dataPath.empty() ? Files::DefaultDataPath() : settings.dataPath;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  // It holds the session, the sealed secrets and their key: the user's alone.
  if (auto r = Files::CreatePrivateDirectory(dir); !r) engine::Debug::Log("data folder: " + r.error);
  s.folder = engine.AddService(std::make_unique<DataFolder>(dir));
  s.prefs = engine.AddServiceAs<PrefsStore>(SqlitePrefs::Open(dir + "/" + settings.prefsFile));
  s.secrets = engine.AddServiceAs<SecretStore>(
      SodiumSecrets::Open(dir + "/" + settings.secretsFile, dir + "/" + settings.secretsKeyFile));
  s.web = engine.AddServiceAs<WebTransport>(std::make_unique<CurlTransport>(settings.http));
  s.clock = engine.AddServiceAs<ClockService>(std::make_unique<SystemClock>());
  engine.AddService(std::make_unique<ImageDecoder>());
  return s;
}

TestCoreServices InstallTestCoreServices(engine::Engine& engine, const std::string& dataPath, DateTime now) {
  TestCoreServices s;
  // Without a folder of its own a test gets a temporary one, never the user's.
  std::string dir = dataPath;
  bool temporary = false;
  if (dir.empty()) {
    std::string t = (std::filesystem::temp_directory_path() / "arena-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in t, so t is the real path only after it
    // succeeds. On failure dir stays empty and temporary stays false.
    if (mkdtemp(t.data())) {
      dir = t;
      temporary = true;
    }
  } else {
    Files::CreateDirectory(dir);
  }
  s.folder = engine.AddService(std::make_unique<DataFolder>(dir, temporary));
  s.prefs = engine.AddServiceAs<PrefsStore>(std::make_unique<MemoryPrefs>());
  s.secrets = engine.AddServiceAs<SecretStore>(std::make_unique<MemorySecrets>());
  s.server = engine.AddServiceAs<WebTransport>(std::make_unique<ScriptedServer>());
  s.clock = engine.AddServiceAs<ClockService>(std::make_unique<FixedClock>(now));
  s.deviceInfo = engine.AddServiceAs<DeviceInfoService>(std::make_unique<TestDeviceInfo>());
  s.location = engine.AddServiceAs<LocationService>(std::make_unique<TestLocation>());
  return s;
}

}  // namespace platform
