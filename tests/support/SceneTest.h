#pragma once
// The scene test harness: a fresh engine per test with in-memory stores, a
// temporary data folder, a fixed clock, the scripted server and recording
// vendors, stepped at a fixed 1/60 s.
//
//   struct LoginTest : arena::test::SceneTest {
//     void RegisterScenes(engine::Engine& e) override { e.RegisterScene("LoginScene", BuildLoginScene); }
//   };
//   TEST_F(LoginTest, GuestSignIn) {
//     server().AnswerJson("guest_login", Fixture("client/account/guest_login.json"));
//     Load("LoginScene");
//     Tap("Canvas/RegisterPanel/BtnGuest");
//     RunFor(0.5);
//     EXPECT_EQ(LastPost("guest_login")->FieldNames(), (std::vector<std::string>{"version_no", "firebase_token"}));
//     EXPECT_TRUE(IsActive("Canvas/TabHandler"));
//   }
//
// Paths are object names from a root down ("Canvas/Panel/Text"); a path that
// does not start at a root matches the first object, in hierarchy order,
// whose trailing names are the path. Inactive objects are found too.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/media/Texture2D.h"
#include "platform/Services.h"
#include "platform/vendors/Vendors.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestAddresses.h"

namespace arena::test {

class SceneTest : public ::testing::Test {
 public:
  static constexpr double kDt = 1.0 / 60;

  // Registers the scenes of every SceneTest whose RegisterScenes is not
  // overridden (a test program sets it once, e.g. to the app's registrar).
  static void SetDefaultScenes(std::function<void(engine::Engine&)> registrar);

 protected:
  void SetUp() override;
  void TearDown() override;
  // Called in SetUp after the services are in; the default uses SetDefaultScenes.
  virtual void RegisterScenes(engine::Engine& e);
  // Settings for the stand-ins, read once in SetUp.
  virtual platform::VendorSettings VendorSettingsForTest() const { return {}; }

  // --- running
  // Builds the scene at once and runs one frame, so Awake, OnEnable and Start
  // have run. Fails the test when the scene is unknown.
  void Load(std::string_view sceneName);
  void Frames(int n = 1);
  void RunFor(double seconds);  // whole frames of 1/60 s, at least one
  // Taps and waits the frames the tap needs; fails the test with the reason
  // when it could not happen (missing, hidden, covered, not interactable).
  bool Tap(std::string_view path);
  bool Type(std::string_view path, std::string_view text);
  bool Drag(std::string_view path, engine::Vector2 delta, float seconds = 0.2f);
  void Back();  // the device Back key, pressed and released

  // --- reading
  engine::GameObject* Find(std::string_view path) const;  // nullptr when missing
  // The object's Text (or InputField), else its child "Text"'s; fails the test when neither.
  std::string Text(std::string_view path);
  bool IsActive(std::string_view path);  // activeInHierarchy; fails when missing
  engine::SpritePtr ImageOf(std::string_view path);  // the Image's sprite
  std::string Dump() const;  // the UI tree, for failure messages

  // --- services
  engine::Engine& engine() { return *engine_; }
  platform::ScriptedServer& server() { return *core_.server; }
  // The newest request to an endpoint; fails the test (and gives an empty
  // record) when there is none.
  const platform::RecordedRequest* LastPost(const std::string& endpoint);
  std::vector<const platform::RecordedRequest*> PostsTo(const std::string& endpoint) const;
  // The addresses of every request for a file of that name, on any host, in order.
  std::vector<std::string> UrlsOfFile(const std::string& name) const;
  // Fails the test for each request sent to a host other than the one its
  // endpoint is answered at (TearDown runs it too); each is reported once.
  void ExpectRightHosts();
  platform::PrefsStore& prefs() { return *core_.prefs; }
  platform::SecretStore& secrets() { return *core_.secrets; }
  platform::FixedClock& clock() { return *core_.clock; }
  platform::AnalyticsService& analytics() { return *vendors_.analytics; }
  std::vector<std::string> events() const { return vendors_.analytics->EventNames(); }
  platform::TestVendorServices& vendors() { return vendors_; }
  const std::string& dataDir() const { return dataDir_; }

  // Lines written to engine::Debug during the test.
  const std::vector<std::string>& log() const { return log_; }
  bool Logged(std::string_view part) const;  // some line contains it

  // The text of a fixture file, by its path under tests/ ("client/account/login.json").
  static std::string Fixture(const std::string& pathUnderTests);

 private:
  void Settle();
  std::unique_ptr<engine::Engine> engine_;
  platform::TestCoreServices core_;
  platform::TestVendorServices vendors_;
  std::unique_ptr<platform_test::TempDir> folder_;  // the data folder, gone with the test
  std::string dataDir_;
  std::vector<std::string> log_;
};

}  // namespace arena::test
