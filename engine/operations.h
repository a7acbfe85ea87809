#pragma once

#include <string_view>

namespace quelbex {

// Pending operations: 1-4 wait for a second operand; 5-9 exist only while a function result is
// being recorded.
enum PendingOp : int {
  op_none = 0,
  op_multiply = 1,
  op_divide = 2,
  op_power = 3,
  op_percent = 4,
  op_square_root = 5,
  op_cosine = 6,
  op_sine = 7,
  op_tangent = 8,
  op_arctangent = 9,
};

// The tape codes of an operation's lines: first operand, second operand, result. The functions
// record one operand only.
struct OperationCodes {
  char first;
  char second;
  char result;
};
OperationCodes operation_codes(int op);

// The three-character label of a tape code ("SUB", "MU*", three blanks for an amount).
std::string_view tape_line_text(char code);

}  // namespace quelbex
