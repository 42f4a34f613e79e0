#include "platform/http/Web.h"

namespace platform {

WebResult WebResult::Answer(long status, std::string body) {
  WebResult r;
  r.status = status;
  r.bytes.assign(body.begin(), body.end());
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

void LogAnswer(const WebRequest& request, const WebResult& result) {
  // A secret request may carry its secret in the address (a payment page is
  // handed the login token there): log only the address without its query.
  std::string url = request.options.secret ? request.url.substr(0, request.url.find('?')) : request.url;
  std::string line = request.method + " " + url + " -> ";
  if (result.isNetworkError) line += "network error: " + result.error;
  else line += std::to_string(result.status);
  if (!request.options.secret && !result.isNetworkError && !result.text.empty()) {
    // bodies of file downloads are not text; note only their size
    bool binary = false;
    for (size_t i = 0; i < result.text.size() && i < 512; ++i)
      if (static_cast<unsigned char>(result.text[i]) < 9) { binary = true; break; }
    if (binary) line += " (" + std::to_string(result.bytes.size()) + " bytes)";
    else line += " " + result.text;
  }
  engine::Debug::Log(line);
}

}  // namespace platform
