#pragma once
// A form to post: fields kept in the order they were added. Without a file
// part it goes out URL-encoded, with one as multipart/form-data.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FormPart {
  std::string name;
  std::string value;  // text, or the file's bytes for a file part
  bool isFile = false;
  std::string fileName;
  std::string mimeType;
};

class Form {
 public:
  void AddField(std::string name, std::string value);
  void AddField(std::string name, const char* value) { AddField(std::move(name), std::string(value)); }
  void AddField(std::string name, int value);  // plain decimal
  void AddField(std::string name, long value);
  void AddField(std::string name, long long value);
  // A fractional number has no single text; format it (Fmt) and add that.
  void AddField(std::string name, float value) = delete;
  void AddField(std::string name, double value) = delete;
  void AddField(std::string name, bool value) = delete;
  void AddBinaryData(std::string fieldName, std::vector<uint8_t> bytes, std::string fileName = "file.dat",
                     std::string mimeType = "image/png");

  const std::vector<FormPart>& parts() const { return parts_; }
  bool multipart() const;
  bool empty() const { return parts_.empty(); }

  struct Encoded {
    std::string contentType;
    std::string body;
  };
  // The request body. `boundary` is only used for multipart; when empty a
  // random one is chosen that occurs in no part.
  Encoded Encode(std::string boundary = {}) const;

 private:
  std::vector<FormPart> parts_;
};

// Every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~) as %XX, so a typed
// value can never add or override a field.
std::string PercentEncode(std::string_view text);
std::string PercentDecode(std::string_view text);  // '+' reads as a blank

}  // namespace platform
