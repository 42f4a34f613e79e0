#pragma once
// What the phone tells an app about itself and where it is: a unique device
// identifier, the system language, and the location service behind the
// user's permission.
//
//   std::string id = platform::DeviceInfo::deviceUniqueIdentifier();
//   platform::SystemLanguage lang = platform::DeviceInfo::systemLanguage();  // {"hi", "IN"}
//   platform::LocationService* loc = platform::Location::service();
//   bool allowed = loc->HasUserAuthorizedPermission() || co_await loc->RequestUserPermission();
//   loc->Start();  // then status() goes Initializing -> Running (or Failed); lastData()
//
// The identifier names the device to outside services: nothing here logs it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Task.h"

namespace platform {

// A locale as the system gives it ("hi_IN.UTF-8", "pt-BR", "ja"), split into
// its language and region; both empty for "C", "POSIX" or nothing.
struct SystemLanguage {
  std::string language;  // lower case: "hi"
  std::string region;    // upper case: "IN"; empty when the locale names none
  bool known() const { return !language.empty(); }
};
SystemLanguage ParseLocale(std::string_view locale);

class DeviceInfoService : public engine::EngineService {
 public:
  virtual std::string deviceUniqueIdentifier() = 0;
  virtual SystemLanguage systemLanguage() = 0;
};

// The desktop: the identifier is random, made on first use and kept in the
// data folder ("device-id", the user's alone), so it stays the same across
// restarts and says nothing of the machine; the language is the first of
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG that names one.
class DesktopDeviceInfo final : public DeviceInfoService {
 public:
  using EnvLookup = std::function<std::optional<std::string>(const char*)>;
  // `folder`: where the identifier is kept (empty: the data folder).
  explicit DesktopDeviceInfo(std::string folder = {}, EnvLookup env = {});
  std::string deviceUniqueIdentifier() override;
  SystemLanguage systemLanguage() override;

 private:
  std::string folder_;
  EnvLookup env_;
  std::string id_;
};

// Scripted for tests; counts the reads.
class TestDeviceInfo final : public DeviceInfoService {
 public:
  std::string identifier = "3f9c0a7d51e24b8e9a6d0c4417b2e5f1";
  std::string locale = "en_US";
  int identifierReads = 0;
  int languageReads = 0;

  std::string deviceUniqueIdentifier() override {
    ++identifierReads;
    return identifier;
  }
  SystemLanguage systemLanguage() override {
    ++languageReads;
    return ParseLocale(locale);
  }
};

struct DeviceInfo {
  static std::string deviceUniqueIdentifier();
  static SystemLanguage systemLanguage();
  // The live engine's service; a desktop one is added on first use.
  static DeviceInfoService* service();
};

enum class LocationStatus { Stopped, Initializing, Running, Failed };

struct LocationData {
  double latitude = 0;
  double longitude = 0;
};

class LocationService : public engine::EngineService {
 public:
  virtual bool HasUserAuthorizedPermission() const = 0;
  // Asks the user; true when they allow it. Asking again after an answer
  // gives that answer at once.
  virtual engine::Future<bool> RequestUserPermission() = 0;
  // Without the permission the service fails at once.
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual LocationStatus status() const = 0;
  // The last fix; meaningful only while Running.
  virtual LocationData lastData() const = 0;
};

// The desktop has no position sensor and no permission prompt. Location is
// refused unless a setting gives a position ("28.61,77.21": the setting
// ARENA_LOCATION, or `fix`), which then stands for the device's own.
class DesktopLocation final : public LocationService {
 public:
  // `fix` empty: ARENA_LOCATION from the environment.
  explicit DesktopLocation(std::string fix = {});
  bool HasUserAuthorizedPermission() const override { return fix_.has_value(); }
  engine::Future<bool> RequestUserPermission() override;
  void Start() override { status_ = fix_ ? LocationStatus::Running : LocationStatus::Failed; }
  void Stop() override { status_ = LocationStatus::Stopped; }
  LocationStatus status() const override { return status_; }
  LocationData lastData() const override { return fix_.value_or(LocationData{}); }
  // "lat,lng" in degrees; nothing when it is not a position on the globe.
  static std::optional<LocationData> ParseFix(std::string_view text);

 private:
  std::optional<LocationData> fix_;
  LocationStatus status_ = LocationStatus::Stopped;
};

// Scripted for tests, and every call recorded.
class TestLocation final : public LocationService {
 public:
  bool permission = false;              // already allowed
  std::optional<bool> userAnswer = false;  // the answer to a request; nullopt: never answers
  double answerDelay = 0;               // seconds (unscaled) before the user answers
  double startDelay = 0;                // seconds (unscaled) from Start to Running
  bool fails = false;                   // Start ends in Failed after startDelay
  LocationData position{28.6139, 77.2090};

  int permissionRequests = 0;
  int starts = 0;
  int stops = 0;
  mutable int reads = 0;  // lastData calls

  bool HasUserAuthorizedPermission() const override { return permission; }
  engine::Future<bool> RequestUserPermission() override;
  void Start() override;
  void Stop() override;
  LocationStatus status() const override { return status_; }
  LocationData lastData() const override {
    ++reads;
    return position;
  }
  void BeginFrame() override;

 private:
  LocationStatus status_ = LocationStatus::Stopped;
  double readyAt_ = 0;
  std::optional<engine::Promise<bool>> asked_;
  double answerAt_ = 0;
};

struct Location {
  // The live engine's service; a desktop one is added on first use.
  static LocationService* service();
};

}  // namespace platform
