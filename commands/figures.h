#pragma once

namespace quelbex {

struct Machine;
class Console;

// Where a figure comes from: the keyboard, or a paste typed in key by key, whose figures are
// taken as written, never in cents.
enum class FigureSource { keyed, pasted };

// The keys of a number: digits, in hexadecimal mode A-F too, and the point. Each shifts in at
// the right of the entry register, as on a desk calculator.
void enter_figure(Machine& m, Console& con, char c, FigureSource source);
void enter_point(Machine& m, Console& con);

}  // namespace quelbex
