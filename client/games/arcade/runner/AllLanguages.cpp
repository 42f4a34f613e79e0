/*
 * Holds the runner's texts as constant rows of eleven strings, one column per language, and hands
 * out the column of the chosen language. The rows are built during static initialization, in the
 * order they stand here, many of them by helpers that fill a row with English and may then
 * overwrite single columns. After that only the icon and font lists can change. Get and the two
 * font getters read Modules::indexLanguage on each call, so a language switch rebuilds nothing,
 * while a text already copied elsewhere stays as it was. Keys pairs the rows with their names for
 * code that walks the table.
 */
#include "client/games/arcade/runner/AllLanguages.h"

#include "client/games/arcade/runner/Modules.h"

namespace arena::runner {

namespace {

// A text kept in English in every column: the runner shows none of these on a
// screen of ours, so they have no translations yet.
LangRow Same(const std::string& text) {
  LangRow r;
  // Each column gets its own copy of the text, so a caller can overwrite one of them and leave the
  // other ten in English. A column nobody translates therefore shows English and not a blank.
  r.fill(text);
  return r;
}

// Shared by heroHoverboard, shopHoverboard and the third entry of otherNameItemBonus, so the board
// carries the same name in all three. Each call returns a row of its own.
LangRow Hoverboard() {
  LangRow r = Same("HOVERBOARD");
  // Column 10 is Vietnamese, the last in the order of listLanguage. The index is a bare number
  // here and in the lambdas further down, so a language inserted before it means changing each of
  // them.
  r[10] = "VÁN BAY";
  return r;
}

// Works the bonus into the sentence once, when menuNoteInvite is initialized. The number is plain
// text from then on, so a later change of the bonus would not reach the row. A whole-number bonus
// of 500 gives "(500 coins/ friend)" in the middle.
LangRow NoteInvite() {
  const std::string bonus = std::to_string(Modules::coinBonusInvite);
  // The colour markup belongs to the string and closes right after the bracket, so only the amount
  // turns green, and only in a label that reads rich text; another label would print the markup
  // itself.
  return Same("Send out invitations to your friends <color=green>(" + bonus +
              " coins/ friend)</color>. The more friends you invite, the more coins you will get.");
}

}  // namespace

// Must stay above the rows that read it: menuInforDetail, menuInforEnd and notifiTitle. Statics of
// one source file are initialized from top to bottom, so a row placed before this line would copy
// a string that does not exist yet.
const std::string AllLanguages::gameName = "Ferrowick - Multiplayer Runner";
std::vector<engine::SpritePtr> AllLanguages::listIconLang;
// Both start empty and are indexed by language, like the columns of a row. They are vectors and
// may hold fewer than eleven names, which is why Pick checks their real size on each call.
std::vector<std::string> AllLanguages::listFontLangA, AllLanguages::listFontLangB;
// One flag per column, in the order of listLanguage. When kLanguages grows, a flag left out here
// still compiles and reads as false.
const std::array<bool, kLanguages> AllLanguages::listSupport = {true, true, true, true, true, true,
                                                                  true, true, true, true, true};
// This order is what Modules::indexLanguage means for every row: 0 is English, 6 Arabic, 10
// Vietnamese. Only its position ties a text to its language, so a row written out by hand has to
// follow the same order.
const LangRow AllLanguages::listLanguage = {"English", "Русский", "Français", "Deutsche", "Español", "Português",
                                             "عربى",    "日本語",  "한국어",   "中文",     "Tiếng Việt"};
// Short labels in the same column order. They mix language and country codes (SA for Arabic, JP
// for Japanese, but EN for English), so they do not serve as a lookup key for either standard.
const LangRow AllLanguages::listLangShort = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};

// A row written out like this needs exactly eleven texts. One too many does not compile, but one
// too few does: the texts behind the gap slide down a column and the last one stays empty. Without
// the Russian text, for example, column 1 would show French and column 10 nothing.
const LangRow AllLanguages::menuWaitMoment = {"Wait a moment...",    "Подождите минутку...", "Attendez un moment...",
                                               "Moment mal...",       "Espera un momento...", "Espere um momento...",
                                               "...انتظر لحظة",       "ちょっと 待って...",   "잠시 기다립니다...",
                                               "稍等片刻...",         "Chờ giây lát..."};
