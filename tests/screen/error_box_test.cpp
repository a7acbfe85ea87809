/*
 * Tests the error box that reports a refused entry or result: what it draws, which message it
 * picks, that it waits for one key with the clock stopped, and what closing it leaves behind. Each
 * test builds a Started calculator, which runs the program's own start-up against a console that
 * keeps a copy of the screen whenever a key is polled. The test then scripts keys and calls
 * show_error_box or key_loop. The copies let a test read the box while it is open, and the
 * console's final screen shows what closing it restored. Machine flags and pending_op are set by
 * hand to steer which message is chosen.
 */
#include "screen/error_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/key_loop.h"
#include "app/startup.h"
#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

// The scripted console that also keeps the screen as each key arrives, to see a box while it is
// open.
class WatchedConsole : public MemoryConsole {
 public:
  // One copy of the whole screen per key polled, in the order the keys arrive. Polls that return
  // an empty key add nothing, so an index here counts keys, not idle waits.
  std::vector<CellScreen> seen;

 protected:
  std::string poll_key() override {
    std::string key = MemoryConsole::poll_key();
    // The copy is taken before the caller acts on the key, so it shows the screen as that key
    // arrives.
    if (!key.empty()) seen.push_back(screen);
    return key;
  }
};

struct Started {
  Started() {
    // Members are built in declared order before this body runs, so the temporary directory
    // already exists here. Pointing XDG_CONFIG_HOME at it keeps start-up's configuration lookups
    // inside that directory.
    environment.set("XDG_CONFIG_HOME", directory.path().c_str());
    run_calculator(m, con);
    // Cleared after start-up so that the tests' later key_loop and show_error_box calls work on a
    // machine not marked as ended.
    m.program_ended = false;
  }
  TemporaryDirectory directory;
  Environment environment;
  WatchedConsole con;
  Machine m;
};

// True when every cell in rows top to top+height-1 and columns left to left+width-1 matches. For
// example, (12, 9, 4, 48) covers rows 12 to 15 and columns 9 to 56, exactly the box and its frame.
bool same_area(const CellScreen& a, const CellScreen& b, int top, int left, int height, int width) {
  for (int row = top; row < top + height; ++row) {
    for (int column = left; column < left + width; ++column) {
      if (!(a.cell(row, column) == b.cell(row, column))) return false;
    }
  }
  return true;
}

TEST(ErrorBox, ShowsTheMessageWaitsWithoutTheClockAndRestoresTheFace) {
  Started s;
  s.m.running_decimals = 2;
  // The twelfth digit is too large at 2 decimals; three quiet seconds pass, then any key.
  for (char c : std::string("111111111111")) s.con.script.emplace_back(1, c);
  // The three idle entries let seconds pass while the box is open. They are not recorded, so seen
  // holds 12 digits plus "Z" and "7", 14 screens.
  s.con.script.insert(s.con.script.end(), {idle, idle, idle, "Z", "7"});
  key_loop(s.m, s.con);

  ASSERT_EQ(s.con.seen.size(), 14u);
  const CellScreen& before = s.con.seen[11];  // as the refused digit arrives
  const CellScreen& open = s.con.seen[12];    // as the closing key arrives
  const CellScreen& after = s.con.screen;

  // 46 frame characters between the two corners make the box 48 columns wide, from column 9 to
  // column 56.
  const std::string line(46, static_cast<char>(205));
  EXPECT_EQ(open.text(12, 9, 48), static_cast<char>(201) + line + static_cast<char>(187));
  EXPECT_EQ(open.text(13, 9, 1), std::string(1, static_cast<char>(186)));
  EXPECT_EQ(error_box_row(open, 13), "          MAXIMUM ENTRY SIZE EXCEEDED         ");
  EXPECT_EQ(open.text(13, 56, 1), std::string(1, static_cast<char>(186)));
  EXPECT_EQ(error_box_row(open, 14), "     PRESS ANY KEY TO CLEAR AND TRY AGAIN     ");
  EXPECT_EQ(open.text(15, 9, 48), static_cast<char>(200) + line + static_cast<char>(188));
  const std::uint8_t box_attr =
      attribute_of(s.m.colours.box_text_colour, s.m.colours.box_back_colour);
  // Every cell of the box, frame and text alike, takes the box colour pair.
  for (int row = 12; row <= 15; ++row) {
    for (int column = 9; column <= 56; ++column) {
      ASSERT_EQ(open.cell(row, column).attr, box_attr) << row << "," << column;
    }
  }
  EXPECT_FALSE(open.cursor_visible());
  // Exactly one tone is recorded, the one sounded when the box opened.
  EXPECT_EQ(s.con.tones, (std::vector<Tone>{{600, 0.3}}));

  // The clock stood still while the box waited.
  EXPECT_EQ(open.text(5, 8, 8), before.text(5, 8, 8));

  // Closed: the covered cells are back in their old colours, the register is empty, and the
  // key that closed the box did nothing else: the next digit starts a new entry.
  EXPECT_TRUE(same_area(before, after, 12, 9, 4, 48));
  // Only the 7 shows, because the eleven accepted ones were cleared along with the refused
  // twelfth.
  EXPECT_EQ(entry_display(after), "            7 ");
  EXPECT_EQ(s.m.entry_int_digits, 1);
}

