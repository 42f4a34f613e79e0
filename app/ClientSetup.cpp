#include "app/ClientSetup.h"

#include "app/SandboxPaymentPage.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "client/ads/AdPanel.h"
#include "client/scenes/AppSetup.h"
#include "platform/Services.h"
#include "platform/files/Files.h"
#include "platform/vendors/Vendors.h"
#include "sandbox/Sandbox.h"

namespace arena {

namespace {
std::unique_ptr<sandbox::Sandbox> g_sandbox;
}

void ClientSetup(engine::Engine& engine, const AppOptions& options) {
  std::optional<std::string> cli;
  if (!options.server.empty()) cli = options.server;
  AppConfig config = AppConfig::Resolve(cli, options.configFile);
  const bool local = config.serverBaseUrl.empty();
  if (local) {
    if (!g_sandbox) {
      g_sandbox = std::make_unique<sandbox::Sandbox>();
      // Kept beside the app's own data, so a saved session still signs in
      // after a restart of the app (and of its sandbox).
      // Its state holds tokens and identity values: a private folder of its own.
      const std::string dataDir = options.dataDir.empty() ? platform::Files::DefaultDataPath() : options.dataDir;
      const std::string stateDir = dataDir + "/sandbox";
      for (const std::string& d : {dataDir, stateDir})
        if (auto r = platform::Files::CreatePrivateDirectory(d); !r) engine::Debug::Log("arena: " + r.error);
      // State saved where earlier versions kept it moves into that folder.
      if (platform::Files::Exists(dataDir + "/sandbox-state.json") && !platform::Files::Exists(stateDir + "/sandbox-state.json"))
        std::rename((dataDir + "/sandbox-state.json").c_str(), (stateDir + "/sandbox-state.json").c_str());
      g_sandbox->SetStateFile(stateDir + "/sandbox-state.json");
      if (g_sandbox->Start(0) < 0) {
        engine::Debug::Log("arena: the local sandbox server could not start");
      }
    }
    config.serverBaseUrl = AppConfig::NormalizeBase(g_sandbox->BaseUrl());
    // The runner's outside services are the sandbox's too, unless set apart.
    if (config.rankingServerUrl.empty()) config.rankingServerUrl = g_sandbox->RankingUrl();
    if (config.geocodeUrl.empty()) config.geocodeUrl = g_sandbox->GeocodeUrl();
    engine::Debug::Log("arena: no server configured; using the local sandbox at " + config.serverBaseUrl);
  }

  platform::PlatformSettings ps;
  ps.dataPath = options.dataDir;
  platform::InstallCoreServices(engine, ps);

  platform::VendorSettings vs;
  platform::VendorServices vendors = platform::InstallVendorServices(engine, vs);
  // In the window every ad shows as a full-screen panel with its countdown.
  if (!options.headless) InstallAdPanels(*vendors.ads);
  if (local) InstallSandboxPaymentWebView(engine);

  SetupApp(engine, config);
}

void StopClientSetup() {
  if (g_sandbox) g_sandbox->Stop();
  g_sandbox.reset();
}

}  // namespace arena
