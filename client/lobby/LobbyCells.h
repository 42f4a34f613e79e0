#pragma once
// The cells contest rows share (lobby rows, team rows): fee, prize, players,
// lives and time left, written into a row by the names its template holds.
#include <string>

#include "engine/Engine.h"
#include "platform/time/DateTime.h"

namespace arena::lobby {

// The fee in the join button's label and in "EntryFee"/"txt_entryFee";
// `buttonCashPrefix` is what the button puts before a cash fee.
void FeeCells(engine::GameObject* row, int fee, const std::string& feeType, const char* buttonCashPrefix);
// "TotalPrize"/"currency_icon" and "TotalPrize"/"txt_price".
void PrizeCells(engine::GameObject* row, float total, int coins);
// The lives cell: "LivesRemaining"/"txt_lives" or the first hearts under
// "LivesRemaining"/"Lives".
void LivesCell(engine::GameObject* row, int lives, bool unlimited);
// The confirmation text and colour of a row ("Confirmed" in blue, else the
// minimum in red), painting `text` and each of `painted`.
void ConfirmCell(engine::GameObject* row, const char* textPath, std::initializer_list<const char*> painted,
                 int joined, int minimum, const std::string& unit);
void TimeLeftCell(engine::GameObject* row, platform::DateTime end, platform::DateTime now);
// A filled bar at joined ÷ max (0 when max is 0).
void FillBar(engine::GameObject* row, const char* path, int joined, int max);
bool IsCoins(const std::string& feeType);

}  // namespace arena::lobby
