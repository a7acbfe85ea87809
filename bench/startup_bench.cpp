#include <benchmark/benchmark.h>

#include <memory>

#include "app/startup.h"
#include "engine/machine.h"
#include "tests/support/memory_console.h"

namespace quelbex {
namespace {

// From nothing to the full face with its fields filled: defaults, the colour file (none here),
// the face, the reset and the first clock drawing. The empty script ends the run at the first
// wait, that is when the face would be shown.
void BM_StartUpToTheFace(benchmark::State& state) {
  for (auto _ : state) {
    auto m = std::make_unique<Machine>();
    testing::MemoryConsole con;
    run_calculator(*m, con);
    benchmark::DoNotOptimize(con.screen.cell(24, 80));
  }
}
BENCHMARK(BM_StartUpToTheFace)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quelbex
