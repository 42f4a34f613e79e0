/*
 * Checks RequestToServer against a fake server: the address it posts to, the fields it sends, and
 * what reaches a callback after success and after a network failure.
 */
#include <gtest/gtest.h>

#include "client/core/RequestToServer.h"
#include "tests/client/core/CoreSceneTest.h"

namespace arena {
namespace {

using testing::CoreSceneTest;

TEST_F(CoreSceneTest, RequestToServerPostsToTheMainAddressAndReportsBack) {
  Load("LoginScene");
  auto* req = engine::GameObject::New("req")->AddComponent<RequestToServer>();
  server().AnswerJson("get_profile", R"({"status":"success"})");
  server().FailNetwork("send_games", "refused");

  platform::Form form;
  form.AddField("player_id", 7);
  // "done" comes back at once and says nothing about the reply, which arrives during the frames
  // run below.
  EXPECT_EQ(req->SendRequest("get_profile", form), "done");
  std::vector<std::string> got;
  req->StartTask(req->Request("send_games", {}, [&](const std::string& t) { got.push_back(t); }));
  req->StartTask(req->Request("get_profile", {}, [&](const std::string& t) { got.push_back(t); }));
  Frames(3);

  ASSERT_NE(server().LastTo("get_profile"), nullptr);
  EXPECT_EQ(server().LastTo("get_profile")->url, "https://arena.test/admin/store/get_profile");
  // Index 0 is the SendRequest post; the later one to this endpoint has an empty form.
  EXPECT_EQ(server().RequestsTo("get_profile")[0]->Field("player_id"), "7");
  // The callback receives the fixed text "gg2", not the JSON body.
  EXPECT_EQ(got, (std::vector<std::string>{"gg2"}));  // the failed transfer calls nothing back
  const auto& lines = log();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "refused"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "gg2"), lines.end());  // the default callback logs it
}

}  // namespace
}  // namespace arena
