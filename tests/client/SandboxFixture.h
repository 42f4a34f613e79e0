#pragma once
// SandboxClientTest: client screens against the sandbox server over the real
// transport, on an engine of its own with the core services (their stores in
// a fresh folder) and the test vendor services.
//
//   void SetUp() override {
//     StartSandboxEngine(1, kToken, "wallet_sandbox");
//     if (HasFatalFailure()) return;
//     engine_->RegisterScene("WalletScene", ...);
//     LoadSignedIn("WalletScene", 1, kToken);
//   }
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "client/core/GameManager.h"
#include "engine/Engine.h"
#include "platform/Services.h"
#include "platform/vendors/Vendors.h"
#include "sandbox/Sandbox.h"
#include "tests/support/TempDir.h"
#include "tests/support/Loopback.h"

namespace arena::test {

class SandboxClientTest : public ::testing::Test {
 protected:
  // Starts the sandbox with player `playerId` holding login token `token`,
  // makes this process's own data folder (CTest runs these side by side) and
  // the engine with its services.
  void StartSandboxEngine(int playerId, const char* token, const std::string& folderPrefix) {
    ASSERT_GT(sandbox_.Start(), 0);
    sandbox_.SetLog([](const std::string&) {});
    ASSERT_TRUE(sandbox_.EditPlayer(playerId, [token](sandbox::Player& p) { p.login_token = token; }));
    folder_ = std::make_unique<platform_test::TempDir>(folderPrefix);
    ASSERT_FALSE(folder_->path.empty());
    dataDir_ = folder_->path;
    engine_ = std::make_unique<engine::Engine>();
    platform::PlatformSettings settings;
    settings.dataPath = dataDir_;
    platform::InstallCoreServices(*engine_, settings);
    vendors_ = platform::InstallTestVendorServices(*engine_);
  }

  // Loads `scene`, steps one frame and signs the player in on the session object.
  void LoadSignedIn(const std::string& scene, int playerId, const char* token) {
    engine_->LoadSceneNow(scene);
    engine_->Step(1.0 / 60);
    GameManager::instance->PLAYER_ID = playerId;
    GameManager::instance->LOGIN_TOKEN = token;
  }

  void TearDown() override {
    engine_.reset();
    sandbox_.Stop();
    folder_.reset();
  }

  bool Until(const std::function<bool()>& done, double seconds = 10) { return StepUntil(*engine_, done, seconds); }

  sandbox::Sandbox sandbox_;
  std::unique_ptr<platform_test::TempDir> folder_;
  std::string dataDir_;
  std::unique_ptr<engine::Engine> engine_;
  platform::TestVendorServices vendors_;
};

}  // namespace arena::test
