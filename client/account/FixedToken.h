#pragma once
// The fixed 10-letter token that the code check and every score post send as
// "high_score": one constant for both. It is a build setting (-DARENA_FIXED_TOKEN="..." on the
// compiler line overrides the default) and is never written to the log.
#include <string_view>

#ifndef ARENA_FIXED_TOKEN
#define ARENA_FIXED_TOKEN "QvArNaToKn"
#endif

namespace arena {

inline constexpr std::string_view kFixedToken = ARENA_FIXED_TOKEN;
static_assert(kFixedToken.size() == 10, "the fixed token is 10 letters");

}  // namespace arena
