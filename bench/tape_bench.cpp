#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "console/scripted.h"
#include "engine/key_loop.h"
#include "engine/machine.h"

namespace quelbex {
namespace {

void add_keys(std::vector<std::string>& script, std::string_view keys, int times) {
  for (int i = 0; i < times; ++i) {
    for (char c : keys) script.emplace_back(1, c);
  }
}

// A calculator taken from start-up to a tape of `lines` amounts, with the keys of `batch`
// waiting in its script; run_batch then runs them in the key loop. Building and tearing down
// stay outside the timed part, so that only the keys of the batch are measured.
struct Prepared {
  std::unique_ptr<Machine> m;
  std::unique_ptr<ScriptedConsole> con;

  void prepare(int lines, const std::vector<std::string>& batch) {
    m = std::make_unique<Machine>();
    con = std::make_unique<ScriptedConsole>();
    con->script.reserve(static_cast<std::size_t>(2 * lines) + batch.size());
    add_keys(con->script, "1+", lines);
    run_calculator(*m, *con);
    con->script.insert(con->script.end(), batch.begin(), batch.end());
    m->program_ended = false;
  }
  void run_batch() { key_loop(*m, *con); }
};

// Start-up, `range(0)` amounts and the total; 998 amounts are the most the guards let through,
// and their total closes the tape at line 1000.
void BM_FillTapeAndTotal(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  std::vector<std::string> keys;
  add_keys(keys, "1+", lines);
  keys.emplace_back("T");
  if (lines < 998) keys.emplace_back("y");
  for (auto _ : state) {
    Machine m;
    ScriptedConsole con;
    con.script = keys;
    run_calculator(m, con);
    if (m.tape_count != lines + 2) state.SkipWithError("the tape did not fill");
    benchmark::DoNotOptimize(m.tape_count);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(BM_FillTapeAndTotal)->Arg(250)->Arg(500)->Arg(998)->Unit(benchmark::kMicrosecond);

// A batch of 100 amounts ("1+" keys) on a tape that already holds `range(0)` lines: the cost of a
// key must not depend on how long the tape is.
void BM_AmountsAtTapeLength(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  std::vector<std::string> batch;
  add_keys(batch, "1+", 100);
  Prepared calc;
  for (auto _ : state) {
    state.PauseTiming();
    calc.prepare(lines, batch);
    state.ResumeTiming();
    calc.run_batch();
    benchmark::DoNotOptimize(calc.m->tape_count);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(batch.size()));
}
BENCHMARK(BM_AmountsAtTapeLength)->Arg(0)->Arg(100)->Arg(300)->Arg(600)->Arg(898);

// Scrolling back 100 lines and forward again, then the key that ends the review, on a tape of
// `range(0)` lines in one group. The batch leaves the machine as it found it, so it runs again and
// again on the same tape with no pauses in the timing.
void BM_ScrollingAtTapeLength(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  std::vector<std::string> batch(100, keys::extended(keys::scan_up));
  batch.insert(batch.end(), 100, keys::extended(keys::scan_down));
  batch.emplace_back("l");
  Prepared calc;
  calc.prepare(lines, {});
  calc.con->script = batch;
  for (auto _ : state) {
    calc.con->next_key = 0;
    calc.m->program_ended = false;
    calc.run_batch();
    benchmark::DoNotOptimize(calc.m->review_line);
  }
  if (calc.m->review_line != 0 || calc.m->tape_count != lines) {
    state.SkipWithError("the batch did not leave the machine as it was");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(batch.size()));
}
BENCHMARK(BM_ScrollingAtTapeLength)->Arg(104)->Arg(300)->Arg(600)->Arg(998);

// Keys that meet the nearly-full box and leave it again (a digit, then Down).
void BM_GuardedKeysAtTheEnd(benchmark::State& state) {
  std::vector<std::string> batch;
  for (int i = 0; i < 50; ++i) {
    batch.emplace_back("5");
    batch.push_back(keys::extended(keys::scan_down));
  }
  Prepared calc;
  for (auto _ : state) {
    state.PauseTiming();
    calc.prepare(998, batch);
    state.ResumeTiming();
    calc.run_batch();
    benchmark::DoNotOptimize(calc.m->tape_count);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(batch.size()));
}
BENCHMARK(BM_GuardedKeysAtTheEnd);

}  // namespace
}  // namespace quelbex
