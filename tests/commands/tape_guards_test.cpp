/*
 * Tests the guards that keep the tape within its room. Once 998 lines are taken, ordinary keys
 * meet a box asking for a total or a clear, and a total still fits its SUB and TOT lines. Once a
 * total leaves no room for another, a second box asks only for a clear. Each test scripts keys
 * into a Calculator, where repeated("1+", n) puts n amount lines on the tape. It captures the
 * screen mid-script with look, then checks the tape count, line codes, review line and tones after
 * run.
 */
#include "commands/tape_guards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

// Boxes of the tape guards, as drawn from row 12, column 9.
const std::vector<std::string> nearly_full_box = double_box({
    " MAXIMUM TAPE ENTRIES REACHED  ",
    " PLEASE PRESS 'T' TO TOTAL OUT ",
    "    OR 'F8' TO CLEAR MACHINE   ",
});
const std::vector<std::string> full_box = double_box({
    " PLEASE PRESS 'F8' TO ",
    "  CLEAR THE MACHINE   ",
});

// The lines that are never added, the reference and the grand total, have room where an amount
// has: taken up to the 998th line, and met by the nearly-full box after it.
TEST(TapeGuards, LinesThatAreNotAddedHaveRoomWhereAnAmountHas) {
  // taken must leave exactly 998 lines, the last of kind code; guarded brings the key in when 998
  // lines already stand. For G, 995 amounts plus T's SUB and TOT make 997, so G is the 998th line,
  // while 996 amounts plus T leave G no room.
  struct RoomCase {
    const char* key;
    std::string taken;    // ends on the 998th line
    std::string guarded;  // its last key meets 998 lines
    TapeCode code;
  };
  const std::vector<RoomCase> cases = {
      {"#", repeated("1+", 997) + "5#", repeated("1+", 998) + "#", TapeCode::reference},
      {"G", repeated("1+", 995) + "TyG", repeated("1+", 996) + "TyG", TapeCode::grand_total},
  };
  for (const RoomCase& c : cases) {
    SCOPED_TRACE(c.key);
    Calculator taken;
    taken.type(c.taken).run();
    EXPECT_EQ(taken.m.tape_count, 998);
    EXPECT_EQ(taken.m.tape_code[998], c.code);
    EXPECT_TRUE(taken.con.tones.empty());

    // The box is read before Down answers it, and Down leaves the tape at 998, so the count shows
    // the refused key wrote nothing.
    Calculator guarded;
    std::string box;
    guarded.type(c.guarded);
    guarded.look([&](const CellScreen& s) { box = s.text(13, 10, 31); });
    guarded.press(keys::down).run();
    EXPECT_EQ(box, " MAXIMUM TAPE ENTRIES REACHED  ");
    EXPECT_EQ(guarded.m.tape_count, 998);
  }
}

TEST(TapeGuards, ThePlainAddThatReaches998IsTaken) {
  Calculator calc;
  calc.type(repeated("1+", 998)).run();
  EXPECT_EQ(calc.m.tape_count, 998);
  EXPECT_EQ(calc.m.total, 998);
  EXPECT_TRUE(calc.con.tones.empty());
}

TEST(TapeGuards, At998TheBoxKeepsRoomForTheTotal) {
  Calculator calc;
  std::vector<std::string> box;
  std::uint8_t box_colour = 0;
  // The extra + meets the box, since 998 amount lines stand; the 5 typed next is swallowed by the
  // box.
  calc.type(repeated("1+", 998)).type("+");
  calc.look([&](const CellScreen& s) {
    box = box_at(s, nearly_full_box);
    box_colour = s.cell(13, 20).attr;
  });
  calc.type("5").type("t").run();  // the box drops the digit
  EXPECT_EQ(box, nearly_full_box);
  EXPECT_EQ(box_colour,
            attribute_of(calc.m.colours.box_text_colour, calc.m.colours.box_back_colour));
  EXPECT_EQ(calc.con.tones, std::vector<Tone>(1, beep));

  const Machine& m = calc.m;
  EXPECT_EQ(m.tape_count, 1000);
  EXPECT_EQ(m.tape_code[999], TapeCode::subtotal);
  EXPECT_EQ(m.tape_code[1000], TapeCode::total);
  EXPECT_EQ(m.tape_value[999], 998);
  EXPECT_EQ(m.tape_value[1000], 998);
  EXPECT_EQ(m.group_start, 1001);
  EXPECT_EQ(m.group_decimals[1001], 0);
  EXPECT_EQ(calc.text(5, 24, 22), "TOT " + field("998 "));
  EXPECT_EQ(box_at(calc.con.screen, nearly_full_box)[1].find("MAXIMUM"), std::string::npos);
}

TEST(TapeGuards, At998TotalsWithoutAsking) {
  Calculator calc;
  calc.type(repeated("1+", 998)).type("T").run();
  EXPECT_EQ(calc.m.tape_count, 1000);
  EXPECT_EQ(calc.m.total_taken, 1);
  EXPECT_TRUE(calc.con.tones.empty());
}

