#pragma once

#include <memory>
#include <string>

#include "console/console.h"

namespace quelbex {

// The console on a real terminal, through curses. Construction takes over the terminal;
// destruction gives it back exactly as it was.
class TerminalConsole : public Console {
 public:
  // Prints and journals to the ports given, which outlive the console so that their failures can
  // be told once the screen is gone.
  TerminalConsole(PrinterPort& printer, JournalPort& journal);
  ~TerminalConsole() override;

  bool wait_for_input() override;
  void show_screen() override;
  std::string today_text() override;
  std::string clock_text() override;
  bool display_is_monochrome() override;
  void copy_to_clipboard(std::string_view text) override;

  // The signal (SIGTERM, SIGHUP, ...) that ended the input, or 0. A terminal that went away
  // counts as SIGHUP.
  int ending_signal() const;

 protected:
  std::string poll_key() override;
  bool window_too_small() override;
  void play_tone(int frequency, double ticks) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quelbex
