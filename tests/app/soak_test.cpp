#include "tests/support/soak.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"

// A short soak on every build; `make soak` runs the long one.
namespace quelbex::testing {
namespace {

const SoakScene& scene(std::string_view name) {
  static const std::vector<SoakScene> scenes = soak_scenes();
  for (const auto& s : scenes) {
    if (s.name == name) return s;
  }
  throw std::invalid_argument("no such scene");
}

void expect_sound(const SoakReport& report) {
  EXPECT_EQ(report.broken, "") << "before key " << report.broken_at << ", after "
                               << report.keys_before;
  EXPECT_FALSE(report.ended_early);
  // The run should have met the tape guards, not only the open road.
  EXPECT_GT(report.in_guard_boxes, 0u);
  EXPECT_LE(report.highest_tape, tape_capacity);
}

TEST(Soak, RandomKeysKeepTheMachineSound) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    expect_sound(run_soak(scene("open road"), seed, 40000));
  }
}

TEST(Soak, RandomKeysInAddMode) {
  for (std::uint32_t seed : {21u, 22u}) {
    SCOPED_TRACE(seed);
    expect_sound(run_soak(scene("add mode"), seed, 20000));
  }
}

TEST(Soak, RandomKeysWithATaxRate) {
  for (std::uint32_t seed : {31u, 32u}) {
    SCOPED_TRACE(seed);
    const SoakReport report = run_soak(scene("tax"), seed, 20000);
    expect_sound(report);
    EXPECT_GT(report.tax_results, 50u);
    // The tape file kept the rate and tax lines, also those of results rounded up or down.
    EXPECT_GT(report.round_trips.with_rate, 0u);
    EXPECT_GT(report.round_trips.with_tax, 0u);
    EXPECT_GT(report.round_trips.rounding_up_or_down, 0u);
  }
  // With none, V and U write nothing.
  EXPECT_EQ(run_soak(scene("open road"), 4, 20000).tax_results, 0u);
}

TEST(Soak, RandomKeysWithTheItemCount) {
  for (std::uint32_t seed : {31u, 32u}) {
    SCOPED_TRACE(seed);
    const SoakReport report = run_soak(scene("item count"), seed, 20000);
    expect_sound(report);
    EXPECT_GT(report.with_item_count, 0u);
    EXPECT_GT(report.round_trips.with_count, 0u);
    // A rate is set: taxes meet the room the count keeps near the end of the tape.
    EXPECT_GT(report.tax_results, 0u);
  }
}

TEST(Soak, RandomKeysAtTheEndOfTheTape) {
  for (std::uint32_t seed : {11u, 12u, 13u}) {
    SCOPED_TRACE(seed);
    expect_sound(run_soak(scene("nearly full tape"), seed, 20000));
  }
}

}  // namespace
}  // namespace quelbex::testing
