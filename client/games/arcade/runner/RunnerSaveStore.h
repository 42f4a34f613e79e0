#pragma once
// The runner's own save store on the preference store: each value under its
// name and, for a protected value, a scrambled copy under the name + "mh".
// A protected value whose copy is missing or does not unscramble to it reads
// as empty, so a value edited by hand in the store is not believed. The
// scramble only detects tampering; it hides nothing and is no secret.
#include <string>
#include <string_view>

namespace arena::runner {

struct RunnerSaveStore {
  static void SetString(std::string_view key, std::string_view value, bool isProtected);
  static std::string GetString(std::string_view key, bool isProtected);

  // The keyed letter substitution and its inverse (letters and digits move,
  // anything else stays).
  static std::string Scramble(std::string_view text);
  static std::string Unscramble(std::string_view text);
};

// The keys the runner keeps.
inline constexpr const char* kSaveGameGuide = "SaveGameGuide";
inline constexpr const char* kCodeCountry = "CodeCountry";

}  // namespace arena::runner
