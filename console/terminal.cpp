#include "console/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <iterator>
#include <string_view>

#include "console/clipboard.h"
#include "console/glyphs.h"
#include "console/key_decoder.h"
#include "console/local_time.h"
#include "console/write_all.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace quelbex {

namespace {

// PC colour numbers to terminal colour indexes: the two orders differ.
constexpr std::array<short, 16> terminal_colour = {0, 4,  2,  6,  1, 5,  3,  7,
                                                   8, 12, 10, 14, 9, 13, 11, 15};

// What a crash must put back. A signal handler can reach nothing of the program's objects, so
// the saved terminal settings and the bytes that leave full-screen mode wait here.
struct CrashRestore {
  volatile sig_atomic_t armed = 0;
  termios saved{};
  char sequence[128]{};
  std::size_t length = 0;
};
CrashRestore crash_restore;

extern "C" void restore_terminal_and_die(int signal_number) {
  if (crash_restore.armed) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &crash_restore.saved);
    [[maybe_unused]] const ssize_t ignored =
        ::write(STDOUT_FILENO, crash_restore.sequence, crash_restore.length);
  }
  ::raise(signal_number);  // the handler was reset: this ends the program as the signal would
}

// Pastes come bracketed while the calculator runs, so that they are never taken for keys. The
// sequences are those of terminals that lack the capabilities in terminfo, too.
constexpr const char* bracketed_paste_on = "\033[?2004h";
constexpr const char* bracketed_paste_off = "\033[?2004l";

// A capability of the terminal, empty when it has none.
std::string capability(const char* name) {
  const char* value = ::tigetstr(const_cast<char*>(name));
  return (value != nullptr && value != reinterpret_cast<char*>(-1)) ? value : "";
}

void append_capability(std::string& out, const char* name, const char* fallback) {
  const std::string value = capability(name);
  out += value.empty() ? fallback : value;
}

// Sends a capability straight to the terminal, outside curses' own output.
void write_capability(const char* name, const char* fallback) {
  std::string sequence;
  append_capability(sequence, name, fallback);
  std::fflush(stdout);
  [[maybe_unused]] const ssize_t ignored = ::write(STDOUT_FILENO, sequence.data(), sequence.size());
}

void arm_crash_restore(const termios& saved) {
  std::string sequence;
  append_capability(sequence, "sgr0", "\033[0m");
  append_capability(sequence, "cnorm", "\033[?25h");
  append_capability(sequence, "rmcup", "");
  append_capability(sequence, "BD", bracketed_paste_off);
  crash_restore.saved = saved;
  crash_restore.length = std::min(sequence.size(), sizeof crash_restore.sequence);
  std::memcpy(crash_restore.sequence, sequence.data(), crash_restore.length);
  crash_restore.armed = 1;

  struct sigaction action {};
  action.sa_handler = restore_terminal_and_die;
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    ::sigaction(signal_number, &action, nullptr);
  }
}

int escape_delay_from_environment() {
  if (const char* value = std::getenv("ESCDELAY"); value != nullptr && *value != '\0') {
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    if (*end == '\0' && ms >= 0 && ms <= 10000) return static_cast<int>(ms);
  }
  return 25;
}

bool utf8_locale() {
  return std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
}

bool no_colour_requested() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

// How a PC attribute byte is shown: bold or reverse, and the terminal's colours (none in
// monochrome), which curses knows as a colour pair.
struct Look {
  bool bold = false;
  bool reverse = false;
  short foreground = -1;
  short background = -1;
  short pair = 0;
  attr_t attrs() const { return (bold ? A_BOLD : A_NORMAL) | (reverse ? A_REVERSE : A_NORMAL); }
};

// What a frame sent without curses starts from: no attribute, and colours that may be any.
constexpr Look unknown_colours{.foreground = -2, .background = -2};

// The sequences that send a cell without curses, from terminfo; empty where the terminal lacks
// one.
struct Sequences {
  std::string move;  // the parametrised cursor address
  std::string plain;
  std::string bold;
  std::string reverse;
  std::array<std::string, 16> foreground;  // by terminal colour index
  std::array<std::string, 8> background;
};