const LangRow AllLanguages::menuTapToPlay = {"Tap to play",        "Побежали!",         "Appuyez pour jouer",
                                              "Tippen sie spielen", "Toque para jugar",  "Toque para jogar",
                                              "انقر للعب",          "タップして 再生する", "재생하려면 탭하세요",
                                              "点击播放",           "Táp để chơi"};
const LangRow AllLanguages::menuGetFree = Same("GET FREE");
const LangRow AllLanguages::menuOn = Same("ON");
const LangRow AllLanguages::menuOff = Same("OFF");
const LangRow AllLanguages::menuLow = Same("LOW");
const LangRow AllLanguages::menuMedium = Same("MEDIUM");
const LangRow AllLanguages::menuHigh = Same("HIGH");
const LangRow AllLanguages::menuFriend = Same("FRIENDS");
const LangRow AllLanguages::menuCountry = Same("COUNTRY");
const LangRow AllLanguages::menuApply = Same("APPLY");
const LangRow AllLanguages::menuCancel = Same("CANCEL");
const LangRow AllLanguages::menuUpVideo = Same("Watch a video");
const LangRow AllLanguages::menuMissions = Same("MISSIONS");
const LangRow AllLanguages::menuChallenge = Same("CHALLENGE");
// Reads the same as menuMissions but is a key of its own, so a translation given to one has to be
// given to the other as well.
const LangRow AllLanguages::menuTitleMissions = Same("MISSIONS");
const LangRow AllLanguages::menuTitleChallenge = Same("CHALLENGES");
const LangRow AllLanguages::menuNoMissions = Same("No missions right now");
const LangRow AllLanguages::menuNoChallenge = Same("No challenges right now");
const LangRow AllLanguages::menuNoteMissions = Same("Finish missions to earn coins.");
const LangRow AllLanguages::menuNoteChallenge = Same("Win challenges to earn rewards.");
const LangRow AllLanguages::menuTopRun = Same("TOP RUN");
const LangRow AllLanguages::menuHero = Same("HERO");
const LangRow AllLanguages::menuShop = Same("SHOP");
const LangRow AllLanguages::menuOnline = Same("ONLINE");
const LangRow AllLanguages::menuPlay = Same("PLAY");
const LangRow AllLanguages::menuGetHoverboard = Same("GET HOVERBOARDS");
const LangRow AllLanguages::menuGetKeys = Same("GET KEYS");
const LangRow AllLanguages::menuShare = Same("SHARE");
const LangRow AllLanguages::menuButtonShare = Same("Share");
const LangRow AllLanguages::menuNoteShare = Same("Share your score with your friends.");
const LangRow AllLanguages::menuInvite = Same("INVITE");
const LangRow AllLanguages::menuButtonInvite = Same("Invite");
// Evaluated while statics are being initialized, so Modules::coinBonusInvite must have its value
// by then. A compile-time constant meets that; a value computed at startup in another source file
// has no guaranteed order relative to this row.
const LangRow AllLanguages::menuNoteInvite = NoteInvite();
const LangRow AllLanguages::menuFindOpponents = Same("Finding opponents...");
const LangRow AllLanguages::menuRate = Same("RATE");
const LangRow AllLanguages::menuButtonRate = Same("Rate");
const LangRow AllLanguages::menuNoteRate = Same("Enjoying the game? Rate it, please.");
const LangRow AllLanguages::menuNoteHoverboard = Same("Watch a video to get a hoverboard.");
const LangRow AllLanguages::menuNoteKeys = Same("Watch a video to get a key.");
const LangRow AllLanguages::menuPleaseWait = Same("Please wait...");
const LangRow AllLanguages::menuClickView = Same("Tap to view");
const LangRow AllLanguages::menuSetting = Same("SETTINGS");
// Written out for each language, unlike the settings labels that follow it, which are English in
// every column.
const LangRow AllLanguages::menuLanguage = {"LANGUAGE", "ЯЗЫК", "LANGUE", "SPRACHE", "IDIOMA", "LÍNGUA",
                                             "لغة",      "言語", "언어",   "语言",    "NGÔN NGỮ"};
