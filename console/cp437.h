#pragma once

#include <string>
#include <string_view>

// The code page 437 glyphs that the calculator draws with.
namespace quelbex::cp437 {

inline constexpr char enter_arrow = 17;  // left-pointing triangle
inline constexpr char up_arrow = 24;
inline constexpr char down_arrow = 25;
inline constexpr char single_vertical = static_cast<char>(179);
inline constexpr char single_t_left = static_cast<char>(180);
inline constexpr char single_to_double_left = static_cast<char>(181);
inline constexpr char double_t_left = static_cast<char>(185);
inline constexpr char double_vertical = static_cast<char>(186);
inline constexpr char double_top_right = static_cast<char>(187);
inline constexpr char double_bottom_right = static_cast<char>(188);
inline constexpr char single_top_right = static_cast<char>(191);
inline constexpr char single_bottom_left = static_cast<char>(192);
inline constexpr char single_t_up = static_cast<char>(193);
inline constexpr char single_t_right = static_cast<char>(195);
inline constexpr char single_horizontal = static_cast<char>(196);
inline constexpr char single_to_double_right = static_cast<char>(198);
inline constexpr char double_to_single_right = static_cast<char>(199);
inline constexpr char double_bottom_left = static_cast<char>(200);
inline constexpr char double_top_left = static_cast<char>(201);
inline constexpr char double_t_right = static_cast<char>(204);
inline constexpr char double_horizontal = static_cast<char>(205);
inline constexpr char double_single_up = static_cast<char>(207);
inline constexpr char double_single_down = static_cast<char>(209);
inline constexpr char double_single_cross = static_cast<char>(216);
inline constexpr char single_bottom_right = static_cast<char>(217);
inline constexpr char single_top_left = static_cast<char>(218);

// The Enter key as the boxes draw it: triangle, line and corner.
inline constexpr std::string_view enter_symbol = "\x11\xC4\xD9";

// A run of n copies of one glyph: a frame's edge, a row of blanks.
inline std::string repeat(char glyph, int n) {
  return std::string(static_cast<std::size_t>(n), glyph);
}

}  // namespace quelbex::cp437
