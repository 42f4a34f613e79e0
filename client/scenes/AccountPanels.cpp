/*
 * Builds the profile tab, the panels over it and the other player's popup entirely in code.
 * BuildAccountPanels first fills in what the caller left null, then hands the completed set to
 * BuildProfileContent and BuildOtherProfile, which write their results into one AccountPanels.
 * Each builder adds its screen component first, so that button clicks can capture a Ref to it, and
 * then stores the finished objects in the component's fields. Panels and popups are left inactive
 * at the end of their construction and are shown later through the screens' own methods.
 * Coordinates are fixed numbers, so neighbouring positions have to be changed together.
 */
#include "client/scenes/AccountPanels.h"

#include <string>
#include <vector>

#include "client/account/AccountCommon.h"
#include "client/account/AuthenticationManager.h"
#include "client/account/KYCHandler.h"
#include "client/account/ShowUserProfile.h"
#include "client/account/UserProfile.h"
#include "client/core/ErrorHandler.h"
#include "client/core/MainTabHandler.h"
#include "client/scenes/BackStackPanel.h"
#include "client/scenes/SceneKit.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;

namespace {

using scenekit::Action;
using scenekit::CloseAndUnstack;
using scenekit::Field;
using scenekit::Flat;
using scenekit::Header;
using scenekit::HeaderButton;
using scenekit::LoadingOverlay;
using scenekit::MakePopup;
using scenekit::Mark;
using scenekit::Popup;

// Width the fixed coordinates below are worked out for. Cards and photo buttons use literal
// positions such as 344 + 328 = 672, so changing this value moves only what is computed from
// kContentW and leaves those literals behind.
constexpr float kW = 720;
constexpr float kContentW = kW - 2 * Style::margin;  // 672

// The account screens' texts lean left unless told otherwise.
Text* Label(GameObject* parent, const std::string& name, const UiRect& r, const std::string& text = {},
            int size = Style::bodySize, TextAnchor align = TextAnchor::MiddleLeft, Color colour = Style::text()) {
  // The qualifier is needed: a plain Label here would name this wrapper again and recurse without
  // end.
  return scenekit::Label(parent, name, r, text, size, align, colour);
}

// A one-line error text, 26 high, that is created hidden. Form fields put it directly under
// themselves, at y plus the field's height, so the row pitch has to leave room for it.
Text* Warning(GameObject* parent, const std::string& name, float x, float y, float w, const std::string& text) {
  Text* t = Label(parent, name, UiRect::TopLeft(x, y, w, 26), text, Style::smallSize - 4, TextAnchor::MiddleLeft,
                  Style::error());
  t->gameObject()->SetActive(false);
  return t;
}

// The caller's object wins; otherwise the canvas is searched by name. The search happens once,
// while building, so a screen created later under that name is not picked up.
GameObject* Find(const AccountPanelsDeps& d, GameObject* given, const char* name) {
  return given ? given : account::FindDeep(d.canvas, name);
}

// --- the profile tab

// A wallet block: a card with a title and the texts the screen fills.
GameObject* Block(GameObject* account, const std::string& name, const std::string& title, float x, float y) {
  // Two cards fill a row: 328 wide at x 0 and x 344 leaves a gap of 16 and ends at 672, the
  // content width. Rows are 144 high and 160 apart.
  GameObject* card = MakePanel(name, account, UiRect::TopLeft(x, y, 328, 144))->gameObject();
  Label(card, "txt_title", UiRect::TopLeft(16, 8, 296, 32), title, Style::smallSize, TextAnchor::MiddleLeft,
        Style::textSecondary());
  return card;
}

// `type` goes unchanged to OpenWithdraw and tells the screen which balance was chosen. It depends
// on the build as well as on the card: "Winnings" passes 2 in the store build but 1 in the other
// one. The button sits 16 from the card's right edge (188 + 124 = 312 of 328), and the 168 wide
// text beside it ends at 184, just before it.
void WithdrawButton(GameObject* card, Ref<UserProfile> screen, int type) {
  Button* b = Action("BtnWithdraw", card, UiRect::TopLeft(188, 92, 124, 44), "Withdraw", [screen, type] {
    if (screen) screen->OpenWithdraw(type);
  }, ButtonColors::Secondary(), Style::smallSize - 4);
  b->interactable = false;  // until a profile answer gives the verification state
}

// Takes the same corner of the card as WithdrawButton, so a card can carry one of the two but not
// both.
void AddCashButton(GameObject* card, Ref<UserProfile> screen) {
  Action("BtnAddCash", card, UiRect::TopLeft(188, 92, 124, 44), "Add Cash", [screen] {
    if (screen) screen->OpenDeposit();
  }, ButtonColors::Primary(), Style::smallSize - 4);
}

// Creates the cards of one build and nothing of the other, so code filling them has to expect
// absent cards. The label names are not unique: "txt_extraText" appears in several cards and
// "txt_winnings" in both "Winnings" and "SuperWinnings", so a label is identified only together
// with its card.
void BuildBlocks(GameObject* account, Ref<UserProfile> screen, bool store) {
  const float left = 0, right = 344, row1 = 0, row2 = 160, row3 = 320;
  if (store) {
    GameObject* wm = Block(account, "WexleyMoney", "Wallet", left, row1);
    Label(wm, "txt_wexleyMoney", UiRect::TopLeft(16, 40, 296, 48), "", Style::titleSize);
    Label(wm, "txt_extraText", UiRect::TopLeft(16, 96, 168, 40), "", Style::smallSize - 6, TextAnchor::MiddleLeft,
          Style::textSecondary());
    WithdrawButton(wm, screen, 1);
    GameObject* win = Block(account, "Winnings", "Winnings", right, row1);
    Label(win, "txt_winnings", UiRect::TopLeft(16, 40, 296, 48), "", Style::titleSize);
    Label(win, "txt_extraText", UiRect::TopLeft(16, 96, 168, 40), "", Style::smallSize - 6, TextAnchor::MiddleLeft,
          Style::textSecondary());
    WithdrawButton(win, screen, 2);
    GameObject* coins = Block(account, "Coins", "Coins", left, row2);
    Label(coins, "txt_coins", UiRect::TopLeft(16, 40, 296, 48), "", Style::titleSize);
    GameObject* add = Block(account, "AddCash", "Add money", right, row2);
    AddCashButton(add, screen);
    // The store build stops after two rows, which end at 160 + 144 = 304. The other build goes on
    // to a third row ending at 320 + 144 = 464. BuildProfileContent places the history card
    // according to this difference.
    return;
  }
  GameObject* dep = Block(account, "Deposited", "Deposited", left, row1);
  Label(dep, "txt_depositedBalance", UiRect::TopLeft(16, 40, 296, 48), "", Style::titleSize);
  Label(dep, "txt_bonusString", UiRect::TopLeft(16, 96, 168, 40), "", Style::smallSize - 6, TextAnchor::MiddleLeft,
        Style::textSecondary());
  AddCashButton(dep, screen);
  GameObject* win = Block(account, "Winnings", "Winnings", right, row1);
  Label(win, "txt_winnings", UiRect::TopLeft(16, 40, 296, 48), "", Style::titleSize);
  Label(win, "txt_extraText", UiRect::TopLeft(16, 96, 168, 40), "", Style::smallSize - 6, TextAnchor::MiddleLeft,
        Style::textSecondary());
  WithdrawButton(win, screen, 1);
  GameObject* super = Block(account, "SuperWinnings", "Super winnings", left, row2);
  Label(super, "txt_winnings", UiRect::TopLeft(16, 40, 296, 48), "", Style::titleSize);
  Label(super, "txt_extraText", UiRect::TopLeft(16, 96, 168, 40), "", Style::smallSize - 6, TextAnchor::MiddleLeft,
        Style::textSecondary());
  WithdrawButton(super, screen, 2);
  GameObject* bonus = Block(account, "Bonus", "Bonus", right, row2);
  Label(bonus, "txt_bonus", UiRect::TopLeft(16, 40, 296, 48), "", Style::titleSize);
  GameObject* coins = Block(account, "Coins", "Coins", left, row3);
  Label(coins, "txt_coins", UiRect::TopLeft(16, 40, 296, 48), "", Style::titleSize);
}

// Builds the popup hidden and returns its root, which is the object to switch on and off; the
// visible contents hang under p.panel. The screen gets the input field itself on SAVE, not a copy
// of its text, so it reads whatever the field holds at that moment.
GameObject* BuildChangeNamePanel(GameObject* parent, Ref<UserProfile> screen, MainTabHandler* tabs) {
  Popup p = MakePopup("changeName_panel", parent, 420);
  Label(p.panel, "txt_title", UiRect::TopLeft(24, 24, 576, 56), "Change your name", Style::titleSize,
        TextAnchor::MiddleCenter)
      ->SetBold(true);
  // A generous cap that only bounds the field; the name rule is checked on submit.
  InputField* input = Field("InputField", p.panel, UiRect::TopLeft(24, 104, 576, 88), "", InputField::ContentType::Standard, 64);
  Text* feedback = Label(p.panel, "txt_feedback", UiRect::TopLeft(24, 200, 576, 48), "", Style::smallSize,
                         TextAnchor::MiddleCenter, Style::error());
  // With rich text off, markup characters in a message are shown as typed instead of being read as
  // tags.
  feedback->supportRichText = false;
  feedback->gameObject()->SetActive(false);
  Ref<InputField> in(input);
  Action("BtnSubmit", p.panel, UiRect::TopLeft(324, 296, 252, 88), "SAVE", [screen, in] {
    if (screen) screen->UpdateName(in.get());
  });
  Action("BtnClose", p.panel, UiRect::TopLeft(48, 296, 252, 88), "Cancel", [screen] {
    if (screen) screen->CloseChangeNamePanel();
  }, ButtonColors::Secondary());
  Mark(p.root, tabs);
  p.root->SetActive(false);
  return p.root;
}

// A full-size panel with its own background, unlike the popups, so it covers the tab completely.
// Its content starts below the header, because the list is inset by the header's height.
GameObject* BuildMorePanel(GameObject* parent, Ref<UserProfile> screen, ErrorHandler* eh) {
  GameObject* more = MakePanel("more_panel", parent, UiRect::Stretch(), Style::background())->gameObject();
  Header(more, "More", 180);
  HeaderButton(more, "BtnClose", "Close")->onClick.AddListener([screen] {
    if (screen) screen->CloseMorePanel();
  });
  GameObject* list = MakeRect("Panel", more, UiRect::Inset(0, Style::headerHeight, 0, 0))->gameObject();
  Label(list, "txt_help", UiRect::TopLeft(Style::margin, 32, kContentW, 96),
        "Questions about a contest or a payment? Write to our support team from the Help section of the store page.",
        Style::smallSize, TextAnchor::MiddleLeft, Style::textSecondary());
  Ref<ErrorHandler> handler(eh);
  // The panel is closed before LogOut runs, so it is not left open behind whatever the sign-out
  // brings up. Without an error handler the button just closes the panel.
  Action("BtnSignOut", list, UiRect::TopLeft(Style::margin, 160, kContentW, 96), "Sign out", [screen, handler] {
    if (screen) screen->CloseMorePanel();
    if (handler) handler->LogOut();
  }, ButtonColors::Secondary());
  more->SetActive(false);
  return more;
}

// The heading and description are created empty and have to be filled before the popup is shown.
// `openForm` is the same action the tab's own verification button runs, so the form starts the
// same way from both places.
GameObject* BuildKycPopup(GameObject* parent, Ref<UserProfile> screen, MainTabHandler* tabs,
                          std::function<void()> openForm) {
  Popup p = MakePopup("completeKYC_popUp", parent, 440);
  Label(p.panel, "txt_head", UiRect::TopLeft(24, 24, 576, 56), "", Style::titleSize, TextAnchor::MiddleCenter)
      ->SetBold(true);
  Label(p.panel, "txt_description", UiRect::TopLeft(24, 96, 576, 180), "", Style::smallSize,
        TextAnchor::MiddleCenter);
  // The popup closes first and the form opens after it, so the two are not open together. When the
  // screen is gone the click does nothing at all, since the form could not be shown without it.
  Action("BtnSubmit", p.panel, UiRect::TopLeft(48, 316, 336, 88), "COMPLETE VERIFICATION", [screen, openForm] {
    if (!screen) return;
    screen->CloseKYCPopUp();
    openForm();
  }, ButtonColors::Primary(), Style::smallSize);
  Action("BtnClose", p.panel, UiRect::TopLeft(400, 316, 176, 88), "Close", [screen] {
    if (screen) screen->CloseKYCPopUp();
  }, ButtonColors::Secondary());
  Mark(p.root, tabs);
  p.root->SetActive(false);
  return p.root;
}

// --- the identity-verification form

struct PhotoSlot {
  // The marks of one photo button, handed to KYCHandler after both buttons exist. The first two
  // are kept as RectTransforms, the third as an object to switch on and off.
  Ref<RectTransform> turning, still;
  GameObject* loaded;
};

// Builds a photo button with three marks in the same 48 by 48 spot near its right edge, centred in
// its height (20 + 48 + 20 = 88). They overlap completely, so their visibility decides what is
// seen, and all start hidden. `suffix` keeps the marks' names apart between the front and back
// buttons.
PhotoSlot PhotoButton(GameObject* form, const std::string& name, const std::string& label, float x, float y,
                      const std::string& suffix, std::function<void()> pick) {
  Button* b = Action(name, form, UiRect::TopLeft(x, y, 328, 88), label, std::move(pick), ButtonColors::Secondary(),
                     Style::smallSize);
  GameObject* bo = b->gameObject();
  Image* still = MakeImage("img_loadBack" + suffix, bo, UiRect::TopLeft(276, 20, 48, 48), nullptr, Style::disabled());
  Image* turning = MakeImage("img_loadFront" + suffix, bo, UiRect::TopLeft(276, 20, 48, 48), nullptr, Style::primary());
  // The marks take no pointer hits of their own, which leaves the whole button area to the button.
  still->raycastTarget = turning->raycastTarget = false;
  still->gameObject()->SetActive(false);
  turning->gameObject()->SetActive(false);
  Image* done = MakeImage("image_loaded" + suffix, bo, UiRect::TopLeft(276, 20, 48, 48), nullptr, Style::cash());
  done->raycastTarget = false;
  done->gameObject()->SetActive(false);
  return {Ref<RectTransform>(turning->rectTransform()), Ref<RectTransform>(still->rectTransform()),
          done->gameObject()};
}

// Returns the panel and writes its KYCHandler to `out`. The handler's userProfile field is not set
// here; BuildProfileContent fills it after the call. The panel is hidden only when everything in
// it has been built.
GameObject* BuildKycForm(GameObject* parent, Ref<UserProfile> screen, MainTabHandler* tabs, ErrorHandler* eh,
                         KYCHandler** out) {
  GameObject* panel = MakePanel("kyc_panel", parent, UiRect::Stretch(), Style::background())->gameObject();
  auto* kyc = panel->AddComponent<KYCHandler>();
  kyc->errorHandler = eh;
  kyc->tabHandler = tabs;
  Mark(panel, tabs);
  // Clicks and list changes below capture this Ref instead of the raw pointer, and test it before
  // each use.
  Ref<KYCHandler> self(kyc);

  Header(panel, "Verify identity", 180);
  HeaderButton(panel, "BtnClose", "Close")->onClick.AddListener([screen] {
    if (screen) screen->CloseKYCPanel();
  });

  GameObject* form = MakeRect("Panel", panel, UiRect::Inset(0, Style::headerHeight, 0, 0))->gameObject();
  // A field is 72 high and its warning 26, together 98, so a pitch of 104 leaves 6 before the next
  // field. Rows start at 16, 120, 224 and so on; a taller field or warning needs a larger pitch,
  // or it runs into the row below.
  const float x = Style::margin, w = kContentW, h = 72, pitch = 104;
  float y = 16;
  // Makes a list and connects it to one KYCHandler method through a member pointer, so the lists
  // share one piece of wiring. The outer lambda may capture by reference because it runs only
  // during this function. The listener outlives it and therefore copies `self` and `select`.
  auto dropdown = [&](const std::string& name, const UiRect& r, std::vector<std::string> options,
                      void (KYCHandler::*select)(int)) {
    Dropdown* d = MakeDropdown(name, form, r, options);
    d->onValueChanged.AddListener([self, select](int position) {
      if (self) (self.get()->*select)(position);
    });
    return d;
  };

  // The ID type list has no placeholder: "id_type" 1, 2, 3 are the three types.
  kyc->dropDown_IDtype = dropdown("dropDown_IDtype", UiRect::TopLeft(x, y, w, h), {}, &KYCHandler::SelectIdType);
  kyc->warning_IdType = Warning(form, "warning_IdType", x, y + h, w, "Choose an ID type.")->gameObject();
  y += pitch;
  // The length caps come from KYCHandler's own constants, so the field and the handler's limits
  // stay in step when one of those constants changes.
  kyc->IF_idNumber = Field("IF_idNumber", form, UiRect::TopLeft(x, y, w, h), "ID number",
                           InputField::ContentType::Alphanumeric, KYCHandler::kMaxIdNumber);
  kyc->warning_IdNumber = Warning(form, "warning_IdNumber", x, y + h, w, "Enter the ID number.")->gameObject();
  y += pitch;
  kyc->IF_firstName = Field("IF_firstName", form, UiRect::TopLeft(x, y, w, h), "First name",
                            InputField::ContentType::Name, KYCHandler::kMaxName);
  kyc->warning_firstName = Warning(form, "warning_firstName", x, y + h, w, "Enter your first name.")->gameObject();
  y += pitch;
  kyc->IF_lastName = Field("IF_lastName", form, UiRect::TopLeft(x, y, w, h), "Last name",
                           InputField::ContentType::Name, KYCHandler::kMaxName);
  kyc->warning_lastname = Warning(form, "warning_lastname", x, y + h, w, "Enter your last name.")->gameObject();
  y += pitch;
  kyc->IF_mobileNo = Field("IF_mobileNo", form, UiRect::TopLeft(x, y, w, h), "10-digit mobile number",
                           InputField::ContentType::IntegerNumber, KYCHandler::kMobileDigits);
  kyc->warning_mobNumber =
      Warning(form, "warning_mobNumber", x, y + h, w, "Enter your mobile number.")->gameObject();
  y += pitch;
  // The list is created with only its prompt, which takes position 0. States appended later
  // therefore start at position 1, unlike the ID type list, which is created empty and has no
  // prompt to skip. The date lists below follow the same pattern.
  kyc->dropDown_state = dropdown("dropDown_state", UiRect::TopLeft(x, y, w, h), {"Select state"},
                                 &KYCHandler::SelectState);
  kyc->warning_state = Warning(form, "warning_state", x, y + h, w, "Choose your state.")->gameObject();
  y += pitch;
  // Day, month and year share one row: three equal widths plus two gaps add up to the full width.
  // They also share a single warning, so it cannot say which of the three is missing.
  const float third = (w - 2 * Style::gap) / 3;
  kyc->dropDown_date = dropdown("dropDown_date", UiRect::TopLeft(x, y, third, h), {"Day"}, &KYCHandler::SelectDate);
  kyc->dropDown_month = dropdown("dropDown_month", UiRect::TopLeft(x + third + Style::gap, y, third, h), {"Month"},
                                 &KYCHandler::SelectMonth);
  kyc->dropDown_year = dropdown("dropDown_year", UiRect::TopLeft(x + 2 * (third + Style::gap), y, third, h), {"Year"},
                                &KYCHandler::SelectYear);
  kyc->warning_dob = Warning(form, "warning_dob", x, y + h, w, "Choose your date of birth.")->gameObject();
  y += pitch;
  // The number given to PickImage, the suffix of the marks' names and the handler fields set below
  // must agree: 1 is the front, 2 the back. Crossing them would show one side's progress on the
  // other side's button.
  PhotoSlot front = PhotoButton(form, "BtnFrontPhoto", "Front photo", x, y, "1", [self] {
    if (self) self->PickImage(1);
  });
  PhotoSlot back = PhotoButton(form, "BtnBackPhoto", "Back photo", x + 344, y, "2", [self] {
    if (self) self->PickImage(2);
  });
  kyc->img_loadFront1 = front.turning;
  kyc->img_loadBack1 = front.still;
  kyc->image_loaded1 = front.loaded;
  kyc->img_loadFront2 = back.turning;
  kyc->img_loadBack2 = back.still;
  kyc->image_loaded2 = back.loaded;
  // The photo buttons are 88 high rather than 72, so the warning starts at y + 88 and not y + h.
  // The extra 16 added to the next step makes up for it: buttons at 744, warning from 832 to 858,
  // submit button at 864.
  kyc->warning_Idimage =
      Warning(form, "warning_Idimage", x, y + 88, w, "Add a photo of each side of the document.")->gameObject();
  y += pitch + 16;
  Action("BtnSubmit", form, UiRect::TopLeft(x, y, w, 80), "SUBMIT", [self] {
    if (self) self->ClearWarnings();
  });

  kyc->LoadingPanel = LoadingOverlay("LoadingPanel", panel);

  // Both result popups are children of the form's panel, so hiding the form hides them too. Their
  // buttons are centred: 212 + 200 + 212 = 624.
  Popup done = MakePopup("KYCSubmitted_panel", panel, 360);
  Label(done.panel, "Text", UiRect::Inset(Style::margin, Style::margin, Style::margin, 120),
        "Thank you! Your documents have been submitted. Verification takes up to 2 working days.", Style::bodySize,
        TextAnchor::MiddleCenter);
  Action("BtnOk", done.panel, UiRect::TopLeft(212, 264, 200, 72), "OK", [self] {
    if (self) self->CloseKYCSubmitted();
  });
  Mark(done.root, tabs);
  done.root->SetActive(false);
  kyc->KYCSubmitted_panel = done.root;

  Popup err = MakePopup("kyc_errorPopUp", panel, 360);
  Label(err.panel, "Text", UiRect::Inset(Style::margin, Style::margin, Style::margin, 120),
        "Some details are missing. Please check the fields marked in red.", Style::bodySize,
        TextAnchor::MiddleCenter);
  Action("BtnOk", err.panel, UiRect::TopLeft(212, 264, 200, 72), "OK", [self] {
    if (self) self->CloseErrorPopUp();
  });
  Mark(err.root, tabs);
  err.root->SetActive(false);
  kyc->error_popUp = err.root;

  // Hidden last, after all children and handler fields are in place.
  panel->SetActive(false);
  *out = kyc;
  return panel;
}

// Builds the tab from top to bottom, then the panels over it, and connects them to the UserProfile
// component. The order matters in the second half: the form must exist before the popup that opens
// it, and the panels before their pointers are copied to `out`.
void BuildProfileContent(const AccountPanelsDeps& d, GameObject* profilePanel, AccountPanels& out) {
  GameObject* content =
      MakeRect("ProfileContent", profilePanel, UiRect::Inset(0, Style::headerHeight, 0, 0))->gameObject();
  GameObject* screenObject = MakeRect("UserProfile", content, UiRect::Stretch())->gameObject();
  // Added before any child exists, because the buttons below capture a Ref to it.
  auto* screen = screenObject->AddComponent<UserProfile>();
  Ref<UserProfile> self(screen);
  screen->errorHandler = d.errorHandler;
  screen->tabHandler = d.tabHandler;

  // Name and picture.
  GameObject* head = MakePanel("Head", screenObject, UiRect::TopLeft(Style::margin, 16, kContentW, 144))->gameObject();
  GameObject* frame = MakeRect("Image", head, UiRect::TopLeft(16, 16, 112, 112))->gameObject();
  MakeImage("img_profilePic", frame, UiRect::Stretch(), Flat("avatar", Style::secondary()))->raycastTarget = false;
  Text* name = Label(head, "txt_name", UiRect::TopLeft(148, 16, 360, 56), "", Style::titleSize);
  name->SetBold(true);
  Ref<Text> nameRef(name);
  // Passes the label that shows the current name, so the change-name panel can work from what is
  // on screen at the time of the click.
  Action("BtnChangeName", head, UiRect::TopLeft(148, 80, 180, 48), "Edit name", [self, nameRef] {
    if (self) self->OpenChangeNamePanel(nameRef.get());
  }, ButtonColors::Secondary(), Style::smallSize - 4);
  Action("BtnChangePic", head, UiRect::TopLeft(340, 80, 200, 48), "New picture", [self] {
    if (self) self->PickImage();
  }, ButtonColors::Secondary(), Style::smallSize - 4);
  screen->head = head;

  // Wallet blocks.
  GameObject* account =
      MakeRect("Account", screenObject, UiRect::TopLeft(Style::margin, 176, kContentW, 464))->gameObject();
  BuildBlocks(account, self, d.storeBuild);

  // Playing history.
  const float historyY = d.storeBuild ? 496 : 656;
  GameObject* history =
      MakePanel("PlayingHistory", screenObject, UiRect::TopLeft(Style::margin, historyY, kContentW, 80))->gameObject();
  Label(history, "txt_leaguePlayedLabel", UiRect::TopLeft(16, 0, 200, 80), "Contests joined", Style::smallSize,
        TextAnchor::MiddleLeft, Style::textSecondary());
  Label(history, "txt_leaguePlayed", UiRect::TopLeft(216, 0, 100, 80), "", Style::titleSize);
  Label(history, "txt_totalWinningLabel", UiRect::TopLeft(352, 0, 200, 80), "Contests won", Style::smallSize,
        TextAnchor::MiddleLeft, Style::textSecondary());
  Label(history, "txt_totalWinning", UiRect::TopLeft(552, 0, 100, 80), "", Style::titleSize);

  // Referral code and the actions.
  float y = historyY + 96;
  Label(screenObject, "txt_myRefCodeLabel", UiRect::TopLeft(Style::margin, y, 260, 64), "Your invite code",
        Style::smallSize, TextAnchor::MiddleLeft, Style::textSecondary());
  Text* code = Label(screenObject, "txt_myRefCode", UiRect::TopLeft(Style::margin + 268, y, 404, 64), "",
                     Style::titleSize);
  screen->txt_myRefCode = code;
  y += 80;
  // Three equal buttons and two gaps fill the content width exactly.
  const float third = (kContentW - 2 * Style::gap) / 3;
  Action("BtnInvite", screenObject, UiRect::TopLeft(Style::margin, y, third, 72), "Invite", [self] {
    if (self) self->InviteFriend();
  }, ButtonColors::Primary(), Style::smallSize);
  Button* redeem = Action("BtnRedeemCode", screenObject,
                          UiRect::TopLeft(Style::margin + third + Style::gap, y, third, 72), "Redeem code", [self] {
                            if (self) self->OpenRedeemCodePanel();
                          }, ButtonColors::Secondary(), Style::smallSize);
  // The sign-in manager is optional. When the caller gave none it is looked up under the canvas,
  // and the Ref stays empty if the object or its component is not found; the sign-up click then
  // does nothing.
  Ref<AuthenticationManager> auth(d.auth ? d.auth : [&]() -> AuthenticationManager* {
    GameObject* g = account::FindDeep(d.canvas, "AuthenticationManager");
    return g ? g->GetComponent<AuthenticationManager>() : nullptr;
  }());
  // Occupies the same rectangle as "Redeem code", so only one of the two should be visible at a
  // time. Sign-up starts hidden, and the screen receives both objects to swap them.
  Button* signUp = Action("BtnSignUp", screenObject, UiRect::TopLeft(Style::margin + third + Style::gap, y, third, 72),
                          "Sign up", [auth] {
                            // The guest attaches a mobile number on the sign-in manager's panel.
                            if (auth && auth->RegisterPanelGuest) auth->RegisterPanelGuest->SetActive(true);
                          }, ButtonColors::Primary(), Style::smallSize);
  signUp->gameObject()->SetActive(false);
  screen->btn_redeemCode = redeem->gameObject();
  screen->btn_signUp = signUp->gameObject();
  Action("BtnMore", screenObject, UiRect::TopLeft(Style::margin + 2 * (third + Style::gap), y, third, 72), "More",
         [self] {
           if (self) self->OpenMorePanel();
         }, ButtonColors::Secondary(), Style::smallSize);
  const float kycY = y + 88;

  // The panels over the tab, hidden with it.
  screen->loading_screen = LoadingOverlay("loading_profile", profilePanel);
  screen->changeName_panel = BuildChangeNamePanel(profilePanel, self, d.tabHandler);
  screen->more_panel = BuildMorePanel(profilePanel, self, d.errorHandler);
  // BuildKycForm sets this on its only path to return, which is why the lines after the call use
  // it without a null test.
  KYCHandler* kyc = nullptr;
  GameObject* kycPanel = BuildKycForm(profilePanel, self, d.tabHandler, d.errorHandler, &kyc);
  kyc->userProfile = screen;
  screen->kyc_panel = kycPanel;
  Ref<KYCHandler> kycRef(kyc);
  // Enable runs before the panel is shown, so the form is reset by the time it appears. The lambda
  // holds only Refs and is copied into both the popup's button and the tab's own button.
  auto openForm = [self, kycRef] {
    if (kycRef) kycRef->Enable();
    if (self) self->OpenKYCPanel();
  };
  screen->completeKYC_popUp = BuildKycPopup(profilePanel, self, d.tabHandler, openForm);
  // Whatever opens the form starts it with the loaded marks hidden.
  Action("BtnKYC", screenObject, UiRect::TopLeft(Style::margin, kycY, kContentW, 72), "Verify identity (KYC)", openForm,
         ButtonColors::Secondary(), Style::smallSize);

  // The wallet's screens.
  screen->withdraw_panel = Find(d, d.withdrawPanel, "withdraw_panel");
  screen->inviteFriend_panel = Find(d, d.inviteFriendPanel, "inviteFriend_panel");
  screen->redeemCode_panel = Find(d, d.redeemCodePanel, "redeemCode_panel");
  screen->deposit_panel = Find(d, d.depositPanel, "deposit_panel");

  if (auth) auth->userProfile = screenObject;

  out.userProfileObject = screenObject;
  out.userProfile = screen;
  out.changeNamePanel = screen->changeName_panel.get();
  out.completeKYCPopUp = screen->completeKYC_popUp.get();
  out.morePanel = screen->more_panel.get();
  out.kycPanel = kycPanel;
  out.kyc = kyc;
}

// --- the other player's profile

void BuildOtherProfile(const AccountPanelsDeps& d, GameObject* parent, AccountPanels& out) {
  // Placed under the lobby rather than the profile panel, because a child of that panel could not
  // be seen while the profile tab is hidden, and this popup is opened from other places too.
  GameObject* root = MakeDim("userProfile_popUp", parent)->gameObject();
  auto* popup = root->AddComponent<ShowUserProfile>();
  popup->errorHandler = d.errorHandler;
  // Set before the picture below is made, since that picture starts with this same sprite.
  popup->defaultAvatar = Flat("defaultAvatar", Style::secondary());
  Ref<ShowUserProfile> self(popup);
  // A zero-sized label that only carries the player's id: whoever opens the popup writes it, and
  // the invite button passes the label to InviteToClan, which thus works on the id present at the
  // click.
  Text* id = Label(root, "txt_playerId", UiRect::TopLeft(0, 0, 0, 0), "");
  id->supportRichText = false;

  GameObject* panel = MakePanel("Panel", root, UiRect::Centered(Style::popupWidth, 960))->gameObject();
  GameObject* top = MakeRect("Top", panel, UiRect::TopLeft(0, 0, Style::popupWidth, 176))->gameObject();
  GameObject* frame = MakeRect("Image", top, UiRect::TopLeft(24, 24, 128, 128))->gameObject();
  MakeImage("img", frame, UiRect::Stretch(), popup->defaultAvatar)->raycastTarget = false;
  Label(top, "txt_playerName", UiRect::TopLeft(176, 32, 424, 56), "", Style::titleSize)->SetBold(true);
  Label(top, "txt_clanName", UiRect::TopLeft(176, 96, 424, 48), "", Style::bodySize, TextAnchor::MiddleLeft,
        Style::textSecondary());

  ScrollRect* list = MakeScrollList("ScrollView", panel, UiRect::TopLeft(24, 192, 576, 504), 8);
  // Despite the field's name this is the list's content object, the parent for the rows, and not
  // the scrolling component. It is null if the list has no content.
  popup->scrollRect = list->content ? list->content->gameObject() : nullptr;

  GameObject* bottom = MakeRect("Bottom", panel, UiRect::TopLeft(0, 712, Style::popupWidth, 80))->gameObject();
  GameObject* wins = MakeRect("TotalWins", bottom, UiRect::Stretch())->gameObject();
  Label(wins, "txt_label", UiRect::TopLeft(24, 0, 300, 80), "Contests won", Style::smallSize, TextAnchor::MiddleLeft,
        Style::textSecondary());
  Label(wins, "txt_totalWins", UiRect::TopLeft(324, 0, 276, 80), "", Style::titleSize, TextAnchor::MiddleRight);

  Ref<Text> idRef(id);
  // "Invite to clan" and "Invited" occupy the same rectangle. The second never reacts to clicks
  // and starts hidden, and the popup gets both objects so it can show one in place of the other.
  Button* invite = Action("BtnInvite", panel, UiRect::TopLeft(24, 840, 280, 88), "Invite to clan", [self, idRef] {
    if (self) self->InviteToClan(idRef.get());
  });
  Button* sent = MakeButton("BtnInviteSent", panel, UiRect::TopLeft(24, 840, 280, 88), "Invited",
                            {Style::disabled(), Style::disabledText()});
  sent->interactable = false;
  sent->gameObject()->SetActive(false);
  popup->btn_invite = invite->gameObject();
  popup->btn_inviteSent = sent->gameObject();
  Action("BtnClose", panel, UiRect::TopLeft(320, 840, 280, 88), "Close", CloseAndUnstack(root, d.tabHandler),
         ButtonColors::Secondary());

  // The row template stays hidden outside the list.
  GameObject* row = MakePanel("GameRow", root, UiRect::TopLeft(0, 0, 576, 80), Style::panelPressed())->gameObject();
  Label(row, "index", UiRect::TopLeft(8, 0, 48, 80), "", Style::bodySize, TextAnchor::MiddleCenter);
  MakeImage("img_gameIcon", row, UiRect::TopLeft(64, 8, 64, 64))->raycastTarget = false;
  Label(row, "txt_gameName", UiRect::TopLeft(144, 0, 280, 80), "");
  Label(row, "txt_highScore", UiRect::TopLeft(432, 0, 128, 80), "", Style::bodySize, TextAnchor::MiddleRight);
  row->SetActive(false);
  popup->rowTemplate = row;

  popup->loadingScreen = LoadingOverlay("loadingScreen", root);
  root->SetActive(false);
  out.otherProfilePopup = root;
  out.otherProfile = popup;
}

}  // namespace

