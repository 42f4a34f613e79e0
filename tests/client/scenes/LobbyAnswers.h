#pragma once
// Standing answers for the requests the lobby's screens send on their own when
// shown (the daily-reward calendar, the profile tab, the balance refresh), so
// a test about something else is not interrupted by the connection-error
// popup that an unanswered (404) request opens. A test sets its own answer
// for an endpoint it is about; that replaces these.
#include <string>

#include "platform/http/ScriptedServer.h"
#include "tests/support/TestAddresses.h"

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

// The home tab's game list (three games, no banner keys) and its badges (none).
inline const std::string kGamesAnswer =
    R"({"status":"success","error":"","row":[{"id":"5","name":"Cricket","description":"Hit sixes","prize_pot":"2500"},)"
    R"({"id":"2","name":"Snake","description":"Break blocks","prize_pot":"800"},)"
    R"({"id":"6","name":"Helix","description":"Drop down","prize_pot":"300"}]})";
inline const std::string kNotifyAnswer =
    R"({"status":"success","share_amount":"0.05","notification_count":"0","invites_count":"0","coin_msg":""})";
// A contest lobby with nothing in it (main and clan address alike).
inline const std::string kNoContestsAnswer =
    R"({"status":"success","error":"","current_time":"2024-05-01 10:00:00","tabs":[],"row":[],"cosmetics":[],)"
    R"("live_contests":[]})";

// What the home tab and the contest lobby ask for when shown.
inline void AnswerHomeDefaults(platform::ScriptedServer& server) {
  server.AnswerJson("send_games", kGamesAnswer);
  server.AnswerJson("notify_contest_end", kNotifyAnswer);
  server.AnswerJson("set_firebase_token", R"({"status":"success"})");
  server.AnswerJson("get_active_contests", kNoContestsAnswer);
  server.AnswerJson(ClanUrl("get_active_contests"), kNoContestsAnswer);
  server.AnswerJson("send_player_money", kPlayerMoneyAnswer);
  // The tabs that ask on every showing: no challenges, no team, no invitations.
  server.AnswerJson("get_active_challenges", R"({"status":"success","error":"","row":[]})");
  server.AnswerJson(ClanUrl("clan_info"), R"({"status":"not_in_clan","error":""})");
  server.AnswerJson(ClanUrl("my_invites"), R"({"status":"empty"})");
}

inline void AnswerLobbyDefaults(platform::ScriptedServer& server) {
  AnswerHomeDefaults(server);
  server.AnswerJson("daily_rewards", kDailyRewardsAnswer);
  server.AnswerJson("get_profile", kProfileAnswer);
  server.AnswerJson("send_player_money", kPlayerMoneyAnswer);
  // The result screens: nothing to list.
  server.AnswerJson("get_contest_leaderboard", R"({"status":"empty"})");
  server.AnswerJson(ClanUrl("get_clan_leaderboard"), R"({"status":"empty"})");
  server.AnswerJson("get_my_contests", R"({"status":"empty"})");
  server.AnswerJson("get_my_contests_comp", R"({"status":"empty"})");
}

}  // namespace arena::test
