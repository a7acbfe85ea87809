#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/startup.h"
#include "console/tape_file_ports.h"
#include "engine/machine.h"
#include "engine/tape_file.h"
#include "tests/support/memory_console.h"

namespace quelbex {
namespace {

// A full tape of the common kinds of line: groups of amounts of two decimals and multiplications
// carried into the total, each with a sub-total, its total and a grand total; then amounts up to
// the total at line 1000.
std::unique_ptr<Machine> full_mixed_tape() {
  auto m = std::make_unique<Machine>();
  testing::MemoryConsole con;
  const auto type = [&con](std::string_view keys, int times) {
    for (int k = 0; k < times; ++k) {
      for (char c : keys) con.script.emplace_back(1, c);
    }
  };
  for (int group = 0; group < 19; ++group) {
    type("1234.56+98.7-12*3=+", 8);  // 48 lines
    type("STyG", 1);                 // SUB, SUB, TOT, GT
  }
  type("7+", 10);  // 998 lines
  type("T", 1);
  run_calculator(*m, con);
  return m;
}

// The text of a 1000-line tape file: the shortest plain decimals, the printout's values, CSV.
void BM_TapeFileText(benchmark::State& state) {
  const auto m = full_mixed_tape();
  if (m->tape_count != 1000) state.SkipWithError("the tape did not fill");
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = tape_file_text(*m);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TapeFileText)->Unit(benchmark::kMicrosecond);

// Writing a 1000-line tape file as the calculator does before it waits: the text, then the new
// file beside the old one, locked, on the disk, renamed over it.
void BM_WriteTapeFile(benchmark::State& state) {
  const auto m = full_mixed_tape();
  const std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                          ("quelbex-tape-file-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  {
    FileTapePort port((directory / "tape.csv").string());
    if (port.take_up(FileTapePort::Directory::given, tape_file_header, most_tape_file_bytes) !=
        FileTapePort::Opening::taken) {
      state.SkipWithError("the tape file could not be taken up");
    }
    for (auto _ : state) port.write(tape_file_text(*m));
    if (!port.failure_reasons().empty()) state.SkipWithError("the tape file stopped");
  }
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_WriteTapeFile)->Unit(benchmark::kMicrosecond);

// Reading a 1000-line tape file back at start: the rows checked and the sums worked out again.
void BM_ReadTapeFile(benchmark::State& state) {
  const std::string text = tape_file_text(*full_mixed_tape());
  for (auto _ : state) {
    const TapeReading reading = read_tape_file(text);
    if (reading.lines.size() != 1000) state.SkipWithError(reading.fault.c_str());
    benchmark::DoNotOptimize(reading.lines.data());
  }
}
BENCHMARK(BM_ReadTapeFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quelbex
