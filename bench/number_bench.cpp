#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/entry.h"
#include "engine/machine.h"
#include "engine/pictures.h"

namespace quelbex {
namespace {

// Amounts as people key them: up to eight integer digits and two decimals, either sign.
std::vector<double> keyed_amounts() {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<std::int64_t> cents(-10'000'000'000, 10'000'000'000);
  std::vector<double> values(1000);
  for (double& v : values) v = static_cast<double>(cents(random)) / 100;
  return values;
}

// Results of a division, whose shortest text runs to 16 or 17 digits.
std::vector<double> quotients() {
  std::mt19937_64 random(11);
  std::uniform_int_distribution<int> figure(1, 99'999);
  std::vector<double> values(1000);
  for (double& v : values) v = figure(random) / static_cast<double>(figure(random));
  return values;
}

// The value fields and the tape window: one picture of two decimals per value.
void format_all(benchmark::State& state, const std::vector<double>& values) {
  PictureText text;
  for (auto _ : state) {
    for (double v : values) {
      format_picture(v, display_picture(2), text);
      benchmark::DoNotOptimize(text.characters);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void BM_PictureOfKeyedAmounts(benchmark::State& state) {
  format_all(state, keyed_amounts());
}
BENCHMARK(BM_PictureOfKeyedAmounts);

void BM_PictureOfQuotients(benchmark::State& state) {
  format_all(state, quotients());
}
BENCHMARK(BM_PictureOfQuotients);

// What "+" reads from the entry register: a keyed number of 13 characters.
void BM_EntryValue(benchmark::State& state) {
  Machine m;
  m.entry_text = "  1234567.891";
  for (auto _ : state) benchmark::DoNotOptimize(entry_value(m));
}
BENCHMARK(BM_EntryValue);

}  // namespace
}  // namespace quelbex
