#pragma once

#include <cstdio>
#include <ctime>

namespace quelbex {

struct Machine;

// A tape is never lost with its terminal. When the terminal goes away (SIGHUP) or the system
// stops the program (SIGTERM), the tape's printout is kept in a new file of the current
// directory.

// Holds the signals that end the program, from start-up to the end, so that a second hang-up
// cannot cut the copy short (the console reads them as input meanwhile); SIGPIPE too, so that a
// printer pipe whose reader has gone is a printer that is not ready.
void hold_ending_signals();

// Writes the printout of the tape, exactly the bytes P sends, to
// quelbex-tape-YYYYMMDD-HHMMSS.txt (the local time `now`) in the current directory, never over a
// file that is there, and says on `report` where it went or why it could not be written. An
// empty tape writes nothing.
void save_tape_copy(const Machine& m, std::time_t now, std::FILE* report);

}  // namespace quelbex