// Light grey on black: what is drawn outside the face, the margin of a larger window and the
// notice of a smaller one.
constexpr std::uint8_t plain_attribute = 0x07;

}  // namespace

struct TerminalConsole::State {
  State(int escape_delay, bool utf8_characters)
      : utf8(utf8_characters),
        decoder(escape_delay,
                utf8 ? KeyDecoder::Characters::utf8 : KeyDecoder::Characters::eight_bit) {}

  void start_colours();
  void learn_sequences();
  Look look_of(std::uint8_t attr) const;
  void clear_window();
  void present(CellScreen& screen);
  void draw_frame(const CellScreen& screen);
  template <typename Visit>
  void for_each_changed_cell(const CellScreen& screen, Visit&& visit);
  bool can_send_directly(const CellScreen& screen);
  void send_directly(const CellScreen& screen);
  void put_look(const Look& look);
  const std::string& cursor_address(int y, int x);
  void draw_cell(WINDOW* window, int y, int x, const Cell& cell);
  static bool too_small_for_face() {
    return LINES < CellScreen::rows || COLS < CellScreen::columns;
  }
  void show_too_small_notice();
  void resize();
  int read_byte(int timeout_ms);
  void send_clipboard();

  bool utf8;
  bool monochrome = false;
  bool sixteen_colours = false;  // bright colours as colours, not bold
  bool pair_zero_used = false;   // 64 pairs: black on black is pair 0
  int signal_fd = -1;
  sigset_t previous_mask{};
  int ended_by_signal = 0;
  bool input_closed = false;
  KeyDecoder decoder;

  // Copied texts: their escape sequences wait for the end of the frame being drawn, so that they
  // never fall between its bytes; the local display's program gets each at once.
  bool through_screen = inside_gnu_screen();
  std::string clipboard_sequences;
  ClipboardProgramPort clipboard_program{clipboard_command()};

  // What the terminal shows, to send only the cells that changed.
  std::array<Cell, CellScreen::rows * CellScreen::columns> shown{};
  bool shown_valid = false;
  bool notice_shown = false;
  int cursor_shown = -1;
  int cursor_y = -1;  // where the cursor was left, in the window
  int cursor_x = -1;
  int top = 0;
  int left = 0;
  Cell& shown_cell(int row, int column) {
    return shown[static_cast<std::size_t>((row - 1) * CellScreen::columns + column - 1)];
  }

  // Cells sent without curses: the sequences, and the bytes of a frame with what they leave set.
  Sequences sequences;
  bool can_send_cells = false;
  std::string frame;
  Look sent_look;
  bool attributes_sent = false;
  // Cursor addresses made before: terminfo takes long to make one, and a clock tick needs the
  // same few every second.
  struct Address {
    int y = -1;
    int x = -1;
    std::string text;
  };
  std::array<Address, 8> addresses;
  std::size_t next_address = 0;
};

void TerminalConsole::State::start_colours() {
  monochrome = no_colour_requested() || !has_colors();
  if (monochrome) return;
  start_color();
  sixteen_colours = COLORS >= 16 && COLOR_PAIRS > 16 * 8;
  if (sixteen_colours) {
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < 16; ++foreground) {
        init_pair(static_cast<short>(1 + foreground + 16 * background), terminal_colour[foreground],
                  terminal_colour[background]);
      }
    }
    return;
  }
  // Eight colours: bright foregrounds become their base colour in bold. With only 64 pairs, black
  // on black takes pair 0, which then is no longer the terminal's own colours.
  pair_zero_used = COLOR_PAIRS <= 64;
  if (pair_zero_used) assume_default_colors(COLOR_BLACK, COLOR_BLACK);
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 8; ++foreground) {
      const int pair = foreground + 8 * background + (pair_zero_used ? 0 : 1);
      if (pair == 0 || pair >= COLOR_PAIRS) continue;
      init_pair(static_cast<short>(pair), terminal_colour[foreground], terminal_colour[background]);
    }
  }
}

