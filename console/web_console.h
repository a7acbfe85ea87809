#pragma once

#include <array>
#include <deque>
#include <string>

#include "console/console.h"
#include "console/web_keys.h"

namespace quelbex {

// The console in a web page: the cells are shown as the page's rows of text, the keys and pastes
// come from the page's events, the tones from Web Audio. The program waits as it does on a
// terminal, here by handing control back to the browser until a key comes or the clock reaches the
// next second.
class WebConsole : public Console {
 public:
  WebConsole(PrinterPort& printer, JournalPort& journal);
  ~WebConsole() override;

  bool wait_for_input() override;
  // The rows as they stand, before the tape is written to the storage.
  void show_screen() override { present(); }
  std::string today_text() override;
  std::string clock_text() override;
  bool display_is_monochrome() override { return false; }
  void copy_to_clipboard(std::string_view text) override;

  // From the page: a key pressed, true when the calculator takes it (the browser then does
  // nothing of its own with it); a paste, which the key loop takes as a terminal's bracketed one.
  bool take_keydown(const KeyDown& event);
  void take_page_paste(Paste paste);

  // The page gives way to one that says the calculator has ended.
  void show_end();

 protected:
  std::string poll_key() override;
  bool window_too_small() override { return false; }
  void play_tone(int frequency, double ticks) override;

 private:
  void present();

  // What came from the page, in order: a key text, or keys::paste with its paste.
  struct Input {
    std::string key;
    Paste paste;
  };
  std::deque<Input> input_;

  // What the page shows, to send only the rows that changed.
  std::array<Cell, CellScreen::rows * CellScreen::columns> shown_{};
  bool shown_valid_ = false;
  int cursor_row_shown_ = 0;  // 0: no cursor shown
  int cursor_column_shown_ = 0;
  std::string html_;
};

}  // namespace quelbex
