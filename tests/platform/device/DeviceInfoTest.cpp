// The desktop's device identity, system language and location.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/device/DeviceInfo.h"
#include "tests/support/TempDir.h"

using namespace platform;

namespace {

// The encoding after the dot, the modifier after @ and later entries after a colon are ignored,
// and the region is put in upper case. For zh_Hant_TW the part after the language is not a
// two-letter region, so the region stays empty. A bad language such as e1 drops both parts, while
// a bad region such as U1 drops just itself.
TEST(SystemLanguageTest, LocalesSplitIntoLanguageAndRegion) {
  const struct {
    const char* locale;
    const char* language;
    const char* region;
  } cases[] = {
      {"hi_IN.UTF-8", "hi", "IN"}, {"en_US", "en", "US"},   {"pt-br", "pt", "BR"},       {"ja", "ja", ""},
      {"ta_IN:en_GB:en", "ta", "IN"}, {"sr_RS@latin", "sr", "RS"}, {"zh_Hant_TW", "zh", ""},
      {"C", "", ""},               {"POSIX", "", ""},       {"C.UTF-8", "", ""},         {"", "", ""},
      {"e1_US", "", ""},           {"en_U1", "en", ""},
  };
  for (const auto& c : cases) {
    SystemLanguage l = ParseLocale(c.locale);
    EXPECT_EQ(l.language, c.language) << c.locale;
    EXPECT_EQ(l.region, c.region) << c.locale;
  }
}

// The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG; each row removes or voids the leading ones to
// show which comes next.
TEST(SystemLanguageTest, TheDesktopTakesTheFirstVariableThatNamesALanguage) {
  const struct {
    std::map<std::string, std::string> env;
    const char* language;
    const char* region;
  } cases[] = {
      {{{"LANGUAGE", "fr_FR"}, {"LC_ALL", "de_DE"}, {"LC_MESSAGES", "es_ES"}, {"LANG", "en_US"}}, "fr", "FR"},
      {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_ES"}, {"LANG", "en_US"}}, "de", "DE"},
      {{{"LC_MESSAGES", "es_ES"}, {"LANG", "en_US"}}, "es", "ES"},
      {{{"LANG", "hi_IN.UTF-8"}}, "hi", "IN"},
      {{{"LC_ALL", "C"}, {"LANG", "ko_KR.UTF-8"}}, "ko", "KR"},  // "C" says nothing: the next one
      {{}, "", ""},
  };
  for (const auto& c : cases) {
    // The environment is passed in as a lookup, so the real one has no influence. An unset
    // variable gives nullopt.
    DesktopDeviceInfo info("/nonexistent", [&c](const char* name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    });
    SystemLanguage l = info.systemLanguage();
    EXPECT_EQ(l.language, c.language);
    EXPECT_EQ(l.region, c.region);
  }
}

TEST(DeviceIdentifierTest, MadeOnceKeptPrivateAndTheSameAfterARestart) {
  // Two directories play two installs, and a new DesktopDeviceInfo on the same directory plays a
  // restart.
  platform_test::TempDir a, b;
  const std::string first = DesktopDeviceInfo(a.path).deviceUniqueIdentifier();
  ASSERT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(DesktopDeviceInfo(a.path).deviceUniqueIdentifier(), first);  // a new process, the same device
  struct stat st {};
  ASSERT_EQ(stat((a / "device-id").c_str(), &st), 0);
  // The mask keeps the permission bits alone; 0600 lets the owner read and write and nobody else.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(DesktopDeviceInfo(b.path).deviceUniqueIdentifier(), first);  // another install, another device

  // A kept value that is not an identifier is replaced, not sent.
  std::ofstream(a / "device-id") << "../../etc/passwd\n";
  const std::string fresh = DesktopDeviceInfo(a.path).deviceUniqueIdentifier();
  EXPECT_EQ(fresh.size(), 32u);
  EXPECT_NE(fresh, first);
}

// Latitude 91 and longitude 181 are just out of range, and 1e400 is too large for a double. Blanks
// around a number are accepted.
TEST(DesktopLocationTest, RefusedUnlessTheSettingGivesAPosition) {
  const struct {
    const char* fix;
    bool allowed;
    double lat, lng;
  } cases[] = {
      {"28.6139,77.2090", true, 28.6139, 77.2090}, {" -33.9 , 151.2 ", true, -33.9, 151.2},
      {"91,0", false, 0, 0},                       {"0,181", false, 0, 0},
      {"28.6", false, 0, 0},                       {"north,east", false, 0, 0},
      {"nan,1", false, 0, 0},                      {"1e400,1", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fix);
    engine::Engine e;
    DesktopLocation loc(c.fix);
    EXPECT_EQ(loc.HasUserAuthorizedPermission(), c.allowed);
    engine::Future<bool> answer = loc.RequestUserPermission();
    ASSERT_TRUE(answer.ready());
    EXPECT_EQ(answer.await_resume(), c.allowed);
    loc.Start();
    EXPECT_EQ(loc.status(), c.allowed ? LocationStatus::Running : LocationStatus::Failed);
    // A position is read after a successful start alone; the refused rows have none to compare.
    if (c.allowed) {
      EXPECT_DOUBLE_EQ(loc.lastData().latitude, c.lat);
      EXPECT_DOUBLE_EQ(loc.lastData().longitude, c.lng);
    }
    // Stopping also ends the Failed state, so both outcomes finish as Stopped.
    loc.Stop();
    EXPECT_EQ(loc.status(), LocationStatus::Stopped);
  }
}

}  // namespace
