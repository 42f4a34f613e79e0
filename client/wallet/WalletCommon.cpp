/*
 * Turns server answers and settings into the values and texts the wallet screens need. Amounts are
 * read with a success flag, so that a caller can tell a real zero from an unreadable node.
 */
#include "client/wallet/WalletCommon.h"

#include <cctype>
#include <charconv>

#include "client/core/AppConfig.h"
#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "platform/json/JSON.h"
#include "platform/text/Fmt.h"

namespace arena::wallet {

std::string BaseAddress() {
  GameManager* gm = GameManager::instance;
  if (!gm) return {};
  // main_host is the base followed by the main path; the settings hold the base too.
  const std::string suffix = GameManager::kMainPath;
  // A main_host that does not end in the main path, or is shorter than it, falls through to the
  // settings.
  if (gm->main_host.size() >= suffix.size() &&
      gm->main_host.compare(gm->main_host.size() - suffix.size(), suffix.size(), suffix) == 0)
    return gm->main_host.substr(0, gm->main_host.size() - suffix.size());
  return AppConfig::NormalizeBase(gm->settings.serverBaseUrl);
}

int ReadWhole(const platform::JSONNode& node, bool& allOk) {
  bool ok = true;
  const int v = node.AsInt(&ok);
  if (!ok) allOk = false;
  return v;
}

void ShowUnreadableAnswer(ErrorHandler* handler) {
  if (!handler) return;
  // The text is spliced in unescaped, so it must hold no quote or backslash.
  handler->HandleError(std::string(R"({"status":"failed","error":")") + kUnreadableAnswerText + "\"}");
}

std::string Prize(const std::string& type, int amount) {
  return std::string(type == "rupees" ? kCashGlyph : kCoinGlyph) + platform::Fmt::Int(amount);
}

std::string CashFigure(const platform::JSONNode& root, bool storeBuild, bool* ok) {
  bool a = true, b = true, c = true, d = true;
  std::string figure;
  if (storeBuild) {
    figure = platform::Fmt::Float(root["wm"].AsFloat(&a));
  } else {
    // Widening the first term makes the whole sum 64-bit: four balances of 1000000000 give
    // 4000000000, more than a 32-bit int holds.
    const int64_t sum = int64_t(root["own_money"].AsInt(&a)) + root["rewarded_money"].AsInt(&b) +
                        root["deposited_money"].AsInt(&c) + root["wm"].AsInt(&d);
    figure = platform::Fmt::Int(sum);
  }
  if (ok) *ok = a && b && c && d;
  return figure;
}

}  // namespace arena::wallet
