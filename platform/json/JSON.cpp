/*
 * Turns JSON text into a flat, index-linked tree and converts its values on request. The parser's
 * events drive Builder, which appends nodes to a Doc; a JSONNode is a shared pointer to that Doc
 * plus an index, so a handle keeps the whole document alive. Lookups that miss inside a document
 * return index 0, the missing node, so chains of lookups need no checks. Scalars stay as text
 * until an As or Try call parses them. Handles on one document share its failure flag, which even
 * const conversions write, so use from several threads needs outside locking.
 */
#include "platform/json/JSON.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {

namespace json_detail {
// Links are indexes rather than pointers because Doc::nodes reallocates while it grows. The root
// and array elements have an empty key.
struct Node {
  JSONNode::Type type = JSONNode::Type::Missing;
  uint32_t first = 0;  // containers: their children in Doc::kids[first .. first+count)
  uint32_t count = 0;
  std::string text;    // string contents or number lexeme
  std::string key;     // the member name, for members of an object
};

// Nodes lie in the order their values begin, while each container's children form one unbroken run
// in kids, written when it closes. For [1,[2]] the nodes are 1 outer, 2 "1", 3 inner, 4 "2". The
// inner array closes first, so kids is 4,2,3: inner has first 0 and count 1, outer has first 1 and
// count 2.
struct Doc {
  std::vector<Node> nodes;      // nodes[0] is the missing node
  std::vector<uint32_t> kids;
  bool parsed = false;
  mutable bool conversionFailed = false;
};
}  // namespace json_detail

using json_detail::Doc;
using json_detail::Node;
using Type = JSONNode::Type;

