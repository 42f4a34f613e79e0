/*
 * Reads and writes strings in the preference store and checks protected ones against a second,
 * shifted copy. SetString writes both entries, and GetString shifts the copy back and compares it
 * with the plain value. Both directions go through Shift, which keeps them exact inverses.
 */
#include "client/games/arcade/runner/RunnerSaveStore.h"

#include "platform/prefs/PlayerPrefs.h"

namespace arena::runner {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kKey = "Ferrowick";

std::string Shift(std::string_view text, int direction) {
  std::string out(text);
  const int n = static_cast<int>(kAlphabet.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const size_t at = kAlphabet.find(out[i]);
    if (at == std::string_view::npos) continue;
    // The key position follows i even past characters that are left alone, so both directions use
    // the same step at each place.
    const int k = static_cast<unsigned char>(kKey[i % kKey.size()]) % n;
    // C++ keeps the sign of a remainder, hence the added n: shifting 'D' (index 3) back by 8 gives
    // -5, then 57, which is '5'.
    out[i] = kAlphabet[static_cast<size_t>(((static_cast<int>(at) + direction * k) % n + n) % n)];
  }
  return out;
}

}  // namespace

std::string RunnerSaveStore::Scramble(std::string_view text) { return Shift(text, 1); }
std::string RunnerSaveStore::Unscramble(std::string_view text) { return Shift(text, -1); }

void RunnerSaveStore::SetString(std::string_view key, std::string_view value, bool isProtected) {
  platform::PlayerPrefs::SetString(key, value);
  if (isProtected) platform::PlayerPrefs::SetString(std::string(key) + "mh", Scramble(value));
}

std::string RunnerSaveStore::GetString(std::string_view key, bool isProtected) {
  std::string value = platform::PlayerPrefs::GetString(key);
  if (!isProtected) return value;
  const std::string copyKey = std::string(key) + "mh";
  if (!platform::PlayerPrefs::HasKey(copyKey) || Unscramble(platform::PlayerPrefs::GetString(copyKey)) != value)
    return {};
  return value;
}

}  // namespace arena::runner
