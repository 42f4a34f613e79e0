#pragma once
// What the lobby's result screens share: the request form, addresses, the
// winnings cell of a row, picture downloads into a row and the lives cell.
#include <string>

#include "engine/Engine.h"
#include "engine/Task.h"
#include "engine/ui/Graphic.h"
#include "platform/http/Form.h"

namespace platform {
class JSONNode;
class DateTime;
}

namespace arena::results {

// A date and time of an answer; the zero date when it does not parse.
platform::DateTime ReadDate(const platform::JSONNode& node);
// A picture name or address of an answer; "null" for a JSON null (or none).
std::string PictureText(const platform::JSONNode& node);

// "player_id", "contest_id", "login_token", "version_no" of the live session.
platform::Form ContestForm(int contestId);

// Whether ErrorHandler::HandleError shows a popup for this answer; when it
// does not, a screen must not leave its spinner turning over nothing.
bool ErrorShowsPopup(const std::string& body);

// The winnings cell of a row from the money and coins texts as received:
// both above 0 under "winning_type2", else one amount (or "0") under
// "winning_type1". `wholeMoney` reads the money as a whole number (team rows).
void ShowWinnings(engine::GameObject* row, const std::string& money, const std::string& coins, bool wholeMoney);

// Downloads a picture into `image`; a failure leaves the picture it had.
engine::Task DownloadPicture(engine::Ref<engine::Image> image, std::string address);
// The address of a row's picture (uploaded first, then Facebook), or empty.
std::string PictureAddress(const std::string& profilePic, const std::string& fbPic);

// Switches on the first `n` children of `icons` and off the rest.
void ShowIcons(engine::GameObject* icons, int n);

// "_" repeated for the length of `text` plus half of it (an underline under it).
std::string Underline(const std::string& text);

// Board cells from the values as received. A value that does not read as the
// number its field needs (a word, "nan", "null", a negative rank, a figure no
// contest reaches) shows as the field's empty form: no rank, no score, no
// amount.
std::string RankCell(const std::string& raw);   // "#3", or ""
std::string ScoreCell(const std::string& raw);  // "1200", or ""
std::string MoneyValue(const std::string& raw); // "12.5" as sent, or "0"
std::string CoinValue(const std::string& raw);  // "40", or "0"
// A name cut to a box `width` units wide at `fontSize`, ending in an
// ellipsis when cut.
std::string NameCell(const std::string& name, float width, int fontSize);

}  // namespace arena::results
