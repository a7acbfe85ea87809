#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/key_loop.h"
#include "app/startup.h"
#include "console/journal_ports.h"
#include "console/tape_file_ports.h"
#include "engine/machine.h"
#include "tests/support/memory_console.h"

namespace quelbex {
namespace {

void add_keys(std::vector<std::string>& script, std::string_view keys, int times) {
  for (int i = 0; i < times; ++i) {
    for (char c : keys) script.emplace_back(1, c);
  }
}

// The journal of a benchmark: off, or a real file of a temporary directory (the file port a
// terminal uses, one write(2) per line), removed afterwards.
class BenchJournal {
 public:
  explicit BenchJournal(bool to_file) {
    if (!to_file) return;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quelbex-journal-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    directory_ = pattern;
    port_ = std::make_unique<FileJournalPort>(directory_.string());
  }
  ~BenchJournal() {
    port_.reset();
    std::error_code ignored;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
  }
  BenchJournal(const BenchJournal&) = delete;
  BenchJournal& operator=(const BenchJournal&) = delete;

  JournalPort& port() { return port_ ? static_cast<JournalPort&>(*port_) : off_; }
  // The file port stopped: the figures would be those of no journal.
  bool failed() const { return port_ && !port_->failure_reasons().empty(); }

 private:
  std::filesystem::path directory_;
  std::unique_ptr<FileJournalPort> port_;
  NoJournalPort off_;
};

// The tape file of a benchmark: none, or the file port of a terminal on a file of a temporary
// directory (written whole, on the disk, renamed over the old one), removed afterwards.
class BenchTapeFile {
 public:
  explicit BenchTapeFile(bool to_file) {
    if (!to_file) return;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quelbex-tape-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    directory_ = pattern;
    port_ = std::make_unique<FileTapePort>((directory_ / "tape.csv").string());
    if (port_->take_up(FileTapePort::Directory::given, "", 0) != FileTapePort::Opening::taken) {
      port_.reset();
    }
  }
  ~BenchTapeFile() {
    port_.reset();
    std::error_code ignored;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
  }
  BenchTapeFile(const BenchTapeFile&) = delete;
  BenchTapeFile& operator=(const BenchTapeFile&) = delete;

  void attach(Console& con) {
    if (port_) con.attach_tape_file(*port_);
  }
  // The file port stopped: the figures would be those of no tape file.
  bool failed(bool to_file) const {
    return to_file && (!port_ || !port_->failure_reasons().empty());
  }

 private:
  std::filesystem::path directory_;
  std::unique_ptr<FileTapePort> port_;
};

// A calculator taken once from start-up to a tape of `lines` amounts, with the keys of a batch
// waiting in its script. Each run puts the machine and the screen back as they were after the
// amounts and times only the keys of the batch, so that every run meets the same tape in the
// same memory and the figures show the cost of a key, not of building the tape. The lines of
// every run go to the journal again.
class PreparedTape {
 public:
  PreparedTape(int lines, const std::vector<std::string>& batch, JournalPort& journal,
               BenchTapeFile& tape_file) {
    con_->use_journal_port(journal);
    tape_file.attach(*con_);
    add_keys(con_->script, "1+", lines);
    run_calculator(*m_, *con_);
    batch_start_ = con_->script.size();
    con_->script.insert(con_->script.end(), batch.begin(), batch.end());
    *start_ = *m_;
    start_screen_ = con_->screen;
  }

  // Seconds taken by the keys of the batch.
  double run_batch() {
    *m_ = *start_;
    m_->program_ended = false;
    con_->screen = start_screen_;
    con_->next_key = batch_start_;
    con_->tones.clear();
    const auto begin = std::chrono::steady_clock::now();
    key_loop(*m_, *con_);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - begin).count();
  }

  const Machine& machine() const { return *m_; }

