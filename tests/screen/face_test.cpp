/*
 * Checks the calculator's face after start-up: every character of every row, and the colour of
 * sample cells under each colour scheme. The screen is read back as UTF-8 so that its line-drawing
 * characters compare directly with the literal rows below. Colours are checked through five roles.
 * Each Scheme gives one attribute per role. The parameterized test optionally writes a colour
 * file, sets the console's monochrome flag, runs the calculator and compares each sample cell with
 * the attribute of its role. It also checks that the Alt-C hint on row 23 appears only under
 * colour schemes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"
#include "tests/support/screen_text.h"

namespace quelbex::testing {
namespace {

// The face as a user reads it after start-up at 09:30:00 on 12 December 2026.
const std::vector<std::string> expected_face = {
    "                      ┌──────────────────────┐                                  ",
    "╔═════════════════════╡                      ╞═══════════╤═════════════════════╗",
    "║      12-12-26       │                      │↑↓ = SCROLL│    Q U E L B E X    ║",
    "╟─────────────────────┤                      ├───────────┤ C A L C U L A T O R ║",
    "║       9:30:00 am    │                      │F9 = CHANGE│                     ║",
    "╠═════════════════════╪══════════════════════╪═══════════╧═════════════════════╣",
    "║                     │                  0   │                                 ║",
    "║    ┌─────────┐      └──────────────────────┘                 ┌─────┐  ┌─────┐║",
    "║    │SUB-TOTAL│      ┌─┐  ┌─┐  ┌─┐  ┌─┐  ┌───┐  ┌───┐  ┌───┐  │F1=ME│  │F5=M*│║",
    "║┌───┴─────────┴────┐ │1│  │2│  │3│  │+│  │cLe│  │sQr│  │cOs│  └─────┘  └─────┘║",
    "║│                0 │ └─┘  └─┘  └─┘  └─┘  └───┘  └───┘  └───┘  ┌─────┐  ┌─────┐║",
    "║└──────────────────┘ ┌─┐  ┌─┐  ┌─┐  ┌─┐  ┌───┐  ┌───┐  ┌───┐  │F2=M+│  │F6=M/│║",
    "║    ┌─────────┐      │4│  │5│  │6│  │-│  │Sub│  │eXp│  │sIn│  └─────┘  └─────┘║",
    "║    │  TOTAL  │      └─┘  └─┘  └─┘  └─┘  └───┘  └───┘  └───┘  ┌─────┐  ┌─────┐║",
    "║┌───┴─────────┴────┐ ┌─┐  ┌─┐  ┌─┐  ┌─┐  ┌───┐  ┌───┐  ┌───┐  │F3=M-│  │F7=/M│║",
    "║│                0 │ │7│  │8│  │9│  │*│  │Tot│  │Hex│  │taN│  └─────┘  └─────┘║",
    "║└──────────────────┘ └─┘  └─┘  └─┘  └─┘  └───┘  └───┘  └───┘  ┌─────┐  ┌─────┐║",
    "║    ┌─────────┐      ┌─┐  ┌─┐  ┌─┐  ┌─┐  ┌───┐  ┌───┐  ┌───┐  │F4=-M│  │F8=CM│║",
    "║    │ MEMORY  │      │%│  │0│  │=│  │/│  │Prt│  │dcM│  │aRt│  └─────┘  └─────┘║",
    "║┌───┴─────────┴────┐ └─┘  └─┘  └─┘  └─┘  └───┘  └───┘  └───┘  ┌──────────┐    ║",
    "║│                0 │                                          │F10=MaxDec│    ║",
    "║└──────────────────┘                                          └──────────┘    ║",
    "║  Press Esc To Quit                               Press Alt-C To Change Color ║",
    "╚══════════════════════════════════════════════════════════════════════════════╝",
    "                                                                                ",
};

TEST(Face, ShowsEveryCellOfTheCalculator) {
  Calculator calc;
  calc.run();
  // Screen rows are numbered from 1, so row r is compared with expected_face[r - 1]. All 25 rows
  // are checked, including the blank last one.
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(row_as_utf8(calc.con.screen, row), expected_face[static_cast<std::size_t>(row - 1)])
        << "row " << row;
  }
}

// The three colour roles at sample cells: outline, label and box.
struct RoleCells {
  int row;
  int column;
  const char* what;
  int role;  // 0 outline, 1 label, 2 box, 3 value field, 4 tape window
};
// Several cells per role, spread over the face. For example, both the display box corner and the
// last cell of row 23 must take the outline colour, and row 2, column 30 stands for the tape
// window.
constexpr RoleCells role_cells[] = {
    {1, 23, "display box corner", 0},
    {2, 1, "outer frame", 0},
    {24, 40, "bottom frame", 0},
    {23, 80, "last cell of row 23", 0},
    {9, 2, "frame side", 0},
    {9, 23, "key cap", 0},
    {9, 7, "SUB-TOTAL", 1},
    {10, 24, "key label 1", 1},
    {10, 45, "cLe label", 1},
    {3, 47, "scroll arrows", 1},
    {21, 65, "F10=MaxDec", 1},
    {3, 8, "date", 2},
    {5, 8, "time", 2},
    {3, 60, "title", 2},
    {5, 79, "title panel", 2},
    {23, 4, "help line", 2},
    {11, 19, "sub-total field", 3},
    {7, 42, "entry field", 3},
    {2, 30, "tape window", 4},
};

struct Scheme {
  const char* name;
  std::string colour_file;  // empty: none
  bool monochrome_display;
  // Attributes are text + 16 × background. So 14 + 16 * 1 is 30, colour 14 on colour 1, and 112 is
  // 0 + 16 * 7.
  std::uint8_t outline, label, box, value, tape;
  bool alt_c_hint;
  // Lets gtest name a failing case by its scheme name rather than printing its bytes.
  friend void PrintTo(const Scheme& s, std::ostream* os) { *os << s.name; }
};

class FaceColours : public ::testing::TestWithParam<Scheme> {};

TEST_P(FaceColours, EachRoleHasItsColour) {
  const Scheme& s = GetParam();
  Calculator calc;
  if (!s.colour_file.empty()) write_file("PALDRIN.CLR", s.colour_file);
  calc.con.monochrome = s.monochrome_display;
  calc.run();
  for (const RoleCells& c : role_cells) {
    // Indexed by the cell's role, 0 outline to 4 tape window, in the same order as the Scheme
    // fields.
    const std::uint8_t expected[] = {s.outline, s.label, s.box, s.value, s.tape};
    EXPECT_EQ(calc.attr(c.row, c.column), expected[c.role]) << c.what;
  }
  // When there is no hint, the 29 cells where it would stand must be blank.
  EXPECT_EQ(calc.text(23, 51, 29), s.alt_c_hint ? " Press Alt-C To Change Color " : blanks(29));
}

// mono_display writes the same file as "file" but turns on the console's monochrome flag, and it
// still gets only 7 and 112. mono_file shows that a colour file can ask for the same result by
// itself. The last argument names each test after its scheme.
INSTANTIATE_TEST_SUITE_P(
    Schemes, FaceColours,
    ::testing::Values(
        // Light blue frames, yellow labels, yellow on blue boxes, black on yellow fields.
        Scheme{"defaults", "", false, 9, 14, 14 + 16 * 1, 0 + 16 * 6, 14, true},
        Scheme{"file", std::string("\x0c\x0a\x4a\x0a\x0c\r\n", 7), false, 12, 10, 10 + 16 * 4,
               16 * 2, 10, true},
        Scheme{"mono_file", "MONO \r\n", false, 7, 7, 112, 112, 7, false},
        Scheme{"mono_display", std::string("\x0c\x0a\x4a\x0a\x0c\r\n", 7), true, 7, 7, 112, 112, 7,
               false}),
    [](const ::testing::TestParamInfo<Scheme>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace quelbex::testing
