#pragma once

#include <string>
#include <string_view>

namespace quelbex {

struct Machine;

// The rules of the entry register: the number being keyed, right-aligned in 13 characters. The
// key loop's entry and the tape editor's new number follow the same rules.

// The character that a key puts into a number, or 0: a digit, the point in decimal mode, a
// hexadecimal letter (in upper case) in hexadecimal mode.
char figure_of_key(const Machine& m, std::string_view key);
// True when the entry takes no more figures: all 13 characters are keyed, or 12 while no point
// leaves room for one, or a hexadecimal number has its ten.
bool entry_is_full(const Machine& m);
// True when a point may still be keyed: there is none yet, and room for it.
bool entry_takes_point(const Machine& m);
// Counts a figure about to be keyed: a decimal after the point, an integer digit before it. A
// digit keyed in decimal mode marks the number as keyed digit by digit.
void count_figure(Machine& m);
// True while nothing is keyed in the entry register (a minus keyed for it may still be shown).
bool entry_is_empty(const Machine& m);
// The value of the entry register with its sign.
double entry_value(const Machine& m);
// The figure in the entry register, the number keyed or the result carried in, as the entry
// shows it without its blanks and with the minus in front ("-1234.5", ".5", "12."; hexadecimal
// text in hexadecimal mode). Empty when it holds no figure: nothing keyed, or only a minus or a
// point.
std::string entry_figure(const Machine& m);

// True when "+", "-", M+, M- and -M take the entry in cents: add mode is on and the number was
// keyed digit by digit, without a point.
bool entry_in_cents(const Machine& m);

// What "+", "-", M+, M- and -M take from the entry: its value and decimals, or, for a number in
// cents, the hundredth of it at two decimals (1234 is 12.34).
struct EntryAmount {
  double value;
  int decimals;
};
EntryAmount entry_amount(const Machine& m);
// The number as keyed, never in cents: what a line that keeps its own decimals takes.
EntryAmount entry_as_keyed(const Machine& m);

// The integer digits and decimals of that amount as the size limits count them, in keys: those
// keyed before and after the point, or, for a number in cents, all but its last two keys and two
// decimals. The counts include a figure just counted and not yet shifted in.
struct AmountSize {
  int int_digits;
  int decimals;
};
AmountSize entry_amount_size(const Machine& m);

}  // namespace quelbex
