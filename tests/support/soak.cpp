#include "tests/support/soak.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>

#include "tests/support/harness.h"

namespace quelbex::testing {

KeyWeights every_key() {
  KeyWeights weights;
  const auto each = [&weights](std::string_view characters, double weight) {
    for (char c : characters) weights.emplace_back(std::string(1, c), weight);
  };
  each("09", 5);
  each("12345678", 3);
  each(".", 4);
  each("+", 20);
  each("-", 8);
  each("=", 4);
  each("*/", 2);
  each("%xqOiNrlhmPn", 1);  // letters in either case
  each("sTy", 3);
  each("#G", 1);   // a reference line, the grand total
  each("w", 0.5);  // the tape copied out; "y" above copies the entry when no box asks
  each("AbCdEf", 0.5);
  each("a", 0.5);  // add mode on and off; "A" above is a hexadecimal digit as well
  each("k", 0.5);  // the item count on and off
  each("vU", 1);   // tax added and taken out
  each(" \t\b", 0.3);
  for (const std::string_view key :
       {keys::f1, keys::f2, keys::f3, keys::f4, keys::f5, keys::f6, keys::f7, keys::f10}) {
    weights.emplace_back(key, 0.7);
  }
  const KeyWeights others = {
      {keys::enter, 1},       {keys::esc, 1},     {idle, 1},
      {keys::up, 3},          {keys::down, 2},    {keys::page_up, 1},
      {keys::page_down, 0.7}, {keys::home, 0.3},  {keys::end, 0.5},
      {keys::f8, 0.02},       {keys::f9, 1},      {keys::alt_c, 0.3},
      {keys::alt_f10, 0.02},  {keys::left, 0.3},  {keys::right, 0.3},
      {delete_key, 0.2},      {keys::alt_v, 0.2}, {keys::alt_r, 0.1},
  };
  weights.insert(weights.end(), others.begin(), others.end());
  return weights;
}

KeyWeights with(KeyWeights weights, const KeyWeights& changes) {
  for (const auto& [key, weight] : changes) {
    auto at = std::find_if(weights.begin(), weights.end(),
                           [&key](const KeyWeight& entry) { return entry.key == key; });
    if (at == weights.end()) {
      weights.emplace_back(key, weight);
    } else {
      at->weight = weight;
    }
  }
  return weights;
}

namespace {

std::vector<std::string> keys_of(std::string_view characters) {
  std::vector<std::string> out;
  for (char c : characters) out.emplace_back(1, c);
  return out;
}

// The keys that set a tax rate of 8.25 %, then the characters given.
std::vector<std::string> with_rate(std::string_view then) {
  std::vector<std::string> out = keys_of("8.25");
  out.emplace_back(keys::alt_v);
  for (char c : then) out.emplace_back(1, c);
  return out;
}

// Draws the random keys one by one, as the run goes, so that a key can suit the state: the
// question whether to leave is never answered yes, and a full tape is cleared now and then
// instead of holding the run in its box.
class KeyDraw {
 public:
  KeyDraw(const SoakScene& scene, std::uint32_t seed)
      : table_(scene.weights), random_(seed), clear_full_(scene.clear_full_tape) {
    std::vector<double> weights;
    for (const KeyWeight& entry : table_) weights.push_back(entry.weight);
    pick_ = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
  }

  std::string next(const Machine& m, const CellScreen& screen) {
    if (m.tape_count >= tape_capacity - 2 && clear_full_(random_)) return std::string(keys::f8);
    std::string key = table_[pick_(random_)].key;
    // A question is answered sooner than chance would have it; the keys it ignores still come.
    const std::string question = screen.text(13, 10, 34);
    if (question.find("(Y/N)?") != std::string::npos) {
      if (answer_(random_)) {
        const std::string_view answers[] = {"y", "n", keys::enter};
        key = answers[random_() % 3];
      }
      if (keys::is_letter(key, 'Y') && question == "  SURE YOU WISH TO EXIT (Y/N)?  N ") key = "n";
    }
    return key;
  }

