#include "engine/tape_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/tape_lines.h"

// The tape file through the whole program: when it is written, and the tape it brings back at
// the next start.
namespace quelbex::testing {
namespace {

const std::string header = "line,code,amount,decimals,shown\n";

using Rows = std::vector<std::string>;

// The rows of the tape window as a user reads them: the code and the value, one blank between.
Rows window_rows(const CellScreen& s) {
  Rows rows;
  for (int row = 2; row <= 5; ++row) {
    std::string text;
    for (const char c : s.text(row, 24, 22)) {
      if (c != ' ' || (!text.empty() && text.back() != ' ')) text += c;
    }
    if (!text.empty() && text.back() == ' ') text.pop_back();
    rows.push_back(text);
  }
  return rows;
}

std::string tape_file_after(std::string_view keys) {
  Calculator calc;
  calc.keep_tape_file().type(keys).run();
  return calc.con.tape_file_port.text;
}

TEST(TapeComesBack, AsItWasLeft) {
  Calculator calc;
  calc.read_back(tape_file_after("12+5+S")).look([](const CellScreen& s) {
    EXPECT_EQ(window_rows(s), (Rows{"", "12", "5", "SUB 17"}));
    EXPECT_EQ(s.text(11, 3, 18), field("0 "));
    EXPECT_EQ(s.text(16, 3, 18), field("17 "));
  });
  calc.type("3+").run();
  // The first key clears nothing: the sub-total starts after the SUB line, the total goes on.
  EXPECT_EQ(window_rows(calc.con.screen), (Rows{"12", "5", "SUB 17", "3"}));
  EXPECT_EQ(calc.text(11, 3, 18), field("3 "));
  EXPECT_EQ(calc.text(16, 3, 18), field("20 "));
  EXPECT_TRUE(calc.con.tones.empty());
  // Only the new line goes to the journal.
  EXPECT_EQ(calc.con.journal_port.text, line("   ", "3 "));
}

// Lines of a group that a total closed are not in view: the window shows the open group alone,
// which scrolling, editing and the sub-total keep to.
TEST(TapeComesBack, WithNoClosedGroupInView) {
  Calculator calc;
  calc.read_back(tape_file_after("1.5+7+Ty3+4+5+6+7+")).look([](const CellScreen& s) {
    EXPECT_EQ(window_rows(s), (Rows{"4", "5", "6", "7"}));
    EXPECT_EQ(s.text(16, 3, 18), field("25 "));
  });
  calc.press({keys::home, keys::up}).type("S").run();
  EXPECT_EQ(window_rows(calc.con.screen), (Rows{"5", "6", "7", "SUB 25"}));
  EXPECT_EQ(calc.con.tones, std::vector<Tone>{beep});  // Home reached line 4; Up went no further

  Calculator closed;
  closed.read_back(tape_file_after("5+7+Ty")).look([](const CellScreen& s) {
    EXPECT_EQ(window_rows(s), (Rows{"", "", "", ""}));
  });
  closed.press({keys::up, keys::f9}).type("3+").run();
  EXPECT_EQ(window_rows(closed.con.screen), (Rows{"", "", "", "3"}));
  EXPECT_EQ(closed.con.tones, (std::vector<Tone>{beep, beep}));  // nothing to scroll or edit
}

// Whatever the last run left in the entry, the memory or the modes, a tape starts like any run.
TEST(TapeComesBack, IntoAMachineThatStartsAfresh) {
  Calculator calc;
  calc.m.add_mode = true;  // --add-mode
  calc.read_back(tape_file_after("5+7" + std::string(keys::f1) + "H7*")).run();
  EXPECT_EQ(entry_display(calc), empty_entry);
  EXPECT_EQ(calc.m.pending_op, Operation::none);
  EXPECT_EQ(calc.m.hex_mode, 0);
  EXPECT_EQ(calc.m.memory_value, 0);
  EXPECT_EQ(calc.text(21, 3, 18), field("0 "));
  EXPECT_EQ(calc.text(7, 24, 4), " ADD");
  EXPECT_EQ(window_rows(calc.con.screen), (Rows{"", "", "5", "MU 119"}));
}

TEST(TapeFileWrites, OnceForEachBurstOfKeysThatChangedTheTape) {
  std::string column;
  for (int k = 1; k <= 500; ++k) column += std::to_string(k) + "\n";
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    int writes;
    std::string text;
  };
  const std::string esc{keys::esc};
  const Case cases[] = {
      {"keys that change no line", {"123", idle, "L", idle}, 0, ""},
      {"a burst of amounts", {"1+2+3+"}, 1, "1,,1,0,1\n2,,2,0,2\n3,,3,0,3\n"},
      {"two bursts", {"1+", idle, "2+"}, 2, "1,,1,0,1\n2,,2,0,2\n"},
      // F8 empties the tape, and the file with it.
      {"a clear", {"12+", idle, std::string(keys::f8), "y"}, 2, ""},
      // A box that waits has the line in the file already; the answer changes nothing more.
      {"a question", {"12+T"}, 1, "1,,12,0,12\n"},
      {"a correction",
       {"10+", idle, std::string(keys::f9), std::string(keys::down), "5+", esc},
       2,
       "1,,5,0,5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    calc.keep_tape_file();
    for (const std::string& key : c.keys) {
      if (key.empty()) {
        calc.wait(1);
      } else if (keys::is_special(key)) {
        calc.press(key);
      } else {
        calc.type(key);
      }
    }
    calc.run();
    EXPECT_EQ(calc.con.tape_file_port.writes, c.writes);
    if (c.writes > 0) {
      EXPECT_EQ(calc.con.tape_file_port.text, header + c.text);
    }
  }

  // A pasted column of 500 figures is written once, when the program next waits.
  Calculator pasted;
  pasted.keep_tape_file().paste(column).run();
  EXPECT_EQ(pasted.m.tape_count, 500);
  EXPECT_EQ(pasted.con.tape_file_port.writes, 1);
  EXPECT_EQ(read_tape_file(pasted.con.tape_file_port.text).lines.size(), 500u);
}

}  // namespace
}  // namespace quelbex::testing
