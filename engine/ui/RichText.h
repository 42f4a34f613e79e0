#pragma once
// Rich-text marks: <color=#RRGGBB>..</color> (also #RRGGBBAA and a few colour
// names), <b>..</b>, <i>..</i> and <size=N>..</size>.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct RichText {
  struct Span {
    std::string text;
    std::optional<Color> color;  // none: the Text's own colour
    bool bold = false;
    bool italic = false;
    int size = 0;  // 0: the Text's own size
  };
  // Makes player-supplied text inert: every '<' that could open a mark is
  // replaced by a look-alike that no parser treats as markup, so the text reads
  // the same and cannot colour, resize or hide anything.
  static std::string Escape(std::string_view text);
  // The text without marks. Unknown or malformed tags stay as written, the
  // way a rich-text renderer leaves them.
  static std::string Strip(std::string_view text);
  // Runs of text with their styling, for drawing.
  static std::vector<Span> Parse(std::string_view text);
  // Wraps text in a colour mark.
  static std::string Colored(std::string_view text, std::string_view htmlColor);
};

}  // namespace engine
