/*
 * Exercises the identity form from filling it in to the answer of its single multipart post. SetUp
 * opens the form through the profile screen; FillAll and PickBoth make it complete, and Submit
 * taps the button and waits out the delay before the post. Tests then spoil one value, script a
 * failure or close the form early, and compare the warnings, popups and recorded requests. Photos
 * are spent by a submission, so a loop that submits again has to pick them again, while the typed
 * values stay.
 */
#include <string>
#include <vector>

#include "tests/client/account/profile/AccountFixture.h"

namespace arena::account_test {
namespace {

constexpr const char* kForm = "Canvas/TabHandler/profile_panel/kyc_panel";

class KycTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    json a = ProfileAnswer();
    // The shared answer says "pending"; these tests start from a player who has sent nothing yet.
    a["kyc_status"] = "not_submitted";
    OpenProfile(a);
    ASSERT_TRUE(Tap(P("BtnKYC")));
    ASSERT_TRUE(Shown(kForm));
  }
  KYCHandler* kyc() { return Find(kForm)->GetComponent<KYCHandler>(); }
  std::string F(const std::string& rest) { return std::string(kForm) + "/" + rest; }
  engine::Dropdown* Drop(const char* name) { return Find(F(std::string("Panel/") + name))->GetComponent<engine::Dropdown>(); }
  void SetField(const char* name, const std::string& text) {
    Find(F(std::string("Panel/") + name))->GetComponent<engine::InputField>()->SetText(text);
  }
  // Chooses `position` as a player would, firing the change even when it was chosen before.
  void Choose(const char* dropdown, int position) {
    // A dropdown set to the position it already has reports no change, so it is first moved aside
    // silently: position 1 goes by way of 2, all others by way of 1.
    Drop(dropdown)->SetValueWithoutNotify(position == 1 ? 2 : 1);
    Drop(dropdown)->SetValue(position);
  }
  // Every value filled in: Aadhar Card, 7 May 1990, Andhra Pradesh.
  void FillAll() {
    // The ID type list has no placeholder, so position 0 is a real choice and yields "1".
    Choose("dropDown_IDtype", 0);
    SetField("IF_idNumber", "123412341234");
    SetField("IF_firstName", "Asha");
    SetField("IF_lastName", "Rao");
    SetField("IF_mobileNo", "9123456780");
    Choose("dropDown_state", 1);
    Choose("dropDown_date", 7);
    Choose("dropDown_month", 5);
    // Works out to 41: the placeholder takes position 0 and 1950 position 1.
    Choose("dropDown_year", 1990 - 1950 + 1);
  }
  void PickBoth(int w = 40, int h = 30) {
    // The bytes serve the next pick, so they are supplied right before each tap. The 0.2 s let the
    // picture load before the other one is chosen.
    vendors().gallery->NextBytes(Png(w, h), "front.png");
    ASSERT_TRUE(Tap(F("Panel/BtnFrontPhoto")));
    RunFor(0.2);
    vendors().gallery->NextBytes(Png(w, h), "back.png");
    ASSERT_TRUE(Tap(F("Panel/BtnBackPhoto")));
    RunFor(0.2);
  }
  void Submit() {
    ASSERT_TRUE(Tap(F("Panel/BtnSubmit")));
    // The post leaves half a second after the tap; 0.6 s is just past that.
    RunFor(0.6);
  }
  std::vector<std::string> ShownWarnings() {
    std::vector<std::string> out;
    // Warnings are collected in this fixed order, which an expected list with several entries has
    // to follow.
    for (const char* w : {"warning_IdType", "warning_IdNumber", "warning_firstName", "warning_lastname",
                          "warning_mobNumber", "warning_state", "warning_dob", "warning_Idimage"})
      if (Shown(F(std::string("Panel/") + w))) out.push_back(w);
    return out;
  }
};

