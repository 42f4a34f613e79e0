#include "platform/http/Web.h"

#include <nlohmann/json.hpp>

#include <array>

namespace platform {

WebResult WebResult::Answer(long status, std::string body) {
  WebResult r;
  r.status = status;
  r.text = std::move(body);
  if (status < 200 || status > 299) {
    r.isHttpError = true;
    r.error = "HTTP/1.1 " + std::to_string(status);
  }
  return r;
}

WebClient Web() {
  engine::Engine* e = engine::Engine::Current();
  return WebClient(e ? e->GetService<WebTransport>() : nullptr);
}

engine::Future<WebResult> WebClient::Send(WebRequest r) {
  if (!transport_) {
    engine::Promise<WebResult> p;
    p.Resolve(WebResult::NetworkError("no web transport is installed"));
    return p.GetFuture();
  }
  return transport_->Send(std::move(r));
}

engine::Future<WebResult> WebClient::Post(std::string url, Form form, RequestOptions options) {
  return Send({"POST", std::move(url), std::move(form), options});
}

engine::Future<WebResult> WebClient::Get(std::string url, RequestOptions options) {
  return Send({"GET", std::move(url), {}, options});
}

std::string EndpointOf(const std::string& url) {
  std::string_view u(url);
  u = u.substr(0, u.find_first_of("?#"));
  while (!u.empty() && u.back() == '/') u.remove_suffix(1);
  auto slash = u.rfind('/');
  if (slash != std::string_view::npos) u = u.substr(slash + 1);
  // a bare "http://host" has no path segment
  if (url.find("://") != std::string::npos && url.find('/', url.find("://") + 3) == std::string::npos) return {};
  return std::string(u);
}

namespace {

// Answer fields that carry personal data: the mobile number, identity
// values, payout numbers and tokens. Their values never reach the log.
constexpr std::array<std::string_view, 13> kPersonalKeys = {
    "mobile",      "mobile_no", "paytm_number", "phone",         "email", "id_number", "first_name",
    "last_name",   "dob",       "login_token",  "firebase_token", "otp",   "accessToken"};

bool Personal(std::string_view key) {
  for (std::string_view k : kPersonalKeys)
    if (k == key) return true;
  return false;
}

void Mask(nlohmann::json& j) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (Personal(it.key())) it.value() = "***";
      else Mask(it.value());
    }
  } else if (j.is_array()) {
    for (auto& e : j) Mask(e);
  }
}

constexpr size_t kLoggedBodyBytes = 1024;

}  // namespace

std::string LoggedBody(std::string_view body) {
  // Bodies of file downloads are not text; note only their size.
  for (size_t i = 0; i < body.size() && i < 512; ++i)
    if (static_cast<unsigned char>(body[i]) < 9) return "(" + std::to_string(body.size()) + " bytes)";
  std::string text;
  nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (!j.is_discarded() && j.is_structured()) {
    Mask(j);
    text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } else {
    text = std::string(body.substr(0, kLoggedBodyBytes + 1));
  }
  if (text.size() > kLoggedBodyBytes) {
    text.resize(kLoggedBodyBytes);
    text += "...";
  }
  if (body.size() > kLoggedBodyBytes) text += " (" + std::to_string(body.size()) + " bytes)";
  return text;
}

void LogAnswer(const WebRequest& request, const WebResult& result) {
  // A secret request may carry its secret in the address (a payment page is
  // handed the login token there): log only the address without its query.
  std::string url = request.options.secret ? request.url.substr(0, request.url.find('?')) : request.url;
  std::string line = request.method + " " + url + " -> ";
  if (result.isNetworkError) line += "network error: " + result.error;
  else line += std::to_string(result.status);
  if (!request.options.secret && !result.isNetworkError && !result.text.empty()) line += " " + LoggedBody(result.text);
  engine::Debug::Log(line);
}

}  // namespace platform
