#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/cell_screen.h"
#include "engine/machine.h"
#include "tests/support/invariants.h"

namespace quelbex::testing {

// A key and how often it is drawn, relative to the others.
struct KeyWeight {
  KeyWeight(std::string_view k, double w) : key(k), weight(w) {}
  std::string key;
  double weight;
};
using KeyWeights = std::vector<KeyWeight>;

// Every key the calculator or one of its boxes answers, and a few it ignores.
KeyWeights every_key();
// The same keys with some weights changed.
KeyWeights with(KeyWeights weights, const KeyWeights& changes);

// A state worth soaking in: the keys that lead there, then random keys drawn by weight.
struct SoakScene {
  std::string name;
  std::vector<std::string> start;
  KeyWeights weights;
  bool monochrome = false;
  // How often a key read with the tape (nearly) full is F8, to go on with an empty one.
  double clear_full_tape = 0.02;
  bool add_mode = false;    // started with --add-mode
  bool item_count = false;  // started with --item-count
};

// The scenes of the long soak: the open road (no tax rate), a nearly full tape, hexadecimal mode,
// a pending operation, boxes open, a monochrome display, add mode from the start, tax at a rate
// set from the start, and the item count from the start on a nearly full tape, with a rate set.
std::vector<SoakScene> soak_scenes();

struct SoakReport {
  std::size_t keys = 0;  // keys read by the program
  std::string broken;    // the first broken rule, or empty
  std::size_t broken_at = 0;
  std::string keys_before;  // the keys that led to it, for the record
  bool ended_early = false;
  int highest_tape = 0;
  // Keys read in the states that matter.
  std::size_t in_hex_mode = 0;
  std::size_t in_add_mode = 0;
  std::size_t with_item_count = 0;
  std::size_t with_operation_pending = 0;
  std::size_t with_tape_nearly_full = 0;
  std::size_t in_boxes = 0;  // read somewhere other than the main key loop
  std::size_t in_guard_boxes = 0;
  std::size_t tax_results = 0;  // TX+ and TX- lines made
  // The tape written to the tape file and read back, whenever a key changed it: how often, and
  // how often the tape then held a count line, a rate line or a tax, or results were being
  // rounded up or down.
  struct RoundTrips {
    std::size_t made = 0;
    std::size_t with_count = 0;
    std::size_t with_rate = 0;
    std::size_t with_tax = 0;
    std::size_t rounding_up_or_down = 0;
  } round_trips;
};

// Runs the whole program on the scripted console, in a directory of its own, with the scene's
// start keys and then count random keys from the seed, checking the invariants before every key
// and at the end.
SoakReport run_soak(const SoakScene& scene, std::uint32_t seed, std::size_t count);

}  // namespace quelbex::testing
