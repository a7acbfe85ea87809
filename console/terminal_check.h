#pragma once

#include <string>

namespace quelbex {

// Why the terminal named by TERM cannot show the calculator, as one sentence that names TERM and
// says what to do; empty when it can. Reads only the terminal's description: nothing reaches the
// screen, so it is asked before the console takes the terminal over.
std::string terminal_unfit_reason();

}  // namespace quelbex
