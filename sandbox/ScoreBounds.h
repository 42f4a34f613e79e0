#pragma once
// What each game's rules let a player score in one session, so the sandbox
// refuses a score no honest session can reach ("hacked"), as a real server
// would. One table for every game id; the session's length comes from the
// post's "total_time".
#include <cstdint>
#include <optional>
#include <string>

namespace arena::sandbox {

// The cricket innings of a join: balls the session allows ("timer").
inline constexpr int kCricketBalls = 12;

// The most points game `gameId` allows in a session of `totalTime` seconds,
// or nothing when the time does not read as a session length.
std::optional<int64_t> MaxScore(int gameId, const std::string& totalTime);

}  // namespace arena::sandbox
