#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/cell_screen.h"

namespace quelbex {

struct Machine;
class Console;

// The box kit: every box and dialog opens over a saved area, waits for the keys it takes and
// closes by putting the area back. A box that sees the program end stays as it stands.

// The short tone of every refused key, and of most boxes as they open.
void error_beep(Console& con);

// The one way to wait: the key loop, every box and dialog, the editor and the wait for a print
// spooler all wait here. Puts on disk what must be there, then waits until a key may have
// arrived, the next second begins or a print job being handed over has news. False, with the
// program marked as ended, when no more input will come; every waiting loop then leaves at once,
// as it stands (a scripted run ends there, and its test sees the screen as the user saw it).
bool wait_a_moment(Machine& m, Console& con);

// A double frame around the lines, drawn with cursor output in the current colours from
// (top, left). The frame is two cells wider than the lines.
void draw_double_box(Console& con, int top, int left,
                     std::initializer_list<std::string_view> lines);

// A box on the screen and the cells it covers.
struct Box {
  int top = 0;
  int left = 0;
  AreaImage covered;
};

// Keeps the cells that a box which draws itself is about to cover.
Box cover_area(const Console& con, int top, int left, int height, int width);
// A message box: keeps the cells it covers, then draws its lines in a double frame in the box
// colours, which stay in force.
Box open_box(const Machine& m, Console& con, int top, int left,
             std::initializer_list<std::string_view> lines);
// Puts back the cells the box covered.
void close_box(Console& con, const Box& box);

// Whether the clock goes on while a box waits. Most boxes keep it going; the calculation error
// box and the boxes that wait for a printer or a disk let it stand.
enum class Clock { ticks, stands_still };

// The keys a box takes; it drops every other key.
using KeyFilter = bool (*)(std::string_view key);
bool any_key(std::string_view key);

// Waits, the cursor hidden, for a key the box takes. Empty when the program ends first.
std::string wait_for_box_key(Machine& m, Console& con, Clock clock, KeyFilter takes = any_key);

}  // namespace quelbex
