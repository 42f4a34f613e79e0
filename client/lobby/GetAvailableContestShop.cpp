// The cosmetics selector and shop of the contest lobby.
#include "client/core/ErrorHandler.h"
#include "client/core/Formats.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/core/PictureTable.h"
#include "client/lobby/GetAvailableContest.h"
#include "client/lobby/LobbyCommon.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/text/Fmt.h"

namespace arena {

using platform::Fmt;

namespace {

// The caller chooses the cash mark, since the shop button uses an icon and the popup a plain "$".
// A price of 50 in coins gives "BUY (", the coins icon, then "50)".
std::string BuyLabel(const std::string& feeType, int price, const char* cashMark) {
  return std::string("BUY (") + (feeType == FEE_COINS ? MoneyGlyph::kCoinsIcon : cashMark) + Fmt::Int(price) + ")";
}

std::string PaymentRule(const std::string& feeType) {
  if (feeType == FEE_COINS) return "You can only purchase this item with coins";
  if (feeType == FEE_DEPOSIT) return "You can only purchase this item with deposited money";
  if (feeType == FEE_NOT_BONUS) return "You can not purchase this item with bonus money";
  // Any other fee type has no rule, and the empty text clears what the popup showed for the
  // previous cosmetic.
  return {};
}

// The pointer is borrowed from GameManager's shared record and is good until a new answer replaces
// it, so it must not be kept across a request.
const AvailableContestData* Record() {
  GameManager* gm = GameManager::instance;
  return gm && gm->available_contestData ? gm->available_contestData.get() : nullptr;
}

}  // namespace

void GetAvailableContest::RefreshSelector() {
  GameManager* gm = GameManager::instance;
  const int game = gm ? gm->SELECTED_GAME_ID : 0;
  engine::GameObject* banner = panel_selectCosmetics ? panel_selectCosmetics->FindChild("Banner") : nullptr;
  engine::Text* label = btb_selectCosmetics ? lobby::TextAt(btb_selectCosmetics->gameObject(), "Text") : nullptr;
  // These two games show a worded label in place of the banner. For other games the label keeps
  // its text and the banner carries the game's picture.
  if (game == 4 || game == 5) {
    if (label) label->text = game == 4 ? "Select Your Car" : "Select Your Player";
    lobby::SetActive(banner, false);
  } else {
    lobby::SetActive(banner, true);
    if (auto* img = banner ? banner->GetComponent<engine::Image>() : nullptr)
      img->sprite = PictureForGame(small_gameBanners, game);
  }
}

// Here pos is the place in the record's lists, cosmetic_id is what the server is sent, and
// cosmetic_index picks the picture. A position outside the list leaves the shown cosmetic as it
// is.
void GetAvailableContest::ShowCosmetic(const AvailableContestData& d, int pos) {
  if (pos < 0 || pos >= d.cosmeticCount()) return;
  if (cosmetic_id) cosmetic_id->text = Fmt::Int(d.cosmetic_id[pos]);
  if (cosmetic_index) cosmetic_index->text = Fmt::Int(d.cosmetic_index[pos]);
  if (cosmetic_name) cosmetic_name->text = d.cosmetic_name[pos];
  if (cosmetic_description) cosmetic_description->text = d.cosmetic_description[pos];
  GameManager* gm = GameManager::instance;
  if (img_cosmetic && gm) img_cosmetic->sprite = PictureAt(gm->cosmetics, d.cosmetic_index[pos]);
  // The shown cosmetic's thumbnail is marked.
  if (cosmetic_scrollRect) {
    // Relies on thumbnails standing in the order of the record, one for each cosmetic, as
    // RebuildShop creates them.
    auto& thumbs = cosmetic_scrollRect->transform().children();
    for (size_t k = 0; k < thumbs.size(); ++k)
      if (auto* bg = thumbs[k]->GetComponent<engine::Image>())
        bg->color = static_cast<int>(k) == pos ? engine::Color::Hex("#FFB700") : engine::Color::Hex("#17263C");
  }
}

// Runs with every DisplayData whose record has cosmetics, so also on a mere tab change; that is
// why the browsing position is kept where it still fits.
void GetAvailableContest::RebuildShop(const AvailableContestData& d) {
  lobby::ClearChildren(cosmetic_scrollRect.get());
  // A kept position beyond this game's list starts again at the first cosmetic.
  if (cosmetic_cntr < 0 || cosmetic_cntr >= d.cosmeticCount()) cosmetic_cntr = 0;
  const bool noneSelected = d.selected_cosmeticsId == 0;
  GameManager* gm = GameManager::instance;
  for (int i = 0; i < d.cosmeticCount(); ++i) {
    if (cosmeticThumbTemplate && cosmetic_scrollRect) {
      engine::GameObject* thumb = engine::Instantiate(cosmeticThumbTemplate.get(), &cosmetic_scrollRect->transform());
      thumb->SetActive(true);
      if (gm)
        if (auto* img = lobby::ImageAt(thumb, "Img")) img->sprite = PictureAt(gm->cosmetics, d.cosmetic_index[i]);
    }
    // An id of 0 means that nothing is selected, so it must not match a cosmetic.
    if (d.selected_cosmeticsId != 0 && d.selected_cosmeticsId == d.cosmetic_id[i]) {
      // The thumbnail for i already exists at this point, so ShowCosmetic can mark it; those
      // created later keep the template's colour.
      ShowCosmetic(d, i);
      cosmetic_cntr = i;
      // The cosmetic in use can be neither bought nor equipped again.
      lobby::SetActive(btn_buy.get(), false);
      lobby::SetActive(btn_equipe.get(), false);
      if (gm && panel_selectCosmetics)
        if (auto* img = lobby::ImageAt(panel_selectCosmetics.get(), "Btn/img"))
          img->sprite = PictureAt(gm->cosmetics_small, d.cosmetic_index[i]);
    }
  }
  // With nothing selected the shown cosmetic offers what fits it: Buy with
  // its price when it is for sale, Equip when it is owned or free (never
  // "BUY" for a cosmetic the player already has).
  if (noneSelected) ShowForSale(d);
}

// Decides which button fits the cosmetic at cosmetic_cntr. Not bought with a price of 50 shows
// Buy; bought, or with a price of 0, shows Equip; and if that one is already selected, neither
// button is shown.
void GetAvailableContest::ShowForSale(const AvailableContestData& d) {
  const int i = cosmetic_cntr;
  if (i < 0 || i >= d.cosmeticCount()) return;
  if (d.cosmetic_isbought[i] != 1 && d.cosmetic_prize[i] != 0) {
    lobby::SetActive(btn_equipe.get(), false);
    lobby::SetActive(btn_buy.get(), true);
    if (engine::Text* t = lobby::LabelOf(btn_buy.get()))
      t->text = BuyLabel(d.cosmetic_fee_type[i], d.cosmetic_prize[i], MoneyGlyph::kCashIcon);
  } else {
    lobby::SetActive(btn_buy.get(), false);
    lobby::SetActive(btn_equipe.get(), d.cosmetic_id[i] != d.selected_cosmeticsId);
  }
  ShowCosmetic(d, i);
}

void GetAvailableContest::OpenCosmetics() {
  lobby::SetActive(cosmetics_panel.get(), true);
  if (tabHandler && cosmetics_panel) tabHandler->currentVisibleObject.Add(cosmetics_panel.get());
  const AvailableContestData* d = Record();
  // Reopening goes back to the cosmetic in use, whatever was browsed before. With none selected,
  // the panel keeps what RebuildShop or the arrows last showed.
  if (d && d->selected_cosmeticsId != 0) {
    ShowCosmetic(*d, d->CosmeticPosition(d->selected_cosmeticsId));
    lobby::SetActive(btn_buy.get(), false);
    lobby::SetActive(btn_equipe.get(), false);
  }
}

void GetAvailableContest::NextCosmetics() {
  const AvailableContestData* d = Record();
  if (!d || d->cosmeticCount() == 0) return;
  // The arrows stop at the ends of the list.
  if (cosmetic_cntr + 1 < d->cosmeticCount()) ++cosmetic_cntr;
  RefreshShownCosmetic();
}

void GetAvailableContest::PreviousCosmetics() {
  const AvailableContestData* d = Record();
  if (!d || d->cosmeticCount() == 0) return;
  if (cosmetic_cntr > 0) --cosmetic_cntr;
  RefreshShownCosmetic();
}

void GetAvailableContest::RefreshShownCosmetic() {
  const AvailableContestData* d = Record();
  if (!d) return;
  // The record may have been replaced by a shorter one since the position was set.
  if (cosmetic_cntr < 0 || cosmetic_cntr >= d->cosmeticCount()) cosmetic_cntr = 0;
  ShowForSale(*d);
}

void GetAvailableContest::OpenConfirmCosmeticPopup(engine::Text* cosmeticIdText) {
  const int id = lobby::IntOf(cosmeticIdText);
  engine::GameObject* panel = confirmCosmeticPopup ? confirmCosmeticPopup->FindChild("PopUp/Panel") : nullptr;
  const AvailableContestData* d = Record();
  const int pos = d ? d->CosmeticPosition(id) : -1;
  // An id that is not in the record opens nothing, so the popup cannot appear with the details of
  // another cosmetic.
  if (!panel || pos < 0) return;
  lobby::SetChildText(panel, "txt_cosmeticId", Fmt::Int(id));
  if (GameManager* gm = GameManager::instance)
    if (auto* img = lobby::ImageAt(panel, "Img")) img->sprite = PictureAt(gm->cosmetics, d->cosmetic_index[pos]);
  lobby::SetChildText(panel, "txt_cosmeticIndex", Fmt::Int(d->cosmetic_index[pos]));
  lobby::SetChildText(panel, "txt_carName", d->cosmetic_name[pos]);
  lobby::SetChildText(panel, "txt_feeType", PaymentRule(d->cosmetic_fee_type[pos]));
  if (engine::Text* t = lobby::LabelOf(panel->FindChild("BtnBuy")))
    t->text = BuyLabel(d->cosmetic_fee_type[pos], d->cosmetic_prize[pos], "$");
  lobby::SetActive(confirmCosmeticPopup.get(), true);
  // Added after the cosmetics panel, so that the back button closes this popup first.
  if (tabHandler) tabHandler->currentVisibleObject.Add(confirmCosmeticPopup.get());
}

void GetAvailableContest::BuyCosmetics(engine::Text* cosmeticIdText) {
  // One purchase at a time: a second tap while one is in flight posts nothing.
  if (purchaseInFlight_) return;
  // Set before the task starts, so the guard already holds when the next tap arrives.
  purchaseInFlight_ = true;
  StartTask(RequestBuyCosmetics(lobby::IntOf(cosmeticIdText)));
}

void GetAvailableContest::EquipeCosmetics(engine::Text* cosmeticIdText) {
  if (equipInFlight_) return;
  equipInFlight_ = true;
  StartTask(RequestEquipeCosmetics(lobby::IntOf(cosmeticIdText)));
}

void GetAvailableContest::CloseCosmetics() {
  lobby::SetActive(cosmetics_panel.get(), false);
  if (tabHandler && cosmetics_panel) tabHandler->currentVisibleObject.Remove(cosmetics_panel.get());
}

void GetAvailableContest::CloseConfirmCosmeticPopup() {
  lobby::SetActive(confirmCosmeticPopup.get(), false);
  if (tabHandler && confirmCosmeticPopup) tabHandler->currentVisibleObject.Remove(confirmCosmeticPopup.get());
}

// Posts the purchase and leaves the record unchanged. What the player owns afterwards is learned
// from the contest answer that AfterCosmeticSuccess asks for again.
engine::Task GetAvailableContest::RequestBuyCosmetics(int cosmeticId) {
  GameManager* gm = GameManager::instance;
  platform::Form f;
  f.AddField("cosmetics_id", cosmeticId);
  f.AddField("player_id", gm ? gm->PLAYER_ID : 0);
  f.AddField("version_no", gm ? gm->VERSION_NO : 0);
  f.AddField("login_token", gm ? gm->LOGIN_TOKEN : std::string());
  const std::string url = screen::MainAddress(buyCosmetic_url);
  platform::WebResult r = co_await platform::Web().Post(url, f);
  // Cleared before the result is examined, so that a failed request or a refusal also lets the
  // player try again.
  purchaseInFlight_ = false;
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  // A completed request is not yet a purchase: the body must say "success", and any other status
  // passes the whole text to HandleError.
  if (platform::JSON::Parse(r.text)["status"].ValueView() == "success") AfterCosmeticSuccess(true);
  else if (errorHandler) errorHandler->HandleError(r.text);
}

engine::Task GetAvailableContest::RequestEquipeCosmetics(int cosmeticId) {
  GameManager* gm = GameManager::instance;
  platform::Form f;
  f.AddField("cosmetics_id", cosmeticId);
  f.AddField("player_id", gm ? gm->PLAYER_ID : 0);
  // Unlike the purchase, the selection is sent together with the game it is made for.
  f.AddField("game_id", gm ? gm->SELECTED_GAME_ID : 0);
  f.AddField("version_no", gm ? gm->VERSION_NO : 0);
  f.AddField("login_token", gm ? gm->LOGIN_TOKEN : std::string());
  const std::string url = screen::MainAddress(equipeCosmetic_url);
  platform::WebResult r = co_await platform::Web().Post(url, f);
  // Released ahead of both error paths, for the same reason as the purchase flag.
  equipInFlight_ = false;
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  if (platform::JSON::Parse(r.text)["status"].ValueView() == "success") AfterCosmeticSuccess(false);
  else if (errorHandler) errorHandler->HandleError(r.text);
}

// Equipping skips the confirm popup, which belongs to buying.
void GetAvailableContest::AfterCosmeticSuccess(bool purchase) {
  if (purchase) CloseConfirmCosmeticPopup();
  CloseCosmetics();
  // FirstStep adds the panel again, so without this removal it would be added twice.
  if (tabHandler) tabHandler->currentVisibleObject.Remove(gameObject());
  // Reloads balances, contests and cosmetics from the server, which brings the new ownership and
  // selection into the shop.
  FirstStep();
}

}  // namespace arena