// Learns what a cell needs from terminfo, once the colours have started: the cursor address, the
// attributes and the colours of every look. A terminal that lacks one has every frame drawn by
// curses.
void TerminalConsole::State::learn_sequences() {
  Sequences& q = sequences;
  q.move = capability("cup");
  q.plain = capability("sgr0");
  q.bold = capability("bold");
  q.reverse = capability("rev");
  const std::string set_foreground = capability("setaf");
  const std::string set_background = capability("setab");
  if (!monochrome && !set_foreground.empty() && !set_background.empty()) {
    for (std::size_t colour = 0; colour < 16; ++colour) {
      const int n = static_cast<int>(colour);
      q.foreground[colour] = ::tiparm(set_foreground.c_str(), n);
      if (colour < 8) q.background[colour] = ::tiparm(set_background.c_str(), n);
    }
  }
  const bool looks_known = monochrome
                               ? !q.reverse.empty()
                               : !q.foreground[0].empty() && (sixteen_colours || !q.bold.empty());
  // The cursor moves while the look of the cells sent is set: the terminal must allow it.
  const bool moves_in_standout = ::tigetflag(const_cast<char*>("msgr")) > 0;
  can_send_cells = !q.move.empty() && !q.plain.empty() && looks_known && moves_in_standout;
}

Look TerminalConsole::State::look_of(std::uint8_t attr) const {
  const int foreground = attr & 0x0F;
  const int background = (attr >> 4) & 0x07;
  if (monochrome) return {.reverse = background != 0};
  if (sixteen_colours) {
    return {false, false, terminal_colour[foreground], terminal_colour[background],
            static_cast<short>(1 + foreground + 16 * background)};
  }
  return {foreground >= 8, false, terminal_colour[foreground & 7], terminal_colour[background],
          static_cast<short>((foreground & 7) + 8 * background + (pair_zero_used ? 0 : 1))};
}

void TerminalConsole::State::draw_cell(WINDOW* window, int y, int x, const Cell& cell) {
  const Look look = look_of(cell.attr);
  if (utf8) {
    const wchar_t text[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), L'\0'};
    cchar_t wide{};
    setcchar(&wide, text, look.attrs(), look.pair, nullptr);
    mvwadd_wch(window, y, x, &wide);
    return;
  }
  chtype glyph = static_cast<unsigned char>(ascii_stand_in(cell.ch));
  switch (line_glyph(cell.ch)) {
    case LineGlyph::horizontal:
      glyph = ACS_HLINE;
      break;
    case LineGlyph::vertical:
      glyph = ACS_VLINE;
      break;
    case LineGlyph::top_left:
      glyph = ACS_ULCORNER;
      break;
    case LineGlyph::top_right:
      glyph = ACS_URCORNER;
      break;
    case LineGlyph::bottom_left:
      glyph = ACS_LLCORNER;
      break;
    case LineGlyph::bottom_right:
      glyph = ACS_LRCORNER;
      break;
    case LineGlyph::tee_right:
      glyph = ACS_LTEE;
      break;
    case LineGlyph::tee_left:
      glyph = ACS_RTEE;
      break;
    case LineGlyph::tee_up:
      glyph = ACS_BTEE;
      break;
    case LineGlyph::tee_down:
      glyph = ACS_TTEE;
      break;
    case LineGlyph::cross:
      glyph = ACS_PLUS;
      break;
    case LineGlyph::block:
      glyph = ACS_BLOCK;
      break;
    case LineGlyph::shade:
      glyph = ACS_CKBOARD;
      break;
    case LineGlyph::none:
      break;
  }
  mvwaddch(window, y, x, glyph | look.attrs() | static_cast<chtype>(COLOR_PAIR(look.pair)));
}

// Clears the whole window in the plain colours. Not in pair 0: on an eight-colour terminal that is
// black on black, and the notice would be invisible.
void TerminalConsole::State::clear_window() {
  const Look plain = look_of(plain_attribute);
  bkgdset(' ' | plain.attrs() | static_cast<chtype>(COLOR_PAIR(plain.pair)));
  erase();
  bkgdset(' ');
}

