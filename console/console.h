#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "console/cell_screen.h"
#include "console/journal_ports.h"
#include "console/printer.h"

namespace quelbex {

// Key texts as read_key gives them: empty when no key waits, one byte for a character key, a
// zero byte and the scan code for the others.
namespace keys {
inline constexpr std::string_view none{};
inline constexpr std::string_view enter{"\r", 1};
inline constexpr std::string_view esc{"\x1b", 1};
inline constexpr std::string_view backspace{"\b", 1};
inline std::string extended(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}
inline constexpr int scan_alt_c = 46;
inline constexpr int scan_f1 = 59;  // F1-F10 are 59-68
inline constexpr int scan_home = 71;
inline constexpr int scan_up = 72;
inline constexpr int scan_page_up = 73;
inline constexpr int scan_left = 75;
inline constexpr int scan_right = 77;
inline constexpr int scan_end = 79;
inline constexpr int scan_down = 80;
inline constexpr int scan_page_down = 81;
inline constexpr int scan_alt_f10 = 113;
// A paste: an extended key of no keyboard (scan code 255), which every key test passes over. The
// console holds the pasted text until the key loop takes it.
inline constexpr std::string_view paste{"\0\xff", 2};
inline bool is_extended(std::string_view key) {
  return key.size() == 2 && key[0] == '\0';
}
inline int scan_code(std::string_view key) {
  return is_extended(key) ? static_cast<unsigned char>(key[1]) : -1;
}
inline bool is_function_key(std::string_view key, int n) {
  return scan_code(key) == scan_f1 + n - 1;
}
inline bool is_scan(std::string_view key, int code) {
  return scan_code(key) == code;
}
inline bool is_char(std::string_view key, char c) {
  return key.size() == 1 && key[0] == c;
}
// A letter key, in either case.
inline bool is_letter(std::string_view key, char upper) {
  return key.size() == 1 && (key[0] == upper || key[0] == upper - 'A' + 'a');
}
}  // namespace keys

// The tone of a refused key.
inline constexpr int error_tone_frequency = 600;
inline constexpr double error_tone_ticks = 0.3;

// Text pasted into the terminal, as the terminal bracketed it.
struct Paste {
  std::string text;
  bool cut_short = false;  // too long to keep, or its end never came: the text is lost
};

// Everything the calculator knows of the machine it runs on: the screen of cells, the keyboard,
// the tone, the clock, the display kind, the printer and the journal. The terminal and the
// scripted test console are its two forms.
class Console {
 public:
  Console(PrinterPort& printer, JournalPort& journal) : printer_(printer), journal_(&journal) {}
  virtual ~Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // The screen: cursor output and cell operations work on these cells.
  CellScreen screen;

  void move_cursor(int row, int column) { screen.move_cursor(row, column); }
  void set_cursor_visible(bool visible) { screen.set_cursor_visible(visible); }
  void set_colours(int foreground, int background) { screen.set_colours(foreground, background); }
  void print_text(std::string_view text) { screen.print_text(text); }
  void new_line() { screen.new_line(); }
  void clear_screen() { screen.clear_screen(); }
  AreaImage save_area(int row, int column, int height, int width) const {
    return screen.save_area(row, column, height, width);
  }
  void writescreenarea(int row, int column, int height, int width, std::string_view characters,
                       std::string_view attributes) {
    screen.writescreenarea(row, column, height, width, characters, attributes);
  }
  void writescreenarea(int row, int column, const AreaImage& image) {
    screen.writescreenarea(row, column, image.height, image.width, image.characters,
                           image.attributes);
  }
  void scroll_window(int direction, int top, int bottom, int left, int right,
                     std::uint8_t attribute) {
    screen.scroll_window(direction, top, bottom, left, right, attribute);
  }

  // The next key, or the empty text when none waits. Never blocks. Only the key loop takes
  // pastes: one that arrives here, while a box or anything else waits for a key, is refused with
  // the error tone, so that no box needs to know of pastes. While the window is too small to show
  // the face, nobody can see what a key would do: every key and paste is dropped with the error
  // tone, wherever the program waits.
  std::string read_key();
  // The same for the key loop: a paste comes as keys::paste, its text held until take_paste.
  std::string read_key_or_paste();
  Paste take_paste() { return std::exchange(paste_, {}); }

  // Sleeps until a key may have arrived or the wall clock reaches the next second, after
  // showing the screen. False once no more input will come: the program must end.
  virtual bool wait_for_input() = 0;
  void sound_tone(int frequency, double ticks) {
    ++tones_sounded_;
    play_tone(frequency, ticks);
  }
  // "MM-DD-YYYY" and "HH:MM:SS" of the local time.
  virtual std::string today_text() = 0;
  virtual std::string clock_text() = 0;
  virtual bool display_is_monochrome() = 0;

  // The printer, through the 80-column rule. `from` sends again an operation that just failed,
  // from the first byte the printer did not take.
  PrinterReport printer_text(std::string_view text, std::size_t from = 0) {
    return printer_.printer_text(text, from);
  }
  PrinterReport printer_new_line(std::size_t from = 0) { return printer_.printer_new_line(from); }
  // A print job is complete (a spooler takes it only now), or given up.
  PrinterOutcome printer_end_job() { return printer_.end_job(); }
  void printer_cancel_job() { printer_.cancel_job(); }

  // Appends an entry to the journal. A journal that fails stops by itself; the calculator goes
  // on as if it had none.
  void journal(std::string_view entry) { journal_->append(entry); }

  // How often something asked for a key or sounded a tone: a typed-in key of a paste that moved
  // either was refused or opened a box.
  long attention_count() const { return keys_asked_ + tones_sounded_; }

 protected:
  // The next key as the keyboard gives it; for keys::paste, after hold_paste.
  virtual std::string poll_key() = 0;
  // True while the window is too small for the face, which then waits behind a notice.
  virtual bool window_too_small() = 0;
  virtual void play_tone(int frequency, double ticks) = 0;
  void hold_paste(Paste paste) { paste_ = std::move(paste); }
  Printer& printer() { return printer_; }
  void attach_journal(JournalPort& journal) { journal_ = &journal; }

 private:
  Printer printer_;
  JournalPort* journal_;
  Paste paste_;
  long keys_asked_ = 0;
  long tones_sounded_ = 0;
};

// Prints a text at (row, column) with cursor output in the current colours, and ends the line.
inline void print_at(Console& con, int row, int column, std::string_view text) {
  con.move_cursor(row, column);
  con.print_text(text);
  con.new_line();
}

inline std::string Console::read_key_or_paste() {
  ++keys_asked_;
  for (;;) {
    std::string key = poll_key();
    if (key.empty() || !window_too_small()) return key;
    if (key == keys::paste) take_paste();
    sound_tone(error_tone_frequency, error_tone_ticks);
  }
}

inline std::string Console::read_key() {
  std::string key = read_key_or_paste();
  if (key != keys::paste) return key;
  take_paste();
  sound_tone(error_tone_frequency, error_tone_ticks);
  return {};
}

}  // namespace quelbex
