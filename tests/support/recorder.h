#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

// Records what the whole program shows and sends, key by key, for a fixed script of keys: after
// every key the screen (glyph and attribute of every cell), the cursor, the tones sounded, the
// printed bytes, the journal and the colour file. It looks only at what a user meets on the
// scripted console, never inside the machine, so that the program can be rearranged freely and
// shown to do exactly what it did before.
namespace quelbex::testing {

// What happens around the calculator just before a key is read.
enum class Event {
  none,
  printer_fails,        // the printer takes `bytes` more bytes, then no more
  printer_mended,       // it takes everything again
  colour_file_blocked,  // a directory stands where the colour file goes: no save succeeds
  colour_file_freed,
};

struct Step {
  std::string key;
  Paste paste;  // what the terminal delivers, when the key is keys::paste
  Event event = Event::none;
  long bytes = 0;
};

// The keys of a recording and how they are made. A plain generator whose output the C++
// standard fixes (std::mt19937, reduced by %), never a distribution, whose output may differ
// between standard libraries.
class Script {
 public:
  explicit Script(std::uint32_t seed) : random_(seed) {}

  int below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
  template <typename T, std::size_t n>
  const T& one_of(const T (&choices)[n]) {
    return choices[static_cast<std::size_t>(below(static_cast<int>(n)))];
  }
  std::string_view one_of(std::initializer_list<std::string_view> choices) {
    return choices.begin()[below(static_cast<int>(choices.size()))];
  }

  Script& key(std::string_view k);
  // Each character one key.
  Script& type(std::string_view characters);
  Script& paste(std::string text, bool cut_short = false);
  // Happens just before the key added next is read.
  Script& then(Event event, long bytes = 0);

  std::vector<Step> steps;

 private:
  std::mt19937 random_;
  Event event_ = Event::none;
  long bytes_ = 0;
};

struct Scene {
  std::string name;
  std::vector<Step> start;  // typed first, and again each time the program starts anew
  std::vector<Step> keys;
  bool monochrome = false;
};

// The parts of a moment, each a short text: an 8-digit digest, or the cursor's place.
enum Part { screen, cursor, tones, printer, journal, colour_file, part_count };
using Moment = std::array<std::string, part_count>;

// A digest of the scene's keys, pastes and events: the recording holds for these alone.
std::string script_digest(const Scene& scene);

// Runs the scene: from start-up through every key, starting the program again (with the start
// keys, in a fresh directory that keeps the colour file) whenever it ends before the keys are
// used up. Gives one moment for each start-up and each key read. With `expected`, the first
// moment that differs from it is told in `difference`: where, after which keys, which parts,
// and the screen as it stands then.
std::vector<Moment> play(const Scene& scene, const std::vector<Moment>* expected = nullptr,
                         std::string* difference = nullptr);

// The file that keeps a recording: a line for each moment listing only the parts that changed.
std::string recording_text(const Scene& scene, const std::vector<Moment>& moments);
struct StoredRecording {
  std::string script_digest;
  std::vector<Moment> moments;
};
std::optional<StoredRecording> read_recording(std::string_view text);

}  // namespace quelbex::testing
