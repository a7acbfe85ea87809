#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"

namespace quelbex {

struct Tone {
  int frequency;
  double ticks;
  friend bool operator==(const Tone&, const Tone&) = default;
};

// The console of the tests and benchmarks: keys come from a script, the clock is set by the test
// and moves on one second each time the program waits, tones and copied texts are recorded in
// memory, and the printer and the journal are the ports given. An empty key in the script is a
// moment in which nothing is pressed; keys::paste delivers the next of the pastes. The run ends
// when the script is used up, once no printer is at work.
class ScriptedConsole : public Console {
 public:
  ScriptedConsole(PrinterPort& printer, JournalPort& journal);

  bool wait_for_input() override;
  std::string today_text() override;
  std::string clock_text() override;
  bool display_is_monochrome() override { return monochrome; }
  void copy_to_clipboard(std::string_view text) override { copied.emplace_back(text); }

  // Prints or journals through another port than the one given at the start.
  void use_printer_port(PrinterPort& port) { printer().attach(port); }
  void use_journal_port(JournalPort& port) { attach_journal(port); }

  // Sets the clock, in UTC terms: year, month 1-12, day, hours, minutes, seconds.
  void set_clock(int year, int month, int day, int hour, int minute, int second);

  std::vector<std::string> script;
  std::size_t next_key = 0;
  std::vector<Paste> pastes;
  std::size_t next_paste = 0;
  // Called just before the key at the given index of the script is handed out.
  std::function<void(std::size_t key_index)> before_key;
  std::time_t now;
  bool monochrome = false;
  bool too_small = false;  // the window is too small for the face: keys are dropped
  std::vector<Tone> tones;
  std::vector<std::string> copied;  // each text put on the clipboard, in order
  int waits = 0;                    // how often the program went idle

 protected:
  std::string poll_key() override;
  bool window_too_small() override { return too_small; }
  void play_tone(int frequency, double ticks) override { tones.push_back({frequency, ticks}); }
};

}  // namespace quelbex