const LangRow AllLanguages::menuBGMusic = Same("Music");
const LangRow AllLanguages::menuActionSound = Same("Sound effects");
const LangRow AllLanguages::menuLevelEffect = Same("Effects");
const LangRow AllLanguages::menuSkyEffect = Same("Sky");
const LangRow AllLanguages::menuSensitivity = Same("Swipe sensitivity");
const LangRow AllLanguages::menuSpeedJump = Same("Jump speed");
const LangRow AllLanguages::menuCompititor = Same("Rivals");
const LangRow AllLanguages::menuCurvedWorld = Same("Curved world");
const LangRow AllLanguages::menuPrivacyPolicy = Same("Privacy policy");
const LangRow AllLanguages::menuQuitGame = Same("Quit the game?");
// A lambda called on the spot: the row is const, so its Vietnamese column has to be replaced
// before the finished row is stored. Both texts take the name from gameName, so renaming the game
// needs no edit here.
const LangRow AllLanguages::menuInforDetail = [] {
  LangRow r = Same(AllLanguages::gameName + " is a fun, addicting, endless running game.");
  r[10] = AllLanguages::gameName + " rat vui. hap dan, mot the loai tro choi chay vo han.";
  return r;
}();
// The opening half of a sentence that menuInforEnd closes. Neither half has a space at the join,
// so the code that puts an amount between them has to supply the spaces.
const LangRow AllLanguages::menuInforStart = [] {
  LangRow r = Same("I scored");
  r[10] = "Toi dat duoc";
  return r;
}();
// The closing half for menuInforStart. Both halves are translated in the same columns, English
// everywhere but column 10, and have to stay so, or a player would get a sentence in two
// languages.
const LangRow AllLanguages::menuInforEnd = [] {
  LangRow r = Same("points, in " + AllLanguages::gameName + ", what about you?");
  r[10] = "diem, trong tro choi " + AllLanguages::gameName + ", con ban thi sao?";
  return r;
}();
const LangRow AllLanguages::menuMessageInvite = Same("Come and run with me!");
const LangRow AllLanguages::menuTitleInvite = Same("Invite friends");
const LangRow AllLanguages::playBonus = Same("BONUS");
const LangRow AllLanguages::playRoad = Same("ROAD");
const LangRow AllLanguages::playWinTop = Same("You are ahead!");
const LangRow AllLanguages::playLoseTop = Same("You are behind!");
const LangRow AllLanguages::playWinDown = Same("Keep going!");
const LangRow AllLanguages::playLoseDown = Same("Catch up!");
const LangRow AllLanguages::playYouWin = Same("YOU WIN");
const LangRow AllLanguages::playYouLose = Same("YOU LOSE");
const LangRow AllLanguages::playCoins = Same("Coins");
const LangRow AllLanguages::playWinXTimes = Same("Win x times");
const LangRow AllLanguages::playBonusTitle = Same("BONUS ROAD");
const LangRow AllLanguages::playBonusButton = Same("GO");
const LangRow AllLanguages::playBonusContent = Same("Collect the coins on the bonus road.");
const LangRow AllLanguages::playHighScore = Same("High score");
// This row and the next three, the swipe hints, have a text of their own in each column, so a
// change of wording means eleven edits.
const LangRow AllLanguages::playSwipeLeft = {"Swipe left",        "Проведите влево",        "Glissez à gauche",
                                              "Nach links wischen", "Desliza a la izquierda", "Deslize para a esquerda",
                                              "اسحب لليسار",       "左にスワイプ",           "왼쪽으로 스와이프",
                                              "向左滑动",          "Vuốt sang trái"};