TEST(ErrorBox, AnyKeyClosesItWithoutActing) {
  const std::string_view keys[] = {keys::esc, keys::f8,    keys::f9,   keys::f10,  "P",
                                   "p",       keys::up,    keys::down, "+",        "T",
                                   "L",       keys::alt_c, "1",        keys::enter};
  // show_error_box is called directly and takes the first scripted key as its closing key, so
  // key_loop only ever sees "7". The negative sign and the pending multiply must both be gone
  // afterwards, and the single tone shows that the key raised no second error.
  for (const std::string_view key : keys) {
    Started s;
    s.m.entry_sign = -1;
    s.m.pending_op = Operation::multiply;
    s.con.script = {std::string(key), "7"};
    show_error_box(s.m, s.con);
    key_loop(s.m, s.con);
    // seen[0] is the screen as the closing key arrives, with the box still open.
    const CellScreen& first_seen = s.con.seen.at(0);
    SCOPED_TRACE(error_box_row(first_seen, 13));
    // With no flag set but an operation pending, the result message is chosen, as in the table
    // below.
    EXPECT_EQ(error_box_row(first_seen, 13), "         RESULT EXCEEDS MAXIMUM SIZE          ");
    // No confirmation, dialog or second box took the "7".
    EXPECT_EQ(entry_display(s.con.screen), "            7 ");
    EXPECT_EQ(s.m.pending_op, Operation::none);
    EXPECT_EQ(s.m.entry_sign, 1);
    EXPECT_EQ(s.con.tones.size(), 1u);
  }
}

// One case of the message choice: the four flags are tried in this order, then the pending
// operation decides.
struct Selectors {
  int overflow_total, fraction_exponent, negative_root, convert_decimals;
  Operation pending_op;
  std::string message;
};

TEST(ErrorBox, MessagesInTheirOrderOfChoice) {
  // Each row clears the flag that won the row above and keeps all later flags set, so a row passes
  // only if the first set flag outranks the rest. With all four clear, a pending operation gives
  // the result message and no operation gives the entry message.
  const Selectors cases[] = {
      {1, 1, 1, 1, Operation::multiply, "          MAXIMUM TOTAL SIZE EXCEEDED         "},
      {0, 1, 1, 1, Operation::multiply, "      CANNOT PROCESS FRACTIONAL EXPONENT      "},
      {0, 0, 1, 1, Operation::multiply, " CANNOT FIND SQUARE ROOT OF A NEGATIVE NUMBER "},
      {0, 0, 0, 1, Operation::multiply, "      CANNOT CONVERT VALUE WITH DECIMALS      "},
      {0, 0, 0, 0, Operation::percent, "         RESULT EXCEEDS MAXIMUM SIZE          "},
      {0, 0, 0, 0, Operation::none, "          MAXIMUM ENTRY SIZE EXCEEDED         "},
  };
  for (const Selectors& c : cases) {
    SCOPED_TRACE(c.message);
    Started s;
    s.m.overflow_total_flag = c.overflow_total;
    s.m.fraction_exponent_flag = c.fraction_exponent;
    s.m.negative_root_flag = c.negative_root;
    s.m.convert_decimals_flag = c.convert_decimals;
    s.m.pending_op = c.pending_op;
    s.con.script = {"x"};
    show_error_box(s.m, s.con);
    // A single scripted key closes the box, so exactly one screen is kept.
    ASSERT_EQ(s.con.seen.size(), 1u);
    EXPECT_EQ(error_box_row(s.con.seen[0], 13), c.message);
    // Only the selector that chose the message is reset.
    const bool by_overflow = c.overflow_total == 1;
    // These mirror the order of choice. In row two, overflow is 0 and fraction is 1, so
    // by_fraction is true: fraction_exponent_flag must drop to 0 while negative_root and
    // convert_decimals stay 1.
    const bool by_fraction = !by_overflow && c.fraction_exponent == 1;
    const bool by_root = !by_overflow && !by_fraction && c.negative_root == 1;
    const bool by_convert = !by_overflow && !by_fraction && !by_root && c.convert_decimals == 1;
    EXPECT_EQ(s.m.overflow_total_flag, by_overflow ? 0 : c.overflow_total);
    EXPECT_EQ(s.m.fraction_exponent_flag, by_fraction ? 0 : c.fraction_exponent);
    EXPECT_EQ(s.m.negative_root_flag, by_root ? 0 : c.negative_root);
    EXPECT_EQ(s.m.convert_decimals_flag, by_convert ? 0 : c.convert_decimals);
    // pending_op is cleared whichever message was shown.
    EXPECT_EQ(s.m.pending_op, Operation::none);
  }
}

}  // namespace
}  // namespace quelbex::testing
