#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/CustomKeyboard.h"
#include "client/core/OtpHandler.h"
#include "engine/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

using namespace engine;
using arena::CustomKeyboard;
using arena::OtpHandler;

namespace {

// The code panel as the countdown sees it: "Panel" with the countdown text,
// its label and the retry prompt (hidden at first).
struct CountdownTest : ::testing::Test {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  GameObject* panel = nullptr;
  OtpHandler* otp = nullptr;

  void SetUp() override {
    panel = GameObject::New("OtpPanel");
    GameObject* inner = GameObject::New("Panel", panel);
    for (const char* name : {"txt_timer", "Text", "txt_retryOtp"}) GameObject::New(name, inner)->AddComponent<Text>();
    Child("txt_retryOtp")->SetActive(false);
    otp = panel->AddComponent<OtpHandler>();
    engine->Step(1.0 / 60);  // the panel's first start sets 60
    ASSERT_EQ(otp->timer, 60);
  }
  GameObject* Child(const std::string& name) { return panel->FindChild("Panel/" + name); }
  std::string TimerText() { return Child("txt_timer")->GetComponent<Text>()->text; }
  bool Shown(const std::string& name) { return Child(name)->activeSelf(); }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine->Step(dt);
  }
  // Frames until the countdown takes its next step.
  int UntilStep() {
    const float before = otp->timer;
    int n = 0;
    while (otp->timer == before && n < 1000) {
      engine->Step(1.0 / 60);
      ++n;
    }
    return n;
  }
};

TEST_F(CountdownTest, CountsWholeSecondsDownThenOffersRetry) {
  std::vector<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    const int frames = UntilStep();
    // A step waits for the first frame past a whole second: 61 frames at 60 fps.
    ASSERT_GE(frames, 60) << "step " << i;
    ASSERT_LE(frames, 61) << "step " << i;
    if (i < 59) {
      seen.push_back(TimerText());
      ASSERT_TRUE(Shown("txt_timer"));
      ASSERT_FALSE(Shown("txt_retryOtp"));
    }
  }
  std::vector<std::string> expect;
  for (int s = 59; s >= 1; --s) expect.push_back(std::to_string(s) + "s");
  EXPECT_EQ(seen, expect);
  EXPECT_TRUE(Shown("txt_retryOtp"));
  EXPECT_FALSE(Shown("txt_timer"));
  EXPECT_FALSE(Shown("Text"));
  // It stays put at 0.
  Frames(300);
  EXPECT_EQ(otp->timer, 0);
}

TEST_F(CountdownTest, DropsTheExcessOverASecondAtEachStep) {
  // At 0.3 s a frame a step needs four frames (1.2 s); carrying the excess
  // over would give a third step by the eleventh frame.
  Frames(11, 0.3);
  EXPECT_EQ(otp->timer, 58);
}

TEST_F(CountdownTest, ResendRestartsFromSixtyAndShowsTheCountdownAgain) {
  while (otp->timer > 20) UntilStep();
  otp->ResendOTP();
  EXPECT_TRUE(Shown("txt_timer"));
  EXPECT_TRUE(Shown("Text"));
  EXPECT_FALSE(Shown("txt_retryOtp"));
  UntilStep();
  EXPECT_EQ(TimerText(), "59s");

  // From the retry prompt as well.
  while (otp->timer > 0) UntilStep();
  ASSERT_TRUE(Shown("txt_retryOtp"));
  otp->ResendOTP();
  EXPECT_FALSE(Shown("txt_retryOtp"));
  UntilStep();
  EXPECT_EQ(TimerText(), "59s");
}

TEST_F(CountdownTest, PausesWhileThePanelIsHidden) {
  UntilStep();
  UntilStep();
  ASSERT_EQ(otp->timer, 58);
  panel->SetActive(false);
  Frames(600);
  EXPECT_EQ(otp->timer, 58);
  panel->SetActive(true);
  UntilStep();
  EXPECT_EQ(TimerText(), "57s");
}

struct KeyPadTest : ::testing::Test {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  GameObject* pad = GameObject::New("Keyboard");
  CustomKeyboard* keys = GameObject::New("KeyPad")->AddComponent<CustomKeyboard>();
  InputField* mobile = GameObject::New("register_mobNo")->AddComponent<InputField>();
  InputField* amount = GameObject::New("txt_amount")->AddComponent<InputField>();

  void SetUp() override {
    pad->SetActive(false);
    keys->keyboard = pad;
    mobile->SetText("Mobile No");
    amount->SetText("Amount");
  }
};

TEST_F(KeyPadTest, TappingFieldsMovesTypingAndTogglesThePad) {
  keys->GetButton("5");  // nothing selected yet: nothing to type into
  keys->BackSpace();
  EXPECT_EQ(mobile->text(), "Mobile No");
  EXPECT_EQ(amount->text(), "Amount");

  keys->SwitchKeyboard(mobile);
  EXPECT_EQ(mobile->text(), "");  // the prompt goes on the first tap
  EXPECT_TRUE(pad->activeSelf());
  EXPECT_TRUE(keys->isKeyBoardOn);
  for (const char* k : {"9", "8", "7"}) keys->GetButton(k);
  EXPECT_EQ(mobile->text(), "987");

  keys->SwitchKeyboard(mobile);  // the same field again: the pad hides, the text stays
  EXPECT_FALSE(pad->activeSelf());
  EXPECT_FALSE(keys->isKeyBoardOn);
  EXPECT_EQ(mobile->text(), "987");
  keys->SwitchKeyboard(mobile);
  EXPECT_TRUE(pad->activeSelf());

  keys->SwitchKeyboard(amount);  // a second field while shown: the pad stays
  EXPECT_TRUE(pad->activeSelf());
  EXPECT_EQ(amount->text(), "");
  keys->GetButton("1");
  EXPECT_EQ(amount->text(), "1");
  EXPECT_EQ(mobile->text(), "987");

  keys->CloseKeyboard();
  EXPECT_FALSE(pad->activeSelf());
  keys->SwitchKeyboard(amount);  // still the selected field: shows the pad again
  EXPECT_TRUE(pad->activeSelf());
  EXPECT_EQ(amount->text(), "1");
}

TEST_F(KeyPadTest, AFieldThatIsGoneLeavesNothingSelected) {
  keys->SwitchKeyboard(mobile);
  keys->GetButton("9");
  Destroy(mobile->gameObject());
  engine->Step(1.0 / 60);
  keys->GetButton("5");
  keys->BackSpace();
  EXPECT_EQ(amount->text(), "Amount");
  keys->SwitchKeyboard(amount);
  keys->GetButton("5");
  EXPECT_EQ(amount->text(), "5");
}

TEST_F(KeyPadTest, BackSpaceRemovesOneCharacter) {
  struct Case {
    std::string before, after;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"7", ""},
      {"9876", "987"},
      {"12\xE2\x82\xB9", "12"},  // a multi-byte character goes whole
  };
  keys->SwitchKeyboard(mobile);
  for (const Case& c : cases) {
    mobile->SetText(c.before);
    keys->BackSpace();
    EXPECT_EQ(mobile->text(), c.after) << "from \"" << c.before << "\"";
  }
}

}  // namespace