const LangRow AllLanguages::playSwipeRight = {"Swipe right",        "Проведите вправо",      "Glissez à droite",
                                               "Nach rechts wischen", "Desliza a la derecha",  "Deslize para a direita",
                                               "اسحب لليمين",        "右にスワイプ",          "오른쪽으로 스와이프",
                                               "向右滑动",           "Vuốt sang phải"};
// Names the move as well as the gesture. It has to agree with HeroController::Move, where Up jumps
// and Down rolls; if a swipe gets another move there, this row or playSwipeDown has to follow.
const LangRow AllLanguages::playSwipeUp = {"Swipe up to jump",
                                            "Проведите вверх, чтобы прыгнуть",
                                            "Glissez vers le haut pour sauter",
                                            "Nach oben wischen zum Springen",
                                            "Desliza hacia arriba para saltar",
                                            "Deslize para cima para pular",
                                            "اسحب لأعلى للقفز",
                                            "上にスワイプしてジャンプ",
                                            "위로 스와이프하여 점프",
                                            "向上滑动跳跃",
                                            "Vuốt lên để nhảy"};
const LangRow AllLanguages::playSwipeDown = {"Swipe down to roll",
                                              "Проведите вниз, чтобы пригнуться",
                                              "Glissez vers le bas pour rouler",
                                              "Nach unten wischen zum Rollen",
                                              "Desliza hacia abajo para rodar",
                                              "Deslize para baixo para rolar",
                                              "اسحب لأسفل للتدحرج",
                                              "下にスワイプして転がる",
                                              "아래로 스와이프하여 구르기",
                                              "向下滑动翻滚",
                                              "Vuốt xuống để lăn"};
const LangRow AllLanguages::playUseHoverboard = Same("Double tap to use a hoverboard");
const LangRow AllLanguages::playUseHoverbike = Same("Double tap to use the hoverbike");
const LangRow AllLanguages::playBeginMove = Same("Get ready!");
const LangRow AllLanguages::playSaveMe = Same("SAVE ME");
const LangRow AllLanguages::playSetting = Same("SETTINGS");
const LangRow AllLanguages::playGoHome = Same("HOME");
const LangRow AllLanguages::playStartIn = Same("Starting in");
const LangRow AllLanguages::playKeyNeed = Same("Keys needed");
const LangRow AllLanguages::heroCharacters = Same("CHARACTERS");
const LangRow AllLanguages::heroHoverboard = Hoverboard();
const LangRow AllLanguages::heroNotEnough = Same("Not enough coins");
const LangRow AllLanguages::heroSelected = Same("SELECTED");
const LangRow AllLanguages::heroUnlocked = Same("UNLOCKED");
const LangRow AllLanguages::topScore = Same("SCORE");
const LangRow AllLanguages::topNoName = Same("No name");
const LangRow AllLanguages::topDoubleCoin = Same("Double coins");
const LangRow AllLanguages::topLoading = Same("Loading...");
const LangRow AllLanguages::topTopFriend = Same("TOP FRIENDS");
const LangRow AllLanguages::topTopCountry = Same("TOP COUNTRY");
const LangRow AllLanguages::topTopWorld = Same("TOP WORLD");
const LangRow AllLanguages::topTopMultiplayer = Same("TOP MULTIPLAYER");
const LangRow AllLanguages::topLoginFacebook = Same("Log in with Facebook");
// Begins a phrase that topNoteGetEnd finishes with "coins". As with the other split texts, the
// pieces carry no spaces at their ends.
const LangRow AllLanguages::topNoteGetStart = Same("Log in to get");
const LangRow AllLanguages::topNoteGetEnd = Same("coins");
const LangRow AllLanguages::shopButtonBuy = Same("BUY");
const LangRow AllLanguages::shopBuyItem = Same("BUY ITEMS");
const LangRow AllLanguages::shopUpgrades = Same("UPGRADES");
const LangRow AllLanguages::shopBuyCoin = Same("BUY COINS");
const LangRow AllLanguages::shopBuyKey = Same("BUY KEYS");
const LangRow AllLanguages::shopSingleUse = Same("SINGLE USE");
const LangRow AllLanguages::shopTotal = Same("Total");
const LangRow AllLanguages::shopUseRight = Same("Use it now");
const LangRow AllLanguages::shopNotEnough = Same("Not enough coins");
const LangRow AllLanguages::shopMaxLevel = Same("MAX LEVEL");
const LangRow AllLanguages::shopMaxNumber = Same("MAX NUMBER");
// Begins the purchase message; shopEndCoinPurchase or shopEndKeysPurchase ends it, depending on
// what was bought. The split fixes the word order, so a translation has to fit an amount between
// the two parts.
const LangRow AllLanguages::shopStartPurchase = Same("You bought");
const LangRow AllLanguages::shopEndCoinPurchase = Same("coins");
const LangRow AllLanguages::shopEndKeysPurchase = Same("keys");
const LangRow AllLanguages::shopHoverboard = Hoverboard();
const LangRow AllLanguages::shopChestBox = Same("MYSTERY BOX");
const LangRow AllLanguages::shopHeadStart = Same("HEADSTART");
const LangRow AllLanguages::shopScoreBooster = Same("SCORE BOOSTER");
const LangRow AllLanguages::shopJetpack = Same("JETPACK");
const LangRow AllLanguages::shopSneaker = Same("SUPER SNEAKERS");
const LangRow AllLanguages::shopCoinMagnet = Same("COIN MAGNET");
const LangRow AllLanguages::shop2xMultiplier = Same("2X MULTIPLIER");
const LangRow AllLanguages::shopHoverbike = Same("HOVERBIKE");
const LangRow AllLanguages::shopDetailUpgrades = Same("Upgrades make your power-ups last longer.");
const LangRow AllLanguages::shopDetailHoverboard = Same("Saves you from one crash.");
// The hoverboard, headstart and score booster details appear word for word in otherInfoItemBonus
// too. They are separate strings, so a correction has to be made in both places.
const LangRow AllLanguages::shopDetailChestbox = Same("A box with a surprise inside.");
const LangRow AllLanguages::shopDetailHeadstart = Same("Start the run with a rocket.");
const LangRow AllLanguages::shopDetailScoreBooster = Same("More points for the whole run.");
const LangRow AllLanguages::otherNewHighScore = Same("NEW HIGH SCORE");
const LangRow AllLanguages::otherTapContinue = Same("Tap to continue");
const LangRow AllLanguages::otherTapOpen = Same("Tap to open");
const LangRow AllLanguages::notifiTitle = Same(AllLanguages::gameName);
const LangRow AllLanguages::notifiContent = Same("Come back and beat your best run!");

