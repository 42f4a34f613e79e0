/*
 * Small helpers that turn raw answer text into what result rows show. Most read their input as
 * untyped text and fall back to a fixed value when it does not fit, so callers need no error path.
 * PictureText and PictureAddress share the word "null" as their mark for no picture, and the cell
 * functions share Digits as their test for a plain number.
 */
#include "client/results/ResultScreens.h"

#include <algorithm>
#include <optional>

#include "client/core/Formats.h"
#include "client/core/GameManager.h"
#include "client/wallet/WalletCommon.h"
#include "platform/http/Web.h"
#include "platform/image/ImageDecoder.h"
#include "platform/json/JSON.h"
#include "platform/text/Fmt.h"
#include "platform/time/DateTime.h"

namespace arena::results {

// A date that does not parse becomes a default DateTime, so callers cannot tell it from a missing
// one.
platform::DateTime ReadDate(const platform::JSONNode& n) {
  return platform::DateTime::Parse(n.ValueView()).value_or(platform::DateTime());
}

std::string PictureText(const platform::JSONNode& n) { return n.IsNull() || n.IsMissing() ? "null" : n.Value(); }

platform::Form ContestForm(int contestId) {
  GameManager* gm = GameManager::instance;
  platform::Form form;
  form.AddField("player_id", gm ? gm->PLAYER_ID : 0);
  form.AddField("contest_id", contestId);
  form.AddField("login_token", gm ? gm->LOGIN_TOKEN : std::string());
  form.AddField("version_no", gm ? gm->VERSION_NO : 0);
  return form;
}

// Compares the whole status word, case included. GetMyContest::Request hides its loaders when this
// returns false, so a word left out of the list counts as one that shows no popup.
bool ErrorShowsPopup(const std::string& body) {
  static constexpr const char* kShown[] = {"failed", "pending",     "no_login",       "not_active",       "no_money",
                                           "full",   "no_lives",    "old_version",    "maintain_break",   "guest_not_allowed"};
  platform::JSONNode root = platform::JSON::Parse(body);
  const std::string status = root["status"].Value();
  for (const char* s : kShown)
    if (status == s) return true;
  return false;
}

// The numbers are parsed just to choose the layout; the original text is what gets shown. Text
// that does not parse counts as 0. Money "50" with coins "20" uses winning_type2 with both, "0"
// with "20" uses winning_type1 with coins, and "0" with "0" shows a bare 0.
void ShowWinnings(engine::GameObject* row, const std::string& money, const std::string& coins, bool wholeMoney) {
  if (!row) return;
  const double m = wholeMoney ? static_cast<double>(platform::ParseWholeNumber(money).value_or(0))
                              : platform::ParseNumber(money).value_or(0);
  const int64_t c = platform::ParseWholeNumber(coins).value_or(0);
  // Outside whole-money mode any amount above 0 counts, so 0.5 is a cash prize.
  const bool both = wholeMoney ? (m >= 1 && c >= 1) : (m > 0 && c > 0);
  const bool cash = wholeMoney ? m >= 1 : m > 0;
  wallet::SetActive(row->FindChild("winning_type1"), !both);
  wallet::SetActive(row->FindChild("winning_type2"), both);
  if (both) {
    wallet::SetChildText(row, "winning_type2/winning_amount", std::string(MoneyGlyph::kCash) + money);
    wallet::SetChildText(row, "winning_type2/winning_coins", std::string(MoneyGlyph::kCoins) + coins);
  } else if (cash) {
    wallet::SetChildText(row, "winning_type1/winning_amount", std::string(MoneyGlyph::kCash) + money);
  } else {
    wallet::SetChildText(row, "winning_type1/winning_amount",
                         c < 1 ? std::string("0") : std::string(MoneyGlyph::kCoins) + coins);
  }
}

// Takes its arguments by value because the task runs on after the caller has returned. When the
// download or the decoding fails, the image keeps its sprite.
engine::Task DownloadPicture(engine::Ref<engine::Image> image, std::string address) {
  platform::WebResult r = co_await platform::Web().Get(address);
  if (!r.ok()) co_return;
  platform::DecodeResult decoded = co_await platform::DecodeImageAsync(std::move(r.text), "profile_pic");
  // The image is tested after the waits, as it may have been destroyed during them.
  if (decoded && image) image->sprite = engine::Sprite::Create(decoded.texture);
}

// An uploaded picture comes first and gets the upload address in front; the other is used as it
// stands. An empty result means there is no picture.
std::string PictureAddress(const std::string& profilePic, const std::string& fbPic) {
  if (profilePic != "null" && !profilePic.empty())
    return (GameManager::instance ? GameManager::instance->upload_imageUrl : std::string()) + profilePic;
  if (fbPic != "null" && !fbPic.empty()) return fbPic;
  return {};
}

void ShowIcons(engine::GameObject* icons, int n) {
  if (!icons) return;
  // Turns on the first n icons and hides the rest: 2 of 3 gives on, on, off. Zero or less hides
  // them all, and an n above the icon count shows them all.
  for (int i = 0; i < icons->transform().childCount(); ++i) icons->transform().GetChild(i)->gameObject()->SetActive(i < n);
}

std::string Underline(const std::string& text) {
  // Counts characters, not bytes, and draws one and a half underscores for each, rounded down: 5
  // characters give 7.
  const size_t n = platform::Utf8Length(text);
  return std::string(n + n / 2, '_');
}

namespace {

// Plain digits (a JSON number's lexeme or a text of one), at most `digits`.
std::optional<int64_t> Digits(const std::string& raw, size_t digits) {
  // The length limit also prevents overflow; the callers allow 12 digits at most, far below the
  // range of int64_t.
  if (raw.empty() || raw.size() > digits) return std::nullopt;
  int64_t v = 0;
  for (char c : raw) {
    // Refuses signs, dots and spaces too, so "-5" and "1.0" are not numbers here.
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

// Rank "3" gives "#3"; 0, or text that is not a plain number, leaves the cell empty.
std::string RankCell(const std::string& raw) {
  const std::optional<int64_t> rank = Digits(raw, 9);
  return rank && *rank >= 1 ? "#" + platform::Fmt::Int(*rank) : std::string();
}

// Unlike RankCell, a 0 is a real score and is shown.
std::string ScoreCell(const std::string& raw) {
  const std::optional<int64_t> score = Digits(raw, 12);
  return score ? platform::Fmt::Int(*score) : std::string();
}

std::string MoneyValue(const std::string& raw) {
  // Whole rupees up to ten crore, with at most two decimals, as the server wrote them.
  const size_t dot = raw.find('.');
  const std::string whole = raw.substr(0, dot), frac = dot == std::string::npos ? "" : raw.substr(dot + 1);
  // "12" and "12.5" come back unchanged, while "12.", ".5" and "12.345" give "0", since both sides
  // of a dot need digits.
  if (!Digits(whole, 9) || (dot != std::string::npos && !Digits(frac, 2))) return "0";
  return raw;
}

std::string CoinValue(const std::string& raw) {
  const std::optional<int64_t> coins = Digits(raw, 12);
  return coins ? platform::Fmt::Int(*coins) : std::string("0");
}

std::string NameCell(const std::string& name, float width, int fontSize) {
  // A body glyph is about half its size wide; a cut name keeps room for the ellipsis.
  const size_t fits = static_cast<size_t>(std::max(1.0f, width / (fontSize * 0.5f)));
  // A width of 100 at size 20 fits 10 characters, so a longer name is cut to 9 plus the ellipsis.
  // The lower bound of 1 on fits keeps fits - 1 from wrapping below zero.
  if (platform::Utf8Length(name) <= fits) return name;
  return platform::Utf8Truncate(name, fits - 1) + "\u2026";
}

}  // namespace arena::results
