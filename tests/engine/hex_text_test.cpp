/*
 * Tests both directions between numbers and hexadecimal register text: values become uppercase
 * digits followed by a sign place, with any fraction dropped toward zero, and thirteen-column
 * entry text reads back as its value.
 */
#include "engine/hex_text.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

// A negative value writes its magnitude's digits with "-" after them, so -26 and -26.9 both give
// 1A-.
TEST(HexText, ValueToHexText) {
  const std::pair<double, std::string_view> cases[] = {
      {255, "FF "},
      {-26, "1A-"},
      {0, "0 "},
      {10.9, "A "},
      {-26.9, "1A-"},
      {1099511627775, "FFFFFFFFFF "},
      {1e13 - 1, "9184E729FFF "},
  };
  for (const auto& [v, shown] : cases) {
    SCOPED_TRACE(v);
    EXPECT_EQ(value_to_hex(v), field(shown));
  }
}

TEST(HexText, EntryTextToValue) {
  const std::pair<std::string_view, double> cases[] = {
      {"           FF", 255},
      {"   FFFFFFFFFF", 1099511627775},
      // A carried result of eleven digits keeps its leading digit.
      {"  9184E729FFF", 1e13 - 1},
      {"             ", 0},
  };
  for (const auto& [text, v] : cases) {
    SCOPED_TRACE(text);
    // An all-blank register reads as zero.
    EXPECT_EQ(hex_to_value(text), v);
  }
}

}  // namespace
}  // namespace quelbex::testing
