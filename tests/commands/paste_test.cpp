#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

TEST(Paste, AColumnIsAddedAsIfTyped) {
  Calculator typed;
  typed.type("12.50+7.25+3-1234.50+1000-.5+").run();
  Calculator pasted;
  pasted.paste("12.50\n7.25\t-3\r\n+1,234.50  1,000- .5\n").run();

  EXPECT_TRUE(same_screen(pasted.con.screen, typed.con.screen));
  EXPECT_EQ(pasted.m.tape_count, 6);
  EXPECT_EQ(pasted.text(16, 3, 18), field("251.75 "));
  EXPECT_EQ(pasted.text(5, 28, 18), field("0.50 "));
  EXPECT_EQ(pasted.text(4, 28, 18), field("1,000.00-"));
  EXPECT_TRUE(pasted.con.tones.empty());
}

// A paste that is not all numbers, or that the terminal cut short, changes nothing: one beep.
TEST(Paste, RefusedWholeWithOneBeep) {
  const Paste refused[] = {{"Total 12"}, {"12 Q"}, {"5\n1,23\n"}, {"7", true}, {"", true}};
  for (const Paste& paste : refused) {
    SCOPED_TRACE(paste.text);
    Calculator before;
    before.type("4+").run();
    Calculator calc;
    calc.type("4+").paste(paste).run();
    EXPECT_TRUE(same_screen(calc.con.screen, before.con.screen));
    EXPECT_EQ(calc.m.tape_count, 1);
    EXPECT_EQ(calc.con.tones, (std::vector<Tone>{{600, 0.3}}));
  }
}

TEST(Paste, WhiteSpaceAloneDoesNothing) {
  Calculator calc;
  calc.paste(" \n\t ").run();
  EXPECT_EQ(calc.m.tape_count, 0);
  EXPECT_TRUE(calc.con.tones.empty());
}

// Only an empty entry with nothing pending, in decimal mode, takes a paste.
TEST(Paste, RefusedWhileKeyingOrWithAnOperationPending) {
  const std::pair<const char*, const char*> cases[] = {
      {"a figure keyed", "5"},
      {"a point keyed", "."},
      {"a minus keyed for the next figure", "-"},
      {"a multiplication waits", "5*"},
      {"a figure keyed after a result", "7*6=5"},
      {"hexadecimal mode", "H"},
  };
  for (const auto& [what, keys] : cases) {
    SCOPED_TRACE(what);
    Calculator before;
    before.type(keys).run();
    Calculator calc;
    calc.type(keys).paste("7").run();
    EXPECT_TRUE(same_screen(calc.con.screen, before.con.screen));
    EXPECT_EQ(calc.m.tape_count, before.m.tape_count);
    EXPECT_EQ(calc.m.entry_text, before.m.entry_text);
    EXPECT_EQ(calc.m.entry_sign, before.m.entry_sign);
    EXPECT_EQ(calc.con.tones.size(), 1u);
  }
}

// A result in the entry is a finished number, not a figure being keyed: the first pasted figure
// replaces it, with its own sign, and the result stays on the tape.
TEST(Paste, AResultInTheEntryGivesWayToIt) {
  Calculator calc;
  calc.type("-6*7=").paste("5\n-3\n").run();
  ASSERT_EQ(calc.m.tape_count, 5);
  EXPECT_EQ(calc.m.tape_value[3], -42);
  EXPECT_EQ(calc.m.tape_value[4], 5);
  EXPECT_EQ(calc.m.tape_value[5], -3);
  EXPECT_EQ(calc.text(16, 3, 18), field("2 "));
  EXPECT_EQ(entry_display(calc), empty_entry);
  EXPECT_TRUE(calc.con.tones.empty());
}

