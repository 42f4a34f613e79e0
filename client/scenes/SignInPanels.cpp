/*
 * Builds the sign-in panels in code and wires them to one AuthenticationManager and one
 * CustomKeyboard that share an object. The two controllers are made first, because the fields and
 * buttons built after them capture a Ref to one or both and test it on use. Panels are then added
 * in drawing order, from the registration pages up to the popups and the loading overlay. At the
 * end the finished objects are handed over twice: to the manager's fields, which it works through,
 * and to SignInRefs, for the caller's own wiring.
 */
#include "client/scenes/SignInPanels.h"

#include <string>

#include "client/account/AuthenticationManager.h"
#include "client/core/CustomKeyboard.h"
#include "client/core/InputFieldWithoutKeyboard.h"
#include "client/core/OtpHandler.h"
#include "client/scenes/SceneKit.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;

namespace {

using scenekit::Action;

constexpr float kW = 720;
constexpr float kFieldX = 72, kFieldW = 576, kRowH = 96;
// The lowest button of the two pages that use the pad ends at 748 + 96 = 844, so the open pad,
// from 880 down, covers none of them.
constexpr float kPadTop = 880;  // the key pad fills the screen below this line

Text* Heading(GameObject* parent, float y, const std::string& text) {
  Text* t = MakeText("txt_title", parent, UiRect::TopLeft(Style::margin, y, kW - 2 * Style::margin, 80), text,
                     Style::titleSize, Style::text(), TextAnchor::MiddleCenter);
  t->SetBold(true);
  return t;
}

Text* Note(GameObject* parent, const std::string& name, const UiRect& r, const std::string& text,
           Color colour = Style::textSecondary()) {
  return MakeText(name, parent, r, text, Style::smallSize, colour, TextAnchor::MiddleCenter);
}

// A mobile number field that only the key pad types into.
InputFieldWithoutKeyboard* PadField(const std::string& name, GameObject* parent, const UiRect& r,
                                    CustomKeyboard* pad) {
  Image* bg = MakePanel(name, parent, r, Style::panel());
  auto* f = bg->gameObject()->AddComponent<InputFieldWithoutKeyboard>();
  f->targetGraphic = bg;
  f->contentType = InputField::ContentType::Phone;
  f->characterLimit = 10;
  Text* ph = MakeText("Placeholder", bg->gameObject(), UiRect::Inset(20, 8, 20, 8), "Mobile number",
                      Style::bodySize, Style::textSecondary(), TextAnchor::MiddleLeft);
  ph->fontStyle = FontStyle::Italic;
  Text* tx = MakeText("Text", bg->gameObject(), UiRect::Inset(20, 8, 20, 8), "", Style::bodySize, Style::text(),
                      TextAnchor::MiddleLeft);
  // Rich text is off, so typed characters show literally and are not read as markup.
  tx->supportRichText = false;
  // Both child texts must be attached before the prompt is set and Refresh runs, since the field
  // shows its content through them.
  f->placeholder = ph;
  f->textComponent = tx;
  // The field opens with its prompt as text; the key pad clears it on the first tap.
  f->SetTextWithoutNotify(CustomKeyboard::kMobilePrompt);
  f->Refresh();
  Ref<CustomKeyboard> padRef(pad);
  Ref<InputField> self(f);
  // Both number fields share one key pad, so selecting a field hands it to the pad as the target
  // for the next keys. The listener holds Refs and tests both, so it does nothing once either
  // object is gone.
  f->onSelect.AddListener([padRef, self] {
    if (padRef && self) padRef->SwitchKeyboard(self.get());
  });
  return f;
}

// A popup with "Panel"/"Text" and one button that closes it.
GameObject* MessagePopup(const std::string& name, GameObject* parent, float height, const std::string& text,
                         const std::string& buttonName, const std::string& label) {
  scenekit::MessagePopupLook look;
  look.height = height;
  look.text = text;
  look.buttonName = buttonName;
  look.buttonLabel = label;
  return scenekit::MessagePopup(name, parent, look);
}

// Lays out four rows of three keys in the 720 by 400 strip. A cell is 240 by 100 and the key is
// inset by 8 and 6, so "5" (row 1, column 1) lands at x 248, y 106 and measures 224 by 88, with
// gaps of 16 and 12 between neighbours.
GameObject* BuildKeyPad(GameObject* canvas, CustomKeyboard* pad) {
  GameObject* keys = MakePanel("Keyboard", canvas, UiRect::TopLeft(0, kPadTop, kW, 1280 - kPadTop), Style::tabBar())
                         ->gameObject();
  const char* labels[4][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"Del", "0", "Done"}};
  const float cw = kW / 3, ch = (1280 - kPadTop) / 4;
  Ref<CustomKeyboard> p(pad);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) {
      // An owned copy, because the digit's callback below keeps the label after this loop has
      // ended.
      const std::string label = labels[r][c];
      std::string name = "Key" + label;
      UiRect rect = UiRect::TopLeft(cw * c + 8, ch * r + 6, cw - 16, ch - 12);
      // The two control keys get names of their own and call BackSpace or CloseKeyboard; a digit
      // is named after its label, such as "Key5", and passes that label to GetButton as text.
      if (label == "Del") {
        Action("BtnBackSpace", keys, rect, label, [p] { if (p) p->BackSpace(); }, ButtonColors::Secondary());
      } else if (label == "Done") {
        Action("BtnClose", keys, rect, label, [p] { if (p) p->CloseKeyboard(); });
      } else {
        Action(name, keys, rect, label, [p, label] { if (p) p->GetButton(label); }, ButtonColors::Secondary());
      }
    }
  }
  keys->SetActive(false);
  return keys;
}

}  // namespace

