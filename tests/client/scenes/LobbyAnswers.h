#pragma once
// Standing answers for the requests the lobby's screens send on their own when
// shown (the daily-reward calendar, the profile tab, the balance refresh), so
// a test about something else is not interrupted by the connection-error
// popup that an unanswered (404) request opens. A test sets its own answer
// for an endpoint it is about; that replaces these.
#include <string>

#include "platform/http/ScriptedServer.h"

namespace arena::test {

// Seven calendar days (today is day 2) and six wheel slots; the wheel stays shut.
inline const std::string kDailyRewardsAnswer =
    R"({"status":"success","reward_day":"2","show_wheel":"0","wheel_id":"3","rewards":[)"
    R"({"day":"1","amount":"10","type":"coins"},{"day":"2","amount":"5","type":"rupees"},)"
    R"({"day":"3","amount":"20","type":"coins"},{"day":"4","amount":"10","type":"rupees"},)"
    R"({"day":"5","amount":"30","type":"coins"},{"day":"6","amount":"15","type":"rupees"},)"
    R"({"day":"7","amount":"50","type":"rupees"}],"wheel_data":[)"
    R"({"id":"1","amount":"5","type":"coins"},{"id":"2","amount":"1","type":"rupees"},)"
    R"({"id":"3","amount":"10","type":"coins"},{"id":"4","amount":"2","type":"rupees"},)"
    R"({"id":"5","amount":"20","type":"coins"},{"id":"6","amount":"5","type":"rupees"}]})";

// A signed-in player with a number and no picture (so no picture download).
inline const std::string kProfileAnswer =
    R"({"status":"success","is_guest":"0","mobile":"9876543210","name":"Asha","super_winnings":"40",)"
    R"("ref_amount":"0.10","wm_string":"Wallet","wm":"12.50","own_money":"3",)"
    R"("limit_string":"Withdraw from Rs. 10","bonus_string":"Bonus 5","deposited_money":"7",)"
    R"("super_string":"Super","rewarded_money":"5","coins":"250","contest_joined":"9","contest_win":"4",)"
    R"("kyc_status":"pending","msg":"","friends_code":null,"profile_pic":null,"fb_pic_url":null})";

inline const std::string kPlayerMoneyAnswer =
    R"({"status":"success","wm":"12.50","own_money":"3","rewarded_money":"5","deposited_money":"7","coins":"250"})";

inline void AnswerLobbyDefaults(platform::ScriptedServer& server) {
  server.AnswerJson("daily_rewards", kDailyRewardsAnswer);
  server.AnswerJson("get_profile", kProfileAnswer);
  server.AnswerJson("send_player_money", kPlayerMoneyAnswer);
  // The result screens: nothing to list.
  server.AnswerJson("get_contest_leaderboard", R"({"status":"empty"})");
  server.AnswerJson("get_clan_leaderboard", R"({"status":"empty"})");
  server.AnswerJson("get_my_contests", R"({"status":"empty"})");
  server.AnswerJson("get_my_contests_comp", R"({"status":"empty"})");
}

}  // namespace arena::test
