#pragma once
// What a login answer ("login_with_otp", "guest_login", "facebook_login")
// says about the player.
#include <string>

namespace arena {

struct User {
  int status = -1;  // 1 "success", 0 "not_match", -1 anything else
  std::string error;
  int user_id = 0;
  int clan_id = 0;
  std::string name;
  std::string pic_url;
  std::string FBpic_url;
  std::string user_loginToken;
  int is_new = 0;
  std::string ref_code;
};

}  // namespace arena