// A box keeps the screen and its keys to itself: a paste while it waits is refused with a beep,
// does not answer it, and is not kept for later.
TEST(Paste, RefusedWhileABoxIsOpen) {
  struct Case {
    const char* what;
    std::vector<std::string_view> opening;
    std::string message;  // at row 13, column 10
    std::size_t tones;    // with the refused paste
  };
  const Case cases[] = {
      {"clear confirmation", {keys::f8}, " SURE YOU WISH TO CLEAR (Y/N)?  N ", 1},
      {"total confirmation", {"T"}, " SURE YOU WISH TO TOTAL (Y/N)?  N ", 1},
      // At two decimals the twelfth whole digit is too large. This box closes on any key.
      {"error box", std::vector<std::string_view>(12, "9"),
       "          MAXIMUM ENTRY SIZE EXCEEDED         ", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Calculator calc;
    std::string shown;
    calc.type("0.01+");
    for (const std::string_view key : c.opening) calc.press(key);
    calc.paste("5").look([&](const CellScreen& s) { shown = s.text(13, 10, 46); }).type("n").run();
    EXPECT_EQ(shown.substr(0, c.message.size()), c.message);
    EXPECT_EQ(calc.con.tones.size(), c.tones);
    // N closed the box and did nothing else; the paste left nothing behind.
    EXPECT_NE(calc.text(13, 10, 46).substr(0, c.message.size()), c.message);
    EXPECT_EQ(calc.m.tape_count, 1);
    EXPECT_EQ(entry_display(calc), empty_entry);
  }
}

// Keying stops at the first key that beeps or opens a box; what was keyed before it stays.
TEST(Paste, StopsAtTheFirstRefusedKey) {
  // The thirteenth digit without a point beeps: 5 is added, twelve digits stay in the entry.
  Calculator beep;
  beep.paste("5 12345678901234 7").run();
  EXPECT_EQ(beep.m.tape_count, 1);
  EXPECT_EQ(beep.text(16, 3, 18), field("5 "));
  EXPECT_EQ(entry_display(beep), " 123456789012 ");
  EXPECT_EQ(beep.con.tones.size(), 1u);

  // At two decimals a twelfth whole digit of the total does not fit: the error box opens on 7's
  // "+", waits for a key of the user's, and 4 is never keyed.
  Calculator box;
  std::string message;
  box.paste("0.01 99999999999 7 4")
      .look([&](const CellScreen& s) { message = error_box_row(s, 13); })
      .type("x")
      .run();
  EXPECT_EQ(message, "          MAXIMUM TOTAL SIZE EXCEEDED         ");
  EXPECT_EQ(box.m.tape_count, 2);
  EXPECT_EQ(box.text(16, 3, 18), field("99,999,999,999.01 "));
  EXPECT_EQ(entry_display(box), empty_entry);
}

// The tape guards take pasted keys as they take typed ones.
TEST(Paste, TheNearlyFullTapeBoxStopsIt) {
  Calculator calc;
  calc.type(repeated("1+", 997));
  calc.paste("1 2 3").run();
  EXPECT_EQ(calc.text(13, 10, 31), " MAXIMUM TAPE ENTRIES REACHED  ");
  EXPECT_EQ(calc.m.tape_count, 998);
  EXPECT_DOUBLE_EQ(calc.m.total, 998);
}

// The paste that the key decoder makes of a text that a terminal brackets.
Paste as_delivered(const std::string& text) {
  const std::string bytes = "\x1b[200~" + text + "\x1b[201~";
  std::size_t at = 0;
  const KeyDecoder::ByteReader read = [&](int) {
    return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : -1;
  };
  KeyDecoder decoder;
  EXPECT_EQ(decoder.next_key(read), keys::paste);
  return decoder.take_paste();
}

// A column of the given figures, each on a line of its own, blanks after the last one making up
// the given length.
std::string column(const std::string& figure, int figures, std::size_t length) {
  std::string text = repeated(figure + "\n", figures);
  text.resize(length, ' ');
  return text;
}

// A paste of up to 64 KiB is taken, every column that fits on a tape; a longer one is refused
// whole with one beep.
TEST(Paste, ALongColumnIsTakenUpTo64KiB) {
  struct Case {
    const char* what;
    std::string text;
    int lines;             // on the tape afterwards
    std::string subtotal;  // row 11, beside the box that may stand over the total
    bool nearly_full_box;
    std::size_t tones;  // the box's, or the refused paste's
  };
  const Case cases[] = {
      {"1,100 figures (8,800 bytes): the tape takes 998", column("1234.56", 1100, 8800), 998,
       "1,232,090.88 ", true, 1},
      {"900 figures in 64 KiB exactly", column("1.25", 900, 64 * 1024), 900, "1,125.00 ", false, 0},
      {"900 figures in a byte more", column("1.25", 900, 64 * 1024 + 1), 0, "0 ", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Calculator calc;
    calc.paste(as_delivered(c.text)).run();
    EXPECT_EQ(calc.m.tape_count, c.lines);
    EXPECT_EQ(calc.text(11, 3, 18), field(c.subtotal));
    EXPECT_EQ(calc.text(13, 10, 31) == " MAXIMUM TAPE ENTRIES REACHED  ", c.nearly_full_box);
    EXPECT_EQ(calc.con.tones.size(), c.tones);
  }
}

}  // namespace
}  // namespace quelbex::testing
