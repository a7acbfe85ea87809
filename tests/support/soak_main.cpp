// The long soak: a million random keys through the whole program, over every scene and several
// seeds, with the machine's invariants checked before every key. Built under AddressSanitizer and
// UndefinedBehaviorSanitizer by `make soak`; any fault ends it with status 1.
//
// Usage: quelbex_soak [KEYS [FIRST_SEED]]   (KEYS: all runs together, 1000000 if not given)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/harness.h"
#include "tests/support/soak.h"

namespace {

constexpr int seeds_per_scene = 3;

}  // namespace

int main(int argc, char** argv) {
  using quelbex::testing::run_soak;
  using quelbex::testing::soak_scenes;
  const std::size_t total = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;
  const std::uint32_t first_seed =
      argc > 2 ? static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1;

  // The journal of the tape, where there is one, goes to a directory of the soak's own.
  quelbex::testing::TemporaryDirectory state;
  ::setenv("XDG_STATE_HOME", state.path().c_str(), 1);

  const auto scenes = soak_scenes();
  const std::size_t runs = scenes.size() * seeds_per_scene;
  const std::size_t per_run = (total + runs - 1) / runs;
  // The last columns are the tape file's round trips: all of them, then those with a count line,
  // a rate line or a tax on the tape, and those made while results were rounded up or down.
  std::printf("%-18s %5s %8s %5s %8s %8s %8s %8s %8s %8s %6s %6s %7s %7s %7s %7s %7s %7s\n",
              "scene", "seed", "keys", "tape", "hex", "add", "count", "pending", "nearfull",
              "in box", "guards", "taxes", "seconds", "trips", "+NO.", "+RT%", "+tax", "up/dn");

  std::size_t keys = 0;
  int faults = 0;
  const auto began = std::chrono::steady_clock::now();
  for (const auto& scene : scenes) {
    for (int s = 0; s < seeds_per_scene; ++s) {
      const std::uint32_t seed = first_seed + static_cast<std::uint32_t>(s);
      const auto start = std::chrono::steady_clock::now();
      const auto report = run_soak(scene, seed, per_run);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      keys += report.keys;
      const auto& trips = report.round_trips;
      std::printf(
          "%-18s %5u %8zu %5d %8zu %8zu %8zu %8zu %8zu %8zu %6zu %6zu %7.1f %7zu %7zu %7zu %7zu "
          "%7zu\n",
          scene.name.c_str(), seed, report.keys, report.highest_tape, report.in_hex_mode,
          report.in_add_mode, report.with_item_count, report.with_operation_pending,
          report.with_tape_nearly_full, report.in_boxes, report.in_guard_boxes, report.tax_results,
          took.count(), trips.made, trips.with_count, trips.with_rate, trips.with_tax,
          trips.rounding_up_or_down);
      if (!report.broken.empty()) {
        ++faults;
        std::printf("FAULT: %s before key %zu, after: %s\n", report.broken.c_str(),
                    report.broken_at, report.keys_before.c_str());
      }
      if (report.ended_early) {
        ++faults;
        std::printf("FAULT: the program ended after %zu keys\n", report.keys);
      }
      std::fflush(stdout);
    }
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
  std::printf("soak: %zu keys, %zu scenes x %d seeds from %u, %.0f s, %d faults\n", keys,
              scenes.size(), seeds_per_scene, first_seed, took.count(), faults);
  return faults == 0 ? 0 : 1;
}
