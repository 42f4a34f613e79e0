#pragma once
// A read-only JSON tree whose values are read as text and converted.
//
//   JSONNode root = JSON::Parse(body);
//   if (root["status"].Value() == "success")
//     for (int i = 0; i < root["row"].Count(); ++i) fee.push_back(root["row"][i]["entry_fee"].AsInt());
//
// Nothing here throws. A missing key or index gives an empty node (Value ""
// and 0 from every conversion); malformed text parses to an empty node. A
// number keeps its exact lexeme ("10.50" reads back as "10.50"), except that
// an integer "-0" reads as "0".
//
// Conversions accept a JSON number or a string holding one. AsInt wants a
// whole number in the int32 range ("12", 12, "12.0", 1e3); anything else gives
// 0 and sets the document's ConversionFailed flag (and *ok, when given).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace json_detail {
struct Doc;
}

class JSONNode {
 public:
  enum class Type : uint8_t { Missing, Null, Bool, Number, String, Array, Object };

  JSONNode() = default;
  JSONNode operator[](std::string_view key) const;
  JSONNode operator[](const char* key) const { return (*this)[std::string_view(key)]; }
  JSONNode operator[](int index) const;
  int Count() const;  // children of an array or object; 0 otherwise
  bool HasKey(std::string_view key) const;
  std::vector<std::string> Keys() const;  // an object's keys in document order
  std::string_view KeyAt(int index) const;  // an object's key by position

  Type type() const;
  bool IsMissing() const { return type() == Type::Missing; }
  bool IsNull() const { return type() == Type::Null; }
  bool IsArray() const { return type() == Type::Array; }
  bool IsObject() const { return type() == Type::Object; }
  bool IsNumber() const { return type() == Type::Number; }
  bool IsString() const { return type() == Type::String; }
  bool IsBool() const { return type() == Type::Bool; }

  // Text as sent: a string's contents, a number's lexeme, "true"/"false",
  // "null" for null, "" for missing nodes, arrays and objects.
  std::string Value() const { return std::string(ValueView()); }
  std::string_view ValueView() const;
  int AsInt(bool* ok = nullptr) const;
  int64_t AsLong(bool* ok = nullptr) const;
  float AsFloat(bool* ok = nullptr) const;
  double AsDouble(bool* ok = nullptr) const;
  // true/false, "true"/"false" (any case), or a number (non-zero is true).
  bool AsBool(bool* ok = nullptr) const;
  std::optional<int> TryInt() const;
  std::optional<double> TryDouble() const;

  // Compact JSON text of this node ("" for a missing one).
  std::string ToString() const;

  // Whether a conversion on any node of this document failed since Parse.
  bool ConversionFailed() const;
  void ClearConversionFailed() const;
  bool parsed() const;  // the document was well-formed JSON

 private:
  friend struct JSON;
  JSONNode(std::shared_ptr<json_detail::Doc> doc, uint32_t index) : doc_(std::move(doc)), index_(index) {}
  void Fail(bool* ok) const;
  std::shared_ptr<json_detail::Doc> doc_;
  uint32_t index_ = 0;
};

struct JSON {
  static JSONNode Parse(std::string_view text);
};

// Locale-independent number reading shared by the converters.
std::optional<int64_t> ParseWholeNumber(std::string_view text);
std::optional<double> ParseNumber(std::string_view text);

}  // namespace platform
