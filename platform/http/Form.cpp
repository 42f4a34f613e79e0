/*
 * Turns an ordered list of parts into one request body plus the content type that describes it.
 * The Add calls append to the same list and Encode only reads it, so a form can be encoded more
 * than once. A single file part anywhere switches the whole body from percent-encoded pairs to
 * multipart, where the values are copied in raw between boundary lines.
 */
#include "platform/http/Form.h"

#include <random>

namespace platform {

void Form::AddField(std::string name, std::string value) {
  parts_.push_back({std::move(name), std::move(value), false, {}, {}});
}

void Form::AddField(std::string name, int value) { AddField(std::move(name), std::to_string(value)); }
void Form::AddField(std::string name, long value) { AddField(std::move(name), std::to_string(value)); }
void Form::AddField(std::string name, long long value) { AddField(std::move(name), std::to_string(value)); }

void Form::AddBinaryData(std::string fieldName, std::vector<uint8_t> bytes, std::string fileName,
                         std::string mimeType) {
  // The string is built from a range and so keeps its length: zero bytes inside a picture survive.
  parts_.push_back({std::move(fieldName), std::string(bytes.begin(), bytes.end()), true, std::move(fileName),
                    std::move(mimeType)});
}

bool Form::multipart() const {
  for (auto& p : parts_)
    if (p.isFile) return true;
  return false;
}

std::string PercentEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // The byte must be unsigned: as a negative char, c >> 4 would index before the table. Byte 0xE9
  // gives digits 14 and 9, so "%E9".
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

std::string PercentDecode(std::string_view text) {
  auto val = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size() &&
               val(text[i + 1]) >= 0 && val(text[i + 2]) >= 0) {
      // "%2B" gives 2 * 16 + 11 = 43, a plus sign, and skipping both digits keeps it from being
      // read again as a blank. A percent sign without two hex digits after it, as in "50%" or
      // "%zz", is kept as written.
      out.push_back(static_cast<char>(val(text[i + 1]) * 16 + val(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

namespace {
// Quotes and line breaks in a header parameter are escaped the way browsers
// do, so a name can never end its header early.
std::string HeaderParam(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '"') out += "%22";
    else if (c == '\r') out += "%0D";
    else if (c == '\n') out += "%0A";
    else out.push_back(c);
  }
  return out;
}

std::string RandomBoundary() {
  static const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::random_device rd;
  std::string b = "----arenaFormBoundary";
  for (int i = 0; i < 24; ++i) b.push_back(digits[rd() % 36]);
  return b;
}
}  // namespace

Form::Encoded Form::Encode(std::string boundary) const {
  Encoded e;
  // A form with no parts also takes this branch and yields an empty body.
  if (!multipart()) {
    e.contentType = "application/x-www-form-urlencoded";
    for (size_t i = 0; i < parts_.size(); ++i) {
      if (i) e.body.push_back('&');
      e.body += PercentEncode(parts_[i].name);
      e.body.push_back('=');
      e.body += PercentEncode(parts_[i].value);
    }
    return e;
  }
  // A boundary found inside a value would end that part early for the receiver, so random ones are
  // drawn until none clashes. A boundary passed in is used as given, so the caller must pick one
  // that occurs in no value.
  auto clashes = [&](const std::string& b) {
    for (auto& p : parts_)
      if (p.value.find(b) != std::string::npos) return true;
    return false;
  };
  if (boundary.empty()) {
    do boundary = RandomBoundary();
    while (clashes(boundary));
  }
  e.contentType = "multipart/form-data; boundary=" + boundary;
  for (auto& p : parts_) {
    e.body += "--" + boundary + "\r\n";
    e.body += "Content-Disposition: form-data; name=\"" + HeaderParam(p.name) + "\"";
    if (p.isFile) {
      e.body += "; filename=\"" + HeaderParam(p.fileName) + "\"\r\n";
      e.body += "Content-Type: " + HeaderParam(p.mimeType) + "\r\n";
    } else {
      e.body += "\r\n";
    }
    // The blank line ends the part's headers. The line break after the value belongs to the next
    // boundary, not to the value.
    e.body += "\r\n";
    e.body += p.value;
    e.body += "\r\n";
  }
  e.body += "--" + boundary + "--\r\n";
  return e;
}

}  // namespace platform