// In the tables the first index picks the item and the second the language, so
// Get(heroInfoHero[2]) returns the sheet that starts with FRESH. Each sheet is one string with a
// field per line and the name first. The vector does not check its index; valid ones here are 0 to
// 6.
const LangTable AllLanguages::heroInfoHero = {
    Same("JAKE\nSex: male\nFrom: Ferrowick\nAge: 16\nHeight: 1.70 m\nWeight: 58 kg\nHobbies: running"),
    Same("TRICKY\nSex: female\nFrom: Ferrowick\nAge: 15\nHeight: 1.62 m\nWeight: 49 kg\nHobbies: music"),
    Same("FRESH\nSex: male\nFrom: the docks\nAge: 17\nHeight: 1.78 m\nWeight: 64 kg\nHobbies: dancing"),
    Same("SPIKE\nSex: male\nFrom: the old town\nAge: 16\nHeight: 1.74 m\nWeight: 60 kg\nHobbies: skating"),
    Same("YUTANI\nSex: female\nFrom: the hills\nAge: 15\nHeight: 1.60 m\nWeight: 47 kg\nHobbies: stars"),
    Same("FRANK\nSex: male\nFrom: the station\nAge: 18\nHeight: 1.82 m\nWeight: 70 kg\nHobbies: trains"),
    Same("KING\nSex: male\nFrom: the palace\nAge: 17\nHeight: 1.76 m\nWeight: 62 kg\nHobbies: crowns"),
};
// Laid out like heroInfoHero, with ten boards at indexes 0 to 9. Inserting a board in the middle
// shifts the index of those behind it.
const LangTable AllLanguages::heroInfoHoverboard = {
    Same("HOVERBOARD\nLength: 1.2 m\nWidth: 0.3 m\nWeight: 4 kg"),
    Same("STAR BOARD\nLength: 1.2 m\nWidth: 0.3 m\nWeight: 4 kg"),
    Same("FLAME BOARD\nLength: 1.3 m\nWidth: 0.3 m\nWeight: 5 kg"),
    Same("WAVE BOARD\nLength: 1.2 m\nWidth: 0.35 m\nWeight: 4 kg"),
    Same("NIGHT BOARD\nLength: 1.25 m\nWidth: 0.3 m\nWeight: 4 kg"),
    Same("GOLD BOARD\nLength: 1.2 m\nWidth: 0.3 m\nWeight: 6 kg"),
    Same("LEAF BOARD\nLength: 1.1 m\nWidth: 0.3 m\nWeight: 3 kg"),
    Same("ROCKET BOARD\nLength: 1.4 m\nWidth: 0.35 m\nWeight: 7 kg"),
    Same("ICE BOARD\nLength: 1.2 m\nWidth: 0.3 m\nWeight: 4 kg"),
    Same("THUNDER BOARD\nLength: 1.3 m\nWidth: 0.35 m\nWeight: 5 kg"),
};
const LangTable AllLanguages::shopPackage = {Same("SMALL PACKAGE"), Same("BIG PACKAGE"), Same("LAVISH PACKAGE")};
// Runs parallel to otherInfoItemBonus: entry 2 is the hoverboard in both, entry 4 the score
// booster. An item added, removed or moved in one table needs the same change in the other.
const LangTable AllLanguages::otherNameItemBonus = {Same("COIN PACKAGE"), Same("KEY PACKAGE"), Hoverboard(),
                                                     Same("HEADSTART"), Same("SCOREBOOSTER")};
