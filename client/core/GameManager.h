#pragma once
// The one global session and settings object: server addresses, build
// settings, the signed-in identity, the chosen game and contest, per-session
// settings of the join answers, ad counters, lobby return flags, cached
// answers and the picture tables. It survives scene loads; a copy brought by
// a later scene load removes itself when it wakes.
//
//   if (auto* gm = arena::GameManager::instance) form.AddField("player_id", gm->PLAYER_ID);
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/AppConfig.h"
#include "client/core/GameSelectionData.h"
#include "client/core/PictureTable.h"
#include "engine/Engine.h"

// Texts that the session can lack ("none") are empty strings.

namespace arena {

class GameManager : public engine::Component {
 public:
  GameManager();
  GameManager(const GameManager&) = default;
  ~GameManager() override;

  // The live object; null until the first wake.
  static GameManager* instance;

  // Scene setting: where the addresses and keys come from.
  AppConfig settings;

  // --- server addresses
  std::string main_host;
  std::string clan_host;
  std::string upload_imageUrl;
  std::string paytm_withdrawUrl;
  std::string paytm_superWithdrawUrl;

  // --- build settings and switches
  int VERSION_NO = 0;
  bool IS_STORE_BUILD = false;
  bool IS_FLURRY_ON = false;  // scene setting, never written by code
  std::string ANDROID_API_KEY;
  std::string VIDEOAD_GAMEID;
  std::string REF_AMOUNT;

  // --- identity (the saved session)
  int PLAYER_ID = 0;
  std::string LOGIN_TOKEN;  // empty when none (after sign-out)
  std::string PLAYER_NAME;
  std::string PLAYER_PIC_URL;
  std::string PLAYER_FB_URL;
  std::string REF_CODE;
  int CLAN_ID = 0;
  int CLAN_LOGO_ID = 1;
  std::string FIREBASE_TOKEN;
  int IS_TUTORIAL = 1;
  std::string MOBILE_NO;

  // --- chosen game and current contest
  int SELECTED_GAME_ID = 0;
  std::string SELECTED_GAME_NAME;
  int SELECTED_CHALLANGE_ID = 0;
  int CURRENT_CONTEST_ID = 0;
  std::string CURRENT_CONTEST_NAME;
  int CURRENT_CONTEST_TYPE_ID = 0;
  bool IS_CHALLENGE = false;
  bool isTeamGame = false;
  bool fromTeamPage = false;
  bool IS_MULTIPLAYER = false;
  bool IS_MULTIPLAYER_BOT = false;
  bool isGameOver = false;

  // --- per-session settings of the join answers
  std::string SALT;
  int MULTIPLIER = 0;
  int AD_LIMIT = 0;
  int VIDEO_AD_PRIORITY = 0;
  int FB_AD_PRIORITY = 0;
  int ADMOB_AD_PRIORITY = 0;
  int COMPULSORY_AD_TIMER = 0;
  bool IS_EXTRA_CHANCE = false;
  int GAME_WORLD = 0;
  int bot_id = 0;
  // The fee of the last bot battle joined (rupees, or coins), which its rematch pays again.
  int BOT_BATTLE_FEE = 0;
  bool BOT_BATTLE_FEE_IN_COINS = false;
  std::string opponent_players_name;
  std::string opponent_players_url;
  std::vector<int> BOT_SCORE_LIST;

  // --- ad counters
  int AD_COUNTER = 0;
  int BATTLE_AD_COUNTER = 0;

  // --- lobby return flags
  bool OPEN_BATTLE_LEADERBOARD = false;
  bool OPEN_BATTLE_LEADERBOARD_BOT = false;
  bool OPEN_LEADERBOARD = false;
  bool OPEN_LEAGUE_SELECTION = false;
  bool OPEN_CHALLANGES = false;

  // --- lobby state
  int PLAYER_COIN = 0;
  int END_CONTEST_NOTIFICATION_COUNT = 0;
  int INVITE_CLAN_NOTIFICATION_COUNT = 0;
  bool DAILY_REWARD_SHOWN = false;
  int SHARE_COUNTER = 0;

  // --- cached answers (each replaced whole by the next of its kind)
  std::shared_ptr<GameSelectionData> gsData;
  std::shared_ptr<AvailableContestData> available_contestData;
  std::shared_ptr<ClanContestData> clan_contestData;

  // --- custom ad links
  std::string CUSTOM_ADD_LINK1;
  std::string CUSTOM_ADD_LINK2;
  std::string CUSTOM_ADD_LINK3;

  // --- picture tables (scene settings; read them through PictureTable.h)
  PictureTable gameIcons;
  PictureTable gameBanners;
  PictureTable league_icons;
  PictureTable cosmetics;
  PictureTable cosmetics_small;
  PictureTable avatars;

  // The name of a game id in the last game list; none when absent.
  std::optional<std::string> ReturnGameName(int gameId) const;

  // The relative parts of the five addresses.
  static constexpr const char* kMainPath = "admin/store/";
  static constexpr const char* kClanPath = "admin/clan/";
  static constexpr const char* kUploadsPath = "admin/uploads/";
  static constexpr const char* kWithdrawPath = "admin/paytm_controller/wm_withdraw";
  static constexpr const char* kSuperWithdrawPath = "admin/paytm_controller/super_withdraw";

  void Awake() override;
  void OnDestroy() override;

 private:
  void RestoreSavedSession();
  void StartAnalytics();
};

// The login token lives in the protected store; these keep that rule in one place.
namespace SavedSession {
inline constexpr const char* kLoginToken = "login_token";
// The stored token, moving one that an earlier build left in the plain
// preference store into the protected store on the way.
std::optional<std::string> LoadLoginToken();
// Whether a player id and its login token are both saved. An id whose token is
// missing (the protected store was reset or moved aside) is no session: the id
// is forgotten here, so no screen starts signed in with an empty token and the
// player goes to sign-in, which saves both anew.
bool SignedIn();
// The push registration token is a credential too: it lives in the protected
// store beside the login token, moved there from the plain store like it.
inline constexpr const char* kPushToken = "firebase_token";
std::optional<std::string> LoadPushToken();
void SavePushToken(const std::string& token);
}  // namespace SavedSession

}  // namespace arena
