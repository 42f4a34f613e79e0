// The account screens against the sandbox server over the real transport:
// profile, rename, picture upload and its download, identity verification,
// another player's profile and the clan invitation.
#include <gtest/gtest.h>

#include "tests/client/SandboxFixture.h"
#include "tests/client/account/profile/AccountFixture.h"

namespace arena::account_test {
namespace {

// The space and the signs have a meaning in form encoding, so a token sent without escaping would
// reach the server changed or cut.
constexpr const char* kSandboxToken = "tok en/+=&2";

// Signs in as player 2 of the sandbox. Answers take real time here, so the tests wait with Until
// for a visible or stored result where the scripted tests count frames.
class AccountSandboxTest : public test::SandboxClientTest {
 protected:
  void SetUp() override {
    StartSandboxEngine(2, kSandboxToken, "account_sandbox");
    // A fatal failure in the helper ends the helper alone; without this return the set-up would go
    // on with an engine or server that did not start.
    if (HasFatalFailure()) return;
    // Captured by value, because the scene builder runs later, when the scene is loaded.
    const std::string base = sandbox_.BaseUrl();
    engine_->RegisterScene("AccountSandbox", [base](engine::Scene& scene) {
      AppConfig cfg;
      cfg.serverBaseUrl = base;
      BuildLoginScene(cfg);
      engine::GameObject* canvas = nullptr;
      for (auto& root : scene.roots())
        if (root->name() == "Canvas") canvas = root.get();
      if (!account::FindDeep(canvas, "userProfile_popUp")) {
        AccountPanelsDeps d;
        d.canvas = canvas;
        BuildAccountPanels(d);
      }
    });
    LoadSignedIn("AccountSandbox", 2, kSandboxToken);
    canvas_ = engine::GameObject::Find("Canvas");
    ASSERT_TRUE(canvas_);
    account::FindDeep(canvas_, "RegisterPanel")->SetActive(false);
    account::FindDeep(canvas_, "TabHandler")->SetActive(true);
    screen_ = account::FindDeep(canvas_, "UserProfile")->GetComponent<UserProfile>();
  }
  std::string TextAt(const std::string& path) {
    engine::GameObject* g = canvas_->FindChild(path);
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    // Strips rich text markup, so tags that still appear in the result were shown as plain
    // characters.
    return t ? engine::RichText::Strip(t->text) : "<none>";
  }
  bool Visible(const char* name) {
    engine::GameObject* g = account::FindDeep(canvas_, name);
    return g && g->activeInHierarchy();
  }
  void OpenProfile() {
    engine::GameObject* panel = account::FindDeep(canvas_, "profile_panel");
    // Switching off and on makes the panel load again even when it is already open, which the
    // second call in the picture test relies on.
    panel->SetActive(false);
    panel->SetActive(true);
    ASSERT_TRUE(Until([&] { return !Visible("loading_profile"); }));
  }
  const std::string kName = "TabHandler/profile_panel/ProfileContent/UserProfile/Head/txt_name";