// Fills the gaps in a copy of the caller's set, so the argument itself stays untouched. Each
// lookup runs only for a field left null. Without a canvas or a profile panel the function returns
// before creating anything.
AccountPanels BuildAccountPanels(const AccountPanelsDeps& depsIn) {
  AccountPanels out;
  AccountPanelsDeps d = depsIn;
  if (!d.canvas) return out;
  if (!d.profilePanel) d.profilePanel = account::FindDeep(d.canvas, "profile_panel");
  if (!d.profilePanel) return out;
  // Falls back twice, first to the named object and then to the canvas, so the lobby is never null
  // from here on.
  if (!d.lobby) d.lobby = account::FindDeep(d.canvas, "TabHandler");
  if (!d.lobby) d.lobby = d.canvas;
  // A failed lookup is tolerated and leaves the handler null, which then goes into the screens'
  // errorHandler fields as it is.
  if (!d.errorHandler)
    if (GameObject* g = account::FindDeep(d.canvas, "ErrorHandler")) d.errorHandler = g->GetComponent<ErrorHandler>();
  // Has to come after the lobby is settled, because the component is read from that object. If the
  // lobby fell back to the canvas, the component is looked for there and may be null.
  if (!d.tabHandler) d.tabHandler = d.lobby->GetComponent<MainTabHandler>();

  // The profile screen puts its panel in the BackStack and handles its Back.
  if (auto* stacked = d.profilePanel->GetComponent<BackStackPanel>()) {
    stacked->registerOnShow = false;
    stacked->closeOnBack = false;
  }
  BuildProfileContent(d, d.profilePanel, out);
  BuildOtherProfile(d, d.lobby, out);
  return out;
}

}  // namespace arena
