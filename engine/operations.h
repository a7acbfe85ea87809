#pragma once

#include <optional>
#include <string_view>

#include "engine/pictures.h"

namespace quelbex {

// The operations. Multiply, divide, power and percent record their first operand and wait for
// the second; the functions and tax take the entry alone and are pending only while their result
// is being recorded.
enum class Operation {
  none,
  multiply,
  divide,
  power,
  percent,
  square_root,
  cosine,
  sine,
  tangent,
  arctangent,
  // Tax added to the entry (V) or taken out of it (U): the amount, the tax and the result, with
  // no = step, like a function.
  tax_plus,
  tax_minus,
};

// True for the operations that wait for a second operand, which = completes.
bool waits_for_second_operand(Operation op);

// The kind of a tape line, as Machine::tape_code keeps it: one byte, never shown. The lines that
// stand alone have names; the lines of an operation take their codes from operation_codes.
enum class TapeCode : char {
  amount = ' ',
  subtotal = 'S',
  total = 'T',
  reference = '#',    // a number kept on the tape and never added: an invoice, a date
  grand_total = 'M',  // the sum of the totals since the last one ('G' heads a square root)
  item_count = 'n',   // how many amounts a total holds, written before its SUB line
  tax_rate = 'r',     // the rate V and U use, as it was set or checked
};

// The codes of an operation's lines: first operand, second operand, result. A function records
// no second operand: its code there is a blank amount, as it is in all three for no operation.
struct OperationCodes {
  TapeCode first;
  TapeCode second;
  TapeCode result;
};
OperationCodes operation_codes(Operation op);

// The three characters that head a line on the screen, on paper and in the journal: "SUB",
// "MU*", three blanks for an amount (or for a code that no line has).
std::string_view tape_line_text(TapeCode code);

// True for the lines whose values went into the sub-total and the total: the amounts, each an
// item of the count.
bool adds_into_totals(TapeCode code);

// True for amounts, sub-totals and totals, which line up on the decimals of their total group;
// the lines of an operation, references and grand totals keep their own.
bool lines_up_on_group_decimals(TapeCode code);

// The decimals a line of the code is shown with: those of its total group, its own, or none for
// a count, which is a whole number whatever decimals it is given.
int decimals_of_line(TapeCode code, int group_decimals, int own_decimals);

// True for the lines the tape editor may change: amounts and references.
bool editor_may_change(TapeCode code);

// How a line's value groups its integer digits: in thousands, but for a reference, whose number
// (an invoice, a date) is not an amount and keeps its digits together.
Grouping value_grouping(TapeCode code);

// The name of a line's code in the tape file: its three characters without their blanks, "SUB",
// "MU*", "% =", and the empty text for an amount. code_named finds the code of a name, or
// nothing for a name that no line has.
std::string_view code_name(TapeCode code);
std::optional<TapeCode> code_named(std::string_view name);

}  // namespace quelbex