TEST_F(KycTest, DropdownsOfferTheListsAfterTheirPlaceholders) {
  struct Case {
    const char* dropdown;
    int position;
    // A pointer to member lets one table name the handler field that each dropdown writes.
    std::string KYCHandler::*field;
    std::string value;
  };
  // First, last and inner positions of the lists. For years, position 68 is 1950 + 67 = 2017; for
  // ID types, which lack a placeholder, position 2 is "3".
  std::vector<Case> cases = {
      {"dropDown_IDtype", 0, &KYCHandler::ID_TYPE, "1"},       {"dropDown_IDtype", 2, &KYCHandler::ID_TYPE, "3"},
      {"dropDown_state", 1, &KYCHandler::STATE, "Andhra Pradesh"}, {"dropDown_state", 5, &KYCHandler::STATE, "Chhattisgarh"},
      {"dropDown_state", 25, &KYCHandler::STATE, "Punjab"},    {"dropDown_state", 33, &KYCHandler::STATE, "West Bengal"},
      {"dropDown_date", 31, &KYCHandler::DATE, "31"},          {"dropDown_month", 12, &KYCHandler::MONTH, "12"},
      {"dropDown_year", 1, &KYCHandler::YEAR, "1950"},         {"dropDown_year", 68, &KYCHandler::YEAR, "2017"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dropdown) + " " + std::to_string(c.position));
    engine::Dropdown* d = Drop(c.dropdown);
    // Moves the dropdown away without an event and empties the field, so the value found
    // afterwards comes from this one change.
    d->SetValueWithoutNotify(c.position == 0 ? 1 : 0);
    kyc()->*c.field = "";
    d->SetValue(c.position);
    EXPECT_EQ(kyc()->*c.field, c.value);
  }
  EXPECT_EQ(Drop("dropDown_IDtype")->options.size(), 3u);
  // One more than the entries because of the placeholder: 33 states, 31 days, 12 months and 68
  // years. The three ID types above stand without one.
  EXPECT_EQ(Drop("dropDown_state")->options.size(), 34u);
  EXPECT_EQ(Drop("dropDown_date")->options.size(), 32u);
  EXPECT_EQ(Drop("dropDown_month")->options.size(), 13u);
  EXPECT_EQ(Drop("dropDown_year")->options.size(), 69u);
  // The placeholder chosen again keeps the value.
  Drop("dropDown_year")->SetValue(0);
  EXPECT_EQ(kyc()->YEAR, "2017");
}

TEST_F(KycTest, CompleteFormIsSentAsOneSecretMultipartPost) {
  FillAll();
  vendors().gallery->NextBytes(Png(2000, 1000), "front.png");
  ASSERT_TRUE(Tap(F("Panel/BtnFrontPhoto")));
  EXPECT_TRUE(Shown(F("Panel/BtnFrontPhoto/img_loadFront1")));
  RunFor(0.2);
  EXPECT_TRUE(Shown(F("Panel/BtnFrontPhoto/image_loaded1")));
  // Loaded: the spinner stops turning but stays until the submit clears it.
  EXPECT_FALSE(kyc()->image1_loading);
  engine::Transform& spinner = Find(F("Panel/BtnFrontPhoto/img_loadFront1"))->transform();
  const float stopped = spinner.localEulerAngles().z;
  RunFor(0.2);
  // Compared exactly, since a spinner that has stopped keeps the very same angle.
  EXPECT_EQ(spinner.localEulerAngles().z, stopped);
  EXPECT_TRUE(Shown(F("Panel/BtnFrontPhoto/img_loadFront1")));
  EXPECT_EQ(vendors().gallery->requests.back().maxSize, 1024);
  vendors().gallery->NextBytes(Png(300, 500), "back.png");
  ASSERT_TRUE(Tap(F("Panel/BtnBackPhoto")));
  RunFor(0.2);
  EXPECT_TRUE(kyc()->image1_loaded && kyc()->image2_loaded);

  // Held so that the loading panel can be seen while the post is open.
  server().Hold("insert_kyc", R"({"status":"success"})");
  ASSERT_TRUE(Tap(F("Panel/BtnSubmit")));
  Frames(2);
  // Two frames after the tap nothing has gone out yet; the post follows once the delay is over.
  EXPECT_EQ(server().CountTo("insert_kyc"), 0);  // half a second later
  RunFor(0.5);
  EXPECT_TRUE(ShownWarnings().empty());
  EXPECT_TRUE(Shown(F("LoadingPanel")));
  const platform::RecordedRequest* r = LastPost("insert_kyc");
  ASSERT_TRUE(r);
  EXPECT_EQ(FieldsOf(r), (Fields{{"player_id", "42"},
                                 {"login_token", kToken},
                                 {"id_type", "1"},
                                 {"id_number", "123412341234"},
                                 {"first_name", "Asha"},
                                 {"last_name", "Rao"},
                                 {"mobile", "9123456780"},
                                 {"state", "Andhra Pradesh"},
                                 {"version_no", "46"},
                                 {"dob", "1990-5-7"}}));
  ASSERT_EQ(r->files.size(), 2u);
  const std::pair<const char*, const char*> names[] = {{"file", "photo_id1.png"}, {"file2", "photo_id2.png"}};
  // The longer side is limited to 1024, so 2000 x 1000 becomes 1024 x 512. The 300 x 500 picture
  // is below the limit and keeps its size.
  const std::pair<int, int> sizes[] = {{1024, 512}, {300, 500}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(r->files[i].field, names[i].first);
    EXPECT_EQ(r->files[i].fileName, names[i].second);
    EXPECT_EQ(r->files[i].mimeType, "image/png");
    engine::TexturePtr t = Decode(r->files[i].bytes);
    ASSERT_TRUE(t);
    EXPECT_EQ(std::make_pair(t->width, t->height), sizes[i]);
  }
  EXPECT_TRUE(r->options.secret);
  server().Release("insert_kyc");
  Frames(2);
  EXPECT_FALSE(Shown(F("LoadingPanel")));
  EXPECT_TRUE(Shown(F("KYCSubmitted_panel")));
  // Counted after the release, so the event belongs to the accepted answer and not to the tap.
  EXPECT_EQ(Count("KYC Submitted"), 1);

  // None of the values reached the log, and no event may carry them.
  for (const std::string secret : {"123412341234", "9123456780", "1990-5-7"}) {
    EXPECT_FALSE(Logged(secret)) << secret;
    // The guard returns its objections, so a result that is not empty means it would refuse an
    // event carrying this value.
    EXPECT_FALSE(vendors().guard->Check("Some Event", {{"value", secret}}).empty()) << secret;
  }

  // Closing the submitted panel closes the form and asks for the profile again.
  server().ClearRecord();
  // The submitted panel lies on top of the back stack, so one Back has to take the form below it
  // along.
  EXPECT_EQ(stack().Top(), Find(F("KYCSubmitted_panel")));
  Back();
  Frames(2);
  EXPECT_FALSE(Shown(kForm));
  EXPECT_TRUE(Shown(kProfile));
  EXPECT_EQ(server().CountTo("get_profile"), 1);
}

