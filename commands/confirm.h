#pragma once

namespace quelbex {

struct Machine;
class Console;

enum class ConfirmKind { clear, total, exit };

// The yes/no box. Returns 'Y' or 'N'; the default is 'N'.
char confirm_prompt(Machine& m, Console& con, ConfirmKind kind);
void confirm_clear(Machine& m, Console& con);  // F8
void confirm_exit(Machine& m, Console& con);   // Esc, and End in the tape guards

}  // namespace quelbex
