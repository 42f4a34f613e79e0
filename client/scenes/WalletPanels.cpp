/*
 * Builds the wallet's screens in code: deposit, withdrawal, daily rewards with the prize wheel,
 * invite and redeem, and rating. Each builder makes its objects, attaches the component that runs
 * them, fills that component's fields with the pieces it works on, hides the root and records the
 * results in WalletPanels. Button handlers call the components through Ref handles that are tested
 * first, so a tap on an emptied handle does nothing. Order counts: the rating panel must exist
 * before the withdrawal screen receives it, and the daily rewards component before the wheel is
 * given it and its icons.
 */
#include "client/scenes/WalletPanels.h"

#include <cmath>
#include <string>

#include "client/core/ErrorHandler.h"
#include "client/core/MainTabHandler.h"
#include "client/scenes/SceneKit.h"
#include "client/wallet/DailyRewards.h"
#include "client/wallet/InviteFriend.h"
#include "client/wallet/NativeShareScript.h"
#include "client/wallet/PaytmHandler.h"
#include "client/wallet/RatingPopup.h"
#include "client/wallet/SpinWheel.h"
#include "client/ads/FacebookAdsManager.h"
#include "client/ads/MintegralAdsManager.h"
#include "client/wallet/WithdrawMoney.h"
#include "engine/ui/Icons.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;

