#include <gtest/gtest.h>

#include <random>

#include "tests/support/harness.h"
#include "tests/support/invariants.h"

namespace quelbex::testing {
namespace {

// Random keys, weighted towards figures and "+" so that the tape fills and the guards are met;
// F8 is rare enough that a clear seldom comes first.
// The exit question is always answered no, so that the run goes on.
std::vector<std::string> random_keys(std::uint32_t seed, std::size_t count) {
  std::mt19937 random(seed);
  const std::vector<std::pair<std::string, double>> weighted = {
      {"0", 6},      {"1", 6},        {"5", 6},         {"9", 8},       {".", 4},       {"+", 24},
      {"-", 8},      {"s", 3},        {"T", 3},         {"y", 3},       {"n", 1},       {"l", 1},
      {up_key(), 4}, {down_key(), 3}, {f_key(8), 0.02}, {end_key(), 1}, {esc, 1},       {"p", 1},
      {f_key(9), 1}, {"*", 1},        {"=", 1},         {"%", 1},       {"q", 1},       {"h", 1},
      {"m", 1},      {"A", 1},        {f_key(1), 1},    {f_key(2), 1},  {f_key(10), 1}, {enter, 1},
      {idle, 1},     {"\t", 1},       {alt_f10(), 1},
  };
  std::vector<double> weights;
  for (const auto& w : weighted) weights.push_back(w.second);
  std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());

  std::vector<std::string> keys;
  bool exit_may_be_asked = false;
  while (keys.size() < count) {
    std::string key = weighted[pick(random)].first;
    if (key == esc || key == end_key()) exit_may_be_asked = true;
    if (exit_may_be_asked && (key == "y" || key == "n" || key == enter)) {
      key = "n";
      exit_may_be_asked = false;
    }
    keys.push_back(key);
  }
  return keys;
}

void soak(std::uint32_t seed, std::string_view start, std::size_t count) {
  Calculator calc;
  calc.type(start);
  for (auto& key : random_keys(seed, count)) calc.press(key);
  std::string broken;
  std::size_t broken_at = 0;
  int highest = 0;
  int guard_boxes = 0;
  calc.con.before_key = [&](std::size_t k) {
    highest = std::max(highest, calc.m.tape_count);
    const std::string box_text = calc.con.screen.text(13, 10, 22);
    if (box_text == " MAXIMUM TAPE ENTRIES " || box_text == " PLEASE PRESS 'F8' TO ") {
      ++guard_boxes;
    }
    if (!broken.empty()) return;
    broken = broken_invariant(calc.m, calc.con.screen);
    broken_at = k;
  };
  calc.run();
  EXPECT_EQ(broken, "") << "before key " << broken_at << " of seed " << seed;
  EXPECT_EQ(calc.con.next_key, calc.con.script.size()) << "the run ended early";
  // The run should have met the tape guards, not only the open road.
  EXPECT_GT(guard_boxes, 0);
  EXPECT_LE(highest, tape_capacity);
}

TEST(Soak, RandomKeysKeepTheMachineSound) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    soak(seed, "", 40000);
  }
}

TEST(Soak, RandomKeysAtTheEndOfTheTape) {
  for (std::uint32_t seed : {11u, 12u, 13u}) {
    SCOPED_TRACE(seed);
    soak(seed, repeated("1+", 990), 20000);
  }
}

}  // namespace
}  // namespace quelbex::testing
