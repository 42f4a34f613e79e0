/*
 * Splits marked-up text into runs that each carry one style. Parse walks the string once, with
 * stacks for colour and size and counters for bold and italic; ReadTag recognises a mark at a '<'
 * and NamedColor resolves its colour value. Strip joins the text of Parse's runs, while Escape and
 * Colored write strings for Parse to read. A tag that ReadTag rejects stays in the output as
 * ordinary characters.
 */
#include "engine/ui/RichText.h"

#include <cstdlib>

namespace engine {

namespace {

// Zero-width space: after a '<' it makes the bracket plain text.
constexpr std::string_view kBreak = "\xE2\x80\x8B";

// One pair of quotes comes off before the '#' test, so a quoted hex value reads like a bare one.
// Names match exactly, in lower case; an unknown name gives nullopt, which leaves the whole tag as
// text.
std::optional<Color> NamedColor(std::string_view v) {
  if (!v.empty() && v.front() == '"' && v.size() >= 2 && v.back() == '"') v = v.substr(1, v.size() - 2);
  if (!v.empty() && v.front() == '#') return Color::FromHtml(v);
  struct N { const char* name; Color c; };
  static const N names[] = {{"red", Color::red()},       {"green", Color(0, 0.5f, 0)},
                            {"blue", Color(0, 0, 1)},    {"white", Color::white()},
                            {"black", Color::black()},   {"yellow", Color(1, 1, 0)},
                            {"orange", Color(1, 0.65f, 0)}, {"grey", Color::grey()},
                            {"lime", Color(0, 1, 0)}};
  for (auto& n : names)
    if (v == n.name) return n.c;
  return std::nullopt;
}

struct Tag {
  enum Kind { ColorOpen, ColorClose, BoldOpen, BoldClose, ItalicOpen, ItalicClose, SizeOpen, SizeClose } kind;
  size_t length;  // including the brackets
  Color color;
  int size = 0;
};

// A recognised mark starting at text[i] == '<'.
std::optional<Tag> ReadTag(std::string_view text, size_t i) {
  // The nearest '>' ends the mark. In "a < b > c" the body is " b " with its spaces, which matches
  // nothing, so the '<' becomes text and Parse moves on by one character.
  size_t end = text.find('>', i);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(i + 1, end - i - 1);
  size_t len = end - i + 1;
  if (body == "b") return Tag{Tag::BoldOpen, len, {}};
  if (body == "/b") return Tag{Tag::BoldClose, len, {}};
  if (body == "i") return Tag{Tag::ItalicOpen, len, {}};
  if (body == "/i") return Tag{Tag::ItalicClose, len, {}};
  if (body == "/color") return Tag{Tag::ColorClose, len, {}};
  if (body == "/size") return Tag{Tag::SizeClose, len, {}};
  if (body.starts_with("color=")) {
    if (auto c = NamedColor(body.substr(6))) return Tag{Tag::ColorOpen, len, *c};
    return std::nullopt;
  }
  if (body.starts_with("size=")) {
    std::string num(body.substr(5));
    // Just one to four digits pass, so signs and units are refused and atoi cannot overflow: 9999
    // is the largest size.
    if (num.empty() || num.find_first_not_of("0123456789") != std::string::npos || num.size() > 4)
      return std::nullopt;
    Tag t{Tag::SizeOpen, len, {}};
    t.size = std::atoi(num.c_str());
    return t;
  }
  return std::nullopt;
}

}  // namespace

std::string RichText::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    out += ch;
    if (ch == '<') out += kBreak;
  }
  return out;
}

std::vector<RichText::Span> RichText::Parse(std::string_view text) {
  std::vector<Span> spans;
  std::vector<Color> colors;
  std::vector<int> sizes;
  int bold = 0, italic = 0;
  std::string run;
  // Emits the pending text under the style in force while it was read, so it has to run before a
  // mark changes that style. Empty runs are dropped, so adjacent marks make no empty spans.
  auto flush = [&] {
    if (run.empty()) return;
    Span s;
    s.text = std::move(run);
    run.clear();
    if (!colors.empty()) s.color = colors.back();
    s.bold = bold > 0;
    s.italic = italic > 0;
    s.size = sizes.empty() ? 0 : sizes.back();
    spans.push_back(std::move(s));
  };
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      if (text.substr(i + 1).starts_with(kBreak)) {  // escaped bracket
        run += '<';
        i += 1 + kBreak.size();
        continue;
      }
      if (auto tag = ReadTag(text, i)) {
        flush();
        switch (tag->kind) {
          case Tag::ColorOpen: colors.push_back(tag->color); break;
          // An unmatched close is swallowed without effect; otherwise the outer colour returns, as
          // red does after blue nested in red.
          case Tag::ColorClose: if (!colors.empty()) colors.pop_back(); break;
          case Tag::BoldOpen: ++bold; break;
          case Tag::BoldClose: if (bold) --bold; break;
          case Tag::ItalicOpen: ++italic; break;
          case Tag::ItalicClose: if (italic) --italic; break;
          case Tag::SizeOpen: sizes.push_back(tag->size); break;
          case Tag::SizeClose: if (!sizes.empty()) sizes.pop_back(); break;
        }
        i += tag->length;
        continue;
      }
    }
    run += text[i++];
  }
  flush();
  return spans;
}

std::string RichText::Strip(std::string_view text) {
  std::string out;
  for (auto& s : Parse(text)) out += s.text;
  return out;
}

// The text goes in unescaped, so marks inside it still work, and a colour close among them ends
// this colour early.
std::string RichText::Colored(std::string_view text, std::string_view htmlColor) {
  std::string out = "<color=";
  if (!htmlColor.starts_with('#')) out += '#';
  out += htmlColor;
  out += '>';
  out += text;
  out += "</color>";
  return out;
}

}  // namespace engine