void TerminalConsole::State::show_too_small_notice() {
  clear_window();
  const Look plain = look_of(plain_attribute);
  attr_set(plain.attrs(), plain.pair, nullptr);
  const std::string_view lines[] = {"Quelbex Calculator needs a window", "of at least 80 x 25.",
                                    "Until it is enlarged, keys are ignored."};
  int y = std::max(0, (LINES - static_cast<int>(std::size(lines))) / 2);
  for (std::string_view line : lines) {
    const int length = std::min(static_cast<int>(line.size()), COLS);
    mvaddnstr(y++, (COLS - length) / 2, line.data(), length);
  }
  attr_set(A_NORMAL, 0, nullptr);
  curs_set(0);
  cursor_shown = 0;
}

void TerminalConsole::State::present(CellScreen& screen) {
  if (too_small_for_face()) {
    if (!notice_shown) show_too_small_notice();
    notice_shown = true;
    shown_valid = false;
    refresh();
  } else if (can_send_directly(screen)) {
    send_directly(screen);
  } else {
    draw_frame(screen);
  }
  screen.forget_writes();
}

// Calls visit(row, column, cell) for each cell written since the last frame that the terminal
// does not show yet.
template <typename Visit>
void TerminalConsole::State::for_each_changed_cell(const CellScreen& screen, Visit&& visit) {
  for (int row = 1; row <= CellScreen::rows; ++row) {
    const CellScreen::Span& span = screen.written(row);
    for (int column = span.first; column <= span.last; ++column) {
      const Cell& cell = screen.cell(row, column);
      if (shown_cell(row, column) != cell) visit(row, column, cell);
    }
  }
}

// Curses draws the whole face after a resize, and every frame that cannot go out directly.
void TerminalConsole::State::draw_frame(const CellScreen& screen) {
  auto draw = [this](int row, int column, const Cell& cell) {
    draw_cell(stdscr, top + row - 1, left + column - 1, cell);
    shown_cell(row, column) = cell;
  };
  if (shown_valid) {
    for_each_changed_cell(screen, draw);
  } else {
    clear_window();
    notice_shown = false;
    top = (LINES - CellScreen::rows) / 2;
    left = (COLS - CellScreen::columns) / 2;
    for (int row = 1; row <= CellScreen::rows; ++row) {
      for (int column = 1; column <= CellScreen::columns; ++column) {
        draw(row, column, screen.cell(row, column));
      }
    }
    shown_valid = true;
  }

  const int visible = screen.cursor_visible() ? 1 : 0;
  if (visible != cursor_shown) {
    curs_set(visible);
    cursor_shown = visible;
  }
  cursor_y = top + screen.cursor_row() - 1;
  cursor_x = left + screen.cursor_column() - 1;
  move(cursor_y, cursor_x);
  refresh();
}

// A frame that leaves the cursor as it was and changes only characters that need no line-drawing
// set (a clock tick, a key that changes a figure) goes out directly, without curses, which would
// spend ten times the work on it and send half as many bytes again. Curses keeps the
// black-on-black pair of an eight-colour terminal, and the bottom right corner, which may scroll
// some terminals.
bool TerminalConsole::State::can_send_directly(const CellScreen& screen) {
  if (!can_send_cells || !shown_valid) return false;
  if ((screen.cursor_visible() ? 1 : 0) != cursor_shown ||
      top + screen.cursor_row() - 1 != cursor_y || left + screen.cursor_column() - 1 != cursor_x) {
    return false;
  }
  bool plain = true;
  for_each_changed_cell(screen, [&](int row, int column, const Cell& cell) {
    plain = plain && (utf8 || line_glyph(cell.ch) == LineGlyph::none) &&
            (monochrome || look_of(cell.attr).pair != 0) &&
            (top + row < LINES || left + column < COLS);
  });
  return plain;
}

