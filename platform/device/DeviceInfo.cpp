/*
 * Answers what the device is called, which language it uses and where it is, with desktop and
 * scripted versions of the services. The static calls look up the current engine's service and add
 * the desktop one if there is none. The identifier comes from memory, then from its file, then
 * from fresh random bytes. The scripted location is driven by time: a request or a start notes
 * when it is due, and BeginFrame completes it once the clock gets there.
 */
#include "platform/device/DeviceInfo.h"

#include <sodium.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/files/Files.h"

namespace platform {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool AllLetters(std::string_view s) {
  for (char c : s)
    if (!Letter(c)) return false;
  return !s.empty();
}

// Accepts exactly the form generated below, 32 lower-case hex digits. A stored identifier in upper
// case or with dashes is therefore replaced by a new one.
bool HexId(std::string_view s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

double Now() { return engine::Time::realtimeSinceStartup(); }

// The live engine's service of that kind; the desktop's is added on first use.
template <class Service, class Desktop>
Service* LiveService() {
  auto* e = engine::Engine::Current();
  if (!e) return nullptr;
  if (auto* s = e->GetService<Service>()) return s;
  return e->AddServiceAs<Service>(std::make_unique<Desktop>());
}

}  // namespace

// Cuts from the outside in: "pt_BR.UTF-8:en" becomes "pt_BR.UTF-8", then "pt_BR", then language
// "pt" and region "BR".
SystemLanguage ParseLocale(std::string_view locale) {
  // A LANGUAGE list ("hi_IN:en") names the preferred one first.
  locale = locale.substr(0, locale.find(':'));
  // Encoding and modifier ("ja_JP.UTF-8@x") say nothing of the language.
  locale = locale.substr(0, locale.find_first_of(".@"));
  const size_t sep = locale.find_first_of("_-");
  std::string_view lang = locale.substr(0, sep);
  // Without the npos test, sep + 1 would wrap to 0 and "hi" would become its own region. In
  // "zh-Hant-TW" the second part is "Hant", which is not two letters, so the region stays empty.
  std::string_view region = sep == std::string_view::npos ? std::string_view() : locale.substr(sep + 1);
  region = region.substr(0, region.find_first_of("_-"));
  SystemLanguage out;
  if (lang.size() < 2 || lang.size() > 3 || !AllLetters(lang)) return out;  // also "C" and "POSIX"
  for (char c : lang) out.language.push_back(Lower(c));
  if (region.size() == 2 && AllLetters(region))
    for (char c : region) out.region.push_back(Upper(c));
  return out;
}

DesktopDeviceInfo::DesktopDeviceInfo(std::string folder, EnvLookup env) : folder_(std::move(folder)), env_(std::move(env)) {
  if (!env_)
    env_ = [](const char* name) -> std::optional<std::string> {
      const char* v = std::getenv(name);
      if (!v || !*v) return std::nullopt;
      return std::string(v);
    };
}

std::string DesktopDeviceInfo::deviceUniqueIdentifier() {
  if (!id_.empty()) return id_;
  const std::string dir = folder_.empty() ? Files::persistentDataPath() : folder_;
  const std::string path = dir + "/device-id";
  if (auto read = Files::ReadAllBytes(path)) {
    std::string text = read.text();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (HexId(text)) return id_ = text;
  }
  // sodium_init returns 1 when it has already run, so only a negative result is a failure. "Null"
  // is then remembered for this object but not written to the file.
  if (sodium_init() < 0) return id_ = "Null";
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  // Each byte gives two digits, high half first: 0x3f becomes "3f". Sixteen bytes make the 32
  // characters that HexId accepts on the next run.
  for (unsigned char b : bytes) {
    id.push_back(kHex[b >> 4]);
    id.push_back(kHex[b & 15]);
  }
  // Kept, so the device stays the same device; when it cannot be kept it
  // still serves this run.
  if (auto w = Files::WriteAllBytes(path, std::vector<uint8_t>(id.begin(), id.end()), 0600); !w)
    engine::Debug::Log("device identifier not kept: " + w.error);
  return id_ = id;
}

// A variable that is set but names no language does not end the search: with LC_ALL "C" and LANG
// "hi_IN" the result is hi, IN.
SystemLanguage DesktopDeviceInfo::systemLanguage() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
    if (auto v = env_(name)) {
      SystemLanguage lang = ParseLocale(*v);
      if (lang.known()) return lang;
    }
  return {};
}

