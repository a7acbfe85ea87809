#include "screen/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scheme.h"
#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

TEST(Clock, TwelveHourForm) {
  struct Case {
    const char* clock;
    const char* shown;
  };
  const Case cases[] = {
      {"00:30:15", "12:30:15 am"},  // the hour after midnight reads 12
      {"09:59:59", " 9:59:59 am"}, {"11:59:59", "11:59:59 am"}, {"12:00:00", "12:00:00 pm"},
      {"13:05:09", " 1:05:09 pm"}, {"23:59:59", "11:59:59 pm"},
  };
  for (const Case& c : cases) EXPECT_EQ(twelve_hour_time(c.clock), c.shown) << c.clock;
}

TEST(Clock, ShowsDateAndTimeInTheDatePanel) {
  Calculator calc;
  calc.con.set_clock(1991, 7, 4, 13, 5, 9);
  calc.run();
  EXPECT_EQ(calc.text(3, 8, 8), "07-04-91");
  EXPECT_EQ(calc.text(5, 8, 11), " 1:05:09 pm");
  EXPECT_EQ(calc.attr(5, 8), 14 + 16 * 1);
}

TEST(Clock, MovesOnWhileIdleAndWhileABoxWaits) {
  Calculator calc;
  calc.con.set_clock(2026, 12, 31, 23, 59, 58);
  calc.wait(1).press(keys::f8).wait(2);  // the clear box stays open
  calc.run();
  EXPECT_EQ(calc.text(13, 10, 34), " SURE YOU WISH TO CLEAR (Y/N)?  N ");
  EXPECT_EQ(calc.text(5, 8, 11), "12:00:00 am");
  EXPECT_EQ(calc.text(3, 8, 8), "01-01-27");
}

// An idle second writes the time's cells and nothing else, so that the terminal has only those
// to look at; a new day writes the date's too.
TEST(Clock, AnIdleSecondWritesOnlyTheClock) {
  std::vector<std::string> written;
  auto note = [&written](const CellScreen& s) {
    std::string rows;
    for (int row = 1; row <= CellScreen::rows; ++row) {
      const CellScreen::Span& span = s.written(row);
      if (!span.empty()) {
        rows += std::to_string(row) + ":" + std::to_string(span.first) + "-" +
                std::to_string(span.last) + " ";
      }
    }
    written.push_back(rows);
  };
  Calculator calc;
  calc.con.set_clock(2026, 12, 31, 23, 59, 58);
  auto forget = [](Machine&, Console& con) { con.screen.forget_writes(); };
  calc.wait(1).act(forget).wait(1).look(note).act(forget).wait(1).look(note).wait(1).run();
  EXPECT_EQ(written, (std::vector<std::string>{"5:8-18 ", "3:8-15 5:8-18 "}));
}

TEST(Clock, DrawsOnlyWhenTheTimeChanged) {
  Machine m;
  MemoryConsole con;
  set_default_colours(m.colours);
  set_colour_scheme(m.colours);
  refresh_clock(m, con);
  con.set_colours(3, 4);
  con.screen.writescreenarea(5, 8, 1, 1, "X", "\x07");
  refresh_clock(m, con);  // same second: nothing drawn, colours left alone
  EXPECT_EQ(con.screen.cell(5, 8).ch, 'X');
  EXPECT_EQ(con.screen.current_attribute(), 3 + 16 * 4);
  ++con.now;
  refresh_clock(m, con);
  EXPECT_EQ(con.screen.cell(5, 8).ch, ' ');
  EXPECT_EQ(con.screen.current_attribute(), 14);  // the display colour on black after a redraw
}

}  // namespace
}  // namespace quelbex::testing

namespace quelbex::testing {
namespace {

// While the clock ticks the cursor stays where the waiting loop shows it.
TEST(Clock, LeavesTheCursorWhereItWaits) {
  Calculator calc;
  calc.wait(3).run();
  EXPECT_EQ(calc.con.screen.cursor_row(), 7);
  EXPECT_EQ(calc.con.screen.cursor_column(), 42);
  EXPECT_TRUE(calc.con.screen.cursor_visible());

  Calculator box;
  box.press(keys::f8).wait(3).run();
  EXPECT_EQ(box.con.screen.cursor_row(), 13);
  EXPECT_EQ(box.con.screen.cursor_column(), 42);
  EXPECT_TRUE(box.con.screen.cursor_visible());
}

}  // namespace
}  // namespace quelbex::testing