TEST_F(KycTest, EmptyValuesShowTheirWarningsAndSendNothing) {
  struct Case {
    const char* what;
    // Runs on a completely filled form and takes away one thing. State and month are emptied in
    // the handler itself, because choosing the placeholder keeps the earlier value.
    std::function<void()> spoil;
    std::vector<std::string> warnings;
  };
  std::vector<Case> cases = {
      {"no ID number", [this] { SetField("IF_idNumber", ""); }, {"warning_IdNumber"}},
      {"no first name", [this] { SetField("IF_firstName", ""); }, {"warning_firstName"}},
      {"no last name", [this] { SetField("IF_lastName", ""); }, {"warning_lastname"}},
      {"no mobile number", [this] { SetField("IF_mobileNo", ""); }, {"warning_mobNumber"}},
      {"no state", [this] { kyc()->STATE.clear(); }, {"warning_state"}},
      {"no month", [this] { kyc()->MONTH.clear(); }, {"warning_dob"}},
      {"only the front photo", [this] { kyc()->image2_loaded = false; }, {"warning_Idimage"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled anew for each case, so the value spoiled in the case before does not add a second
    // warning.
    FillAll();
    PickBoth();
    c.spoil();
    server().ClearRecord();
    Submit();
    EXPECT_EQ(ShownWarnings(), c.warnings);
    EXPECT_TRUE(Shown(F("kyc_errorPopUp")));
    // The popup alone would not prove it; the count shows that the post was held back after the
    // full delay.
    EXPECT_EQ(server().CountTo("insert_kyc"), 0);
    Back();  // closes the popup, not the form
    EXPECT_FALSE(Shown(F("kyc_errorPopUp")));
    EXPECT_TRUE(Shown(kForm));
  }
}

// Only emptiness stops the form: odd but filled values go to the server as chosen.
TEST_F(KycTest, FilledValuesAreSentWithoutFormatChecks) {
  FillAll();
  SetField("IF_firstName", "   ");
  SetField("IF_mobileNo", "98765");
  Choose("dropDown_date", 31);
  Choose("dropDown_month", 2);
  PickBoth();
  server().Hold("insert_kyc", R"({"status":"success"})");
  Submit();
  EXPECT_TRUE(ShownWarnings().empty());
  EXPECT_FALSE(Shown(F("kyc_errorPopUp")));
  const platform::RecordedRequest* r = LastPost("insert_kyc");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Field("first_name"), "   ");
  EXPECT_EQ(r->Field("mobile"), "98765");
  // 31 February passes. The parts are joined as year, month and day without leading zeros and
  // without a look at the calendar.
  EXPECT_EQ(r->Field("dob"), "1990-2-31");
}

TEST_F(KycTest, FailedSubmissionsKeepTheFormAndNeedBothPhotosAgain) {
  struct Case {
    const char* what;
    platform::ScriptedAnswer answer;
    // "<hidden>" is what ErrorPopupText returns while the popup is closed.
    std::string errorPopup;
    bool connection;
  };
  // Three outcomes: a refusal shows the server's text, an unknown status or unreadable body shows
  // no popup, and a failed request shows the connection popup.
  std::vector<Case> cases = {
      {"refused", platform::ScriptedAnswer::Json(R"({"status":"failed","error":"Your KYC has already been submitted."})"),
       "Your KYC has already been submitted.", false},
      {"unknown status", platform::ScriptedAnswer::Json(R"({"status":"queued"})"), "<hidden>", false},
      {"malformed", platform::ScriptedAnswer::Json("<html>"), "<hidden>", false},
      {"server error", platform::ScriptedAnswer::Status(500), "<hidden>", true},
      {"transport failure", platform::ScriptedAnswer::Network(), "<hidden>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Popups of the previous case would stay open and be taken for this one's.
    for (const char* p : {"Canvas/error_connectionPopup", "Canvas/error_popUp"}) Find(p)->SetActive(false);
    FillAll();
    PickBoth();
    server().Answer("insert_kyc", c.answer);
    Submit();
    Frames(2);
    EXPECT_EQ(server().CountTo("insert_kyc"), 1);
    // The count starts again at zero, so the second submit below can be shown to send nothing.
    server().ClearRecord();
    EXPECT_FALSE(Shown(F("LoadingPanel")));
    EXPECT_FALSE(Shown(F("KYCSubmitted_panel")));
    EXPECT_TRUE(Shown(kForm));
    EXPECT_EQ(ErrorPopupText(), c.errorPopup);
    EXPECT_EQ(ConnectionPopup(), c.connection);
    // The same values again: only the photos are missing.
    for (const char* p : {"Canvas/error_connectionPopup", "Canvas/error_popUp"}) Find(p)->SetActive(false);
    // Submitted without FillAll: the typed values and choices are still there, while the first
    // attempt has used up both photos.
    Submit();
    EXPECT_EQ(ShownWarnings(), (std::vector<std::string>{"warning_Idimage"}));
    EXPECT_EQ(server().CountTo("insert_kyc"), 0);
    // Closes the form's own popup, so the next case starts with a free form.
    kyc()->CloseErrorPopUp();
  }
  EXPECT_EQ(Count("KYC Submitted"), 0);
}

TEST_F(KycTest, LateAnswerAfterTheFormClosedIsDropped) {
  FillAll();
  PickBoth();
  server().Hold("insert_kyc", R"({"status":"success"})");
  Submit();
  // Closes the form while the answer is still held, which puts the release after the form has
  // gone.
  profile()->CloseKYCPanel();
  server().Release("insert_kyc");
  Frames(3);
  EXPECT_FALSE(Shown(F("KYCSubmitted_panel")));
  EXPECT_FALSE(AnyErrorPopup());
  EXPECT_EQ(Count("KYC Submitted"), 0);
  // Closing cancelled the request itself, so the released answer has no one left to act on it.
  EXPECT_TRUE(LastPost("insert_kyc")->cancelled);
}

TEST_F(KycTest, CancelledOrUnreadablePicksLeaveTheSpinnerTurning) {
  struct Case {
    const char* what;
    // Takes the gallery as an argument and sets what the next pick will return.
    std::function<void(platform::TestGallery&)> pick;
  };
  for (const Case& c : std::vector<Case>{{"cancelled", [](platform::TestGallery& g) { g.NextCancel(); }},
                                         {"not a picture", [](platform::TestGallery& g) { g.NextBytes({1, 2, 3}); }}}) {
    SCOPED_TRACE(c.what);
    c.pick(*vendors().gallery);
    ASSERT_TRUE(Tap(F("Panel/BtnBackPhoto")));
    engine::Transform& turning = Find(F("Panel/BtnBackPhoto/img_loadFront2"))->transform();
    // The angle is read before and after half a second; it has to change here, whereas a loaded
    // picture leaves it still.
    const float before = turning.localEulerAngles().z;
    RunFor(0.5);
    EXPECT_TRUE(kyc()->image2_loading);
    EXPECT_FALSE(kyc()->image2_loaded);
    EXPECT_TRUE(Shown(F("Panel/BtnBackPhoto/img_loadFront2")));
    EXPECT_FALSE(Shown(F("Panel/BtnBackPhoto/image_loaded2")));
    EXPECT_NE(turning.localEulerAngles().z, before);
    // The next submit hides the spinner.
    Submit();
    EXPECT_FALSE(Shown(F("Panel/BtnBackPhoto/img_loadFront2")));
    // The rest of the form is empty, so the submit ended in the error popup, which has to go
    // before the next case taps.
    kyc()->CloseErrorPopUp();
  }
}

}  // namespace
}  // namespace arena::account_test
