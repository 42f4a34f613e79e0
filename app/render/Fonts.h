#pragma once
// The fonts the window draws with, opened once per size: Roboto for text and
// Roboto Bold for titles (DejaVu Sans where Roboto is missing, and for any
// glyph Roboto lacks), and Material Icons for the icon code points.
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

namespace arena::render {

enum class Face { Regular, Bold, Fallback, FallbackBold, Icons };

class Fonts {
 public:
  Fonts() = default;
  ~Fonts();
  Fonts(const Fonts&) = delete;
  // Starts SDL_ttf and checks the text faces open; the reason when they do not.
  std::string Open();

  TTF_Font* Get(Face face, bool italic, int px);
  // The face that has `codepoint`: icons from the icon font, else the text
  // face, else its DejaVu fallback.
  Face FaceFor(uint32_t codepoint, bool bold, int px);

  static bool IsIcon(uint32_t codepoint) { return codepoint >= 0xE000 && codepoint <= 0xF8FF; }

 private:
  std::map<std::tuple<int, bool, int>, TTF_Font*> open_;
  bool started_ = false;
};

}  // namespace arena::render
