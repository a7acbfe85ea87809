#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

// Keys that no row of the dispatch names change nothing.
TEST(KeyLoop, UnknownKeysDoNothing) {
  Calculator before;
  before.run();
  Calculator calc;
  calc.press({"\b", "\t", "z", "Z", "~", " ", std::string_view("\0", 1), keys::left, keys::right,
              keys::end, alt_a})
      .run();
  EXPECT_TRUE(same_screen(calc.con.screen, before.con.screen));
  EXPECT_TRUE(calc.con.tones.empty());
}

// Enter does what "=" does, a PC keypad having no "=": the keypad's Enter and the main one both
// arrive as Enter, in either keypad mode. With nothing pending it does nothing, and right after a
// total it blanks the tape window as "=" does.
TEST(KeyLoop, EnterIsEquals) {
  for (const char* keys : {"2*4", "-9/4", "2X10", "15%200", "6*L", "", "5", "1+Ty"}) {
    SCOPED_TRACE(keys);
    Calculator equals;
    equals.type(keys).type("=").run();
    Calculator calc;
    calc.type(keys).press(keys::enter).run();
    EXPECT_TRUE(same_screen(calc.con.screen, equals.con.screen));
    EXPECT_EQ(calc.m.tape_count, equals.m.tape_count);
    EXPECT_EQ(calc.m.pending_op, Operation::none);
    EXPECT_TRUE(calc.con.tones.empty());
  }
  Calculator calc;
  calc.type("2*4").press(keys::enter).run();
  EXPECT_EQ(calc.m.tape_count, 3);
  EXPECT_EQ(calc.text(5, 24, 22), "MU= " + field("8 "));
  EXPECT_EQ(entry_display(calc), "            8 ");
}

// In a box Enter answers the box and goes no further: the operation waiting behind it still waits.
TEST(KeyLoop, EnterInABoxKeepsItsMeaning) {
  const std::pair<const char*, std::string_view> cases[] = {
      {"the question whether to leave", keys::esc},
      {"the question whether to clear", keys::f8},
      {"the printer box", "P"},
  };
  Calculator before;
  before.type("6*7").run();
  for (const auto& [what, opening] : cases) {
    SCOPED_TRACE(what);
    Calculator calc;
    calc.con.printer_port.fail_after = 0;  // put right before Enter, which tries again
    calc.type("6*7").press(opening);
    calc.act([&](Machine&, Console&) { calc.con.printer_port.fail_after = -1; });
    calc.press(keys::enter).run();
    EXPECT_TRUE(same_screen(calc.con.screen, before.con.screen));
    EXPECT_EQ(calc.m.pending_op, Operation::multiply);
    EXPECT_EQ(calc.m.tape_count, 1);
  }
}

TEST(KeyLoop, WaitsWithTheCursorOnTheEntry) {
  Calculator calc;
  calc.run();
  EXPECT_EQ(calc.con.screen.cursor_row(), 7);
  EXPECT_EQ(calc.con.screen.cursor_column(), 42);
  EXPECT_TRUE(calc.con.screen.cursor_visible());
  EXPECT_EQ(calc.con.screen.current_attribute(), 0 + 16 * 6);  // black on the display colour
}

// The idle loop sleeps once a second instead of spinning.
TEST(KeyLoop, IdleSleepsOncePerSecond) {
  Calculator calc;
  calc.wait(10).run();
  EXPECT_EQ(calc.con.waits, 10);
  EXPECT_EQ(calc.text(5, 8, 11), " 9:30:09 am");
}

// Nobody can see what a key would do while the window is too small for the face: every key and
// paste is dropped with a beep, and once the window is large enough the calculator goes on as if
// they had never been typed.
TEST(KeyLoop, KeysAreDroppedWhileTheWindowIsTooSmall) {
  Calculator untouched;
  untouched.type("72").run();
  Calculator calc;
  calc.type("7").shrink_window().type("5+").press({keys::f8, keys::esc, keys::up, keys::page_up});
  calc.paste("12").type("T").enlarge_window().type("2").run();
  EXPECT_TRUE(same_screen(calc.con.screen, untouched.con.screen));
  EXPECT_EQ(calc.con.tones, std::vector<Tone>(8, Tone{600, 0.3}));
  EXPECT_EQ(calc.m.tape_count, 0);
}

TEST(KeyLoop, ABoxTakesNoAnswerWhileTheWindowIsTooSmall) {
  Calculator calc;
  std::string question;
  calc.type("7+").press(keys::f8).shrink_window().type("y").press(keys::enter).enlarge_window();
  calc.look([&](const CellScreen& s) { question = s.text(13, 10, 34); }).type("n").run();
  EXPECT_EQ(question, " SURE YOU WISH TO CLEAR (Y/N)?  N ");
  EXPECT_EQ(calc.m.tape_count, 1);
}

}  // namespace
}  // namespace quelbex::testing