// Sends the changed cells in one write and leaves the terminal as curses leaves it: the cursor
// where it was, the attributes plain. The cells go into curses' pictures of the window and of the
// terminal too, so that its next frame knows them.
void TerminalConsole::State::send_directly(const CellScreen& screen) {
  frame.clear();
  sent_look = unknown_colours;
  attributes_sent = false;
  int at_y = -1;
  int at_x = -1;
  for_each_changed_cell(screen, [&](int row, int column, const Cell& cell) {
    const int y = top + row - 1;
    const int x = left + column - 1;
    if (y != at_y || x != at_x) frame += cursor_address(y, x);
    put_look(look_of(cell.attr));
    if (utf8) {
      char bytes[MB_LEN_MAX];
      std::mbstate_t state{};
      const std::size_t n =
          std::wcrtomb(bytes, static_cast<wchar_t>(cp437_to_unicode(cell.ch)), &state);
      if (n != static_cast<std::size_t>(-1)) frame.append(bytes, n);
    } else {
      frame += ascii_stand_in(cell.ch);
    }
    at_y = y;
    at_x = x + 1;
    draw_cell(stdscr, y, x, cell);
    draw_cell(curscr, y, x, cell);
    shown_cell(row, column) = cell;
  });
  if (frame.empty()) return;
  if (at_y != cursor_y || at_x != cursor_x) frame += cursor_address(cursor_y, cursor_x);
  if (attributes_sent) frame += sequences.plain;
  wmove(curscr, cursor_y, cursor_x);
  move(cursor_y, cursor_x);
  write_all(STDOUT_FILENO, frame);
}

const std::string& TerminalConsole::State::cursor_address(int y, int x) {
  for (const Address& known : addresses) {
    if (known.y == y && known.x == x) return known.text;
  }
  Address& made = addresses[next_address++ % addresses.size()];
  made = {y, x, ::tiparm(sequences.move.c_str(), y, x)};
  return made.text;
}

// Sets the look of the cells sent next. Bold and reverse go off only with everything else.
void TerminalConsole::State::put_look(const Look& look) {
  const std::size_t before = frame.size();
  if ((sent_look.bold && !look.bold) || (sent_look.reverse && !look.reverse)) {
    frame += sequences.plain;
    sent_look = unknown_colours;
  }
  if (look.bold && !sent_look.bold) frame += sequences.bold;
  if (look.reverse && !sent_look.reverse) frame += sequences.reverse;
  if (look.foreground >= 0 && look.foreground != sent_look.foreground) {
    frame += sequences.foreground[static_cast<std::size_t>(look.foreground)];
  }
  if (look.background >= 0 && look.background != sent_look.background) {
    frame += sequences.background[static_cast<std::size_t>(look.background)];
  }
  sent_look = look;
  attributes_sent = attributes_sent || frame.size() != before;
}

void TerminalConsole::State::resize() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  clearok(curscr, TRUE);
  shown_valid = false;
  notice_shown = false;
}

