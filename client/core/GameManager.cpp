#include "client/core/GameManager.h"

#include "client/core/SessionAnalytics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SecureStore.h"

namespace arena {

GameManager* GameManager::instance = nullptr;

GameManager::GameManager() {
  // The addresses stay empty until the first wake; the keys are set here and
  // the analytics key once more at the wake.
  ANDROID_API_KEY = settings.analyticsKey;
  VIDEOAD_GAMEID = settings.videoAdGameId;
  CLAN_LOGO_ID = 1;
}

GameManager::~GameManager() {
  if (instance == this) instance = nullptr;
}

void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

std::optional<std::string> GameManager::ReturnGameName(int gameId) const {
  if (!gsData) return std::nullopt;
  const auto& ids = gsData->game_id;
  const auto& names = gsData->game_name;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] != gameId) continue;
    if (i < names.size()) return names[i];
    return std::nullopt;  // a list shorter than its ids has no name to give
  }
  return std::nullopt;
}

void GameManager::Awake() {
  if (instance && instance != this) {
    engine::Destroy(gameObject());
    return;
  }
  BATTLE_AD_COUNTER = 1;
  IS_STORE_BUILD = true;
  const std::string base = AppConfig::NormalizeBase(settings.serverBaseUrl);
  main_host = base + kMainPath;
  clan_host = base + kClanPath;
  upload_imageUrl = base + kUploadsPath;
  paytm_withdrawUrl = base + kWithdrawPath;
  paytm_superWithdrawUrl = base + kSuperWithdrawPath;
  AD_COUNTER = 1;
  REF_AMOUNT = "0.05";

  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  VERSION_NO = 46;

  RestoreSavedSession();

  ANDROID_API_KEY = settings.analyticsKey;
  CUSTOM_ADD_LINK1 = platform::PlayerPrefs::GetString("CUSTOM_ADD_LINK1", "");
  CUSTOM_ADD_LINK2 = platform::PlayerPrefs::GetString("CUSTOM_ADD_LINK2", "");
  CUSTOM_ADD_LINK3 = platform::PlayerPrefs::GetString("CUSTOM_ADD_LINK3", "");

  if (IS_FLURRY_ON) StartAnalytics();
}

void GameManager::RestoreSavedSession() {
  using platform::PlayerPrefs;
  SavedSession::SignedIn();  // drops an id saved without its token
  PLAYER_ID = PlayerPrefs::GetInt("player_id", 0);
  PLAYER_NAME = PlayerPrefs::GetString("player_name", "");
  PLAYER_FB_URL = PlayerPrefs::GetString("fbPic_url", "");
  PLAYER_PIC_URL = PlayerPrefs::GetString("pic_url", "");
  LOGIN_TOKEN = SavedSession::LoadLoginToken().value_or("");
  FIREBASE_TOKEN = SavedSession::LoadPushToken().value_or("");
  IS_TUTORIAL = PlayerPrefs::GetInt("is_tutorial", 1);
  REF_CODE = PlayerPrefs::GetString("ref_code", "");
  CLAN_ID = PlayerPrefs::GetInt("clan_id", 0);
  CLAN_LOGO_ID = PlayerPrefs::GetInt("clan_logo_id", 0);
}

namespace SavedSession {

namespace {

// A protected entry, moving one that an earlier build kept in the clear into
// the protected store on the way. The protected entry wins when both exist;
// the plain one goes either way.
std::optional<std::string> LoadProtected(const char* key) {
  using platform::PlayerPrefs;
  using platform::SecureStore;
  if (PlayerPrefs::HasKey(key)) {
    std::string plain = PlayerPrefs::GetString(key, "");
    if (!SecureStore::Has(key) && !plain.empty()) SecureStore::Set(key, plain);
    PlayerPrefs::DeleteKey(key);
    PlayerPrefs::Save();
  }
  if (!SecureStore::Has(key)) return std::nullopt;
  return SecureStore::Get(key, "");
}

}  // namespace

std::optional<std::string> LoadLoginToken() { return LoadProtected(kLoginToken); }

std::optional<std::string> LoadPushToken() { return LoadProtected(kPushToken); }

void SavePushToken(const std::string& token) {
  platform::SecureStore::Set(kPushToken, token);
  platform::PlayerPrefs::DeleteKey(kPushToken);  // never in the plain store
}

bool SignedIn() {
  using platform::PlayerPrefs;
  if (PlayerPrefs::GetInt("player_id", 0) == 0) return false;
  if (std::optional<std::string> token = LoadLoginToken(); token && !token->empty()) return true;
  engine::Debug::Log("saved session: a player id without its login token; asking the player to sign in");
  PlayerPrefs::DeleteKey("player_id");
  PlayerPrefs::Save();
  return false;
}

}  // namespace SavedSession

void GameManager::StartAnalytics() { SessionAnalytics::StartSession(ANDROID_API_KEY, PLAYER_ID, VERSION_NO); }

}  // namespace arena
