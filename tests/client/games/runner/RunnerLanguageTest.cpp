// The runner's text table, the language list and the switch, on the real scene.
#include <algorithm>

#include "client/games/arcade/runner/AllLanguages.h"
#include "engine/media/Audio.h"
#include "engine/ui/Graphic.h"
#include "tests/client/games/runner/RunnerFixture.h"

namespace arena::test {
namespace {

using runner::AllLanguages;
using runner::LangRow;

// Each row holds one text per language in the order of listLanguage, so a column number means the
// same language in every row. The rows are compared whole, which catches a text that slipped into
// a neighbouring column.
TEST(RunnerTextTable, TellingRowsAndColumnsStandAsWritten) {
  EXPECT_EQ(AllLanguages::gameName, "Ferrowick - Multiplayer Runner");
  // The position in this list is the number used for the language elsewhere: Arabic is 6 and
  // Japanese is 7, the values that the tests below set or expect in Modules::indexLanguage.
  EXPECT_EQ(AllLanguages::listLanguage, (LangRow{"English", "Русский", "Français", "Deutsche", "Español", "Português",
                                                 "عربى", "日本語", "한국어", "中文", "Tiếng Việt"}));
  // Same order as listLanguage. From the second on, these codes also end the names of the list
  // entries, as in ItemRU or ItemVN; the English entry is plain Item.
  EXPECT_EQ(AllLanguages::listLangShort, (LangRow{"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"}));
  for (bool b : AllLanguages::listSupport) EXPECT_TRUE(b);
  EXPECT_EQ(AllLanguages::menuWaitMoment,
            (LangRow{"Wait a moment...", "Подождите минутку...", "Attendez un moment...", "Moment mal...",
                     "Espera un momento...", "Espere um momento...", "...انتظر لحظة", "ちょっと 待って...",
                     "잠시 기다립니다...", "稍等片刻...", "Chờ giây lát..."}));
  EXPECT_EQ(AllLanguages::menuTapToPlay,
            (LangRow{"Tap to play", "Побежали!", "Appuyez pour jouer", "Tippen sie spielen", "Toque para jugar",
                     "Toque para jogar", "انقر للعب", "タップして 再生する", "재생하려면 탭하세요", "点击播放",
                     "Táp để chơi"}));
  EXPECT_EQ(AllLanguages::menuLanguage, (LangRow{"LANGUAGE", "ЯЗЫК", "LANGUE", "SPRACHE", "IDIOMA", "LÍNGUA", "لغة",
                                                 "言語", "언어", "语言", "NGÔN NGỮ"}));
}

// These rows have their own text in column 10, Vietnamese, while columns 0 to 9 all carry the
// English one. The game name is spelled out again here, so the expected texts do not depend on the
// table under test.
TEST(RunnerTextTable, RowsBuiltFromOtherValues) {
  const std::string name = "Ferrowick - Multiplayer Runner";
  // The bound 11 and the Vietnamese index 10 are fixed numbers; adding or moving a language means
  // changing both.
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    const size_t c = static_cast<size_t>(i);
    const bool vn = i == 10;
    EXPECT_EQ(AllLanguages::notifiTitle[c], name);
    EXPECT_EQ(AllLanguages::menuInforDetail[c],
              vn ? name + " rat vui. hap dan, mot the loai tro choi chay vo han."
                 : name + " is a fun, addicting, endless running game.");
    EXPECT_EQ(AllLanguages::menuInforStart[c], vn ? "Toi dat duoc" : "I scored");
    EXPECT_EQ(AllLanguages::menuInforEnd[c],
              vn ? "diem, trong tro choi " + name + ", con ban thi sao?" : "points, in " + name + ", what about you?");
    // One word stands in three separate rows, the last of them the third bonus name. Going through
    // pointers holds all three to the same text in every column.
    for (const LangRow* r : {&AllLanguages::heroHoverboard, &AllLanguages::shopHoverboard,
                             &AllLanguages::otherNameItemBonus[2]})
      EXPECT_EQ((*r)[c], vn ? "VÁN BAY" : "HOVERBOARD");
    // The sentence differs by language, so just the coin amount is looked for in each column; the
    // English text is compared in full after the loop.
    EXPECT_NE(AllLanguages::menuNoteInvite[c].find("300"), std::string::npos);
  }
  EXPECT_EQ(AllLanguages::menuNoteInvite[0],
            "Send out invitations to your friends <color=green>(300 coins/ friend)</color>. The more friends you "
            "invite, the more coins you will get.");
}

// The order of the keys is sampled at places 0, 43, 85 and the last. Together with the count of
// 134, a key added, dropped or moved across one of these places shows up.
TEST(RunnerTextTable, EveryKeyInOrderWithItsEnglishAndTheItemTables) {
  const auto& keys = AllLanguages::Keys();
  ASSERT_EQ(keys.size(), 134u);
  EXPECT_STREQ(keys.front().name, "menuWaitMoment");
  EXPECT_STREQ(keys[43].name, "menuLanguage");
  EXPECT_STREQ(keys[85].name, "heroCharacters");
  EXPECT_STREQ(keys.back().name, "notifiContent");
  // Each key points at its row, so this walks every language of every key; a translation left
  // empty fails with the key's name.
  for (const auto& k : keys)
    for (const std::string& text : *k.row) EXPECT_FALSE(text.empty()) << k.name;
  EXPECT_EQ(AllLanguages::heroInfoHero.size(), 7u);
  EXPECT_EQ(AllLanguages::heroInfoHoverboard.size(), 10u);
  ASSERT_EQ(AllLanguages::shopPackage.size(), 3u);
  EXPECT_EQ(AllLanguages::shopPackage[0][0], "SMALL PACKAGE");
  EXPECT_EQ(AllLanguages::shopPackage[1][0], "BIG PACKAGE");
  EXPECT_EQ(AllLanguages::shopPackage[2][0], "LAVISH PACKAGE");
  ASSERT_EQ(AllLanguages::otherNameItemBonus.size(), 5u);
  const char* names[] = {"COIN PACKAGE", "KEY PACKAGE", "HOVERBOARD", "HEADSTART", "SCOREBOOSTER"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(AllLanguages::otherNameItemBonus[i][0], names[i]);
  EXPECT_EQ(AllLanguages::otherInfoItemBonus.size(), 5u);
  // The line break is required in the English column; the other languages are not checked for it.
  for (const auto& row : AllLanguages::heroInfoHero) EXPECT_NE(row[0].find('\n'), std::string::npos);
}

TEST_F(RunnerTest, TheListOffersElevenLanguagesAndTheSwitchRewritesTheMenu) {
  Load("SubwaySurfer");
  EXPECT_EQ(Text("Canvas/ContainUIMenu/TapToPlay/txt_tapToPlay"), "Tap to play");
  EXPECT_EQ(Text("Canvas/ContainUIMenu/BtnLanguage"), "LANGUAGE");
  ASSERT_TRUE(Tap("Canvas/ContainUIMenu/BtnLanguage"));
  ASSERT_TRUE(IsActive("Canvas/ListLanguage"));
  EXPECT_EQ(Text("Canvas/ListLanguage/txt_title"), "LANGUAGE");
  struct Entry {
    const char* path;
    const char* name;
    const char* font;
  };
  // The list writes each language in its own script, so Arabic and the three CJK entries need
  // their own fonts, with a separate CJK face for Japanese, Korean and Chinese. The list uses the
  // bold faces, the menu labels the plain ones.
  const Entry entries[] = {
      {"Content/Item", "English", "Roboto-Bold"},     {"Content/ItemRU", "Русский", "Roboto-Bold"},
      {"Content/ItemFR", "Français", "Roboto-Bold"},  {"Content/ItemDE", "Deutsche", "Roboto-Bold"},
      {"Content/ItemES", "Español", "Roboto-Bold"},   {"Content/ItemPT", "Português", "Roboto-Bold"},
      {"Content/ItemSA", "عربى", "NotoSansArabic-Bold"}, {"Content/ItemJP", "日本語", "NotoSansCJKjp-Bold"},
      {"Content/ItemKR", "한국어", "NotoSansCJKkr-Bold"}, {"Content/ItemCN", "中文", "NotoSansCJKsc-Bold"},
      {"Content/ItemVN", "Tiếng Việt", "Roboto-Bold"},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.path);
    engine::GameObject* name = Find(std::string(e.path) + "/Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetComponent<engine::Text>()->text, e.name);
    EXPECT_EQ(name->GetComponent<engine::Text>()->font, e.font);
    EXPECT_NE(Find(std::string(e.path) + "/Avatar")->GetComponent<engine::Image>()->sprite, nullptr);
  }
  // Built again, the list still has one entry per language.
  Back();
  RunFor(0.5);
  ASSERT_TRUE(Tap("Canvas/ContainUIMenu/BtnLanguage"));
  RunFor(0.1);
  // A rebuild that added to the old entries instead of replacing them would give 22.
  EXPECT_EQ(Find("Canvas/ListLanguage/Content")->transform().childCount(), 11);

  // This is a reference to the live list, so the second count includes the clip played by the tap.
  // Earlier taps may have played it too, hence the comparison with the count before.
  const auto& played = engine::AudioListener::playedClips();
  const size_t before = std::count(played.begin(), played.end(), "runner_button");
  ASSERT_TRUE(Tap("Content/ItemJP"));
  EXPECT_EQ(std::count(played.begin(), played.end(), "runner_button"), static_cast<long>(before + 1));
  EXPECT_EQ(Modules::indexLanguage, 7);
  // The scene is not loaded again and the list is still closing, so the switch has to rewrite
  // labels that already exist, both text and font.
  EXPECT_EQ(Text("Canvas/ContainUIMenu/TapToPlay/txt_tapToPlay"), "タップして 再生する");
  EXPECT_EQ(Find("Canvas/ContainUIMenu/TapToPlay/txt_tapToPlay")->GetComponent<engine::Text>()->font,
            "NotoSansCJKjp");
  EXPECT_EQ(Text("Canvas/ContainUIMenu/BtnLanguage"), "言語");
  RunFor(0.5);
  EXPECT_FALSE(IsActive("Canvas/ListLanguage"));  // closed by its animation
  ASSERT_TRUE(Tap("Canvas/ContainUIMenu/BtnLanguage"));
  EXPECT_EQ(Text("Canvas/ListLanguage/txt_title"), "言語");

  // The tutorial speaks the chosen language too.
  Back();
  RunFor(0.5);
  ASSERT_TRUE(Tap("Canvas/ContainUIMenu/BtnTapToPlay"));
  // The tutorial was not marked as done, so the guide comes up once the intro is over; two seconds
  // leave room for the intro.
  RunFor(2);
  EXPECT_EQ(Text("Canvas/Guide/txt_guide"), "左にスワイプ");

  // A restart of the app: nothing of the choice is kept.
  Restart();
  Load("SubwaySurfer");
  EXPECT_EQ(Modules::indexLanguage, 0);
  EXPECT_EQ(Text("Canvas/ContainUIMenu/TapToPlay/txt_tapToPlay"), "Tap to play");
}

TEST_F(RunnerTest, TheWaitTextShowsInTheLanguageWhileTheSceneLoads) {
  // Set before the load, because the wait text is read straight after it, before any further time
  // is run.
  Modules::indexLanguage = 6;  // chosen earlier in this process
  Load("SubwaySurfer");
  EXPECT_EQ(Text("Canvas/txt_waitAMoment"), "...انتظر لحظة");
  EXPECT_EQ(Find("Canvas/txt_waitAMoment")->GetComponent<engine::Text>()->font, "NotoSansArabic");
  // By now the load is over and the text has to be hidden; the check above would come too late
  // here.
  RunFor(0.6);
  EXPECT_FALSE(IsActive("Canvas/txt_waitAMoment"));
}

}  // namespace
}  // namespace arena::test
