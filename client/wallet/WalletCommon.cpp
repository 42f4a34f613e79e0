#include "client/wallet/WalletCommon.h"

#include <cctype>
#include <charconv>

#include "client/core/AppConfig.h"
#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "platform/json/JSON.h"

namespace arena::wallet {

platform::Form SessionForm() {
  platform::Form form;
  GameManager* gm = GameManager::instance;
  form.AddField("player_id", gm ? gm->PLAYER_ID : 0);
  form.AddField("login_token", gm ? gm->LOGIN_TOKEN : std::string());
  form.AddField("version_no", gm ? gm->VERSION_NO : 0);
  return form;
}

std::string MainAddress(std::string_view endpoint) {
  GameManager* gm = GameManager::instance;
  if (!gm) return {};
  return gm->main_host + std::string(endpoint);
}

std::string BaseAddress() {
  GameManager* gm = GameManager::instance;
  if (!gm) return {};
  // main_host is the base followed by the main path; the settings hold the base too.
  const std::string suffix = GameManager::kMainPath;
  if (gm->main_host.size() >= suffix.size() &&
      gm->main_host.compare(gm->main_host.size() - suffix.size(), suffix.size(), suffix) == 0)
    return gm->main_host.substr(0, gm->main_host.size() - suffix.size());
  return AppConfig::NormalizeBase(gm->settings.serverBaseUrl);
}

bool FlurryOn() { return GameManager::instance && GameManager::instance->IS_FLURRY_ON; }

void SetActive(engine::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

engine::Text* ChildText(engine::GameObject* root, std::string_view path) {
  engine::GameObject* g = root ? root->FindChild(path) : nullptr;
  return g ? g->GetComponent<engine::Text>() : nullptr;
}

void SetChildText(engine::GameObject* root, std::string_view path, const std::string& text) {
  if (auto* t = ChildText(root, path)) t->text = text;
}

std::optional<int> StrictWholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 11) return std::nullopt;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  for (size_t k = i; k < text.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(text[k]))) return std::nullopt;
  long long v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int>(v);
}

bool IsWholeNumberLexeme(std::string_view text) { return platform::ParseWholeNumber(text).has_value(); }

int ReadWhole(const platform::JSONNode& node, bool& allOk) {
  bool ok = true;
  const int v = node.AsInt(&ok);
  if (!ok) allOk = false;
  return v;
}

void ShowUnreadableAnswer(ErrorHandler* handler) {
  if (!handler) return;
  handler->HandleError(std::string(R"({"status":"failed","error":")") + kUnreadableAnswerText + "\"}");
}

}  // namespace arena::wallet
