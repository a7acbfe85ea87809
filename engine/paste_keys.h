#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quelbex {

// The keys that add the numbers of a pasted text: each number as it is typed (its digits and
// point, without the thousands commas), then "+", or "-" for a negative one; "12.50\n-3" gives
// "12.50+3-". Nothing when any piece between the white space is not a number.
std::optional<std::string> keys_of_paste(std::string_view text);

}  // namespace quelbex