 private:
  const KeyWeights& table_;
  std::mt19937 random_;
  std::discrete_distribution<std::size_t> pick_;
  std::bernoulli_distribution clear_full_;
  std::bernoulli_distribution answer_{0.2};
};

// The tape as the last round trip through the tape file found it. The round trip is made again
// whenever a key changed the tape: a line made, corrected or cleared.
class TapeSeen {
 public:
  bool changed(const Machine& m) const {
    return m.tape_count != count_ ||
           !std::equal(values_.begin(), values_.end(), m.tape_value.begin() + 1) ||
           !std::equal(codes_.begin(), codes_.end(), m.tape_code.begin() + 1) ||
           !std::equal(decimals_.begin(), decimals_.end(), m.tape_decimals.begin() + 1);
  }
  void take(const Machine& m) {
    count_ = m.tape_count;
    values_.assign(m.tape_value.begin() + 1, m.tape_value.begin() + 1 + count_);
    codes_.assign(m.tape_code.begin() + 1, m.tape_code.begin() + 1 + count_);
    decimals_.assign(m.tape_decimals.begin() + 1, m.tape_decimals.begin() + 1 + count_);
  }

 private:
  int count_ = -1;
  std::vector<double> values_;
  std::vector<TapeCode> codes_;
  std::vector<int> decimals_;
};

// Counts a round trip by what the tape held.
void count_round_trip(const Machine& m, SoakReport::RoundTrips& trips) {
  const auto holds = [&m](std::initializer_list<TapeCode> codes) {
    return std::any_of(m.tape_code.begin() + 1, m.tape_code.begin() + 1 + m.tape_count,
                       [codes](TapeCode code) {
                         return std::find(codes.begin(), codes.end(), code) != codes.end();
                       });
  };
  ++trips.made;
  trips.with_count += holds({TapeCode::item_count});
  trips.with_rate += holds({TapeCode::tax_rate});
  trips.with_tax += holds(
      {operation_codes(Operation::tax_plus).result, operation_codes(Operation::tax_minus).result});
  trips.rounding_up_or_down += m.settings.rounding != Rounding::five_four;
}

}  // namespace

std::vector<SoakScene> soak_scenes() {
  const KeyWeights all = every_key();
  return {
      // With no rate ever set, V and U only beep.
      {"open road", {}, with(all, {{std::string(keys::alt_v), 0}})},
      {"nearly full tape", keys_of(repeated("1+", 994)), all, false, 0.002},
      {"hexadecimal", keys_of("H"),
       with(all, {{"h", 2}, {"m", 0.1}, {"A", 3}, {"b", 3}, {"C", 3}, {"d", 3}, {"E", 3}})},
      {"operation pending", keys_of("12*"),
       with(all, {{"*", 5}, {"/", 5}, {"%", 3}, {"x", 3}, {"=", 2}, {"+", 8}})},
      {"boxes open", keys_of("5+7+"),
       with(all, {{keys::f9, 4},
                  {keys::f10, 3},
                  {keys::f8, 0.5},
                  {keys::esc, 3},
                  {"T", 4},
                  {keys::alt_c, 2},
                  {keys::up, 4},
                  {"P", 2}})},
      {"monochrome", {}, with(all, {{keys::alt_c, 1}, {keys::alt_f10, 1}}), true},
      {"add mode", {}, with(all, {{"a", 0.1}, {keys::f9, 2}}), false, 0.02, true},
      // Tax in decimal mode, at the rate set first or at those set since.
      {"tax", with_rate(""), with(all, {{"v", 5}, {"U", 4}, {"h", 0.2}, {"m", 2}})},
      // The count's closing line and a tax's three lines near the end of the tape.
      {"item count", with_rate(repeated("1+", 990)),
       with(all, {{"k", 0.1}, {"s", 5}, {"T", 5}, {"v", 2}, {"U", 2}, {keys::f9, 2}}), false, 0.005,
       false, true},
  };
}

SoakReport run_soak(const SoakScene& scene, std::uint32_t seed, std::size_t count) {
  Calculator calc;
  calc.con.monochrome = scene.monochrome;
  calc.m.add_mode = scene.add_mode;
  calc.m.item_count = scene.item_count;
  for (const auto& key : scene.start) calc.press(key);
  const std::size_t first_random = calc.con.script.size();
  calc.con.script.resize(first_random + count);  // drawn as they are read
  KeyDraw draw(scene, seed);

  SoakReport report;
  std::mt19937 printer_random(seed ^ 0x5eed);
  std::uniform_int_distribution<int> one_in(1, 4000);
  Registers before_key = registers_of(calc.m);
  int waits_before_key = 0;
  TapeSeen tape_seen;
  int lines_counted = 0;  // the lines whose kind has been counted
  const auto check = [&](std::size_t k) {
    if (!report.broken.empty()) return;
    report.broken = broken_invariant(calc.m, calc.con.screen);
    if (report.broken.empty()) report.broken = broken_by_key(before_key, calc.m);
    // Whenever the program has waited, in whatever box, every line made so far is in the
    // journal.
    const bool waited = calc.con.waits != waits_before_key;
    if (report.broken.empty() && waited && calc.m.journaled_lines != calc.m.tape_count) {
      report.broken = "journal behind while the program waited";
    }
    // Whatever the tape holds can be written to the tape file and read back as it was.
    if (report.broken.empty() && tape_seen.changed(calc.m)) {
      report.broken = broken_round_trip(calc.m);
      count_round_trip(calc.m, report.round_trips);
      tape_seen.take(calc.m);
    }
    before_key = registers_of(calc.m);
    waits_before_key = calc.con.waits;
    if (report.broken.empty()) return;
    report.broken_at = k;
    const std::size_t from = k > 40 ? k - 40 : 0;
    for (std::size_t i = from; i < k; ++i) {
      report.keys_before += key_name(calc.con.script[i]) + " ";
    }
  };
  calc.con.before_key = [&](std::size_t k) {
    const Machine& m = calc.m;
    const CellScreen& screen = calc.con.screen;
    report.highest_tape = std::max(report.highest_tape, m.tape_count);
    for (int line = lines_counted + 1; line <= m.tape_count; ++line) {
      report.tax_results += m.tape_code[line] == operation_codes(Operation::tax_plus).result ||
                            m.tape_code[line] == operation_codes(Operation::tax_minus).result;
    }
    lines_counted = m.tape_count;
    if (k >= first_random) {
      report.in_hex_mode += m.hex_mode == 1;
      report.in_add_mode += m.add_mode;
      report.with_item_count += m.item_count;
      report.with_operation_pending += m.pending_op != Operation::none;
      report.with_tape_nearly_full += m.tape_count >= tape_capacity - 2;
      report.in_boxes += !(screen.cursor_row() == 7 && screen.cursor_column() == 42);
    }
    const std::string box_text = screen.text(13, 10, 22);
    report.in_guard_boxes +=
        box_text == " MAXIMUM TAPE ENTRIES " || box_text == " PLEASE PRESS 'F8' TO ";

    // The printer fails now and then and comes back later; what it printed is not kept.
    MemoryPrinterPort& printer = calc.con.printer_port;
    if (printer.fail_after < 0 && one_in(printer_random) <= 2) {
      printer.fail_after = static_cast<long>(printer.bytes.size()) + one_in(printer_random) / 20;
    } else if (printer.fail_after >= 0 && one_in(printer_random) <= 8) {
      printer.fail_after = -1;
    }
    if (printer.fail_after < 0 && printer.bytes.size() > (1u << 20)) printer.bytes.clear();
    if (calc.con.copied.size() > 100) calc.con.copied.clear();

    check(k);
    if (k >= first_random) calc.con.script[k] = draw.next(m, screen);
  };
  calc.run();
  check(calc.con.next_key);
  report.keys = calc.con.next_key;
  report.ended_early = calc.con.next_key != calc.con.script.size();
  return report;
}

}  // namespace quelbex::testing
