#include "screen/boxes.h"

#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "engine/journal.h"
#include "engine/machine.h"
#include "engine/tape_file.h"
#include "screen/clock.h"

namespace quelbex {

void error_beep(Console& con) {
  con.sound_tone(error_tone_frequency, error_tone_ticks);
}

namespace {

// What must be on disk before the program waits. A wait may last for hours, behind a box or a
// hung spooler, and whatever ends the program meanwhile (a kill, a lost terminal, a power cut)
// must find every line made so far, also those of a key that is still under way (a pasted
// column that stopped at the nearly-full box): in the journal, and in the tape file, which is
// written once for a whole burst of keys, however many lines it made.
void keep_on_disk(Machine& m, Console& con) {
  journal_new_lines(m, con);
  // The tape file goes to the disk whole, which may take a while on a slow disk: the screen shows
  // what the keys did first.
  if (m.tape_changed && con.keeps_tape_file()) con.show_screen();
  save_tape_file(m, con);
}

}  // namespace

bool wait_a_moment(Machine& m, Console& con) {
  keep_on_disk(m, con);
  if (!con.wait_for_input()) m.program_ended = true;
  return !m.program_ended;
}

void draw_double_box(Console& con, int top, int left,
                     std::initializer_list<std::string_view> lines) {
  const std::size_t width = lines.size() > 0 ? lines.begin()->size() : 0;
  const std::string edge(width, cp437::double_horizontal);
  auto row = [&, r = top](std::string_view text, char first, char last) mutable {
    print_at(con, r++, left, first + std::string(text) + last);
  };
  row(edge, cp437::double_top_left, cp437::double_top_right);
  for (std::string_view line : lines) row(line, cp437::double_vertical, cp437::double_vertical);
  row(edge, cp437::double_bottom_left, cp437::double_bottom_right);
}

Box cover_area(const Console& con, int top, int left, int height, int width) {
  return {top, left, con.save_area(top, left, height, width)};
}

Box open_box(const Machine& m, Console& con, int top, int left,
             std::initializer_list<std::string_view> lines) {
  const int width = lines.size() > 0 ? static_cast<int>(lines.begin()->size()) : 0;
  Box box = cover_area(con, top, left, static_cast<int>(lines.size()) + 2, width + 2);
  con.set_colours(m.colours.box_text_colour, m.colours.box_back_colour);
  draw_double_box(con, top, left, lines);
  return box;
}

void close_box(Console& con, const Box& box) {
  con.writescreenarea(box.top, box.left, box.covered);
}

bool any_key(std::string_view) {
  return true;
}

std::string wait_for_box_key(Machine& m, Console& con, Clock clock, KeyFilter takes) {
  for (;;) {
    con.set_cursor_visible(false);
    std::string key = con.read_key();
    if (key.empty()) {
      if (clock == Clock::ticks) refresh_clock(m, con);
      if (!wait_a_moment(m, con)) return key;
      continue;
    }
    if (takes(key)) return key;
  }
}

}  // namespace quelbex
