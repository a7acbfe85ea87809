/*
 * Tests the tape file: CSV with the header below and one row per tape line, giving the line
 * number, code, amount, decimals and shown text. Rows are written by a calculator that keeps a
 * tape file. read_tape_file turns text into a TapeReading whose lines load_tape puts back on a
 * Machine, recomputing sums, counts and decimals from the amounts. The tests also cover
 * spreadsheet quirks on reading and the fault text for each file that is not a tape; a fault
 * always leaves the lines empty.
 */
#include "engine/tape_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/machine.h"
#include "engine/tape.h"
#include "tests/support/harness.h"
#include "tests/support/invariants.h"

namespace quelbex::testing {
namespace {

// The header must match exactly, in lower case, as the first row.
const std::string header = "line,code,amount,decimals,shown\n";

// The tape file that the keys leave, on a calculator that keeps one.
std::string tape_file_after(const std::vector<std::string>& keys) {
  // The keys go to the calculator set up by keep_tape_file. After it runs, the text that reached
  // its tape file port is the result.
  Calculator calc;
  add_keys(calc.keep_tape_file(), keys);
  calc.run();
  return calc.con.tape_file_port.text;
}

TEST(TapeFile, OneRowForEachLine) {
  struct Case {
    std::vector<std::string> keys;
    std::string rows;
  };
  const std::string alt_r(keys::alt_r);
  const std::string alt_v(keys::alt_v);
  // Amounts are written as the shortest plain decimal with a leading minus. The shown field is the
  // display text, quoted when it contains a comma. A result such as 7/3 keeps its full double as
  // the amount but shows 6 decimals, while results rounded up or down store the rounded amount
  // itself. Row numbers start at 1 and follow the tape's line order.
  const Case cases[] = {
      {{"12+5+S"}, "1,,12,0,12\n2,,5,0,5\n3,SUB,17,0,17\n"},
      // The shortest plain decimal, the minus in front; the shown value is quoted when it holds a
      // comma.
      {{"1234.5-.5+"}, "1,,-1234.5,1,\"1,234.5-\"\n2,,0.5,1,0.5\n"},
      // Each group shows its own decimals: an amount keyed with none shows the group's.
      {{"1.5+2+Ty3+"}, "1,,1.5,1,1.5\n2,,2,1,2.0\n3,SUB,3.5,1,3.5\n4,TOT,3.5,1,3.5\n5,,3,0,3\n"},
      // The lines of every operation, each with its own decimals.
      {{"2*3=7/3=2X3=50%20="},
       "1,MU,2,0,2\n2,MU*,3,0,3\n3,MU=,6,0,6\n4,DI,7,0,7\n5,DI/,3,0,3\n"
       "6,DI=,2.3333333333333335,6,2.333333\n7,EX,2,0,2\n8,EX*,3,0,3\n9,EX=,8,0,8\n"
       "10,%,50,0,50\n11,%OF,20,0,20\n12,% =,10,0,10\n"},
      {{"4Q1O1I1N1R"},
       "1,SQ,4,0,4\n2,SQ=,2,0,2\n3,CO,1,0,1\n4,CO=,0.5403023058681398,6,0.540302\n"
       "5,SI,1,0,1\n6,SI=,0.8414709848078965,6,0.841471\n7,TN,1,0,1\n"
       "8,TN=,1.5574077246549023,6,1.557408\n9,AR,1,0,1\n10,AR=,0.7853981633974483,6,0.785398\n"},
      {{"5+Ty20231231#7+TyG"},
       "1,,5,0,5\n2,SUB,5,0,5\n3,TOT,5,0,5\n4,#,20231231,0,20231231\n5,,7,0,7\n6,SUB,7,0,7\n"
       "7,TOT,7,0,7\n8,GT,12,0,12\n"},
      // In hexadecimal mode the shown value is the hexadecimal text; the amount stays decimal.
      {{"H1F+2A-"}, "1,,31,0,1F\n2,,-42,0,2A-\n"},
      // Written after M, the same lines show in decimal.
      {{"H1F+M"}, "1,,31,0,31\n"},
      {{"A1234+A"}, "1,,12.34,2,12.34\n"},
      // The count before SUB, a rate, and the three lines of each tax.
      {{"K5+7+Ty"}, "1,,5,0,5\n2,,7,0,7\n3,NO.,2,0,2\n4,SUB,12,0,12\n5,TOT,12,0,12\n"},
      {{"8.25", alt_v, "100V108.25U"},
       "1,RT%,8.25,2,8.25\n2,TX,100,2,100.00\n3,TAX,8.25,2,8.25\n4,TX+,108.25,2,108.25\n"
       "5,TX,108.25,2,108.25\n6,TAX,8.25,2,8.25\n7,TX-,100,2,100.00\n"},
      // Results rounded up, then down.
      {{alt_r, "1/3=", alt_r, "2/3="},
       "1,DI,1,0,1\n2,DI/,3,0,3\n3,DI=,0.333334,6,0.333334\n"
       "4,DI,2,0,2\n5,DI/,3,0,3\n6,DI=,0.666666,6,0.666666\n"},
  };
  for (const Case& c : cases) {
    // The last key string in the message identifies the failing case.
    EXPECT_EQ(tape_file_after(c.keys), header + c.rows) << c.keys.back();
  }
}

// The tape read back is the tape keyed, with the same bookkeeping, registers and window; where
// the editor corrected it, its bookkeeping is the one that reading the corrected tape gives.
TEST(TapeFile, ReadsBackAsItWasKeyed) {
  struct Case {
    std::string name;
    std::vector<std::string> keys;
  };
  // The 998 "1+" amounts plus the lines that T closes with fill the tape toward its 1000-line
  // limit.
  const Case cases[] = {
      {"sub-total", {"12+5+S"}},
      {"groups with their own decimals", {"1.5+2+Ty3+4.25-S1+"}},
      {"hexadecimal lines", {"H1F+2A-C+SM"}},
      {"a carried third added three times", {"1/3=+1/3=+1/3=+"}},
      {"every operation", {"2*3=7/3=2X3=50%20=4Q1O1I1N1R9+"}},
      {"references and grand totals", {"5+Ty20231231#7+TyG3+TyG"}},
      {"add mode", {"A1234+5.5+99-A"}},
      {"1000 lines", {repeated("1+", 998) + "T"}},
      {"a correction in the open group",
       {"10+20+30+", std::string(keys::f9), "25.5+", std::string(keys::esc)}},
      {"a correction before a SUB line",
       {"10+20+S5+", std::string(keys::f9), std::string(keys::up), std::string(keys::up),
        std::string(keys::up), "0+", std::string(keys::esc)}},
      {"a correction of a closed group held by a grand total",
       {"10+20+TyG", std::string(keys::f9), std::string(keys::up), std::string(keys::up), "5+",
        std::string(keys::esc)}},
      {"a correction that takes a large amount away",
       {"999999999999+1+", std::string(keys::f9), "0+", std::string(keys::esc), ".5+"}},
      {"count lines", {"K5+7+S3+Ty4+S"}},
      {"a correction under a count line",
       {"K10+20+S", std::string(keys::f9), std::string(keys::up), std::string(keys::up), "5+",
        std::string(keys::esc), "1+"}},
      {"rates and taxes",
       {"8.25", std::string(keys::alt_v), std::string(keys::alt_v), "100V+19.99U1.005V", "12.5",
        std::string(keys::alt_v), "0.1V"}},
      {"results rounded up and down",
       {"8.25", std::string(keys::alt_v), std::string(keys::alt_r), "1/3=2/3=7.7V",
        std::string(keys::alt_r), "1/3=2/3=7.7U"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator keyed;
    add_keys(keyed, c.keys);
    keyed.run();
    // The keyed machine must be consistent before its file means anything; ASSERT ends the whole
    // test at the first broken case.
    ASSERT_EQ(broken_invariant(keyed.m, keyed.con.screen), "");
    EXPECT_EQ(broken_round_trip(keyed.m), "");

    // The whole program, started again on the file.
    Calculator again;
    // A fresh calculator reads the file and runs, so the check covers the whole program path
    // rather than read_tape_file alone.
    again.read_back(tape_file_text(keyed.m)).run();
    EXPECT_EQ(tape_difference(keyed.m, again.m), "");
    auto decimal = std::make_unique<Machine>(keyed.m);
    // The window is drawn from a copy set to decimal, leaving keyed.m untouched, so the read-back
    // window is expected in decimal whatever mode the keyed machine ended in.
    decimal->hex_mode = 0;
    const AreaImage window = window_drawn_from_tape(*decimal);
    EXPECT_EQ(again.con.save_area(2, 24, 4, 22).characters, window.characters);
  }
}

TEST(TapeFile, ReadingTakesWhatSpreadsheetsWrite) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<TapeLine> lines;
  };
  // Every reading case that has rows should give these two lines: amounts 12 and 5 with no
  // decimals.
  const std::vector<TapeLine> twelve_and_five = {{12, TapeCode::amount, 0},
                                                 {5, TapeCode::amount, 0}};
  // A byte-order mark, CR LF line ends, a missing final line end and fully quoted fields are all
  // accepted. The shown field is ignored even when it holds quotes, a comma or a line break.
  // Amounts may be "-5.", ".5" or "-0".
  const Case cases[] = {
      {"an empty file", "", {}},
      {"the header alone", header, {}},
      {"the header without its line end", "line,code,amount,decimals,shown", {}},
      {"CR LF line ends", "line,code,amount,decimals,shown\r\n1,,12,0,12\r\n2,,5,0,5\r\n",
       twelve_and_five},
      {"a byte-order mark", "\xEF\xBB\xBF" + header + "1,,12,0,12\n2,,5,0,5\n", twelve_and_five},
      {"no line end after the last row", header + "1,,12,0,12\n2,,5,0,5", twelve_and_five},
      {"every field quoted",
       "\"line\",\"code\",\"amount\",\"decimals\",\"shown\"\n"
       "\"1\",\"\",\"12\",\"0\",\"12\"\n\"2\",,5,0,\"5\"\"\"\n",
       twelve_and_five},
      {"the shown value is passed over", header + "1,,12,0,\"twelve, \r\nas said\"\n2,,5,0,\n",
       twelve_and_five},
      {"plain decimals",
       header + "1,,-5.,0,5-\n2,,.5,1,0.5\n3,,-0,0,0\n4,MU,0.125,3,0.125\n",
       {{-5, TapeCode::amount, 0},
        {0.5, TapeCode::amount, 1},
        {0, TapeCode::amount, 0},
        {0.125, TapeCode{'A'}, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TapeReading reading = read_tape_file(c.text);
    ASSERT_TRUE(reading.is_tape()) << reading.fault;
    ASSERT_EQ(reading.lines.size(), c.lines.size());
    for (std::size_t k = 0; k < c.lines.size(); ++k) {
      EXPECT_EQ(reading.lines[k].code, c.lines[k].code) << k;
      EXPECT_EQ(reading.lines[k].value, c.lines[k].value) << k;
      // A keyed "-0" must come back as zero without its sign bit set.
      EXPECT_FALSE(std::signbit(reading.lines[k].value) && reading.lines[k].value == 0) << k;
      EXPECT_EQ(reading.lines[k].decimals, c.lines[k].decimals) << k;
    }
  }
}

// A spreadsheet that changed an amount left the sums as they were: they are worked out again,
// the group's decimals are the most that its rows ask for, and a grand total follows its totals.
TEST(TapeFile, SumsAreWorkedOutAgainFromTheAmounts) {
  Machine m;
  load_tape(
      m, read_tape_file(header + "1,,10,0,10\n2,,2.25,2,2.25\n3,SUB,999,0,999\n4,,1,0,1\n"
                                 "5,SUB,0,0,0\n6,TOT,0,0,0\n7,GT,3,5,3\n8,,4,1,4.0\n9,SUB,0,0,0\n"
                                 "10,,0.5,0,1\n")
             .lines);
  EXPECT_EQ(m.tape_value[3], 12.25);
  EXPECT_EQ(m.tape_value[5], 1);
  EXPECT_EQ(m.tape_value[6], 13.25);
  EXPECT_EQ(m.tape_value[7], 13.25);
  EXPECT_EQ(line_decimals(m, 6), 2);
  EXPECT_EQ(m.tape_decimals[7], 2);  // the decimals of the totals it holds
  EXPECT_EQ(m.tape_value[9], 4);
  EXPECT_EQ(m.group_start, 7);
  EXPECT_EQ(m.running_decimals, 1);
  EXPECT_EQ(m.subtotal, 0.5);
  EXPECT_EQ(m.total, 4.5);
  EXPECT_EQ(m.subtotal_count, 3);
  EXPECT_EQ(m.journaled_lines, 10);
  EXPECT_FALSE(m.tape_changed);
}

// A count holds the amounts since the last total, whatever the file says: a row deleted in a
// spreadsheet leaves no count behind that no longer holds.
TEST(TapeFile, CountsAreWorkedOutAgainFromTheAmounts) {
  Machine m;
  load_tape(m, read_tape_file(header + "1,,10,0,10\n2,#,7,0,7\n3,NO.,5,0,5\n4,SUB,10,0,10\n"
                                       "5,TOT,10,0,10\n6,,1,0,1\n7,MU,2,0,2\n8,,0,0,0\n"
                                       "9,NO.,2.5,3,2.5\n10,SUB,1,0,1\n")
                   .lines);
  EXPECT_EQ(m.tape_value[3], 1);
  EXPECT_EQ(m.tape_value[9], 2);
  EXPECT_EQ(line_decimals(m, 9), 0);
}

TEST(TapeFile, AFileThatIsNoTapeIsRefused) {
  struct Case {
    std::string text;
    std::string fault;
  };
  const std::string row_1 = "1,,12,0,12\n";
  // Row numbers count the header as row 1, so the first tape line is row 2. The line number must
  // equal row - 1 exactly, so "01" is refused. Codes are case-sensitive and a blank code must be
  // empty. Amounts are plain decimals of at most 13 integer digits, decimals are whole numbers
  // from 0 to 12, and recomputed SUB sums obey the same 13-digit rule.
  const Case cases[] = {
      {"line,code,amount,decimals\n", "row 1 is not the header line,code,amount,decimals,shown"},
      {"Line,Code,Amount,Decimals,Shown\n",
       "row 1 is not the header line,code,amount,decimals,shown"},
      {"12\n", "row 1 is not the header line,code,amount,decimals,shown"},
      {header + "1,,12,0\n", "row 2 has 4 fields, not 5"},
      {header + "1,,12,0,12,\n", "row 2 has 6 fields, not 5"},
      {header + row_1 + "\n", "row 3 has 1 field, not 5"},
      {header + "1,,\"12,0,12\n", "row 2 has a field whose quotes are not closed"},
      {header + "1,,\"12\"x,0,12\n", "row 2 has a field whose quotes are not closed"},
      {header + row_1 + "3,,5,0,5\n", "row 3 has the line number \"3\" where 2 belongs"},
      {header + "01,,12,0,12\n", "row 2 has the line number \"01\" where 1 belongs"},
      {header + "1,XX,12,0,12\n", "row 2 has the code \"XX\", which no line has"},
      {header + "1,sub,12,0,12\n", "row 2 has the code \"sub\", which no line has"},
      {header + "1, ,12,0,12\n", "row 2 has the code \" \", which no line has"},
      {header + "1,,1e5,0,12\n", "row 2 has the amount \"1e5\", which is not a plain decimal"},
      {header + "1,,\"1,234.50\",0,12\n",
       "row 2 has the amount \"1,234.50\", which is not a plain decimal"},
      {header + "1,,,0,12\n", "row 2 has the amount \"\", which is not a plain decimal"},
      {header + "1,,+5,0,5\n", "row 2 has the amount \"+5\", which is not a plain decimal"},
      {header + "1,,.,0,5\n", "row 2 has the amount \".\", which is not a plain decimal"},
      {header + "1,,12345678901234,0,5\n",
       "row 2 has the amount \"12345678901234\", which has more than 13 integer digits"},
      {header + "1,,12,13,12\n", "row 2 has the decimals \"13\", which are not 0 to 12"},
      {header + "1,,12,-1,12\n", "row 2 has the decimals \"-1\", which are not 0 to 12"},
      {header + "1,,12,,12\n", "row 2 has the decimals \"\", which are not 0 to 12"},
      {header + "1,,12,2.0,12\n", "row 2 has the decimals \"2.0\", which are not 0 to 12"},
      {header + "1,,9999999999999,0,x\n2,,9999999999999,0,x\n3,SUB,0,0,x\n",
       "row 4 has a SUB line that comes to 19999999999998, which has more than 13 integer digits"},
      {header + row_1 + "2,TOT,12,0,12\n", "row 3 has a TOT line that does not follow a SUB line"},
      {header + row_1 + "2,GT,12,0,12\n",
       "row 3 has a GT line with no TOT line since the GT line before it"},
      {header + repeated("1,,1,0,1\n", 1) +
           [] {
             // Rows 2 to 1001 after row 1 make 1001 lines, one past the limit, so the fault names
             // row 1002.
             std::string rows;
             for (int line = 2; line <= 1001; ++line) rows += std::to_string(line) + ",,1,0,1\n";
             return rows;
           }(),
       "row 1002 is one more than the 1000 lines a tape holds"},
      {std::string(most_tape_file_bytes + 1, ' '),
       "it is larger than 4 MiB, far more than a tape of 1000 lines takes"},
  };
  for (const Case& c : cases) {
    const TapeReading reading = read_tape_file(c.text);
    EXPECT_EQ(reading.fault, c.fault) << c.text.substr(0, 120);
    // A refused file yields no lines at all, not the rows read before the fault.
    EXPECT_TRUE(reading.lines.empty());
  }
}

}  // namespace
}  // namespace quelbex::testing
