#pragma once
// The deposit offers of the "cash_back" answer, one entry per offer.
#include <cstdint>
#include <string>
#include <vector>

namespace arena {

struct DepositeOfferData {
  bool success = false;
  std::string error;
  std::vector<int32_t> deposits;
  std::vector<int32_t> bonus;
  std::vector<int32_t> coins;
};

}  // namespace arena