void BuildSignInPanels(GameObject* canvas, SignInRefs& out) {
  GameObject* givenDailyPanel = out.dailyRewardPanel;
  out = {};
  // This object has no size and is not switched off with the panels, so the controllers on it stay
  // active whichever page is showing.
  GameObject* managerObject = MakeRect("AuthenticationManager", canvas, UiRect::Centered(0, 0))->gameObject();
  auto* auth = managerObject->AddComponent<AuthenticationManager>();
  auto* pad = managerObject->AddComponent<CustomKeyboard>();
  Ref<AuthenticationManager> a(auth);
  Ref<CustomKeyboard> p(pad);
  // The pad is a sibling of the pages, not a child, so hiding a page leaves it open; the buttons
  // that lead away from a number field close it first.
  auto closePad = [p] {
    if (p) p->CloseKeyboard();
  };

  // --- registration
  GameObject* reg = MakePanel("RegisterPanel", canvas, UiRect::Stretch(), Style::background())->gameObject();
  Heading(reg, 160, "Welcome");
  Note(reg, "txt_subtitle", UiRect::TopLeft(Style::margin, 250, kW - 2 * Style::margin, 60),
       "Sign in with your mobile number");
  auth->register_mobNo = PadField("register_mobNo", reg, UiRect::TopLeft(kFieldX, 340, kFieldW, kRowH), pad);
  Action("BtnGetOtp", reg, UiRect::TopLeft(kFieldX, 460, kFieldW, kRowH), "Get OTP", [a, closePad] {
    closePad();
    if (!a) return;
    a->LogEnterMobileNoEvent();
    a->GetOTP();
  });
  Note(reg, "txt_or", UiRect::TopLeft(kFieldX, 572, kFieldW, 48), "or");
  Action("BtnGuest", reg, UiRect::TopLeft(kFieldX, 636, kFieldW, kRowH), "Play as guest", [a, closePad] {
    closePad();
    if (a) a->GuestLogIn();
  }, ButtonColors::Secondary());
  Action("BtnFacebook", reg, UiRect::TopLeft(kFieldX, 748, kFieldW, kRowH), "Continue with Facebook",
               [a, closePad] {
                 closePad();
                 if (a) a->FBLogin();
               },
               ButtonColors::Secondary());
  // Kept for the sign-in clear; this build has no e-mail sign-in to show them.
  InputField* email = MakeInputField("register_email", reg, UiRect::TopLeft(kFieldX, 0, kFieldW, kRowH), "E-mail",
                                     InputField::ContentType::EmailAddress);
  InputField* passwd = MakeInputField("register_passwd", reg, UiRect::TopLeft(kFieldX, 0, kFieldW, kRowH),
                                      "Password", InputField::ContentType::Password);
  email->gameObject()->SetActive(false);
  passwd->gameObject()->SetActive(false);
  auth->register_email = email;
  auth->register_passwd = passwd;
  reg->SetActive(false);

  // --- a guest attaches a mobile number
  GameObject* guest = MakePanel("RegisterPanelGuest", canvas, UiRect::Stretch(), Style::background())->gameObject();
  Heading(guest, 160, "Sign up");
  Note(guest, "txt_subtitle", UiRect::TopLeft(Style::margin, 250, kW - 2 * Style::margin, 60),
       "Add your mobile number to keep your winnings");
  auth->register_mobNoGuest =
      PadField("register_mobNoGuest", guest, UiRect::TopLeft(kFieldX, 340, kFieldW, kRowH), pad);
  Action("BtnGetOtpGuest", guest, UiRect::TopLeft(kFieldX, 460, kFieldW, kRowH), "Get OTP", [a, closePad] {
    closePad();
    if (a) a->GetOTPGuest();
  });
  {
    Ref<GameObject> g(guest);
    Action("BtnClose", guest, UiRect::TopLeft(kFieldX, 572, kFieldW, kRowH), "Not now", [g, closePad] {
      closePad();
      if (g) g->SetActive(false);
    }, ButtonColors::Secondary());
  }
  guest->SetActive(false);

  // --- code entry with the resend countdown
  GameObject* otp = MakePanel("OtpPanel", canvas, UiRect::Stretch(), Style::background())->gameObject();
  auto* countdown = otp->AddComponent<OtpHandler>();
  GameObject* op = MakeRect("Panel", otp, UiRect::Stretch())->gameObject();
  Heading(op, 160, "Enter the code");
  Note(op, "txt_info", UiRect::TopLeft(Style::margin, 250, kW - 2 * Style::margin, 60),
       "We sent a one-time code to your number");
  // The code uses an ordinary input field, not a pad field, so the buttons of this page have no
  // pad to close.
  auth->inputField_otp = MakeInputField("inputField_otp", op, UiRect::TopLeft(160, 340, 400, kRowH), "OTP",
                                        InputField::ContentType::IntegerNumber, 6);
  Note(op, "txt_error", UiRect::TopLeft(Style::margin, 452, kW - 2 * Style::margin, 48), "", Style::error())
      ->gameObject()
      ->SetActive(false);
  MakeText("Text", op, UiRect::TopLeft(kFieldX, 516, 380, 48), "Resend code in", Style::smallSize,
           Style::textSecondary(), TextAnchor::MiddleRight);
  MakeText("txt_timer", op, UiRect::TopLeft(kFieldX + 392, 516, 184, 48), "60s", Style::smallSize, Style::text(),
           TextAnchor::MiddleLeft);
  {
    Ref<OtpHandler> c(countdown);
    // Fills the same strip as the countdown texts (508 to 572 against 516 to 564), so it starts
    // hidden and must not be shown together with them. A tap calls the manager first and then the
    // countdown; the second call does not depend on the result of the first.
    Action("txt_retryOtp", op, UiRect::TopLeft(160, 508, 400, 64), "Resend OTP", [a, c] {
      if (a) a->ResendOTP();
      if (c) c->ResendOTP();
    }, ButtonColors::Secondary())->gameObject()->SetActive(false);
  }
  Action("BtnSubmit", op, UiRect::TopLeft(kFieldX, 620, kFieldW, kRowH), "Submit", [a] {
    if (a) a->Register();
  });
  {
    Ref<GameObject> o(otp);
    // Going back hides this page alone, which uncovers whichever page lies beneath it.
    Action("BtnBack", op, UiRect::TopLeft(kFieldX, 732, kFieldW, kRowH), "Change number", [o] {
      if (o) o->SetActive(false);
    }, ButtonColors::Secondary());
  }
  otp->SetActive(false);

  GameObject* keys = BuildKeyPad(canvas, pad);
  pad->keyboard = keys;

  // --- covers and popups
  GameObject* blank = MakePanel("BlankScreen", canvas, UiRect::Stretch(), Style::background())->gameObject();
  blank->SetActive(false);

  // The wallet's real panel when the caller built it first, else a plain stand-in.
  GameObject* daily = givenDailyPanel
                          ? givenDailyPanel
                          : MessagePopup("DailyRewardPanel", canvas, 420, "Come back every day to collect your reward.",
                                         "BtnClose", "OK");
  GameObject* bonus = MessagePopup("BonusCash_popUp", canvas, 420,
                                   "Welcome! Your bonus cash is waiting in your wallet.", "BtnOk", "OK");
  GameObject* error = MessagePopup("ErrorPopupSignIn", canvas, 360, "", "BtnOk", "OK");

  GameObject* loading = scenekit::LoadingOverlay("LoadingPanelSignIn", canvas);

  // The manager reaches the pages through these fields, so a new page has to be assigned here as
  // well as in the struct below.
  auth->RegisterPanel = reg;
  auth->RegisterPanelGuest = guest;
  auth->OtpPanel = otp;
  auth->LoadingPanel = loading;
  auth->ErrorPopup = error;
  auth->BlankScreen = blank;
  auth->DailyRewardPanel = daily;
  auth->BonusCash_popUp = bonus;

  out.auth = auth;
  out.registerPanel = reg;
  out.registerPanelGuest = guest;
  out.otpPanel = otp;
  out.loadingPanel = loading;
  out.errorPopup = error;
  out.blankScreen = blank;
  out.bonusCashPopUp = bonus;
  out.dailyRewardPanel = daily;
  out.keyboard = keys;
  out.otpHandler = countdown;
  out.customKeyboard = pad;
}

}  // namespace arena
