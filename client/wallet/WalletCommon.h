#pragma once
// What the wallet screens share: the money marks, the usual request fields,
// small scene helpers and the balance refresh they call after a change.
//
//   platform::Form form = wallet::SessionForm();          // player_id, login_token, version_no
//   wallet::SetChildText(popup, "Panel/Text", "...");
//   if (refresh) refresh(txt_ownMoney, txt_ownCoins);      // the lobby's balance refresh
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "client/core/ScreenKit.h"
#include "engine/Engine.h"
#include "engine/ui/Graphic.h"
#include "platform/http/Form.h"
#include "platform/json/JSON.h"

namespace arena {

class ErrorHandler;

// The lobby's balance refresh ("send_player_money" of the join controller),
// given the cash and coin texts it writes.
using BalanceRefresh = std::function<void(engine::Text* cash, engine::Text* coins)>;

namespace wallet {

inline constexpr const char* kCashGlyph = "<color=#18C244>$</color> ";
inline constexpr const char* kCoinGlyph = "<color=#F8E900>*</color> ";
inline constexpr const char* kLobbyCoinGlyph = "<color=#ffb700>*</color> ";
// What a screen shows when an answer it needs cannot be read.
inline constexpr const char* kUnreadableAnswerText = "Something went wrong. Please try again later.";

using screen::SessionForm;
// The secure base address every server address lies under.
std::string BaseAddress();

using screen::TextAt;
using screen::SetActive;
using screen::SetChildText;
using screen::StrictWholeNumber;

// A whole number of the answer; clears `allOk` when the node holds none
// (a missing key, a word, a fraction), leaving it as it was otherwise.
int ReadWhole(const platform::JSONNode& node, bool& allOk);

// The cash figure of a "send_player_money" answer: the in-app wallet alone in
// the store build, else the sum of the four balances. `ok`, when given, is
// cleared when one of them does not read as a number.
std::string CashFigure(const platform::JSONNode& root, bool storeBuild, bool* ok = nullptr);

// A reward figure after its mark: the cash mark for "rupees", else the coin mark.
std::string Prize(const std::string& type, int amount);

// Shows the shared error popup with a fixed text: for answers a screen
// cannot use (a short list, an index out of range, an unreadable amount).
void ShowUnreadableAnswer(ErrorHandler* handler);

}  // namespace wallet
}  // namespace arena