DeviceInfoService* DeviceInfo::service() { return LiveService<DeviceInfoService, DesktopDeviceInfo>(); }

std::string DeviceInfo::deviceUniqueIdentifier() {
  auto* s = service();
  return s ? s->deviceUniqueIdentifier() : std::string("Null");
}

SystemLanguage DeviceInfo::systemLanguage() {
  auto* s = service();
  return s ? s->systemLanguage() : SystemLanguage{};
}

std::optional<LocationData> DesktopLocation::ParseFix(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view s) -> std::optional<double> {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (s.empty()) return std::nullopt;
    // strtod needs a terminating null, which a view does not promise, hence the copy.
    std::string t(s);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The whole text must be used up, so "1,2,3" fails: its second half "2,3" stops at the comma.
    // strtod also accepts "nan", which would slip through the range comparisons below, so
    // non-finite values are refused here.
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
  };
  auto lat = number(text.substr(0, comma));
  auto lng = number(text.substr(comma + 1));
  if (!lat || !lng || std::fabs(*lat) > 90 || std::fabs(*lng) > 180) return std::nullopt;
  return LocationData{*lat, *lng};
}

// A given fix wins over the environment. Text that does not parse leaves fix_ empty, so permission
// is refused and Start ends in Failed.
DesktopLocation::DesktopLocation(std::string fix) {
  if (fix.empty())
    if (const char* v = std::getenv("ARENA_LOCATION")) fix = v;
  if (!fix.empty()) {
    fix_ = ParseFix(fix);
    if (!fix_) engine::Debug::Log("ARENA_LOCATION is not a position (\"latitude,longitude\"); location stays off");
  }
}

engine::Future<bool> DesktopLocation::RequestUserPermission() {
  engine::Promise<bool> p;
  p.Resolve(fix_.has_value());
  return p.GetFuture();
}

// Answers at once if permission is held or the scripted answer has no delay. Otherwise the promise
// is parked for BeginFrame; with userAnswer unset it waits until a test sets one.
engine::Future<bool> TestLocation::RequestUserPermission() {
  ++permissionRequests;
  engine::Promise<bool> p;
  if (permission) {
    p.Resolve(true);
  } else if (userAnswer && answerDelay <= 0) {
    permission = *userAnswer;
    p.Resolve(*userAnswer);
  } else {
    asked_ = p;
    answerAt_ = Now() + answerDelay;
  }
  return p.GetFuture();
}

void TestLocation::Start() {
  ++starts;
  if (!permission) {
    status_ = LocationStatus::Failed;
    return;
  }
  status_ = LocationStatus::Initializing;
  readyAt_ = Now() + startDelay;
  // With no start delay this call finishes the start at once, so status() is already Running or
  // Failed on return. With a delay of 2, it stays Initializing until a frame at least two seconds
  // later.
  BeginFrame();
}

void TestLocation::Stop() {
  ++stops;
  status_ = LocationStatus::Stopped;
}

void TestLocation::BeginFrame() {
  if (asked_ && userAnswer && Now() >= answerAt_) {
    permission = *userAnswer;
    // permission is set first so that whoever receives the answer already sees it. asked_ is
    // emptied before Resolve runs, so a new request made during that call is not wiped out.
    std::exchange(asked_, std::nullopt)->Resolve(*userAnswer);
  }
  // Only a start still Initializing completes here, so a Stop during the delay is not undone when
  // readyAt_ passes.
  if (status_ == LocationStatus::Initializing && Now() >= readyAt_)
    status_ = fails ? LocationStatus::Failed : LocationStatus::Running;
}

LocationService* Location::service() { return LiveService<LocationService, DesktopLocation>(); }

}  // namespace platform
