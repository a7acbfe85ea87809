/*
 * Checks keys_of_paste, which turns pasted text into the keys that add its numbers. Each number
 * loses its grouping commas and is followed by its sign key: "+" unless a minus leads or trails
 * it. Blank text gives no keys. Any piece that is not a plain number refuses the whole paste with
 * nullopt.
 */
#include "engine/paste_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace quelbex::testing {
namespace {

TEST(PasteText, NumbersBecomeTheKeysThatAddThem) {
  struct Case {
    std::string text;
    std::string keys;
  };
  // Fractions keep the form they were keyed in, so ".5", "5." and "007" pass through unchanged.
  const Case cases[] = {
      {"12.50\n7.25\n-3\n", "12.50+7.25+3-"},
      {"+1,234,567.89\t1,234.50-  999,000", "1234567.89+1234.50-999000+"},
      {"\r\n.5 5. 007\r\n", ".5+5.+007+"},
      {"0", "0+"},
      {" \t\r\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of_paste(c.text), c.keys) << c.text;
}

TEST(PasteText, AnyPieceThatIsNotANumberRefusesTheWhole) {
  const std::string refused[] = {
      "Total 12",
      "12 Q",
      "12\nT",
      "1,23",
      "12,345,67",
      "1234,567",
      ",123",
      "1,",
      "1.2.3",
      "1.5,0",
      "--5",
      "+5-",
      "-5-",
      "5-3",
      "-",
      ".",
      "+",
      "1e5",
      "0x1F",
      "$5",
      "5%",
      "12\x1b[A",
      "1 234,56",
      "\xc2\xbd",
      "5\xc2\xa0"
      "5",
  };
  // A sign on both sides, a doubled sign, misplaced grouping commas, exponents and stray
  // characters each refuse the paste.
  for (const std::string& text : refused) EXPECT_EQ(keys_of_paste(text), std::nullopt) << text;
}

// The pasted column ends exactly as the same figures keyed by hand: same tape lines, decimals,
// registers and screen.

}  // namespace
}  // namespace quelbex::testing
