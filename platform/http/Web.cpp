#include "platform/http/Web.h"

#include <algorithm>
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

constexpr size_t kLoggedBodyBytes = 1024;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The index just past the string that opens at `at` (a quote), or the end.
size_t StringEnd(std::string_view s, size_t at) {
  for (size_t i = at + 1; i < s.size(); ++i) {
    if (s[i] == '\\') ++i;
    else if (s[i] == '"') return i + 1;
  }
  return s.size();
}

// Whether the raw string content (escapes as written) names a personal
// field. Escapes are decoded, so "mob\u0069le" is still the mobile number.
bool Personal(std::string_view raw) {
  constexpr size_t kLongestKey = 16;
  char key[kLongestKey];
  size_t n = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (n == kLongestKey) return false;
    char c = raw[i];
    if (c == '\\' && i + 1 < raw.size()) {
      c = raw[++i];
      if (c == 'u') {
        if (i + 4 >= raw.size()) return false;
        int v = 0;
        for (int k = 1; k <= 4; ++k) {
          int d = HexDigit(raw[i + k]);
          if (d < 0) return false;
          v = v * 16 + d;
        }
        if (v > 0x7F) return false;  // every personal key is ASCII
        c = static_cast<char>(v);
        i += 4;
      }
    }
    key[n++] = c;
  }
  const std::string_view k(key, n);
  for (std::string_view p : kPersonalKeys)
    if (p == k) return true;
  return false;
}

// The index just past the JSON value that starts at `at`: a string, a whole
// object or array (nesting counted, never recursed), or a bare scalar.
size_t ValueEnd(std::string_view s, size_t at) {
  if (at >= s.size()) return at;
  if (s[at] == '"') return StringEnd(s, at);
  if (s[at] == '{' || s[at] == '[') {
    size_t depth = 0;
    for (size_t i = at; i < s.size(); ++i) {
      const char c = s[i];
      if (c == '"') i = StringEnd(s, i) - 1;
      else if (c == '{' || c == '[') ++depth;
      else if ((c == '}' || c == ']') && --depth == 0) return i + 1;
    }
    return s.size();
  }
  size_t i = at;
  while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && !IsSpace(s[i])) ++i;
  return i;
}

size_t SkipSpace(std::string_view s, size_t i) {
  while (i < s.size() && IsSpace(s[i])) ++i;
  return i;
}

}  // namespace

std::string LoggedBody(std::string_view body) {
  // Bodies of file downloads are not text; note only their size.
  for (size_t i = 0; i < body.size() && i < 512; ++i)
    if (static_cast<unsigned char>(body[i]) < 9) return "(" + std::to_string(body.size()) + " bytes)";
  // One pass over the text, stopped once the kept kilobyte is full: a large
  // answer costs its first kilobyte, never a parse, and no nesting depth can
  // exhaust the stack. JSON loses its insignificant blanks; other text is
  // kept as it is.
  const size_t first = SkipSpace(body, 0);
  const bool json = first < body.size() && (body[first] == '{' || body[first] == '[');
  std::string text;
  text.reserve(kLoggedBodyBytes + 32);
  size_t i = 0;
  while (i < body.size() && text.size() <= kLoggedBodyBytes) {
    const char c = body[i];
    if (json && IsSpace(c)) {
      ++i;
    } else if (c == '"') {
      const size_t start = i;
      const size_t end = StringEnd(body, start);
      text.append(body.substr(start, std::min(end - start, kLoggedBodyBytes + 1 - text.size())));
      i = end;
      const bool closed = end - start >= 2 && body[end - 1] == '"';
      const size_t colon = SkipSpace(body, end);
      // a key: its value is masked whole, whatever it holds
      if (closed && colon < body.size() && body[colon] == ':' && Personal(body.substr(start + 1, end - start - 2))) {
        text += ":\"***\"";
        i = ValueEnd(body, SkipSpace(body, colon + 1));
      }
    } else {
      text += c;
      ++i;
    }
  }
  const bool cut = text.size() > kLoggedBodyBytes;
  if (cut) {
    size_t keep = kLoggedBodyBytes;
    // never half a UTF-8 character
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
    text.resize(keep);
    text += "...";
  }
  if (cut || body.size() > kLoggedBodyBytes) text += " (" + std::to_string(body.size()) + " bytes)";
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