 private:
  std::unique_ptr<Machine> m_ = std::make_unique<Machine>();
  std::unique_ptr<Machine> start_ = std::make_unique<Machine>();
  std::unique_ptr<testing::MemoryConsole> con_ = std::make_unique<testing::MemoryConsole>();
  CellScreen start_screen_;
  std::size_t batch_start_ = 0;
};

// The machine is shared with other work: the fastest of the repetitions is the figure that
// shows what a key costs.
double fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

// Keys per second, and the time of one key (the figure whose fastest repetition is meaningful).
void report_per_key(benchmark::State& state, std::size_t keys_per_iteration) {
  const auto keys = static_cast<double>(keys_per_iteration);
  state.counters["keys_per_second"] =
      benchmark::Counter(keys, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["seconds_per_key"] = benchmark::Counter(
      keys, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void run_batches(benchmark::State& state, int lines, const std::vector<std::string>& batch,
                 int lines_after, bool journal_to_file = false, bool tape_to_file = false) {
  BenchJournal journal(journal_to_file);
  BenchTapeFile tape_file(tape_to_file);
  PreparedTape tape(lines, batch, journal.port(), tape_file);
  for (auto _ : state) state.SetIterationTime(tape.run_batch());
  if (tape.machine().tape_count != lines_after) state.SkipWithError("unexpected tape length");
  if (journal.failed()) state.SkipWithError("the journal stopped");
  if (tape_file.failed(tape_to_file)) state.SkipWithError("the tape file stopped");
  report_per_key(state, batch.size());
}

// The key benchmarks that make lines run with the journal off (0) and to a real file (1), their
// second argument: the figures must not differ.
const std::vector<int64_t> journal_off_and_file = {0, 1};
bool journal_to_file(const benchmark::State& state) {
  return state.range(1) == 1;
}

// The whole program: start-up, `range(0)` amounts and the total. 998 amounts are the most the
// guards let through, and their total closes the tape at line 1000.
void BM_FillTapeAndTotal(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  std::vector<std::string> keys;
  add_keys(keys, "1+", lines);
  keys.emplace_back("T");
  if (lines < 998) keys.emplace_back("y");  // below 998 lines the total asks first
  BenchJournal journal(journal_to_file(state));
  for (auto _ : state) {
    Machine m;
    testing::MemoryConsole con;
    con.use_journal_port(journal.port());
    con.script = keys;
    run_calculator(m, con);
    if (m.tape_count != lines + 2) state.SkipWithError("the tape did not fill");
    benchmark::DoNotOptimize(m.tape_count);
  }
  if (journal.failed()) state.SkipWithError("the journal stopped");
  report_per_key(state, keys.size());
}
BENCHMARK(BM_FillTapeAndTotal)
    ->ArgsProduct({{250, 500, 998}, journal_off_and_file})
    ->ArgNames({"lines", "journal"})
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);

// 100 amounts ("1+", 200 keys) on a tape that already holds `range(0)` lines: the cost of a key
// must not grow with the tape.
void BM_AmountsAtTapeLength(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  std::vector<std::string> batch;
  add_keys(batch, "1+", 100);
  run_batches(state, lines, batch, lines + 100, journal_to_file(state));
}
BENCHMARK(BM_AmountsAtTapeLength)
    ->ArgsProduct({{0, 100, 300, 600, 898}, journal_off_and_file})
    ->ArgNames({"lines", "journal"})
    ->UseManualTime()
    ->ComputeStatistics("min", fastest);

// The same with the tape file off (0) and kept in a file (1), the journal in a file: the tape file
// is written once for the batch, as for any burst of keys, and the figures must stay close.
void BM_AmountsWithTapeFile(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  std::vector<std::string> batch;
  add_keys(batch, "1+", 100);
  run_batches(state, lines, batch, lines + 100, true, state.range(1) == 1);
}
BENCHMARK(BM_AmountsWithTapeFile)
    ->ArgsProduct({{0, 300, 898}, {0, 1}})
    ->ArgNames({"lines", "tape"})
    ->UseManualTime()
    ->ComputeStatistics("min", fastest);

// A sub-total and a confirmed total after `range(0)` amounts, with 20 amounts of decimals
// between them that make the group redraw.
void BM_TotalsAtTapeLength(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  std::vector<std::string> batch;
  add_keys(batch, "S", 1);
  add_keys(batch, "1.25+", 20);
  add_keys(batch, "Ty", 1);
  run_batches(state, lines, batch, lines + 23, journal_to_file(state));
}
BENCHMARK(BM_TotalsAtTapeLength)
    ->ArgsProduct({{0, 300, 600, 900}, journal_off_and_file})
    ->ArgNames({"lines", "journal"})
    ->UseManualTime()
    ->ComputeStatistics("min", fastest);

// Scrolling back 100 lines and forward again, then the key that ends the review, on a tape of
// `range(0)` lines in one group.
void BM_ScrollingAtTapeLength(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  std::vector<std::string> batch(100, std::string(keys::up));
  batch.insert(batch.end(), 100, std::string(keys::down));
  batch.emplace_back("l");
  run_batches(state, lines, batch, lines);
}
BENCHMARK(BM_ScrollingAtTapeLength)
    ->Arg(104)
    ->Arg(300)
    ->Arg(600)
    ->Arg(998)
    ->UseManualTime()
    ->ComputeStatistics("min", fastest);

// Keys that meet the nearly-full box at 998 lines and leave it again (a digit, then Down).
void BM_GuardedKeysAtTheEnd(benchmark::State& state) {
  std::vector<std::string> batch;
  for (int i = 0; i < 50; ++i) {
    batch.emplace_back("5");
    batch.emplace_back(keys::down);
  }
  run_batches(state, 998, batch, 998);
}
BENCHMARK(BM_GuardedKeysAtTheEnd)->UseManualTime()->ComputeStatistics("min", fastest);

// Chain operations and functions on a tape of `range(0)` lines: 30 multiplications carried into
// the totals, 30 square roots, and a trip to hexadecimal mode and back, which redraws the window
// and the registers.
void BM_OperationsAtTapeLength(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  std::vector<std::string> batch;
  add_keys(batch, "6*7=+", 30);
  add_keys(batch, "2Q+", 30);
  add_keys(batch, "HM", 10);
  run_batches(state, lines, batch, lines + 30 * 4 + 30 * 3, journal_to_file(state));
}
BENCHMARK(BM_OperationsAtTapeLength)
    ->ArgsProduct({{0, 300, 700}, journal_off_and_file})
    ->ArgNames({"lines", "journal"})
    ->UseManualTime()
    ->ComputeStatistics("min", fastest);

}  // namespace
}  // namespace quelbex
