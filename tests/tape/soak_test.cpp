#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

// What must hold between any two keys, whatever was pressed before. Returns the first broken
// rule, or an empty text.
std::string broken_invariant(const Machine& m, const CellScreen& screen) {
  if (m.tape_count < 0 || m.tape_count > tape_capacity) return "tape_count out of range";
  if (m.tape_code.size() != static_cast<std::size_t>(tape_capacity + 1)) return "tape_code size";
  if (m.group_start < 1 || m.group_start > m.tape_count + 1) return "group_start out of range";
  if (m.group_start > 1 && m.tape_code[m.group_start - 1] != 'T') return "group after no total";
  if (m.running_decimals < 0 || m.running_decimals > 12) return "running_decimals";
  if (m.group_decimals[m.group_start] != m.running_decimals) return "group decimals out of step";
  if (m.entry_text.size() != static_cast<std::size_t>(entry_length)) return "entry length";
  const auto first = m.entry_text.find_first_not_of(' ');
  if (first != std::string::npos && m.entry_text.find(' ', first) != std::string::npos) {
    return "entry not one run";
  }
  if (m.pending_op < 0 || m.pending_op > 9) return "pending_op out of range";
  // The key loop parks the cursor on the entry display before it reads a key.
  const bool key_loop_waits = screen.cursor_row() == 7 && screen.cursor_column() == 42;
  if (key_loop_waits && m.pending_op > 4) return "function pending between keys";
  if (m.review_line < 0 || m.review_line > m.tape_count) return "review_line out of range";
  if (m.subtotal_count < 0 || m.subtotal_count > m.tape_count) return "subtotal_count";

  // Sub-total marks, the closing lines and the sums they record.
  int marks = 0;
  int previous_mark = 0;
  double since_subtotal = 0;
  double in_group = 0;
  auto near = [](double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
  };
  for (int line = 1; line <= m.tape_count; ++line) {
    const char code = m.tape_code[line];
    if (code == ' ') {
      since_subtotal += m.tape_value[line];
      in_group += m.tape_value[line];
    } else if (code == 'S') {
      ++marks;
      if (marks > m.subtotal_count || m.subtotal_lines[marks] != line) return "sub-total mark";
      if (m.subtotal_lines[marks] <= previous_mark) return "marks not increasing";
      previous_mark = line;
      if (!near(m.tape_value[line], since_subtotal)) return "sub-total line sum";
      since_subtotal = 0;
    } else if (code == 'T') {
      if (line == 1 || m.tape_code[line - 1] != 'S') return "total without sub-total";
      if (!near(m.tape_value[line], in_group)) return "total line sum";
      in_group = 0;
    }
  }
  if (marks != m.subtotal_count) return "sub-total count";
  if (!near(m.subtotal, since_subtotal)) return "sub-total register";
  if (!near(m.total, in_group)) return "total register";
  for (int line = m.tape_count + 1; line <= tape_capacity; ++line) {
    if (m.tape_code[line] != ' ') return "code past the tape";
  }
  return {};
}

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
