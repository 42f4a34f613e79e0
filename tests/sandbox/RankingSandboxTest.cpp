// The sandbox's runner ranking server and reverse geocoder, over HTTP.
#include <gtest/gtest.h>

#include <httplib.h>

#include <string>

#include <nlohmann/json.hpp>

#include "sandbox/Sandbox.h"

using arena::sandbox::Sandbox;
using nlohmann::json;

namespace {

// Each test gets its own server and client, because gtest builds a new fixture object for every
// test. A score posted in one test therefore can't shift the places another test expects.
struct RankingSandboxTest : ::testing::Test {
  Sandbox sandbox;
  std::unique_ptr<httplib::Client> http;

  void SetUp() override {
    sandbox.SetLog([](const std::string&) {});
    // The server picks its port and returns it, so the client can only be built after Start. A
    // failed ASSERT here ends SetUp, and gtest then skips the test body.
    const int port = sandbox.Start();
    ASSERT_GT(port, 0);
    http = std::make_unique<httplib::Client>("127.0.0.1", port);
  }
  // Builds a form the server accepts as it stands. Tests that want a refusal start from it and
  // break a single field.
  httplib::Params Score(const std::string& id, const std::string& name, const std::string& score,
                        const std::string& country = "IN") {
    return {{"table", "useFerrowick"}, {"idUser", id}, {"name", name},   {"avatar", "Null"},
            {"score", score},          {"country", country}, {"win", "1"}, {"lose", "0"}, {"fail", "2"}};
  }
  // The answer's status code and body.
  std::pair<int, json> Post(const std::string& path, const httplib::Params& form) {
    auto res = http->Post(path.c_str(), form);
    // No answer at all becomes status 0 with a null body, so the caller's status check fails
    // instead of a null result being dereferenced.
    if (!res) return {0, {}};
    // With exceptions turned off, a body that is not JSON parses to a discarded value, and the
    // test can still report the status code.
    return {res->status, json::parse(res->body, nullptr, false)};
  }
  json Ranking(const std::string& country, const std::string& limit = "30") {
    return Post("/ranking/country_ranking", {{"table", "useFerrowick"}, {"limit", limit}, {"country", country}})
        .second;
  }
  // Keeps the order of the answer, so comparing the list checks the ranks as well as who is in it.
  static std::vector<std::string> Names(const json& answer) {
    std::vector<std::string> out;
    for (const auto& p : answer["players"]) out.push_back(p["name"]);
    return out;
  }
};

TEST_F(RankingSandboxTest, APostedScoreTakesItsPlaceInItsCountryAndKeepsTheBest) {
  EXPECT_EQ(sandbox.RankingUrl(), sandbox.BaseUrl() + "ranking/");
  EXPECT_EQ(Names(Ranking("IN")), (std::vector<std::string>{"Aarav", "Diya", "Kabir", "Meera", "Rohan"}));
  // 1500 has to land between the seeded Diya and Kabir, which makes Asha third, at index 2.
  auto [status, answer] = Post("/ranking/post_score", Score("a1b2c3", "Asha", "1500"));
  EXPECT_EQ(status, 200);
  EXPECT_EQ(answer["status"], "OK");
  json in = Ranking("IN");
  EXPECT_EQ(Names(in), (std::vector<std::string>{"Aarav", "Diya", "Asha", "Kabir", "Meera", "Rohan"}));
  // Comparing the whole object also proves that no further key is sent. The score was posted as
  // text but comes back as a number.
  EXPECT_EQ(in["players"][2], (json{{"name", "Asha"}, {"avatar", "Null"}, {"score", 1500}}));
  EXPECT_EQ(in.dump().find("a1b2c3"), std::string::npos);  // devices stay unnamed

  Post("/ranking/post_score", Score("a1b2c3", "Asha", "900"));  // a worse run keeps the best
  EXPECT_EQ(Ranking("IN")["players"][2]["score"], 1500);
  Post("/ranking/post_score", Score("a1b2c3", "Asha", "2500", "JP"));  // moved: one entry, in its new country
  EXPECT_EQ(Names(Ranking("IN")).size(), 5u);
  // The move takes Asha off the Indian list, back to its five seeded names, and her 2500 puts her
  // ahead of Yui.
  EXPECT_EQ(Names(Ranking("JP")), (std::vector<std::string>{"Asha", "Yui"}));
  EXPECT_EQ(Names(Ranking("IN", "2")), (std::vector<std::string>{"Aarav", "Diya"}));
  EXPECT_TRUE(Ranking("Null")["players"].empty());
}

TEST_F(RankingSandboxTest, BadFormsAreRefused) {
  const struct {
    const char* field;
    const char* value;
  } cases[] = {{"idUser", ""},      {"idUser", "Null"}, {"table", ""},   {"score", "12.5"}, {"score", "-1"},
               {"score", "abc"},    {"country", "India"}, {"country", "in"}, {"win", ""}, {"fail", "x"}};
  // Only one field is wrong in each round, so the error in the answer has to name exactly that
  // field.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + "=" + c.value);
    httplib::Params form = Score("d4e5f6", "Ravi", "400");
    // Params is a multimap: without the erase, the bad value would sit beside the good one under
    // the same key.
    form.erase(c.field);
    form.emplace(c.field, c.value);
    auto [status, answer] = Post("/ranking/post_score", form);
    EXPECT_EQ(status, 400);
    EXPECT_EQ(answer["status"], "FAIL");
    EXPECT_EQ(answer["error"], c.field);
  }
  // Had any refused form been stored, Ravi would make this six.
  EXPECT_EQ(Names(Ranking("IN")).size(), 5u);
  for (const char* limit : {"", "-3", "101", "ten"})
    EXPECT_EQ(Post("/ranking/country_ranking", {{"table", "useFerrowick"}, {"limit", limit}, {"country", "IN"}}).first,
              400)
        << limit;
}

TEST_F(RankingSandboxTest, TheGeocoderAnswersInGooglesShape) {
  const struct {
    const char* latlng;
    const char* status;
    const char* country;
  } cases[] = {{"28.613900,77.209000", "OK", "IN"},   {"35.6812,139.7671", "OK", "JP"},
               {"51.5072,-0.1276", "OK", "GB"},       {"40.7128,-74.0060", "OK", "US"},
               {"24.7136,46.6753", "OK", "SA"},       {"0,0", "ZERO_RESULTS", nullptr},
               {"91,0", "INVALID_REQUEST", nullptr},  {"north", "INVALID_REQUEST", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.latlng);
    auto res = http->Get(("/maps/api/geocode/json?latlng=" + std::string(c.latlng) + "&key=k").c_str());
    // Stops the test when there is no answer, since the lines below dereference it.
    ASSERT_TRUE(res);
    // Bad coordinates and empty places also come back as HTTP 200; the outcome is in the body's
    // status field.
    EXPECT_EQ(res->status, 200);
    json answer = json::parse(res->body);
    EXPECT_EQ(answer["status"], c.status);
    // A null country marks the cases that must find nothing. They need an empty results list, and
    // the lookup below would have no first entry to read.
    if (!c.country) {
      EXPECT_TRUE(answer["results"].empty());
      continue;
    }
    const json& part = answer["results"][0]["address_components"][0];
    EXPECT_EQ(part["short_name"], c.country);
    EXPECT_EQ(part["types"][0], "country");
  }
}

}  // namespace
