#pragma once
// Material Icons as text: wherever these code points appear in a Text, the
// window draws them from the icon font, sized and coloured like the text
// around them. Dumps and scripts see them as the characters they are.
namespace engine::Icons {

inline constexpr const char* home = "\xEE\xA2\x8A";  // U+E88A
inline constexpr const char* trophy = "\xEE\xA8\xA3";  // U+EA23
inline constexpr const char* group = "\xEE\x9F\xAF";  // U+E7EF
inline constexpr const char* person = "\xEE\x9F\xBD";  // U+E7FD
inline constexpr const char* close = "\xEE\x97\x8D";  // U+E5CD
inline constexpr const char* back = "\xEE\x97\x84";  // U+E5C4
inline constexpr const char* wallet = "\xEE\xA1\x90";  // U+E850
inline constexpr const char* coin = "\xEE\x89\xA3";  // U+E263
inline constexpr const char* share = "\xEE\xA0\x8D";  // U+E80D
inline constexpr const char* copy = "\xEE\x85\x8D";  // U+E14D
inline constexpr const char* star = "\xEE\xA0\xB8";  // U+E838
inline constexpr const char* lock = "\xEE\xA2\x97";  // U+E897
inline constexpr const char* settings = "\xEE\xA2\xB8";  // U+E8B8
inline constexpr const char* heart = "\xEE\xA1\xBD";  // U+E87D
inline constexpr const char* pause = "\xEE\x80\xB4";  // U+E034
inline constexpr const char* play = "\xEE\x80\xB7";  // U+E037
inline constexpr const char* info = "\xEE\xA2\x8E";  // U+E88E
inline constexpr const char* apps = "\xEE\x97\x83";  // U+E5C3

}  // namespace engine::Icons