namespace {

// Builds the tree straight from the parser's events, keeping number lexemes.
class Builder : public nlohmann::json_sax<nlohmann::json> {
 public:
  // Must come before the first event, so that the root lands at index 1, where JSON::Parse expects
  // it.
  explicit Builder(Doc& d) : d_(d) {
    d_.nodes.emplace_back();  // the missing node
  }
  bool null() override { return Leaf(Type::Null, {}); }
  bool boolean(bool v) override { return Leaf(Type::Bool, v ? "true" : "false"); }
  bool number_integer(number_integer_t v) override { return Leaf(Type::Number, std::to_string(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Leaf(Type::Number, std::to_string(v)); }
  // Integers too large for 64 bits also arrive here, so their digits survive as text.
  bool number_float(number_float_t, const string_t& lexeme) override { return Leaf(Type::Number, lexeme); }
  bool string(string_t& v) override { return Leaf(Type::String, std::move(v)); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(Type::Object); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Type::Array); }
  bool end_array() override { return Close(); }
  // The key event precedes its value's event, so the name waits here until Add gives it to the
  // next node.
  bool key(string_t& k) override {
    pendingKey_ = std::move(k);
    return true;
  }
  // Returning false makes sax_parse report failure to JSON::Parse instead of throwing.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  uint32_t Add(Type t, std::string text) {
    uint32_t i = static_cast<uint32_t>(d_.nodes.size());
    Node& n = d_.nodes.emplace_back();
    n.type = t;
    n.text = std::move(text);
    // A container takes its name when it opens, before its own members' keys overwrite
    // pendingKey_.
    if (!open_.empty() && d_.nodes[open_.back()].type == Type::Object) n.key = std::move(pendingKey_);
    // Open calls Add before pushing the new container, so open_ still ends with the parent and the
    // child is listed there. The root has no parent and is listed nowhere.
    if (!open_.empty()) pending_[open_.size() - 1].push_back(i);
    return i;
  }
  bool Leaf(Type t, std::string text) {
    Add(t, std::move(text));
    return true;
  }
  bool Open(Type t) {
    // The 513th nested container stops the parse, which also bounds the recursion in Dump.
    if (open_.size() >= kMaxDepth) return false;
    open_.push_back(Add(t, {}));
    if (pending_.size() < open_.size()) pending_.emplace_back();
    // A sibling closed earlier at this depth leaves its children in the reused vector.
    pending_[open_.size() - 1].clear();
    return true;
  }
  // Copies the collected children to kids in one go. Appending them as they arrive would mix them
  // with the runs of nested containers.
  bool Close() {
    Node& n = d_.nodes[open_.back()];
    auto& mine = pending_[open_.size() - 1];
    n.first = static_cast<uint32_t>(d_.kids.size());
    n.count = static_cast<uint32_t>(mine.size());
    d_.kids.insert(d_.kids.end(), mine.begin(), mine.end());
    open_.pop_back();
    return true;
  }
  static constexpr size_t kMaxDepth = 512;
  Doc& d_;
  std::vector<uint32_t> open_;
  // children collected per open level; the vectors are reused across siblings
  std::vector<std::vector<uint32_t>> pending_;
  std::string pendingKey_;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Recursive writer for ToString. Numbers and booleans go out as their stored text; strings and
// keys are escaped again by nlohmann, whose replace handler substitutes invalid UTF-8 where the
// default would throw.
void Dump(const Doc& d, uint32_t i, std::string& out) {
  const Node& n = d.nodes[i];
  switch (n.type) {
    case Type::Missing: return;
    case Type::Null: out += "null"; return;
    case Type::Bool:
    case Type::Number: out += n.text; return;
    case Type::String: out += nlohmann::json(n.text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); return;
    case Type::Array:
    case Type::Object: {
      bool obj = n.type == Type::Object;
      out.push_back(obj ? '{' : '[');
      for (uint32_t k = 0; k < n.count; ++k) {
        if (k) out.push_back(',');
        uint32_t c = d.kids[n.first + k];
        if (obj) {
          out += nlohmann::json(d.nodes[c].key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
          out.push_back(':');
        }
        Dump(d, c, out);
      }
      out.push_back(obj ? '}' : ']');
      return;
    }
  }
}

}  // namespace

// The whole trimmed text must be consumed: " +1.5 " gives 1.5, but "1.5x" stops early and gives
// nullopt. from_chars takes no leading plus, hence its removal, and it does accept "inf" and
// "nan", hence the isfinite test.
std::optional<double> ParseNumber(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Tries an exact integer parse first, because a double cannot hold every integer above 2^53:
// "9007199254740993" would come back as ...992.
std::optional<int64_t> ParseWholeNumber(std::string_view text) {
  std::string_view t = Trim(text);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int64_t v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (!t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size()) return v;
  // "12.0" or "1e3": whole values written as decimals
  auto d = ParseNumber(text);
  // "1e3" stops the integer parse at the e and arrives here as 1000.0, while "12.5" fails the
  // floor test. The bound keeps the value inside int64, since casting a double beyond that range
  // is undefined.
  if (d && std::floor(*d) == *d && std::fabs(*d) < 9.2e18) return static_cast<int64_t>(*d);
  return std::nullopt;
}

JSONNode JSON::Parse(std::string_view text) {
  auto doc = std::make_shared<Doc>();
  try {
    Builder b(*doc);
    // The final true demands that nothing but whitespace follows the value, so "1 2" fails.
    doc->parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &b, nlohmann::json::input_format_t::json, true);
  } catch (...) {
    doc->parsed = false;
  }
  // Drops whatever was built before the error, so no half-read tree can be reached. Node 0 stays
  // because the returned handle points at it.
  if (!doc->parsed || doc->nodes.size() < 2) {
    doc->nodes.resize(1);
    doc->kids.clear();
    doc->parsed = false;
    return JSONNode(doc, 0);
  }
  return JSONNode(doc, 1);
}

Type JSONNode::type() const { return doc_ ? doc_->nodes[index_].type : Type::Missing; }

// Scans the members in order, so the cost grows with the object's size, and with duplicate keys
// the first one wins.
JSONNode JSONNode::operator[](std::string_view key) const {
  if (!doc_) return {};
  const Node& n = doc_->nodes[index_];
  if (n.type == Type::Object) {
    for (uint32_t k = 0; k < n.count; ++k) {
      uint32_t c = doc_->kids[n.first + k];
      if (doc_->nodes[c].key == key) return JSONNode(doc_, c);
    }
  }
  // Staying attached to the document, rather than returning a bare node, lets a failed conversion
  // of a missing key still set the document's flag.
  return JSONNode(doc_, 0);
}

// Also works on objects, giving the member's value at that position, in step with KeyAt.
JSONNode JSONNode::operator[](int index) const {
  if (!doc_) return {};
  const Node& n = doc_->nodes[index_];
  if ((n.type == Type::Array || n.type == Type::Object) && index >= 0 && static_cast<uint32_t>(index) < n.count)
    return JSONNode(doc_, doc_->kids[n.first + static_cast<uint32_t>(index)]);
  return JSONNode(doc_, 0);
}

int JSONNode::Count() const {
  if (!doc_) return 0;
  const Node& n = doc_->nodes[index_];
  return n.type == Type::Array || n.type == Type::Object ? static_cast<int>(n.count) : 0;
}

// A member whose value is null counts as present.
bool JSONNode::HasKey(std::string_view key) const { return !(*this)[key].IsMissing(); }

std::vector<std::string> JSONNode::Keys() const {
  std::vector<std::string> out;
  if (!IsObject()) return out;
  const Node& n = doc_->nodes[index_];
  for (uint32_t k = 0; k < n.count; ++k) out.push_back(doc_->nodes[doc_->kids[n.first + k]].key);
  return out;
}

// The view points into the document and is valid only while some handle keeps that document alive;
// the same holds for ValueView.
std::string_view JSONNode::KeyAt(int index) const {
  if (!IsObject() || index < 0 || index >= Count()) return {};
  const Node& n = doc_->nodes[index_];
  return doc_->nodes[doc_->kids[n.first + static_cast<uint32_t>(index)]].key;
}

std::string_view JSONNode::ValueView() const {
  if (!doc_) return {};
  const Node& n = doc_->nodes[index_];
  switch (n.type) {
    case Type::Null: return "null";
    case Type::Bool:
    case Type::Number:
    case Type::String: return n.text;
    default: return {};
  }
}

void JSONNode::Fail(bool* ok) const {
  if (ok) *ok = false;
  if (doc_) doc_->conversionFailed = true;
}

bool JSONNode::ConversionFailed() const { return doc_ && doc_->conversionFailed; }
void JSONNode::ClearConversionFailed() const {
  if (doc_) doc_->conversionFailed = false;
}
bool JSONNode::parsed() const { return doc_ && doc_->parsed; }

int64_t JSONNode::AsLong(bool* ok) const {
  if (ok) *ok = true;
  Type t = type();
  if (t == Type::Number || t == Type::String)
    if (auto v = ParseWholeNumber(ValueView())) return *v;
  Fail(ok);
  return 0;
}

int JSONNode::AsInt(bool* ok) const {
  if (ok) *ok = true;
  Type t = type();
  if (t == Type::Number || t == Type::String)
    if (auto v = ParseWholeNumber(ValueView()))
      if (*v >= std::numeric_limits<int>::min() && *v <= std::numeric_limits<int>::max()) return static_cast<int>(*v);
  Fail(ok);
  return 0;
}

// AsInt would mark the document on failure, so the flag is put back afterwards. A probe leaves no
// trace, yet a failure recorded earlier is kept.
std::optional<int> JSONNode::TryInt() const {
  bool ok;
  bool before = ConversionFailed();
  int v = AsInt(&ok);
  if (doc_) doc_->conversionFailed = before;
  return ok ? std::optional<int>(v) : std::nullopt;
}

double JSONNode::AsDouble(bool* ok) const {
  if (ok) *ok = true;
  Type t = type();
  if (t == Type::Number || t == Type::String)
    if (auto v = ParseNumber(ValueView())) return *v;
  Fail(ok);
  return 0;
}

std::optional<double> JSONNode::TryDouble() const {
  bool ok;
  bool before = ConversionFailed();
  double v = AsDouble(&ok);
  if (doc_) doc_->conversionFailed = before;
  return ok ? std::optional<double>(v) : std::nullopt;
}

// Parses directly to float instead of narrowing AsDouble: "1e39" is finite as a double but out of
// range here, so it fails rather than becoming infinity.
float JSONNode::AsFloat(bool* ok) const {
  if (ok) *ok = true;
  Type t = type();
  if (t == Type::Number || t == Type::String) {
    std::string_view s = Trim(ValueView());
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (!s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v)) return v;
  }
  Fail(ok);
  return 0;
}

// Words are tried before numbers, so a string may hold either: " TRUE " gives true, "0.0" false,
// "2" true. "yes" and null fail.
bool JSONNode::AsBool(bool* ok) const {
  if (ok) *ok = true;
  Type t = type();
  std::string_view s = Trim(ValueView());
  if (t == Type::Bool || t == Type::String) {
    // Only the input is lowered, so the word passed in must be lower case.
    auto eq = [&](const char* w) {
      size_t n = std::char_traits<char>::length(w);
      if (s.size() != n) return false;
      for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != w[i]) return false;
      return true;
    };
    if (eq("true")) return true;
    if (eq("false")) return false;
  }
  if (t == Type::Number || t == Type::String)
    if (auto v = ParseNumber(s)) return *v != 0;
  Fail(ok);
  return false;
}

std::string JSONNode::ToString() const {
  std::string out;
  if (doc_) Dump(*doc_, index_, out);
  return out;
}

}  // namespace platform