int TerminalConsole::State::read_byte(int timeout_ms) {
  if (input_closed) return -1;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (::poll(&input, 1, timeout_ms) <= 0) return -1;
  if ((input.revents & POLLIN) == 0) {
    input_closed = (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    return -1;
  }
  unsigned char byte = 0;
  const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
  if (n == 1) return byte;
  if (n == 0 || (errno != EINTR && errno != EAGAIN)) input_closed = true;
  return -1;
}

void TerminalConsole::State::send_clipboard() {
  if (clipboard_sequences.empty()) return;
  std::fflush(stdout);
  write_all(STDOUT_FILENO, clipboard_sequences);
  clipboard_sequences.clear();
}

TerminalConsole::TerminalConsole(PrinterPort& printer, JournalPort& journal)
    : Console(printer, journal),
      state_(std::make_unique<State>(escape_delay_from_environment(), utf8_locale())) {
  State& s = *state_;
  termios saved{};
  ::tcgetattr(STDIN_FILENO, &saved);

  // Resizes and the signals that end the program arrive as input, never as interruptions.
  sigset_t handled;
  sigemptyset(&handled);
  for (int signal_number : {SIGWINCH, SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    sigaddset(&handled, signal_number);
  }
  ::sigprocmask(SIG_BLOCK, &handled, &s.previous_mask);
  s.signal_fd = ::signalfd(-1, &handled, SFD_CLOEXEC | SFD_NONBLOCK);

  initscr();
  // Until the screen has once been given back and taken again, ncurses sends what it has gathered
  // at every cursor movement: a clock tick went out in three writes. Given back and taken again
  // at once, before anything is drawn (and before the colours start, since taking the screen back
  // with colours on resets the terminal's palette), it sends each frame whole as the refresh
  // ends: in one write, or one per screenful of its buffer for the whole face.
  endwin();
  doupdate();
  raw();
  noecho();
  nonl();
  typeahead(-1);
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  s.start_colours();
  s.learn_sequences();
  arm_crash_restore(saved);
  s.resize();
  write_capability("BE", bracketed_paste_on);
}

TerminalConsole::~TerminalConsole() {
  State& s = *state_;
  s.present(screen);
  s.send_clipboard();
  curs_set(1);
  endwin();
  write_capability("BD", bracketed_paste_off);
  crash_restore.armed = 0;
  if (s.signal_fd >= 0) ::close(s.signal_fd);
  ::sigprocmask(SIG_SETMASK, &s.previous_mask, nullptr);
}

std::string TerminalConsole::poll_key() {
  State& s = *state_;
  std::string key = s.decoder.next_key([&s](int timeout_ms) { return s.read_byte(timeout_ms); });
  if (key == keys::paste) hold_paste(s.decoder.take_paste());
  return key;
}

bool TerminalConsole::window_too_small() {
  return State::too_small_for_face();
}

bool TerminalConsole::wait_for_input() {
  State& s = *state_;
  s.present(screen);
  s.send_clipboard();
  if (s.input_closed || s.ended_by_signal != 0) return false;

  // Sleep until a key arrives, a signal comes, the wall clock reaches the next second, or a printer
  // at work or a clipboard program has news.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // A millisecond past it. Within the first millisecond of a second that is more than 999999999
  // nanoseconds, which ppoll refuses at once: the wait must carry into whole seconds.
  const long wait_ns = 1'000'000'000L - now.tv_nsec + 1'000'000L;
  const timespec timeout{wait_ns / 1'000'000'000L, wait_ns % 1'000'000'000L};
  pollfd fds[4] = {{STDIN_FILENO, POLLIN, 0},
                   {s.signal_fd, POLLIN, 0},
                   {printer().handover_events(), POLLIN, 0},
                   {s.clipboard_program.events(), POLLIN, 0}};
  const int ready = ::ppoll(fds, std::size(fds), &timeout, nullptr);
  s.clipboard_program.look_in();
  if (ready <= 0) return true;

  if ((fds[1].revents & POLLIN) != 0) {
    signalfd_siginfo info{};
    if (::read(s.signal_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
      if (info.ssi_signo == SIGWINCH) {
        s.resize();
        return true;
      }
      s.ended_by_signal = static_cast<int>(info.ssi_signo);
      return false;
    }
  }
  if ((fds[0].revents & POLLIN) == 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    s.input_closed = true;
    return false;
  }
  return true;
}

void TerminalConsole::show_screen() {
  state_->present(screen);
}

void TerminalConsole::play_tone(int, double) {
  beep();
}

std::string TerminalConsole::today_text() {
  return date_text_of(local_time_now());
}

std::string TerminalConsole::clock_text() {
  return clock_text_of(local_time_now());
}

bool TerminalConsole::display_is_monochrome() {
  return state_->monochrome;
}

void TerminalConsole::copy_to_clipboard(std::string_view text) {
  State& s = *state_;
  s.clipboard_sequences += clipboard_sequence(text, s.through_screen);
  s.clipboard_program.copy(text);
}

int TerminalConsole::ending_signal() const {
  // A terminal whose input closed has hung up, whether or not its SIGHUP has come yet: the
  // session leader is told first, and the calculator only when the shell passes it on.
  if (state_->ended_by_signal == 0 && state_->input_closed) return SIGHUP;
  return state_->ended_by_signal;
}

}  // namespace quelbex
