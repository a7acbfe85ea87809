#include "commands/tape_guards.h"

#include <string>

#include "console/console.h"
#include "engine/machine.h"
#include "engine/tape.h"
#include "screen/boxes.h"

namespace quelbex {

using keys::is_letter;

namespace {

// The keys the full box takes; the nearly-full box takes T as well.
bool is_full_box_key(std::string_view k) {
  return is_letter(k, 'P') || k == keys::f8 || k == keys::f9 || k == keys::end || k == keys::up ||
         k == keys::down;
}

bool is_nearly_full_box_key(std::string_view k) {
  return is_letter(k, 'T') || is_full_box_key(k);
}

// What a key of the guards does once the box is gone.
TapeGuardAnswer answer_of(std::string_view key) {
  if (is_letter(key, 'T')) return TapeGuardAnswer::total;
  if (is_letter(key, 'P')) return TapeGuardAnswer::print;
  if (key == keys::f8) return TapeGuardAnswer::clear;
  if (key == keys::up) return TapeGuardAnswer::scroll_back;
  if (key == keys::down) return TapeGuardAnswer::scroll_forward;
  if (key == keys::f9) return TapeGuardAnswer::edit;
  if (key == keys::end) return TapeGuardAnswer::leave;
  return TapeGuardAnswer::none;
}

// Shows a guard's box until one of the keys it takes, and hands that key on.
void ask_guard_box(Machine& m, Console& con, std::initializer_list<std::string_view> lines,
                   KeyFilter takes) {
  const Box box = open_box(m, con, 12, 9, lines);
  error_beep(con);
  con.set_colours(m.colours.display_colour, 0);

  const std::string answer = wait_for_box_key(m, con, Clock::ticks, takes);
  if (answer.empty()) return;  // the program is ending: the box stays as it is
  close_box(con, box);
  m.tape_guard_answer = answer_of(answer);
}

}  // namespace

void tape_nearly_full_guard(Machine& m, Console& con, std::string_view key) {
  // A tape with no room for the lines of a total is as good as full: 999 lines after a total
  // taken at 997, or 998 once the item count, switched on late, needs a NO. line too.
  if (m.tape_count > tape_capacity - closing_lines(m)) return tape_full_guard(m, con, key);
  if (is_letter(key, 'T') || key == keys::end) {
    m.tape_guard_answer = answer_of(key);
    return;
  }
  ask_guard_box(m, con,
                {" MAXIMUM TAPE ENTRIES REACHED  ", " PLEASE PRESS 'T' TO TOTAL OUT ",
                 "    OR 'F8' TO CLEAR MACHINE   "},
                is_nearly_full_box_key);
}

void tape_full_guard(Machine& m, Console& con, std::string_view key) {
  if (key == keys::end) {
    m.tape_guard_answer = answer_of(key);
    return;
  }
  // T is not offered: the tape has no room for another total.
  ask_guard_box(m, con, {" PLEASE PRESS 'F8' TO ", "  CLEAR THE MACHINE   "}, is_full_box_key);
}

}  // namespace quelbex