namespace {

using scenekit::Action;
using scenekit::CloseAndUnstack;
using scenekit::Field;
using scenekit::Flat;
using scenekit::HeaderButton;
using scenekit::Hide;
using scenekit::Label;
using scenekit::LoadingOverlay;
using scenekit::MakePopup;
using scenekit::Popup;
using scenekit::ScreenPanel;

// Full width of the layout: a 624 wide field with 48 on either side adds up to it.
constexpr float kW = 720;

// "Panel"/"Text" with an OK button that hides the popup and `closes` with it.
GameObject* MessagePopup(const std::string& name, GameObject* parent, GameObject* closes = nullptr) {
  // With closes left null, OK hides just the message.
  scenekit::MessagePopupLook look;
  look.alsoCloses = closes;
  return scenekit::MessagePopup(name, parent, look);
}

// --- deposit

void BuildDeposit(const WalletPanelsDeps& d, const BalanceRefresh& refresh, WalletPanels& out) {
  GameObject* screen = ScreenPanel("deposit_panel", d.lobby, "Add Cash");
  auto* paytm = screen->AddComponent<PaytmHandler>();
  paytm->errorHandler = d.errorHandler;
  paytm->tabHandler = d.tabHandler;
  paytm->contest = refresh;
  Ref<GameObject> self(screen);
  HeaderButton(screen, "BtnBack", "Back")->onClick.AddListener([self] { Hide(self); });

  // Inset at the top by the header's height, so the coordinates of everything inside start below
  // the header.
  GameObject* panel = MakeRect("Panel", screen, UiRect::Inset(0, Style::headerHeight, 0, 0))->gameObject();
  paytm->txt_ownMoney = Label(panel, "txt_ownMoney", UiRect::TopLeft(48, 24, 300, 56), "", Style::titleSize,
                              TextAnchor::MiddleLeft, Style::cash());
  paytm->txt_ownCoins = Label(panel, "txt_ownCoins", UiRect::TopLeft(372, 24, 300, 56), "", Style::titleSize,
                              TextAnchor::MiddleRight, Style::coins());
  InputField* amount = Field("IF_amount", panel, UiRect::TopLeft(48, 104, 624, 96), "Enter amount",
                             InputField::ContentType::IntegerNumber, 6);
  paytm->IF_amount = amount;
  Ref<PaytmHandler> p(paytm);
  const char* presets[] = {"100", "200", "500"};
  // Buttons 192 wide on a step of 216 leave gaps of 24: x is 48, 264 and 480, and the last one
  // ends at 672, flush with the amount field above.
  for (int i = 0; i < 3; ++i) {
    Action("BtnOption" + std::to_string(i + 1), panel, UiRect::TopLeft(48 + i * 216.f, 224, 192, 80),
           std::string("+") + presets[i],
           [p, i] {
             // The index is captured by value, since the loop is long over when the tap comes. The
             // preset strings are captions only; what gets added is decided in the AddOption
             // methods, so a changed caption needs a look at those too.
             if (!p) return;
             if (i == 0) p->AddOption1();
             if (i == 1) p->AddOption2();
             if (i == 2) p->AddOption3();
           },
           ButtonColors::Secondary());
  }
  Action("BtnAddMoney", panel, UiRect::TopLeft(48, 328, 624, 96), "ADD CASH", [p] {
    if (p) p->AddMoney();
  });
  Text* msg = Label(panel, "txt_msg", UiRect::TopLeft(48, 440, 624, 40), "", Style::smallSize, TextAnchor::MiddleLeft,
                    Style::textSecondary());
  msg->supportRichText = false;  // the page's raw message
  // Kept for the screen's own reading, never shown: the popup tells the player.
  msg->gameObject()->SetActive(false);
  Label(panel, "txt_offers", UiRect::TopLeft(48, 496, 624, 48), "Offers", Style::bodySize, TextAnchor::MiddleLeft);
  ScrollRect* list = MakeScrollList("ScrollView", panel, UiRect::TopLeft(24, 552, 672, 480));
  // The handler gets the object inside the scroll view, not the view itself, or null if the list
  // has no content.
  paytm->contentPanel = list->content ? list->content->gameObject() : nullptr;

  // The offer row: tapping it deposits its amount.
  Button* row = MakeButton("OfferRow", screen, UiRect::TopLeft(0, 0, Style::rowWidth, 120), "", ButtonColors::Secondary());
  // The row brings its own labels, so the button's caption child is removed if there is one. That
  // leaves the label under "Amt" as the only one called "Text".
  if (GameObject* label = row->gameObject()->FindChild("Text")) Destroy(label);
  GameObject* amt = MakeRect("Amt", row->gameObject(), UiRect::TopLeft(16, 8, 200, 104))->gameObject();
  Label(amt, "Text", UiRect::Stretch(), "", Style::titleSize, TextAnchor::MiddleLeft, Style::text());
  // Three columns of 140 start at 232, 372 and 512; the legend below starts at 232 too and is 420
  // wide, so it spans exactly these three.
  Label(row->gameObject(), "deposit", UiRect::TopLeft(232, 8, 140, 48), "", Style::smallSize);
  Label(row->gameObject(), "bonus", UiRect::TopLeft(372, 8, 140, 48), "", Style::smallSize);
  Label(row->gameObject(), "coins", UiRect::TopLeft(512, 8, 140, 48), "", Style::smallSize);
  Label(row->gameObject(), "txt_legend", UiRect::TopLeft(232, 64, 420, 40), "deposit   bonus   coins",
        Style::smallSize, TextAnchor::MiddleCenter, Style::textSecondary());
  row->gameObject()->SetActive(false);
  paytm->offerRowTemplate = row->gameObject();

  // Parented to the canvas and not to the deposit screen, so the message can stay up when that
  // screen is hidden.
  GameObject* added = MessagePopup("cashAddedSuccessful", d.canvas);
  paytm->cashAddedSuccessful = added;
  screen->SetActive(false);
  out.depositPanel = screen;
  out.paytm = paytm;
  out.cashAddedSuccessful = added;
}

// --- withdrawal

void BuildWithdraw(const WalletPanelsDeps& d, GameObject* ratingPanel, WalletPanels& out) {
  GameObject* screen = ScreenPanel("withdraw_panel", d.lobby, "Withdraw");
  auto* w = screen->AddComponent<WithdrawMoney>();
  w->errorHandler = d.errorHandler;
  w->tabHandler = d.tabHandler;
  w->rating_panel = ratingPanel;
  w->fbAdManager = d.fbAdManager;
  w->mintAds = d.mintAds;
  Ref<WithdrawMoney> self(w);
  // Unlike the deposit screen's back button, which simply hides its panel, this one goes through
  // the component, the same way as DONE on the receipt.
  HeaderButton(screen, "BtnClose", "Close")->onClick.AddListener([self] {
    if (self) self->CloseWithdraw();
  });
  Text* kind = Label(screen, "txt_withdrawType", UiRect::TopLeft(0, 0, 0, 0), "");
  kind->supportRichText = false;
  kind->gameObject()->SetActive(false);  // a value the profile hands over, never drawn

  GameObject* form = MakeRect("Panel", screen, UiRect::Inset(0, Style::headerHeight, 0, 0))->gameObject();
  Label(form, "txt_amountLabel", UiRect::TopLeft(48, 32, 624, 40), "Amount (Rs.)", Style::smallSize,
        TextAnchor::MiddleLeft, Style::textSecondary());
  // Accepts a decimal amount, where the deposit field takes whole numbers only.
  w->IF_amount = Field("Amount", form, UiRect::TopLeft(48, 80, 624, 96), "Amount", InputField::ContentType::DecimalNumber, 9);
  Label(form, "txt_mobLabel", UiRect::TopLeft(48, 200, 624, 40), "Paytm mobile number", Style::smallSize,
        TextAnchor::MiddleLeft, Style::textSecondary());
  w->IF_mobNo = Field("MobileNo", form, UiRect::TopLeft(48, 248, 624, 96), "10-digit mobile number",
                      InputField::ContentType::Phone, 10);
  Ref<Text> kindRef(kind);
  // The label is handed over rather than its text, so SendWithdraw gets whatever type the label
  // holds at the moment of the tap, not what it held when the screen was built.
  Action("BtnSend", form, UiRect::TopLeft(48, 384, 624, 96), "WITHDRAW", [self, kindRef] {
    if (self) self->SendWithdraw(kindRef.get());
  });
  Text* check = Label(form, "txt_moneyCheck", UiRect::TopLeft(48, 496, 624, 200), "", Style::smallSize,
                      TextAnchor::UpperLeft, Style::textSecondary());
  check->gameObject()->SetActive(false);
  w->txt_moneyCheck = check;
  // This field takes the form below the header, not the screen object named "withdraw_panel"; the
  // whole screen goes out through WalletPanels instead. Hiding the form therefore leaves the
  // header and its Close button in place.
  w->withdraw_panel = form;

  // Fills the same rectangle as the form, so the two are meant to take turns; with both active
  // they would overlap.
  GameObject* done = MakeRect("withdrawResponse_panel", screen, UiRect::Inset(0, Style::headerHeight, 0, 0))->gameObject();
  Label(done, "Text", UiRect::TopLeft(48, 80, 624, 200),
        "Your withdrawal request has been received. The money will reach your Paytm wallet soon.");
  Action("BtnDone", done, UiRect::TopLeft(212, 320, 296, 88), "DONE", [self] {
    if (self) self->CloseWithdraw();
  });
  done->SetActive(false);
  w->withdrawResponse_panel = done;
  // Made after the form and the receipt, so as a later sibling it is drawn over both.
  w->loading_screen = LoadingOverlay("loading_withdraw", screen);
  screen->SetActive(false);
  out.withdrawPanel = screen;
  out.withdraw = w;
}

// --- daily rewards and the wheel

void BuildDailyRewards(const WalletPanelsDeps& d, const BalanceRefresh& refresh, WalletPanels& out) {
  // A plain full-size holder for the component, the calendar, the loading overlay and the message.
  // The dimmed calendar is a child of its own, so it can be hidden while the holder stays active.
  GameObject* root = MakeRect("DailyRewardPanel", d.canvas, UiRect::Stretch())->gameObject();
  auto* rewards = root->AddComponent<DailyRewards>();
  rewards->errorHandler = d.errorHandler;
  rewards->_contest = refresh;
  // These two icons are made once and handed on to the wheel further down, so cards and wheel show
  // the same marks.
  rewards->ruppes_img = scenekit::MoneyMark("img_rupees", Style::cash());
  rewards->coin_img = scenekit::MoneyMark("img_coin", Style::coins());
  Ref<GameObject> self(root);
  Ref<DailyRewards> r(rewards);

  Popup cal = MakePopup("rewardPanel", root, 900);
  Text* title = Label(cal.panel, "txt_title", UiRect::TopLeft(0, 24, Style::popupWidth, 64), "Daily Rewards",
                      Style::titleSize);
  title->SetBold(true);
  rewards->txt_ownMoney = Label(cal.panel, "txt_ownMoney", UiRect::TopLeft(24, 96, 280, 48), "", Style::bodySize,
                                TextAnchor::MiddleLeft, Style::cash());
  rewards->txt_ownCoins = Label(cal.panel, "txt_ownCoins", UiRect::TopLeft(320, 96, 280, 48), "", Style::bodySize,
                                TextAnchor::MiddleRight, Style::coins());
  GameObject* content = MakeRect("content", cal.panel, UiRect::TopLeft(12, 160, 600, 600))->gameObject();
  for (int i = 0; i < DailyRewards::kSlots; ++i) {
    // The first four cards fill the upper row at x 0, 150, 300 and 450. Later ones go to the lower
    // row, shifted by 75, which centres a row of three in the 600 wide content: i = 4 gives column
    // 0 and x = 75, i = 6 gives column 2 and x = 375, ending at 525.
    const int row = i < 4 ? 0 : 1, col = i < 4 ? i : i - 4;
    const float x = row == 0 ? col * 150.f : 75 + col * 150.f;
    GameObject* slot = MakeRect("Day" + std::to_string(i + 1), content, UiRect::TopLeft(x, row * 300.f, 150, 290))->gameObject();
    Button* b = MakeButton("panel", slot, UiRect::TopLeft(5, 0, 140, 230), "", ButtonColors::Secondary());
    if (GameObject* label = b->gameObject()->FindChild("Text")) Destroy(label);
    // Cards start locked, so a tap collects nothing until other code makes one interactable.
    b->interactable = false;
    // All cards share the same handler and none passes its day number, so which reward is
    // collected depends on the component's own state, not on the card tapped.
    b->onClick.AddListener([r] {
      if (r) r->CollectReward();
    });
    GameObject* p = b->gameObject();
    Label(p, "txt_day", UiRect::TopLeft(0, 8, 140, 36), "DAY " + std::to_string(i + 1), Style::smallSize);
    MakeImage("icon", p, UiRect::TopLeft(40, 52, 60, 60));
    Label(p, "txt_amount", UiRect::TopLeft(0, 120, 140, 44), "", Style::bodySize);
    Label(p, "txt_collect", UiRect::TopLeft(0, 172, 140, 44), "", 20);
    // Covers the whole card, so it must let touches through or the button beneath would stop
    // reacting. The same goes for "Selected".
    MakeImage("Overlay", p, UiRect::Stretch(), nullptr, Style::dim())->raycastTarget = false;
    Image* sel = MakeImage("Selected", p, UiRect::Stretch(), nullptr, Color(1, 0.72f, 0, 0.25f));
    sel->raycastTarget = false;
    p->FindChild("Overlay")->SetActive(false);
    sel->gameObject()->SetActive(false);
    // Today's pointer, under its card.
    Label(slot, "finger", UiRect::TopLeft(55, 236, 40, 50), "\u25B2", Style::bodySize, TextAnchor::MiddleCenter,
          Style::primary())
        ->gameObject()
        ->SetActive(false);
  }
  // Only the parent of the cards is handed over, so whoever fills them has to find the parts by
  // name or position. Keep both the names and the child order when changing a card.
  rewards->content = content;
  Action("BtnClose", cal.panel, UiRect::TopLeft(212, 792, 200, 80), "Close", [self] { Hide(self); },
         ButtonColors::Secondary());
  // Both this popup and the root around it start hidden, so both must be active before the
  // calendar can be seen.
  cal.root->SetActive(false);
  rewards->rewardPanel = cal.root;
  rewards->loadingScreen = LoadingOverlay("loadingScreen", root);
  // The root is both the parent and the object closed along with it: OK takes the calendar down
  // too, while the wheel, which hangs on the canvas, is not touched.
  rewards->cashAddedPanel = MessagePopup("cashAddedPanel", root, root);

  // The wheel: its own root, so closing the calendar leaves a spin running.
  GameObject* wheelRoot = MakeDim("SpinWheel", d.canvas)->gameObject();
  auto* wheel = wheelRoot->AddComponent<SpinWheel>();
  wheel->errorHandler = d.errorHandler;
  wheel->dailyRewards = rewards;
  wheel->rupees = rewards->ruppes_img;
  wheel->coin = rewards->coin_img;
  // Six entries for the six slots built below; keep the two counts equal.
  wheel->prize = {0, 1, 2, 3, 4, 5};
  // Each curve runs from 0 at t = 0 to 1 at t = 1. The first two start fast and slow down towards
  // the end, the third eases at both ends; halfway, at t = 0.5, they give 0.75, 0.875 and 0.5.
  wheel->animationCurves = {
      [](float t) { return 1 - (1 - t) * (1 - t); },
      [](float t) { return 1 - (1 - t) * (1 - t) * (1 - t); },
      [](float t) { return t * t * (3 - 2 * t); },
  };
  Ref<SpinWheel> wr(wheel);
  // A card of its own under the wheel and its pointer, so nothing of the
  // calendar behind shows through them.
  GameObject* card = MakePanel("card", wheelRoot, UiRect::Centered(Style::popupWidth, 620, 0, 150))->gameObject();
  // Left of the pointer, which stands at the card's middle.
  Text* wheelTitle = Label(card, "txt_title", UiRect::TopLeft(24, 16, 240, 64), "Prize Wheel", Style::bodySize,
                           TextAnchor::MiddleLeft);
  wheelTitle->SetBold(true);
  // A disc of coloured sectors, one per slot, with the prize written along each.
  Image* disc = MakeImage("wheel1", wheelRoot, UiRect::Centered(520, 520, 0, 120), nullptr, Style::panel());
  // Half of the 520 side, which rounds the square into a full circle.
  disc->cornerRadius = 260;
  GameObject* wheel1 = disc->gameObject();
  // Slot k sits k slot angles clockwise from the top, so turning the wheel by
  // k slot angles brings it under the pointer.
  for (int k = 0; k < 6; ++k) {
    // Angles are counted anticlockwise from the right, so the top is 90 and each slot goes 60
    // back. Slot 0 lands at (0, 170); slot 1 gets 30 degrees and lands at about (147, 85), up and
    // to the right.
    const float deg = 90.f - 60.f * k, a = deg * 3.14159265f / 180.f;
    GameObject* slot = MakeRect("Slot" + std::to_string(k), wheel1,
                                UiRect::Centered(140, 140, 170 * std::cos(a), 170 * std::sin(a)))->gameObject();
    slot->transform().SetLocalEulerAngles({0, 0, deg - 90});  // reads outwards from the hub
    // its sector, centred on the hub below it: a sixth of a disc, turned to sit under the slot
    Image* sector = MakeImage("Sector", slot, UiRect::Centered(500, 500, 0, -170), nullptr,
                              k % 2 ? Style::secondary() : Style::panelPressed());
    sector->type = Image::Type::Filled;
    sector->fillMethod = Image::FillMethod::Radial360;
    sector->fillOrigin = 2;
    // A sixth of the circle is 60 degrees, so the turn by half of that, 30, puts the slot in the
    // middle of its sector instead of on its edge.
    sector->fillAmount = 1.f / 6;
    // Radius 250 against the disc's 260 leaves a rim of 10 around the sectors.
    sector->cornerRadius = 250;
    sector->raycastTarget = false;
    sector->transform().SetLocalEulerAngles({0, 0, 30});
    MakeImage("Image", slot, UiRect::TopLeft(40, 0, 60, 60));
    Label(slot, "Text", UiRect::TopLeft(0, 72, 140, 56), "", Style::bodySize);
  }
  // Added after the slots so that it covers the point where the six sectors meet.
  Image* hub = MakeImage("hub", wheel1, UiRect::Centered(72, 72), nullptr, Style::primary());
  hub->cornerRadius = 36;
  // Both fields point at the same disc, so a rotation or a hide through one shows through the
  // other.
  wheel->spinWheel = wheel1;
  wheel->wheel1 = wheel1;
  // A child of the root and not of the disc, so it stays still while the wheel turns. The disc's
  // top edge is at 120 + 260 = 380; the pointer reaches from 370 to 430 and so overlaps the rim by
  // 10.
  MakeImage("pointer", wheelRoot, UiRect::Centered(40, 60, 0, 400), nullptr, Style::primary())->cornerRadius = 20;

  // The panel starts as null and is set on the next line, because it needs the root as its parent.
  Popup info{MakeRect("info_popUp", wheelRoot, UiRect::Stretch())->gameObject(), nullptr};
  info.panel = MakePanel("Panel", info.root, UiRect::Centered(Style::popupWidth, 280, 0, -420))->gameObject();
  Label(info.panel, "Text", UiRect::TopLeft(24, 24, 576, 96), "Spin the wheel to win a prize!");
  Action("BtnSpin", info.panel, UiRect::TopLeft(162, 152, 300, 96), "SPIN", [wr] {
    if (wr) wr->Spin();
  });
  wheel->info_popUp = info.root;

  // Its panel is centred 420 below the middle, just as the SPIN box is, so the prize is meant to
  // replace that box and not to appear beside it.
  GameObject* result = MakeRect("wheel2", wheelRoot, UiRect::Stretch())->gameObject();
  GameObject* rp = MakePanel("panel", result, UiRect::Centered(Style::popupWidth, 240, 0, -420))->gameObject();
  Label(rp, "txt_won", UiRect::TopLeft(24, 16, 576, 56), "You won", Style::bodySize);
  MakeImage("icon", rp, UiRect::TopLeft(200, 88, 80, 80));
  Label(rp, "Text", UiRect::TopLeft(296, 88, 200, 80), "", Style::bigSize, TextAnchor::MiddleLeft);
  result->SetActive(false);
  wheel->wheel2 = result;
  Ref<GameObject> wheelSelf(wheelRoot);
  // In the card's top-right corner (the card's top is 180 down the canvas),
  // clear of the lobby header's buttons.
  Button* close = Action("btn_close", wheelRoot, UiRect::TopLeft(kW - 160, 196, 96, 96), Icons::close,
                         [wheelSelf] { Hide(wheelSelf); }, ButtonColors::Secondary());
  // Starts hidden, so the wheel offers no way out by this button until other code turns it on.
  close->gameObject()->SetActive(false);
  wheel->btn_close = close->gameObject();
  wheelRoot->SetActive(false);
  // Links the pair in the other direction: the wheel already knows the rewards component, and now
  // that component can reach the wheel's root.
  rewards->SpinWheel = wheelRoot;

  root->SetActive(false);
  out.dailyRewardPanel = root;
  out.dailyRewards = rewards;
  out.spinWheelObject = wheelRoot;
  out.spinWheel = wheel;
}

// --- referral

void BuildReferral(const WalletPanelsDeps& d, WalletPanels& out) {
  // One error popup and one loading overlay serve both the invite and the redeem screen. They hang
  // on the canvas, so they can show whichever of the two is open.
  GameObject* errorPopup = MessagePopup("ErrorPopupReferral", d.canvas);
  GameObject* loading = LoadingOverlay("LoadingPanelReferral", d.canvas);

  // Captures by reference, which is fine only because it is called inside this function and never
  // stored.
  auto wire = [&](NativeShareScript* s) {
    s->ErrorPopup = errorPopup;
    s->LoadingPanel = loading;
    s->tabHandler = d.tabHandler;
  };

  // Invite.
  GameObject* invite = ScreenPanel("inviteFriend_panel", d.lobby, "Invite Friends");
  auto* share = invite->AddComponent<NativeShareScript>();
  wire(share);
  HeaderButton(invite, "BtnBack", "Back")->onClick.AddListener(CloseAndUnstack(invite, d.tabHandler));
  GameObject* ip = MakeRect("Panel", invite, UiRect::Inset(0, Style::headerHeight, 0, 0))->gameObject();
  Label(ip, "text", UiRect::TopLeft(48, 48, 624, 160), "");
  Label(ip, "txt_codeLabel", UiRect::TopLeft(48, 232, 624, 40), "Your invite code", Style::smallSize,
        TextAnchor::MiddleCenter, Style::textSecondary());
  Text* code = Label(ip, "txt_refCode", UiRect::TopLeft(160, 280, 400, 80), "", Style::bigSize);
  // Shows the code literally, so characters that look like markup are not swallowed.
  code->supportRichText = false;
  share->txt_refCode = code;
  Ref<NativeShareScript> sr(share);
  Ref<Text> codeRef(code);
  // Passes the label itself, so the code copied is the one on display when the button is tapped.
  Action("BtnCopy", ip, UiRect::TopLeft(212, 376, 296, 72), "COPY CODE", [sr, codeRef] {
    if (sr) sr->BtnCopyToClipBoard(codeRef.get());
  }, ButtonColors::Secondary());
  Text* copied = Label(ip, "clipboardText", UiRect::TopLeft(48, 456, 624, 40), "Copied to clipboard",
                       Style::smallSize, TextAnchor::MiddleCenter, Style::textSecondary());
  copied->gameObject()->SetActive(false);
  share->clipboardText = copied->gameObject();
  Action("BtnShare", ip, UiRect::TopLeft(48, 520, 624, 96), "SHARE", [sr] {
    if (sr) sr->ShareBtnPress();
  });
  invite->SetActive(false);

  // An object without size that only carries the component. It sits beside the invite panel and
  // not inside it, so it stays active while that panel is hidden.
  auto* inviteFriend = MakeRect("InviteFriend", d.lobby, UiRect::Centered(0, 0))->gameObject()->AddComponent<InviteFriend>();
  inviteFriend->inviteFriend_panel = invite;
  inviteFriend->tabHandler = d.tabHandler;
  // A panel given by the caller wins; otherwise it is looked up by name under the lobby, which
  // works only if the profile was built before this runs.
  inviteFriend->profile_panel = d.profilePanel ? d.profilePanel : d.lobby->FindChild("profile_panel");

  // Redeem.
  GameObject* redeem = ScreenPanel("redeemCode_panel", d.lobby, "Redeem Code");
  // A second instance of the component used for sharing. Each gets only the fields for its own
  // screen: this one has the redeem panel but no code label or clipboard notice, the other the
  // reverse.
  auto* redeemer = redeem->AddComponent<NativeShareScript>();
  wire(redeemer);
  redeemer->RedeemCodePanel = redeem;
  HeaderButton(redeem, "BtnClose", "Close")->onClick.AddListener(CloseAndUnstack(redeem, d.tabHandler));
  GameObject* rp = MakeRect("Panel", redeem, UiRect::Inset(0, Style::headerHeight, 0, 0))->gameObject();
  Label(rp, "txt_description", UiRect::TopLeft(48, 48, 624, 120), "");
  InputField* field = Field("InputField", rp, UiRect::TopLeft(48, 192, 624, 96), "Friend's code",
                            InputField::ContentType::Alphanumeric, 20);
  Ref<NativeShareScript> rr(redeemer);
  Ref<InputField> fr(field);
  Action("BtnRedeem", rp, UiRect::TopLeft(48, 320, 624, 96), "REDEEM", [rr, fr] {
    if (rr) rr->RedeemRefCode(fr.get());
  });
  redeem->SetActive(false);

  // The confirmation closes the redeem panel with it.
  Popup ok = MakePopup("ConfirmMoneyPopup", d.canvas, 360);
  Label(ok.panel, "Text", UiRect::Inset(Style::margin, Style::margin, Style::margin, 120),
        "Code accepted! The reward has been added to your wallet.");
  Ref<GameObject> okSelf(ok.root);
  // The same action as the Close button of the redeem screen, kept as a value so the OK handler
  // can own a copy.
  auto closeRedeem = CloseAndUnstack(redeem, d.tabHandler);
  Action("BtnOk", ok.panel, UiRect::TopLeft(212, 264, 200, 72), "OK", [okSelf, closeRedeem] {
    Hide(okSelf);
    closeRedeem();
  });
  ok.root->SetActive(false);
  // Both instances share this popup, so its OK runs the redeem panel's close action whichever of
  // them raised it.
  share->ConfirmMoneyPopup = ok.root;
  redeemer->ConfirmMoneyPopup = ok.root;

  out.inviteFriendPanel = invite;
  out.redeemCodePanel = redeem;
  out.inviteShare = share;
  out.redeemShare = redeemer;
  out.inviteFriend = inviteFriend;
}

// --- rating

void BuildRating(const WalletPanelsDeps& d, WalletPanels& out) {
  Popup p = MakePopup("rating_panel", d.canvas, 420);
  auto* rating = p.root->AddComponent<RatingPopup>();
  rating->errorHandler = d.errorHandler;
  rating->tabHandler = d.tabHandler;
  Label(p.panel, "txt_title", UiRect::TopLeft(24, 24, 576, 64), "Enjoying the app? Rate us!", Style::titleSize);
  Ref<RatingPopup> rr(rating);
  // Stars count from 1 because SelectStars takes the rating itself. On a step of 112 they start at
  // x 42, 154, 266, 378 and 490.
  for (int i = 1; i <= 5; ++i) {
    Button* star = Action("Star" + std::to_string(i), p.panel, UiRect::TopLeft(42 + (i - 1) * 112.f, 120, 96, 96), "",
                          [rr, i] {
                            if (rr) rr->SelectStars(i);
                          },
                          ButtonColors::Secondary());
    // The lit state is a separate image inset by 8 and hidden at first; it lets touches through so
    // that a lit star can still be tapped.
    Image* fill = MakeImage("fill", star->gameObject(), UiRect::Stretch(8), nullptr, Style::primary());
    fill->raycastTarget = false;
    fill->gameObject()->SetActive(false);
    // Pushed in rating order, so the list is one behind the rating: the fill of star 3 is
    // stars[2].
    rating->stars.push_back(fill->gameObject());
  }
  Action("BtnLater", p.panel, UiRect::TopLeft(48, 280, 252, 96), "LATER", [rr] {
    if (rr) rr->Later();
  }, ButtonColors::Secondary());
  Action("BtnSubmit", p.panel, UiRect::TopLeft(324, 280, 252, 96), "SUBMIT", [rr] {
    if (rr) rr->GiveRating();
  });
  // Sits on the canvas beside the rating popup and is made after it, so it is drawn on top and
  // does not vanish when the rating popup is hidden.
  GameObject* err = MakeDim("popUp_error", d.canvas)->gameObject();
  Label(err, "txt_head", UiRect::Centered(Style::popupWidth, 64, 0, 60), "", Style::titleSize);
  Label(err, "text", UiRect::Centered(Style::popupWidth, 96, 0, -20), "");
  err->SetActive(false);
  rating->popUp_error = err;
  p.root->SetActive(false);
  out.ratingPanel = p.root;
  out.rating = rating;
}

}  // namespace

// Needs a canvas: without one nothing is built and the result comes back as it was constructed, so
// callers must be ready for panels that are not there. The dependencies are copied first, which
// lets the lobby fall back to the canvas without changing the caller's struct.
WalletPanels BuildWalletPanels(const WalletPanelsDeps& depsIn) {
  WalletPanels out;
  WalletPanelsDeps d = depsIn;
  if (!d.canvas) return out;
  if (!d.lobby) d.lobby = d.canvas;

  // Refers into the local copy, so it is valid only until this function returns; anything that
  // keeps the callback for longer needs its own copy.
  const BalanceRefresh& refresh = d.getUserMoney;
  BuildDeposit(d, refresh, out);
  BuildReferral(d, out);
  BuildDailyRewards(d, refresh, out);
  BuildRating(d, out);  // above the withdrawal screen it follows
  BuildWithdraw(d, out.ratingPanel, out);
  return out;
}

}  // namespace arena