const LangTable AllLanguages::otherInfoItemBonus = {
    Same("A bag of coins for the shop."), Same("Keys to save a run."), Same("Saves you from one crash."),
    Same("Start the run with a rocket."), Same("More points for the whole run.")};

// Built on the first call from the key list in the header, so the order is that of the list and
// not of the definitions above. A key listed there but not defined here fails at link time. The
// language names, the short codes and the five tables are not in that list, so code that walks the
// keys does not meet them.
const std::vector<AllLanguages::Key>& AllLanguages::Keys() {
  static const std::vector<Key> keys = {
#define ARENA_RUNNER_KEY_ENTRY(k) {#k, &AllLanguages::k},
      ARENA_RUNNER_TEXT_KEYS(ARENA_RUNNER_KEY_ENTRY)
#undef ARENA_RUNNER_KEY_ENTRY
  };
  // The entries point at the static rows and copy no text, and the vector lives as long as the
  // program, so a caller may keep the reference.
  return keys;
}

// Returns a reference into the row it was given. That suits the static rows; a row built as a
// temporary, such as the result of Same, would be gone by the end of the caller's statement.
const std::string& AllLanguages::Get(const LangRow& key) {
  const int i = Modules::indexLanguage;
  // An index outside 0 to 10 falls back to column 0: with listLanguage, 10 gives "Tiếng Việt",
  // while -1 and 11 give "English".
  return key[static_cast<size_t>(i >= 0 && i < kLanguages ? i : 0)];
}

namespace {
// Unlike Get, this has no fallback to the first entry: with two fonts in the list, index 3 gives
// an empty name, and the caller has to cope with that.
std::string Pick(const std::vector<std::string>& fonts) {
  const int i = Modules::indexLanguage;
  return i >= 0 && static_cast<size_t>(i) < fonts.size() ? fonts[static_cast<size_t>(i)] : std::string();
}
}  // namespace

// Both getters use the same index on separate lists. If the lists differ in length, one may return
// a name while the other returns an empty string.
std::string AllLanguages::FontA() { return Pick(listFontLangA); }
std::string AllLanguages::FontB() { return Pick(listFontLangB); }

}  // namespace arena::runner
