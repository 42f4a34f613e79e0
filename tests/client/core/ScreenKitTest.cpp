#include <gtest/gtest.h>

#include "client/core/ScreenKit.h"
#include "client/results/GameOver.h"
#include "client/social/Challenges.h"  // with GameOver.h: one challenge record between them
#include "engine/ui/UiFactory.h"
#include "tests/client/core/CoreSceneTest.h"

namespace arena {
namespace {

using testing::CoreSceneTest;

TEST_F(CoreSceneTest, AddressesNeedTheSessionObject) {
  Load("LoginScene");
  EXPECT_EQ(screen::MainAddress("get_profile"), "https://arena.test/admin/store/get_profile");
  EXPECT_EQ(screen::ClanAddress("left_clan"), "https://arena.test/admin/clan/left_clan");
  engine::Destroy(gm()->gameObject());
  Frames(1);
  ASSERT_EQ(GameManager::instance, nullptr);
  // Never the bare endpoint name: that would go out as a relative address.
  EXPECT_EQ(screen::MainAddress("available_games"), "");
  EXPECT_EQ(screen::ClanAddress("left_clan"), "");
}

// A label is the object's own Text, else its "Text" child, else the first
// Text below it, hidden ones included.
TEST_F(CoreSceneTest, LabelOfFindsTheLabelOfEachShape) {
  Load("LoginScene");
  auto* own = engine::GameObject::New("own");
  auto* ownText = own->AddComponent<engine::Text>();
  engine::GameObject::New("Text", own)->AddComponent<engine::Text>();

  auto* button = engine::MakeButton("BtnBuy", engine::GameObject::New("row"), engine::UiRect::Stretch(), "BUY");
  auto* named = button->gameObject();

  auto* deep = engine::GameObject::New("deep");
  auto* hidden = engine::GameObject::New("Label", engine::GameObject::New("Panel", deep));
  auto* deepText = hidden->AddComponent<engine::Text>();
  hidden->SetActive(false);

  EXPECT_EQ(screen::LabelOf(own), ownText);
  ASSERT_NE(screen::LabelOf(named), nullptr);
  EXPECT_EQ(screen::LabelOf(named)->text, "BUY");
  EXPECT_EQ(screen::LabelOf(deep), deepText);
  EXPECT_EQ(screen::LabelOf(engine::GameObject::New("bare")), nullptr);
  EXPECT_EQ(screen::LabelOf(nullptr), nullptr);
}

// A text set from pieces reads as their join, whatever it read before: longer,
// shorter, a prefix of the join, or the join itself.
TEST_F(CoreSceneTest, TextsSetFromPiecesReadAsTheirJoin) {
  Load("LoginScene");
  auto* t = engine::GameObject::New("cell")->AddComponent<engine::Text>();
  struct Case {
    const char* before;
    std::string after;
  } cases[] = {{"", "12/50 players joined"},
               {"12/50 players joined and more", "12/50 players joined"},
               {"12/5", "12/50 players joined"},
               {"12/50 players joined", "12/50 players joined"},
               {"9/50 players joined", "12/50 players joined"}};
  for (const Case& c : cases) {
    t->text = c.before;
    screen::SetText(t, {"12", "/", "50", " players joined"});
    EXPECT_EQ(t->text, c.after) << "from \"" << c.before << "\"";
  }
  screen::SetText(t, {});
  EXPECT_EQ(t->text, "");
  screen::SetText(static_cast<engine::Text*>(nullptr), {"ignored"});
}

}  // namespace
}  // namespace arena
