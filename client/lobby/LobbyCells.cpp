/*
 * Turns the figures of one contest into the texts, colours, bars and hearts of its row. Each
 * function looks its cells up by path in the row it is given and keeps nothing between calls, so
 * the functions can run in any order and the caller repeats them when the figures change. The row
 * itself must not be null, because several of them search it directly.
 */
#include "client/lobby/LobbyCells.h"

#include "client/core/Formats.h"
#include "client/lobby/ContestRecords.h"
#include "client/lobby/LobbyCommon.h"
#include "platform/text/Fmt.h"

namespace arena::lobby {

using platform::Fmt;

bool IsCoins(const std::string& feeType) { return feeType == FEE_COINS; }

// A fee of 0 shows as FREE whatever the fee type says. For a cash fee the button and the cell may
// carry different prefixes; for coins both use the same glyph.
void FeeCells(engine::GameObject* row, int fee, const std::string& feeType, const char* buttonCashPrefix) {
  engine::Text* button = LabelOf(row->FindChild("BtnJoin"));
  engine::Text* cell = TextAt(row, "EntryFee/txt_entryFee");
  if (fee != 0) {
    const bool coins = IsCoins(feeType);
    const std::string amount = Fmt::Int(fee);
    screen::SetText(button, {coins ? MoneyGlyph::kCoins : buttonCashPrefix, amount});
    screen::SetText(cell, {coins ? MoneyGlyph::kCoins : MoneyGlyph::kCash, amount});
    SetActive(row, "img_free", false);
  } else {
    screen::SetText(button, "FREE");
    screen::SetText(cell, "FREE");
    SetActive(row, "img_free", true);
  }
}

// A cash total above zero decides the icon, even when coins are won as well. A total of 25 with
// 100 coins shows the cash icon, then 25, the coin glyph and 100; with neither, the coin icon and
// 0.
void PrizeCells(engine::GameObject* row, float total, int coins) {
  SetChildText(row, "TotalPrize/currency_icon", total > 0 ? MoneyGlyph::kCashIcon : MoneyGlyph::kCoinsIcon);
  if (total > 0 && coins > 0) SetChildText(row, "TotalPrize/txt_price", {Fmt::Float(total), " ", MoneyGlyph::kCoins, Fmt::Int(coins)});
  else SetChildText(row, "TotalPrize/txt_price", total > 0 ? Fmt::Float(total) : Fmt::Int(coins));
}

void LivesCell(engine::GameObject* row, int lives, bool unlimited) {
  LivesBadge b = LivesBadge::For(lives, unlimited);
  engine::GameObject* hearts = row->FindChild("LivesRemaining/Lives");
  engine::Text* text = TextAt(row, "LivesRemaining/txt_lives");
  if (b.kind == LivesBadge::Kind::Hearts) {
    if (text) text->text.clear();
    if (hearts) {
      auto& kids = hearts->transform().children();
      // Each child is switched on or off, so an earlier count leaves nothing behind: 2 hearts
      // among 3 children show the first two and hide the third.
      for (size_t k = 0; k < kids.size(); ++k) SetActive(kids[k].get(), static_cast<int>(k) < b.hearts);
    }
  } else if (text) {
    text->text = b.text;
  }
}

void ConfirmCell(engine::GameObject* row, const char* textPath, std::initializer_list<const char*> painted,
                 int joined, int minimum, const std::string& unit) {
  // With 3 joined and a minimum of 5 the row waits in red; at 5 it turns to Confirmed in blue. A
  // minimum of 0 is confirmed from the start.
  const bool waiting = joined < minimum && minimum != 0;
  const engine::Color colour = engine::Color::Hex(waiting ? "#E00A0A" : "#3876C8");
  if (engine::Text* t = TextAt(row, textPath)) {
    if (waiting) screen::SetText(t, {"Will be confirmed when minimum ", Fmt::Int(minimum), " ", unit, " join"});
    else screen::SetText(t, "Confirmed");
    t->color = colour;
  }
  for (const char* p : painted)
    if (engine::GameObject* g = row->FindChild(p))
      if (auto* graphic = g->GetComponent<engine::Graphic>()) graphic->color = colour;
}

void TimeLeftCell(engine::GameObject* row, platform::DateTime end, platform::DateTime now) {
  SetChildText(row, "TimeRemaining/txt_timeLeft", TimeLeftText(end - now));
}

void FillBar(engine::GameObject* row, const char* path, int joined, int max) {
  // The casts keep the fraction, as 3 of 4 would be 0 in whole numbers instead of 0.75; a maximum
  // of 0 never reaches the division.
  if (engine::Image* bar = ImageAt(row, path))
    bar->SetFillAmount(max > 0 ? static_cast<float>(joined) / static_cast<float>(max) : 0.f);
}

}  // namespace arena::lobby
