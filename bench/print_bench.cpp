#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/startup.h"
#include "commands/copy_out.h"
#include "commands/print.h"
#include "console/clipboard.h"
#include "console/printer_ports.h"
#include "engine/machine.h"
#include "tests/support/memory_console.h"

namespace quelbex {
namespace {

// A full tape: 998 amounts of two decimals, their sub-total and total at lines 999 and 1000.
std::unique_ptr<Machine> full_tape() {
  auto m = std::make_unique<Machine>();
  testing::MemoryConsole con;
  for (int i = 0; i < 998; ++i) {
    for (char c : std::string("1234.56+")) con.script.emplace_back(1, c);
  }
  con.script.emplace_back("T");
  run_calculator(*m, con);
  return m;
}

// P on a full tape, to a file: the print loop, the pictures and a write(2) for each 4 KiB.
// The file is opened and closed once per job, as the printer is.
void BM_PrintFullTapeToFile(benchmark::State& state) {
  const auto m = full_tape();
  if (m->tape_count != 1000) state.SkipWithError("the tape did not fill");
  const std::string path =
      (std::filesystem::temp_directory_path() / ("quelbex-print-bench-" + std::to_string(getpid())))
          .string();
  FilePrinterPort port(path);
  testing::MemoryConsole con;
  con.use_printer_port(port);
  for (auto _ : state) {
    print_tape(*m, con);
    state.PauseTiming();
    std::filesystem::remove(path);  // every job starts a new file, as on a fresh printer
    state.ResumeTiming();
  }
  state.counters["lines"] = m->tape_count;
}
BENCHMARK(BM_PrintFullTapeToFile)->Unit(benchmark::kMillisecond);

// The same job into memory: what the formatting alone costs.
void BM_PrintFullTapeToMemory(benchmark::State& state) {
  const auto m = full_tape();
  testing::MemoryConsole con;
  for (auto _ : state) {
    con.printer_port.bytes.clear();
    print_tape(*m, con);
    benchmark::DoNotOptimize(con.printer_port.bytes.data());
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * con.printer_port.bytes.size()));
}
BENCHMARK(BM_PrintFullTapeToMemory)->Unit(benchmark::kMillisecond);

// W on a full tape: the printout as text and the OSC 52 sequence that the terminal is sent.
void BM_CopyFullTape(benchmark::State& state) {
  const auto m = full_tape();
  testing::MemoryConsole con;
  std::size_t sent = 0;
  for (auto _ : state) {
    con.copied.clear();
    copy_tape(*m, con);
    const std::string sequence = clipboard_sequence(con.copied.back(), false);
    sent = sequence.size();
    benchmark::DoNotOptimize(sequence.data());
  }
  state.counters["text_bytes"] = static_cast<double>(con.copied.back().size());
  state.counters["sent_bytes"] = static_cast<double>(sent);
}
BENCHMARK(BM_CopyFullTape)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quelbex
