#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "console/cell_screen.h"
#include "console/journal_ports.h"
#include "console/printer.h"
#include "console/tape_file_ports.h"

namespace quelbex {

// Key texts as read_key gives them: empty when no key waits, one byte for a character key, a
// zero byte and the key's scan code for a special key. Handlers compare a key with these names,
// `key == keys::f9`.
namespace keys {
inline constexpr std::string_view none{};
inline constexpr std::string_view enter{"\r", 1};
inline constexpr std::string_view esc{"\x1b", 1};
inline constexpr std::string_view backspace{"\b", 1};

// The special keys, by scan code (in decimal after each).
inline constexpr std::string_view alt_r{"\0\x13", 2};      // 19
inline constexpr std::string_view alt_c{"\0\x2e", 2};      // 46
inline constexpr std::string_view alt_v{"\0\x2f", 2};      // 47
inline constexpr std::string_view f1{"\0\x3b", 2};         // 59
inline constexpr std::string_view f2{"\0\x3c", 2};         // 60
inline constexpr std::string_view f3{"\0\x3d", 2};         // 61
inline constexpr std::string_view f4{"\0\x3e", 2};         // 62
inline constexpr std::string_view f5{"\0\x3f", 2};         // 63
inline constexpr std::string_view f6{"\0\x40", 2};         // 64
inline constexpr std::string_view f7{"\0\x41", 2};         // 65
inline constexpr std::string_view f8{"\0\x42", 2};         // 66
inline constexpr std::string_view f9{"\0\x43", 2};         // 67
inline constexpr std::string_view f10{"\0\x44", 2};        // 68
inline constexpr std::string_view home{"\0\x47", 2};       // 71
inline constexpr std::string_view up{"\0\x48", 2};         // 72
inline constexpr std::string_view page_up{"\0\x49", 2};    // 73
inline constexpr std::string_view left{"\0\x4b", 2};       // 75
inline constexpr std::string_view right{"\0\x4d", 2};      // 77
inline constexpr std::string_view end{"\0\x4f", 2};        // 79
inline constexpr std::string_view down{"\0\x50", 2};       // 80
inline constexpr std::string_view page_down{"\0\x51", 2};  // 81
inline constexpr std::string_view alt_f10{"\0\x71", 2};    // 113

// A paste: a special key of no keyboard (scan code 255), which every key test passes over. The
// console holds the pasted text until the key loop takes it.
inline constexpr std::string_view paste{"\0\xff", 2};

// A special key: one of the above, or another that the calculator ignores.
inline bool is_special(std::string_view key) {
  return key.size() == 2 && key[0] == '\0';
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
// the tone, the clock, the display kind, the printer, the journal, the tape file and the
// clipboard. The terminal and the scripted test console are its two forms.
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

  // Sleeps until a key may have arrived, the wall clock reaches the next second or a printer at
  // work has news, after showing the screen. False once no more input will come: the program must
  // end.
  virtual bool wait_for_input() = 0;
  // Shows the screen as it stands, without waiting: before work on the disk that may take a
  // while, so that a key's result is seen as soon as it is there.
  virtual void show_screen() {}
  void sound_tone(int frequency, double ticks) {
    ++tones_sounded_;
    play_tone(frequency, ticks);
  }
  // "MM-DD-YYYY" and "HH:MM:SS" of the local time.
  virtual std::string today_text() = 0;
  virtual std::string clock_text() = 0;
  virtual bool display_is_monochrome() = 0;

  // The printer, through the 80-column rule; the bytes go out a few KiB at a time. A printer
  // that fails, or is still at work (`handing_over`: a device that takes no byte now, a spooler
  // that has not yet answered for a job), goes on with printer_go_on from the first byte it did
  // not take; wait_for_input wakes as soon as the printer has news, and printer_stop_handover
  // gives its work up.
  PrinterOutcome printer_text(std::string_view text) { return printer_.printer_text(text); }
  PrinterOutcome printer_new_line() { return printer_.printer_new_line(); }
  // A print job is complete, or given up. A spooler takes the job only now.
  PrinterOutcome printer_end_job() { return printer_.end_job(); }
  PrinterOutcome printer_go_on() { return printer_.go_on(); }
  PrinterOutcome printer_stop_handover() { return printer_.stop_handover(); }
  void printer_cancel_job() { printer_.cancel_job(); }

  // Appends an entry to the journal. A journal that fails stops by itself; the calculator goes
  // on as if it had none.
  void journal(std::string_view entry) { journal_->append(entry); }

  // The tape file, where the tape is kept from one run to the next: none until one is given.
  void attach_tape_file(TapeFilePort& port) { tape_file_ = &port; }
  bool keeps_tape_file() const { return tape_file_ != nullptr; }
  // Replaces what the tape file holds with the whole tape. A tape file that fails stops by
  // itself; the calculator goes on as if it had none.
  void write_tape_file(std::string_view bytes) {
    if (tape_file_ != nullptr) tape_file_->write(bytes);
  }

  // Puts a text on the clipboard: the terminal's, and the local display's where there is one.
  // Nothing on the screen changes.
  virtual void copy_to_clipboard(std::string_view text) = 0;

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
  TapeFilePort* tape_file_ = nullptr;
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
