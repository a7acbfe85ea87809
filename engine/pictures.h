#pragma once

#include <string>
#include <string_view>

#include "engine/fixed_text.h"
#include "engine/rounding.h"

namespace quelbex {

// The text of a value under a picture: never longer than the longest picture.
using PictureText = FixedText<32>;

// Formats v under a number picture such as "#############,.##-", its decimals cut as the rounding
// has them (5/4, as every display shows a value, unless told). The text always has the length of
// the picture; a value whose digits do not fit (NaN and infinities included) gives "%" and the
// value in free form, blank-filled on the right.
std::string format_picture(double v, std::string_view picture);
void format_picture(double v, std::string_view picture, PictureText& text,
                    Rounding rounding = Rounding::five_four);

// Whether a value's integer digits are grouped in thousands: amounts and results are; a
// reference (an invoice number, a date) keeps its digits together.
enum class Grouping { thousands, none };

// The pictures of the program, by number of decimals d (0 to 12; other d are taken as the
// nearest of these). Without grouping, the "," of a picture is one more plain integer position.
// 18 characters: the value fields and tape window.
std::string_view display_picture(int d, Grouping grouping = Grouping::thousands);
// 19 characters: the printed tape.
std::string_view print_picture(int d, Grouping grouping = Grouping::thousands);
std::string_view entry_picture(int d);  // 14 characters: a result carried into the entry
std::string_view result_picture();      // 26 characters: the analysis of a result

}  // namespace quelbex