  engine::GameObject* canvas_ = nullptr;
  UserProfile* screen_ = nullptr;
};

TEST_F(AccountSandboxTest, ProfileRenameAndPictureUpload) {
  OpenProfile();
  EXPECT_EQ(TextAt(kName), "Ravi");
  EXPECT_EQ(screen_->kyc_status, 4);

  screen_->OpenChangeNamePanel(nullptr);
  auto* input = account::FindDeep(canvas_, "changeName_panel")->FindChild("Panel/InputField")->GetComponent<engine::InputField>();
  input->SetText("Ravi <b>K</b>");
  screen_->UpdateName(input);
  ASSERT_TRUE(Until([&] { return !Visible("changeName_panel"); }));
  // The tags survive TextAt, so a player's name cannot format the screen, while the server keeps
  // it exactly as typed.
  EXPECT_EQ(TextAt(kName), "Ravi <b>K</b>");
  EXPECT_EQ(sandbox_.FindPlayer(2)->name, "Ravi <b>K</b>");

  vendors_.gallery->NextBytes(Png(600, 400));
  screen_->PickImage();
  // The server stores the picture before the client has handled the answer, so the wait covers
  // both ends.
  ASSERT_TRUE(Until([&] { return !sandbox_.FindPlayer(2)->profile_pic.empty() && !Visible("loading_profile"); }));
  EXPECT_FALSE(Visible("error_popUp"));

  // The next showing downloads the stored picture.
  auto* img = account::FindDeep(canvas_, "img_profilePic")->GetComponent<engine::Image>();
  // Cleared so that a sprite found afterwards can only come from the download.
  img->sprite = nullptr;
  OpenProfile();
  ASSERT_TRUE(img->sprite && img->sprite->texture);
  EXPECT_EQ(img->sprite->texture->width, 256);
  // The 600 x 400 picture comes back 256 wide with its proportions kept: 400 * 256 / 600 is 170.7,
  // rounded to 171.
  EXPECT_EQ(img->sprite->texture->height, 171);
}

TEST_F(AccountSandboxTest, IdentityVerificationIsAccepted) {
  OpenProfile();
  // Asking for a withdrawal before verification brings up the KYC popup; it is closed again so the
  // form is reached by its own button.
  screen_->OpenWithdraw(1);
  EXPECT_TRUE(Visible("completeKYC_popUp"));
  screen_->CloseKYCPopUp();
  account::FindDeep(canvas_, "BtnKYC")->GetComponent<engine::Button>()->Press();
  ASSERT_TRUE(Visible("kyc_panel"));
  KYCHandler* kyc = account::FindDeep(canvas_, "kyc_panel")->GetComponent<KYCHandler>();
  // This list has no placeholder, so position 1 is the second type and is sent as "2".
  kyc->dropDown_IDtype->SetValue(1);
  kyc->IF_idNumber->SetText("ABCDE1234F");
  kyc->IF_firstName->SetText("Ravi");
  kyc->IF_lastName->SetText("Kumar");
  kyc->IF_mobileNo->SetText("9000000002");
  kyc->dropDown_state->SetValue(9);
  kyc->dropDown_date->SetValue(7);
  kyc->dropDown_month->SetValue(5);
  // Position 0 is the placeholder and 1 is 1950, so 41 gives 1990.
  kyc->dropDown_year->SetValue(41);
  vendors_.gallery->NextBytes(Png(1600, 1200));
  kyc->PickImage(1);
  // Waits for the first picture before supplying the second, so the two picks cannot mix.
  ASSERT_TRUE(Until([&] { return kyc->image1_loaded; }));
  vendors_.gallery->NextBytes(Png(800, 600));
  kyc->PickImage(2);
  ASSERT_TRUE(Until([&] { return kyc->image2_loaded; }));
  // This call begins the submission: it leads on through the checks to the post, and the submitted
  // panel is the sign that the server accepted.
  kyc->ClearWarnings();
  ASSERT_TRUE(Until([&] { return Visible("KYCSubmitted_panel"); }));
  // A copy, so the checks below read one state of the player.
  const sandbox::Player p = *sandbox_.FindPlayer(2);
  EXPECT_EQ(p.kyc_status, "pending");
  ASSERT_TRUE(p.kyc);
  EXPECT_EQ(p.kyc->id_type, "2");
  EXPECT_EQ(p.kyc->state, "Delhi");
  EXPECT_EQ(p.kyc->dob, "1990-5-7");

  kyc->CloseKYCSubmitted();
  EXPECT_FALSE(Visible("kyc_panel"));
  // Closing the panel loads the profile again, and the server's "pending" reaches the screen as 1.
  ASSERT_TRUE(Until([&] { return screen_->kyc_status == 1; }));
}

TEST_F(AccountSandboxTest, AnotherPlayersProfileAndInvitation) {
  engine::GameObject* popup = account::FindDeep(canvas_, "userProfile_popUp");
  // The popup reads the player id from this text when it is shown, so the text has to be set
  // before the activation.
  popup->FindChild("txt_playerId")->GetComponent<engine::Text>()->text = "3";
  popup->SetActive(true);
  ShowUserProfile* other = popup->GetComponent<ShowUserProfile>();
  ASSERT_TRUE(Until([&] { return !Visible("loadingScreen"); }));
  EXPECT_EQ(other->userData.player_name, "Meera");
  EXPECT_FALSE(Visible("error_connectionPopup"));
  other->InviteToClan(nullptr);
  ASSERT_TRUE(Until([&] { return Visible("BtnInviteSent"); }));
  // The invitation is recorded with the inviting player 2 and lists the invited player 3.
  EXPECT_EQ(sandbox_.FindPlayer(2)->invited, (std::vector<int>{3}));
}

}  // namespace
}  // namespace arena::account_test
