/*
 * Connects the calculator's Console to a web page through Emscripten. The EM_JS functions send
 * rows, tones, clipboard text and the end to Module.quelbexPage, and the exported C functions let
 * the page push keydowns and pastes into a queue that poll_key drains in order. wait_for_input
 * shows the screen first, then hands control to the browser until input comes or the next second
 * begins. present keeps a copy of what the page shows, so only rows whose cells changed, or that
 * the cursor left or reached, are rebuilt as HTML and sent.
 */
#include "console/web_console.h"

#include <emscripten.h>

#include <algorithm>
#include <ctime>

#include "console/key_decoder.h"
#include "console/local_time.h"
#include "console/web_text.h"

// The page's side of the console, in console/web/page.js.
// clang-format off
EM_JS(void, page_start, (void* console), { Module.quelbexPage.start(console); });
EM_JS(void, page_set_row, (int row, const char* html, int length),
      { Module.quelbexPage.setRow(row, UTF8ToString(html, length)); });
EM_JS(void, page_shown, (), { Module.quelbexPage.shown(); });
EM_JS(void, page_taken, (), { Module.quelbexPage.taken(); });
EM_ASYNC_JS(void, page_wait, (int ms), { await Module.quelbexPage.wait(ms); });
EM_JS(void, page_tone, (int frequency, double seconds),
      { Module.quelbexPage.tone(frequency, seconds); });
EM_JS(void, page_copy, (const char* text, int length),
      { Module.quelbexPage.copy(UTF8ToString(text, length)); });
EM_JS(void, page_end, (), { Module.quelbexPage.end(); });
// clang-format on

// What the page calls.
extern "C" {

// The modifier bits follow KeyDown's field order: 1 alt, 2 ctrl, 4 meta, 8 shift, 16 AltGr, so 9
// means Alt with Shift. The event's string_views point into the page's strings and hold only for
// this call. The 1 returned tells the page the key was taken.
EMSCRIPTEN_KEEPALIVE int quelbex_keydown(quelbex::WebConsole* con, const char* key,
                                         const char* code, int modifiers) {
  const quelbex::KeyDown event{key,
                               code,
                               (modifiers & 1) != 0,
                               (modifiers & 2) != 0,
                               (modifiers & 4) != 0,
                               (modifiers & 8) != 0,
                               (modifiers & 16) != 0};
  return con->take_keydown(event) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void quelbex_paste(quelbex::WebConsole* con, const char* text, int cut_short) {
  // A paste that was cut short is not read: it is queued empty with its flag set.
  con->take_page_paste({cut_short != 0 ? std::string() : std::string(text), cut_short != 0});
}

EMSCRIPTEN_KEEPALIVE int quelbex_paste_limit() {
  return static_cast<int>(quelbex::KeyDecoder::paste_limit);
}
}

namespace quelbex {

namespace {
// A tone's length is given in the PC's clock ticks.
constexpr double ticks_per_second = 18.2;
}  // namespace

WebConsole::WebConsole(PrinterPort& printer, JournalPort& journal) : Console(printer, journal) {
  // The page keeps this pointer and passes it back to the exported functions.
  page_start(this);
}

WebConsole::~WebConsole() = default;

bool WebConsole::take_keydown(const KeyDown& event) {
  // An empty text returns false, leaving the key to the browser, and nothing is queued.
  std::string key = key_text_of(event);
  if (key.empty()) return false;
  input_.push_back({std::move(key), {}});
  return true;
}

void WebConsole::take_page_paste(Paste paste) {
  // Queued as keys::paste, so the paste keeps its place among the keys.
  input_.push_back({std::string(keys::paste), std::move(paste)});
}

std::string WebConsole::poll_key() {
  if (input_.empty()) return {};
  Input next = std::move(input_.front());
  input_.pop_front();
  // Tells the page that one input has been taken from it.
  page_taken();
  // The paste's content is held before its key is returned, so the key loop finds it there.
  if (next.key == keys::paste) hold_paste(std::move(next.paste));
  return next.key;
}

bool WebConsole::wait_for_input() {
  // The screen is brought up to date before control goes back to the browser.
  present();
  if (!input_.empty()) return true;
  // Until a key comes or the clock reaches the next second, a millisecond past it.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // At 0.250 s past a second, 1000 - 250 + 1 gives a 751 ms wait, ending 1 ms into the next
  // second.
  page_wait(static_cast<int>(1000 - now.tv_nsec / 1'000'000 + 1));
  return true;
}

// Sends the rows whose cells changed, and those the cursor left or came to.
void WebConsole::present() {
  // A cursor row of 0 means no cursor is visible, and the column is then 0 as well.
  const int cursor_row = screen.cursor_visible() ? screen.cursor_row() : 0;
  const int cursor_column = cursor_row != 0 ? screen.cursor_column() : 0;
  for (int row = 1; row <= CellScreen::rows; ++row) {
    // The first present, before shown_valid_ is set, sends every row.
    bool changed = !shown_valid_;
    // When the cursor moves, both its old row and its new row are sent again.
    if (row == cursor_row || row == cursor_row_shown_) {
      changed = changed || cursor_row != cursor_row_shown_ || cursor_column != cursor_column_shown_;
    }
    for (int column = 1; column <= CellScreen::columns; ++column) {
      Cell& was = shown_[static_cast<std::size_t>((row - 1) * CellScreen::columns + column - 1)];
      const Cell& cell = screen.cell(row, column);
      // The copy is updated as the row is compared, so each cell is checked and stored.
      if (was == cell) continue;
      was = cell;
      changed = true;
    }
    if (!changed) continue;
    html_.clear();
    append_row_html(html_, screen, row, row == cursor_row ? cursor_column : 0);
    // The page numbers its rows from 0.
    page_set_row(row - 1, html_.data(), static_cast<int>(html_.size()));
  }
  shown_valid_ = true;
  cursor_row_shown_ = cursor_row;
  cursor_column_shown_ = cursor_column;
  page_shown();
}

std::string WebConsole::today_text() {
  return date_text_of(local_time_now());
}

std::string WebConsole::clock_text() {
  return clock_text_of(local_time_now());
}

void WebConsole::copy_to_clipboard(std::string_view text) {
  const std::string shown = page_text(text);
  page_copy(shown.data(), static_cast<int>(shown.size()));
}

void WebConsole::play_tone(int frequency, double ticks) {
  // 18.2 ticks play for one second; 9.1 ticks play for half a second.
  page_tone(frequency, ticks / ticks_per_second);
}

void WebConsole::show_end() {
  // The last rows are sent before the page gives way.
  present();
  page_end();
}

}  // namespace quelbex
