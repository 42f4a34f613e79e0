/*
 * Checks the scene test harness against a one-panel screen built in code. A tap on the button
 * starts a coroutine that posts a form to the scripted server, and its answer ends up in the
 * status text. The tests read that path from both ends, then provoke the helpers' own failure
 * messages and check that nothing survives from one test to the next.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/UI.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "tests/support/SceneTest.h"

using namespace engine;

namespace {

// A tiny screen: a button whose click posts a form and shows the answer.
class ScorePoster : public Component {
 public:
  Ref<engine::Text> status;
  void Send() { StartTask(Post()); }

 private:
  // A good answer whose rank is 3 shows as "rank 3"; a result that is not ok shows "failed" and
  // its body is never parsed.
  Task Post() {
    platform::Form form;
    form.AddField("player_id", 7);
    form.AddField("name", "a&b=c");
    form.AddField("version_no", 12);
    Debug::Log("sending score");
    auto r = co_await platform::Web().Post("https://arena.test/admin/store/send_score", form);
    status->text = r.ok() ? "rank " + platform::JSON::Parse(r.text)["rank"].Value() : "failed";
  }
};

void BuildTiny(Scene&) {
  Canvas* canvas = MakeCanvas();
  Image* panel = MakePanel("Panel", canvas->gameObject(), UiRect::Stretch());
  auto* poster = panel->gameObject()->AddComponent<ScorePoster>();
  poster->status = MakeText("Status", panel->gameObject(), UiRect::TopLeft(24, 24, 672, 64), "idle");
  Button* send = MakeButton("BtnSend", panel->gameObject(), UiRect::TopLeft(24, 200, 300, 96), "Send");
  send->onClick.AddListener([poster] { poster->Send(); });
  Button* hidden = MakeButton("BtnHidden", panel->gameObject(), UiRect::TopLeft(24, 400, 300, 96), "Hidden");
  // Built but switched off, so IsActive and the refused Tap have a target that does exist.
  hidden->gameObject()->SetActive(false);
}

struct HarnessTest : arena::test::SceneTest {
  void RegisterScenes(Engine& e) override { e.RegisterScene("Tiny", BuildTiny); }
};

TEST_F(HarnessTest, TapPostsTheFormAndTheAnswerShows) {
  server().AnswerJson("send_score", Fixture("platform/vendors/fixtures/send_score.json"), 0.5);
  Load("Tiny");
  EXPECT_EQ(Text("Canvas/Panel/Status"), "idle");
  EXPECT_EQ(Text("BtnSend"), "Send") << "a path need not start at a root; a button reads its child Text";
  ASSERT_TRUE(Tap("Canvas/Panel/BtnSend"));
  const auto* post = LastPost("send_score");
  // Compared as an ordered list, so the fields must keep the order of the AddField calls. Numbers
  // arrive as text, and "a&b=c" must come back as one value, though & and = are the separators of
  // a URL-encoded form.
  EXPECT_EQ(post->fields, (std::vector<std::pair<std::string, std::string>>{
                              {"player_id", "7"}, {"name", "a&b=c"}, {"version_no", "12"}}));
  EXPECT_EQ(PostsTo("send_score").size(), 1u);
  EXPECT_EQ(Text("Canvas/Panel/Status"), "idle") << "the answer takes 0.5 s";
  RunFor(0.5);
  EXPECT_EQ(Text("Canvas/Panel/Status"), "rank 3");
  EXPECT_TRUE(Logged("sending score"));
  EXPECT_FALSE(IsActive("Canvas/Panel/BtnHidden"));
  EXPECT_EQ(Find("Canvas/Panel/Nothing"), nullptr);
}

TEST_F(HarnessTest, FailuresNameTheirReason) {
  Load("Tiny");
  // The macro passes only if the statement adds exactly one non-fatal failure whose message
  // contains the text, so a helper that reports twice or fails fatally breaks this test.
  EXPECT_NONFATAL_FAILURE(Tap("Canvas/Panel/BtnHidden"), "cannot tap \"Canvas/Panel/BtnHidden\"");
  EXPECT_NONFATAL_FAILURE(LastPost("send_score"), "nothing was posted to \"send_score\"");
  EXPECT_NONFATAL_FAILURE(Text("Canvas/Nope"), "no object \"Canvas/Nope\"");
  EXPECT_NONFATAL_FAILURE(Load("Elsewhere"), "no scene named \"Elsewhere\"");
}

TEST_F(HarnessTest, EachTestStartsFresh) {
  Load("Tiny");
  ASSERT_TRUE(Tap("Canvas/Panel/BtnSend"));
  prefs().SetInt("k", 1);
  secrets().Set("login_token", "x");
  analytics().LogEvent("Tab Home");
  // Copied before the teardown, because the old path is still needed after the fixture has moved
  // to a new folder.
  std::string firstDir = dataDir();
  ASSERT_TRUE(std::filesystem::exists(firstDir));

  // gtest still calls TearDown once after the body, so the SetUp below must follow this call to
  // keep the two paired.
  TearDown();  // what the next test would get
  SetUp();
  EXPECT_FALSE(std::filesystem::exists(firstDir)) << "the data folder is removed";
  EXPECT_NE(dataDir(), firstDir);
  EXPECT_TRUE(server().requests().empty());
  EXPECT_TRUE(events().empty());
  EXPECT_FALSE(prefs().HasKey("k"));
  EXPECT_FALSE(secrets().Has("login_token"));
  EXPECT_FALSE(Logged("sending score"));
  EXPECT_EQ(engine().activeScene() ? engine().activeScene()->name() : "", "");
  EXPECT_EQ(clock().Now().Year(), 2024);
}

}  // namespace
