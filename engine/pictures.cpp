#include "engine/pictures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/number_text.h"
#include "engine/rounding.h"

namespace quelbex {

namespace {

constexpr std::array<std::string_view, 13> display_pictures{
    "################,-", "##############,.#-", "#############,.##-", "############,.###-",
    "###########,.####-", "##########,.#####-", "#########,.######-", "########,.#######-",
    "#######,.########-", "######,.#########-", "#####,.##########-", "####,.###########-",
    "###,.############-"};

constexpr std::array<std::string_view, 13> print_pictures{
    "#################,-", "###############,.#-", "##############,.##-", "#############,.###-",
    "############,.####-", "###########,.#####-", "##########,.######-", "#########,.#######-",
    "########,.########-", "#######,.#########-", "######,.##########-", "#####,.###########-",
    "####,.############-"};

// The same pictures with "#" for ",": as many integer positions, no separators.
template <std::size_t width>
using PlainPictures = std::array<std::array<char, width>, 13>;

template <std::size_t width>
constexpr PlainPictures<width> without_separators(
    const std::array<std::string_view, 13>& pictures) {
  PlainPictures<width> plain{};
  for (std::size_t d = 0; d < pictures.size(); ++d) {
    for (std::size_t i = 0; i < width; ++i) {
      plain[d][i] = pictures[d][i] == ',' ? '#' : pictures[d][i];
    }
  }
  return plain;
}

constexpr PlainPictures<18> plain_display_pictures = without_separators<18>(display_pictures);
constexpr PlainPictures<19> plain_print_pictures = without_separators<19>(print_pictures);

constexpr std::array<std::string_view, 13> entry_pictures{
    "#############-", "###########.#-", "##########.##-", "#########.###-", "########.####-",
    "#######.#####-", "######.######-", "#####.#######-", "####.########-", "###.#########-",
    "##.##########-", "#.###########-", ".############-"};

constexpr std::string_view the_result_picture = "#############.############";

std::size_t picture_index(int d) {
  return static_cast<std::size_t>(std::clamp(d, 0, 12));
}

// What a picture asks for.
struct Layout {
  int integer_positions = 0;  // the "#" before the point, and the ","
  int decimals = 0;           // the "#" after the point
  bool grouping = false;      // a "," switches on thousands separators
  bool point = false;
  bool trailing_sign = false;  // a "-" at the very end
};

Layout read_picture(std::string_view picture) {
  Layout layout;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    const char c = picture[i];
    if (c == '#') {
      if (layout.point) {
        ++layout.decimals;
      } else {
        ++layout.integer_positions;
      }
    } else if (c == ',') {
      layout.grouping = true;
      ++layout.integer_positions;
    } else if (c == '.') {
      layout.point = true;
    } else if (c == '-' && i + 1 == picture.size()) {
      layout.trailing_sign = true;
    }
  }
  return layout;
}

// "%" and the value in free form: its shortest exponent form, with fewer digits where the
// field is narrow. The digits of a value too large for the picture never fit it plainly either.
void overflow_text(double v, std::size_t width, PictureText& text) {
  text.length = 0;
  text.add('%');
  if (std::isnan(v)) {
    text.add("NAN");
  } else if (std::isinf(v)) {
    text.add(v < 0 ? "-INF" : "INF");
  } else {
    NumberText free_form = scientific_text(v);
    for (int precision = 16; precision >= 0 && 1 + free_form.length > width; --precision) {
      free_form = scientific_text(v, precision);
    }
    text.add(free_form.view());
  }
  text.length = std::min(text.length, width);
  while (text.length < width) text.add(' ');
}

}  // namespace

std::string_view display_picture(int d, Grouping grouping) {
  const std::size_t i = picture_index(d);
  if (grouping == Grouping::none) {
    return {plain_display_pictures[i].data(), plain_display_pictures[i].size()};
  }
  return display_pictures[i];
}
std::string_view print_picture(int d, Grouping grouping) {
  const std::size_t i = picture_index(d);
  if (grouping == Grouping::none) {
    return {plain_print_pictures[i].data(), plain_print_pictures[i].size()};
  }
  return print_pictures[i];
}
std::string_view entry_picture(int d) {
  return entry_pictures[picture_index(d)];
}
std::string_view result_picture() {
  return the_result_picture;
}

void format_picture(double v, std::string_view picture, PictureText& text, Rounding rounding) {
  const std::size_t width = std::min(picture.size(), PictureText::capacity);
  const Layout layout = read_picture(picture);
  const int d = layout.decimals;

  // Round |v| to d decimals.
  CutDigits scaled;
  if (!std::isfinite(v) || !cut_digits(std::fabs(v), d, rounding, scaled)) {
    return overflow_text(v, width, text);
  }
  const int n = std::max(scaled.length - d, 0);  // integer digits; 0 for an integer part of 0
  // A value that rounds to zero shows no sign: 0.3 - 0.1 - 0.2 is not "0.0-".
  const bool negative = v < 0 && scaled.length > 0;

  // The integer part: its digits, grouped in threes when the separators fit, or a lone "0".
  const bool grouped = layout.grouping && n + n / 3 <= layout.integer_positions;
  int needed = grouped && n > 0 ? n + (n - 1) / 3 : n;
  if (n == 0 && layout.integer_positions > 0) needed = 1;
  if (negative && !layout.trailing_sign) ++needed;
  if (needed > layout.integer_positions) {
    return overflow_text(v, width, text);
  }

  text.length = 0;
  for (int i = needed; i < layout.integer_positions; ++i) text.add(' ');
  if (negative && !layout.trailing_sign) text.add('-');
  if (n == 0) {
    if (layout.integer_positions > 0) text.add('0');
  } else {
    for (int i = 0; i < n; ++i) {
      if (grouped && i > 0 && (n - i) % 3 == 0) text.add(',');
      text.add(scaled.digits[i]);
    }
  }
  if (layout.point) {
    text.add('.');
    // Decimals: exactly d of them, the zeros a short number leaves on the left included.
    for (int i = scaled.length - d; i < scaled.length; ++i)
      text.add(i < 0 ? '0' : scaled.digits[i]);
  }
  if (layout.trailing_sign) text.add(negative ? '-' : ' ');

  // A picture with characters of no meaning still gives a field of its own width.
  text.length = std::min(text.length, width);
  while (text.length < width) text.add(' ');
}

std::string format_picture(double v, std::string_view picture) {
  PictureText text;
  format_picture(v, picture, text);
  return std::string(text.view());
}

}  // namespace quelbex