// The guards stand before every ordinary key, digits included; the box gives back the screen.
TEST(TapeGuards, At998EveryOrdinaryKeyMeetsTheBox) {
  // Digits, operators, S, m and Tab all pass through the guard, so each one opens the same box.
  for (const std::string key : {"+", "-", "5", ".", "S", "*", "=", "m", "\t"}) {
    SCOPED_TRACE(key);
    Calculator calc;
    CellScreen before;
    std::vector<std::string> box;
    // 997 ones and a 2 make 998 lines; the screen saved here must come back once the box closes.
    calc.type(repeated("1+", 997) + "2+").look([&](const CellScreen& s) { before = s; });
    calc.press(key).look([&](const CellScreen& s) { box = box_at(s, nearly_full_box); });
    calc.press(keys::down).run();  // Down, with nothing scrolled back, only beeps
    EXPECT_EQ(box, nearly_full_box);
    EXPECT_EQ(calc.m.tape_count, 998);
    // One beep comes from the box and one from Down, which has nothing to scroll back to.
    EXPECT_EQ(calc.con.tones, std::vector<Tone>(2, beep));
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(calc.text(row, 1, 80), before.text(row, 1, 80)) << "row " << row;
    }
  }
}

// Scrolling and l act before the guards, so at 998 or 1000 lines they neither beep nor open a box.
TEST(TapeGuards, KeysBeforeTheGuardsStillAct) {
  Calculator calc;
  calc.type(repeated("1+", 998)).press({keys::up, keys::up}).type("l").run();
  EXPECT_EQ(calc.m.review_line, 0);
  EXPECT_TRUE(calc.con.tones.empty());

  Calculator full;
  full.type(repeated("1+", 998)).type("T").press({keys::page_up, keys::page_up, keys::page_down});
  full.run();
  EXPECT_EQ(full.m.review_line, 996);
  EXPECT_TRUE(full.con.tones.empty());
}

TEST(TapeGuards, TheBoxesAnswerTheirKeys) {
  struct Case {
    std::string name;
    int fill;
    std::vector<std::string_view> keys;
    int lines;
    int review_line;
  };
  // A count of 0 means F8 emptied the tape; a review line other than 0 means Up stepped back into
  // the tape.
  const Case cases[] = {
      {"nearly full, F8 clears at once", 998, {"+", keys::f8}, 0, 0},
      {"nearly full, Up scrolls back", 998, {"+", keys::up}, 998, 997},
      {"full, T is dropped, F8 clears", 1000, {"5", "T", "t", keys::f8}, 0, 0},
      {"full, T meets the box", 1000, {"T", keys::f8}, 0, 0},
      {"full, Up scrolls back", 1000, {"5", keys::up}, 1000, 999},
      {"full, P prints", 1000, {"5", "p"}, 1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calculator calc;
    // A fill of 1000 is reached by 998 amounts and a T, whose SUB and TOT lines take 999 and 1000.
    calc.type(repeated("1+", c.fill == 1000 ? 998 : c.fill));
    if (c.fill == 1000) calc.type("T");
    for (const auto& key : c.keys) calc.press(key);
    calc.run();
    EXPECT_EQ(calc.m.tape_count, c.lines);
    EXPECT_EQ(calc.m.review_line, c.review_line);
  }
}

TEST(TapeGuards, WhenFullTheBoxAsksForAClear) {
  Calculator calc;
  std::vector<std::string> box;
  calc.type(repeated("1+", 998)).type("T").type("7");
  calc.look([&](const CellScreen& s) { box = box_at(s, full_box); });
  calc.press(keys::f8).type("4+").run();
  EXPECT_EQ(box, full_box);
  EXPECT_EQ(calc.m.tape_count, 1);
  EXPECT_EQ(calc.m.tape_value[1], 4);
}

// A total taken at 997 lines leaves 999: no room for another SUB and TOT.
TEST(TapeGuards, After999LinesTheTapeIsFull) {
  // 997 amounts and a total leave 999 lines. A further total needs two lines, so both T and a
  // digit meet the full box, and the closing T is dropped.
  for (const std::string& key : {std::string("T"), std::string("5")}) {
    SCOPED_TRACE(key);
    Calculator calc;
    std::vector<std::string> box;
    calc.type(repeated("1+", 997)).type("T").type("y").press(key);
    calc.look([&](const CellScreen& s) { box = box_at(s, full_box); });
    calc.type("T").run();
    EXPECT_EQ(box, full_box);
    EXPECT_EQ(calc.m.tape_count, 999);
    EXPECT_EQ(calc.m.tape_code[999], TapeCode::total);
    EXPECT_EQ(calc.m.group_start, 1000);
  }
}

// End leads to the exit question only while the tape is nearly full or full.
TEST(TapeGuards, EndAsksToLeaveOnlyWhenTheTapeIsFull) {
  struct Case {
    int fill;
    bool asks;
  };
  // The 5-line case must exit at once on End. At 998 or 1000 lines, End asks first, and y answers
  // it.
  for (const Case c : {Case{5, false}, Case{998, true}, Case{1000, true}}) {
    SCOPED_TRACE(c.fill);
    Calculator calc;
    std::string question;
    calc.type(repeated("1+", std::min(c.fill, 998)));
    if (c.fill == 1000) calc.type("T");
    calc.press(keys::end).look([&](const CellScreen& s) { question = s.text(13, 10, 34); });
    calc.type("y").run();
    EXPECT_EQ(question == "  SURE YOU WISH TO EXIT (Y/N)?  N ", c.asks) << question;
    // Leaving clears the screen, face and all.
    EXPECT_EQ(calc.con.screen.cell(4, 23).ch == 180, !c.asks);
  }
}

}  // namespace
}  // namespace quelbex::testing
