#pragma once
// The records of the "daily_rewards" answer: the seven-day calendar and the
// prize wheel, one list entry per slot.
#include <cstdint>
#include <string>
#include <vector>

namespace arena {

struct DailyRewardsData {
  bool success = false;
  std::string error;
  std::vector<int32_t> day;
  std::vector<int32_t> amount;
  std::vector<std::string> type;
  int32_t reward_day = 0;
  // Every slot the calendar shows was in the answer and readable.
  bool complete = false;
};

struct SpinWheelData {
  std::vector<int32_t> id;
  std::vector<int32_t> amount;
  std::vector<std::string> type;
  int32_t reward_id = 0;
  // Enough readable slots for the wheel, and reward_id names one of them.
  bool complete = false;
};

}  // namespace arena
