#pragma once
// One "others_profile" answer: the viewed player's public profile, with the
// games as parallel lists in the answer's order.
#include <string>
#include <vector>

#include "platform/json/JSON.h"

namespace arena {

struct UserData {
  bool success = false;
  std::string error;
  std::string player_name;
  std::string clan_name;
  std::string fb_pic_url;       // "null" when the answer has none
  std::string profile_pic_url;  // "null" when the answer has none
  std::string contest_joined;
  std::string contest_win;
  std::vector<std::string> game_id;
  std::vector<std::string> game_name;
  std::vector<std::string> high_score;

  // A record of `body`; `success` false (and nothing else) unless its
  // "status" is "success".
  static UserData Parse(const std::string& body);
};

}  // namespace arena
