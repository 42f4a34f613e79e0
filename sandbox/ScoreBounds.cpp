#include "sandbox/ScoreBounds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace arena::sandbox {

namespace {

// A game that scores by time: a start allowance (the largest burst the rules
// allow at once) plus the fastest rate its rules allow, for sessions up to
// `maxSeconds`.
struct TimedRule {
  int gameId;
  double startPoints, pointsPerSecond, maxSeconds;
};

constexpr TimedRule kTimedGames[] = {
    {1, 10, 2.0, 3600},     // flappy: a pass every 0.6 s at top speed
    {2, 10, 6.7, 3600},     // snake: a hit at most every 0.15 s
    {3, 6500, 1000, 3600},  // match-3: a cascade step pays at most 6,480
    {4, 400, 412, 3600},    // racer: 11.5 a second at top speed, near misses at most 200 a side
    {6, 50, 25, 3600},      // helix: a fall through the whole tower scores 44 in 2 s
    {7, 35, 7.5, 3600},     // jump: a batch of six landings is worth at most 31
    {8, 50, 60, 3600},      // runner: 17.5 a second from distance at top speed, 36.4 if every coin is taken
};

// Cricket (game 5) is bound by its balls: the machine bowls the first ball
// after 4.2 s and the next ones at least 3.2 s apart, up to the innings'
// ball limit, and a ball scores at most a six. An extra chance pauses the
// bowling, so it only adds time.
constexpr double kFirstBallSeconds = 4.2, kBallSeconds = 3.2;
constexpr int kRunsPerBall = 6;

}  // namespace

std::optional<int64_t> MaxScore(int gameId, const std::string& totalTime) {
  double seconds = 0;
  if (!totalTime.empty()) {
    char* end = nullptr;
    seconds = std::strtod(totalTime.c_str(), &end);
    if (end != totalTime.c_str() + totalTime.size() || !std::isfinite(seconds) || seconds < 0) return std::nullopt;
  }
  if (gameId == 5) {
    // a little slack for the clocks of the two ends
    const double played = seconds + 0.5;
    const int64_t balls =
        played < kFirstBallSeconds ? 0 : 1 + static_cast<int64_t>((played - kFirstBallSeconds) / kBallSeconds);
    return std::min<int64_t>(balls, kCricketBalls) * kRunsPerBall;
  }
  for (const TimedRule& r : kTimedGames)
    if (r.gameId == gameId)
      return static_cast<int64_t>(r.startPoints + r.pointsPerSecond * std::min(seconds, r.maxSeconds));
  return 0;  // no such game: no score is possible
}

}  // namespace arena::sandbox
