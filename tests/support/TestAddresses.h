#pragma once
// The addresses the app builds from the test base "https://arena.test/",
// written out so a wrong path in the app fails the test. Keys of the scripted
// server: a bare endpoint is the main address; the others take the whole URL.
//
//   server().AnswerJson(ClanUrl("left_clan"), R"({"status":"success"})");
#include <string>
#include <string_view>

namespace arena::test {

inline constexpr std::string_view kTestBase = "https://arena.test/";
inline constexpr std::string_view kMainAddress = "https://arena.test/admin/store/";
inline constexpr std::string_view kClanAddress = "https://arena.test/admin/clan/";
inline constexpr std::string_view kUploadsAddress = "https://arena.test/admin/uploads/";
inline constexpr const char* kWithdrawUrl = "https://arena.test/admin/paytm_controller/wm_withdraw";
inline constexpr const char* kSuperWithdrawUrl = "https://arena.test/admin/paytm_controller/super_withdraw";

inline std::string ClanUrl(std::string_view endpoint) { return std::string(kClanAddress).append(endpoint); }
inline std::string UploadUrl(std::string_view file) { return std::string(kUploadsAddress).append(file); }

}  // namespace arena::test
