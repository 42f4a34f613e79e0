// The form encoder: names and values separated by NUL bytes; the url-encoded
// body must decode back to exactly the fields given, in order, and the
// multipart body must hold each part once.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/http/Form.h"

namespace {

std::string PercentDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else if (s[i] == '+') {
      out += ' ';
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> items;
  std::string cur;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      items.push_back(cur);
      cur.clear();
    } else {
      cur += static_cast<char>(data[i]);
    }
  }
  items.push_back(cur);
  std::vector<std::pair<std::string, std::string>> fields;
  platform::Form plain;
  for (size_t i = 0; i + 1 < items.size(); i += 2) {
    fields.emplace_back(items[i], items[i + 1]);
    plain.AddField(items[i], items[i + 1]);
  }
  platform::Form::Encoded enc = plain.Encode();
  // url-encoded: name=value pairs joined by '&'
  std::vector<std::pair<std::string, std::string>> back;
  if (!enc.body.empty()) {
    size_t start = 0;
    for (;;) {
      size_t amp = enc.body.find('&', start);
      std::string pair = enc.body.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
      size_t eq = pair.find('=');
      if (eq == std::string::npos) std::abort();
      back.emplace_back(PercentDecode(pair.substr(0, eq)), PercentDecode(pair.substr(eq + 1)));
      if (amp == std::string::npos) break;
      start = amp + 1;
    }
  }
  if (back != fields) std::abort();

  platform::Form multi = plain;
  multi.AddBinaryData("file", std::vector<uint8_t>(data, data + size), "profile_pic.png", "image/png");
  platform::Form::Encoded m = multi.Encode();
  const std::string boundary = m.contentType.substr(m.contentType.find("boundary=") + 9);
  if (boundary.empty()) std::abort();
  // The boundary never occurs inside a part.
  size_t seen = 0;
  for (size_t at = m.body.find("--" + boundary); at != std::string::npos; at = m.body.find("--" + boundary, at + 1)) ++seen;
  if (seen != fields.size() + 2) std::abort();
  return 0;
}
