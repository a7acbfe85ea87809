#include "commands/rounding.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

// The roundings in the order Alt-R steps through them from the start: 5/4, up, down.
constexpr std::array<Rounding, 3> roundings{Rounding::five_four, Rounding::up, Rounding::down};

// A calculator whose rounding Alt-R has stepped `steps` times.
void step(Calculator& calc, int steps) {
  for (int i = 0; i < steps; ++i) calc.press(keys::alt_r);
}

TEST(RoundingKey, AltRStepsThroughTheRoundingsAndShowsThemUnderTheClock) {
  const std::string_view labels[] = {"  ", "UP", "DN", "  "};
  for (int steps = 0; steps <= 3; ++steps) {
    SCOPED_TRACE(steps);
    Calculator calc;
    step(calc, steps);
    calc.run();
    EXPECT_EQ(calc.m.settings.rounding, roundings[static_cast<std::size_t>(steps % 3)]);
    EXPECT_EQ(calc.text(7, 2, 21), " " + std::string(labels[steps]) + blanks(18));
    // In the outline colours of the blank cells around it.
    EXPECT_EQ(calc.attr(7, 3), calc.attr(7, 5));
    EXPECT_EQ(calc.attr(7, 4), calc.attr(7, 5));
  }
  // Back at 5/4 the face is as it was.
  Calculator stepped;
  step(stepped, 3);
  stepped.run();
  Calculator fresh;
  fresh.run();
  EXPECT_TRUE(same_screen(stepped.con.screen, fresh.con.screen));
}

// A new face keeps showing the rounding, in its own outline colours.
TEST(RoundingKey, TheLabelStaysOnANewFace) {
  Calculator calc;
  calc.press({keys::alt_r, keys::alt_f10}).run();
  EXPECT_EQ(calc.m.colours.colour_display, 'N');
  EXPECT_EQ(calc.text(7, 3, 2), "UP");
  EXPECT_EQ(calc.attr(7, 3), 7);
}

// Alt-R needs no room on the tape, leaves an operation waiting and a closed group in view.
TEST(RoundingKey, AltRChangesNothingElse) {
  Calculator calc;
  calc.type("5+T").type("y").type("12*").press(keys::alt_r).type("3=").run();
  EXPECT_EQ(calc.m.settings.rounding, Rounding::up);
  EXPECT_EQ(entry_display(calc), "           36 ");
  EXPECT_TRUE(calc.con.tones.empty());

  // On a tape with room for nothing more, no box opens.
  Calculator full;
  full.type(repeated("1+", 998)).press(keys::alt_r).run();
  EXPECT_EQ(full.m.settings.rounding, Rounding::up);
  Calculator unstepped;
  unstepped.type(repeated("1+", 998)).run();
  for (int row = 8; row <= 23; ++row) EXPECT_EQ(full.text(row, 1, 80), unstepped.text(row, 1, 80));
}

// Keys that leave one result as the tape's newest line, and what it shows in each rounding,
// with its sign position.
struct ResultCase {
  const char* what;
  std::vector<std::string_view> keys;
  std::array<std::string_view, 3> shown;  // 5/4, up, down
};

TEST(RoundingKey, EveryResultIsCutToItsDecimalsUnderTheSetting) {
  const ResultCase cases[] = {
      {"1 / 3", {"1/3="}, {"0.333333 ", "0.333334 ", "0.333333 "}},
      {"2 / 3", {"2/3="}, {"0.666667 ", "0.666667 ", "0.666666 "}},
      {"-2 / 3, away from zero or toward it", {"-2/3="}, {"0.666667-", "0.666667-", "0.666666-"}},
      // A double's noise beyond fifteen digits moves nothing.
      {"0.1 * 3", {".1*3="}, {"0.3 ", "0.3 ", "0.3 "}},
      {"3.3 / 3", {"3.3/3="}, {"1.1 ", "1.1 ", "1.1 "}},
      {"half-way at two decimals",
       {keys::f10, "2", keys::enter, "1/8="},
       {"0.13 ", "0.13 ", "0.12 "}},
      {"percent", {"1%.6666667="}, {"0.006667 ", "0.006667 ", "0.006666 "}},
      {"power", {"1.001X3="}, {"1.003003 ", "1.003004 ", "1.003003 "}},
      {"square root", {"2Q"}, {"1.414214 ", "1.414214 ", "1.414213 "}},
      {"cosine", {"1O"}, {"0.540302 ", "0.540303 ", "0.540302 "}},
      {"sine", {"1I"}, {"0.841471 ", "0.841471 ", "0.841470 "}},
      {"tangent", {"1N"}, {"1.557408 ", "1.557408 ", "1.557407 "}},
      {"arctangent", {"1R"}, {"0.785398 ", "0.785399 ", "0.785398 "}},
      {"M*", {".3333333", keys::f1, "1.5", keys::f5}, {"0.500000 ", "0.500000 ", "0.499999 "}},
      {"M/", {"2", keys::f1, "3", keys::f6}, {"0.666667 ", "0.666667 ", "0.666666 "}},
      {"/M", {"3", keys::f1, "1", keys::f7}, {"0.333333 ", "0.333334 ", "0.333333 "}},
      // Up takes any remainder away from zero, however small: the sine of nearly pi.
      {"a result just short of zero", {"3.14159265359I"}, {"0 ", "0.000001-", "0 "}},
  };
  for (const ResultCase& c : cases) {
    for (std::size_t mode = 0; mode < roundings.size(); ++mode) {
      SCOPED_TRACE(::testing::Message() << c.what << ", rounding " << mode);
      Calculator calc;
      step(calc, static_cast<int>(mode));
      add_keys(calc, c.keys);
      calc.run();
      const std::string_view shown = c.shown[mode];
      EXPECT_EQ(calc.text(5, 28, 18), field(shown));
      EXPECT_EQ(entry_display(calc), std::string(14 - shown.size(), ' ') + std::string(shown));
    }
  }
}

// The result carried into the entry is the one cut: + adds what the tape shows. Amounts,
// sub-totals and totals are never cut: they keep every decimal of their amounts.
TEST(RoundingKey, AmountsAndTotalsKeepTheirDecimals) {
  for (std::size_t mode = 0; mode < roundings.size(); ++mode) {
    SCOPED_TRACE(mode);
    Calculator calc;
    step(calc, static_cast<int>(mode));
    calc.type("2/3=+1.23456789+S").run();
    const double third = mode == 2 ? 0.666666 : 0.666667;
    EXPECT_DOUBLE_EQ(calc.m.tape_value[4], third);
    EXPECT_EQ(calc.text(3, 28, 18), field(mode == 2 ? "0.66666600 " : "0.66666700 "));
    EXPECT_EQ(calc.text(16, 3, 18), field(mode == 2 ? "1.90123389 " : "1.90123489 "));
  }
}

}  // namespace
}  // namespace quelbex::testing
