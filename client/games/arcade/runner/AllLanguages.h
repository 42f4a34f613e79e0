#pragma once
// The runner's text table: every text the runner shows, in eleven languages,
// picked by Modules::indexLanguage; the per-language fonts and flags the
// scene's resource holder hands to it. Built once, the first time the process
// touches it; the platform's own screens do not use it.
#include <array>
#include <string>
#include <vector>

#include "engine/media/Texture2D.h"

namespace arena::runner {

inline constexpr int kLanguages = 11;
using LangRow = std::array<std::string, kLanguages>;
using LangTable = std::vector<LangRow>;

// The 134 keys, in the order they are built.
#define ARENA_RUNNER_TEXT_KEYS(X)                                                                                 \
  X(menuWaitMoment) X(menuTapToPlay) X(menuGetFree) X(menuOn) X(menuOff) X(menuLow) X(menuMedium) X(menuHigh)     \
  X(menuFriend) X(menuCountry) X(menuApply) X(menuCancel) X(menuUpVideo) X(menuMissions) X(menuChallenge)          \
  X(menuTitleMissions) X(menuTitleChallenge) X(menuNoMissions) X(menuNoChallenge) X(menuNoteMissions)              \
  X(menuNoteChallenge) X(menuTopRun) X(menuHero) X(menuShop) X(menuOnline) X(menuPlay) X(menuGetHoverboard)        \
  X(menuGetKeys) X(menuShare) X(menuButtonShare) X(menuNoteShare) X(menuInvite) X(menuButtonInvite)                \
  X(menuNoteInvite) X(menuFindOpponents) X(menuRate) X(menuButtonRate) X(menuNoteRate) X(menuNoteHoverboard)       \
  X(menuNoteKeys) X(menuPleaseWait) X(menuClickView) X(menuSetting) X(menuLanguage) X(menuBGMusic)                 \
  X(menuActionSound) X(menuLevelEffect) X(menuSkyEffect) X(menuSensitivity) X(menuSpeedJump) X(menuCompititor)     \
  X(menuCurvedWorld) X(menuPrivacyPolicy) X(menuQuitGame) X(menuInforDetail) X(menuInforStart) X(menuInforEnd)     \
  X(menuMessageInvite) X(menuTitleInvite) X(playBonus) X(playRoad) X(playWinTop) X(playLoseTop) X(playWinDown)     \
  X(playLoseDown) X(playYouWin) X(playYouLose) X(playCoins) X(playWinXTimes) X(playBonusTitle) X(playBonusButton)  \
  X(playBonusContent) X(playHighScore) X(playSwipeLeft) X(playSwipeRight) X(playSwipeUp) X(playSwipeDown)          \
  X(playUseHoverboard) X(playUseHoverbike) X(playBeginMove) X(playSaveMe) X(playSetting) X(playGoHome)             \
  X(playStartIn) X(playKeyNeed) X(heroCharacters) X(heroHoverboard) X(heroNotEnough) X(heroSelected)               \
  X(heroUnlocked) X(topScore) X(topNoName) X(topDoubleCoin) X(topLoading) X(topTopFriend) X(topTopCountry)         \
  X(topTopWorld) X(topTopMultiplayer) X(topLoginFacebook) X(topNoteGetStart) X(topNoteGetEnd) X(shopButtonBuy)     \
  X(shopBuyItem) X(shopUpgrades) X(shopBuyCoin) X(shopBuyKey) X(shopSingleUse) X(shopTotal) X(shopUseRight)        \
  X(shopNotEnough) X(shopMaxLevel) X(shopMaxNumber) X(shopStartPurchase) X(shopEndCoinPurchase)                   \
  X(shopEndKeysPurchase) X(shopHoverboard) X(shopChestBox) X(shopHeadStart) X(shopScoreBooster) X(shopJetpack)     \
  X(shopSneaker) X(shopCoinMagnet) X(shop2xMultiplier) X(shopHoverbike) X(shopDetailUpgrades)                      \
  X(shopDetailHoverboard) X(shopDetailChestbox) X(shopDetailHeadstart) X(shopDetailScoreBooster)                  \
  X(otherNewHighScore) X(otherTapContinue) X(otherTapOpen) X(notifiTitle) X(notifiContent)

struct AllLanguages {
  static const std::string gameName;
  static std::vector<engine::SpritePtr> listIconLang;
  static std::vector<std::string> listFontLangA, listFontLangB;  // font names
  static const std::array<bool, kLanguages> listSupport;
  static const LangRow listLanguage, listLangShort;

#define ARENA_RUNNER_DECLARE_KEY(k) static const LangRow k;
  ARENA_RUNNER_TEXT_KEYS(ARENA_RUNNER_DECLARE_KEY)
#undef ARENA_RUNNER_DECLARE_KEY

  static const LangTable heroInfoHero, heroInfoHoverboard, shopPackage, otherNameItemBonus, otherInfoItemBonus;

  // Every key's row in building order, with its name.
  struct Key {
    const char* name;
    const LangRow* row;
  };
  static const std::vector<Key>& Keys();

  // key[Modules::indexLanguage]; and the label fonts for it (empty when the
  // scene has handed no list over).
  static const std::string& Get(const LangRow& key);
  static std::string FontA();
  static std::string FontB();
};

}  // namespace arena::runner
