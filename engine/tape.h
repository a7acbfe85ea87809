#pragma once

#include <span>

#include "engine/operations.h"

namespace quelbex {

struct Machine;

// One line of the tape as a file holds it: its value, its code and its decimals (an operation
// line's own; for an amount, a sub-total or a total, those of its group).
struct TapeLine {
  double value = 0;
  TapeCode code = TapeCode::amount;
  int decimals = 0;
};

// The tape lines live in fixed arrays of Machine (tape_value, tape_code, tape_decimals), line n
// at index n. A line's code tells an amount, a sub-total and a total from the lines of the
// operations, which keep their own decimals. Amounts, sub-totals and totals line up on the
// decimals of their total group, which grow as the group gains decimals; tape_decimals keeps
// what every line showed when it was made, as the journal writes it.

// Adds one line at the end of the tape: the only way the tape grows. The caller has already made
// sure that the line fits. `decimals` are an operation line's own; the other lines take the
// group's decimals as they stand.
void append_tape_line(Machine& m, double value, TapeCode code, int decimals);

// Gives a line already on the tape a new value: the one way a line changes after it was made.
// `decimals` are those the line asks for from now on: an operation line's or a reference's own;
// for an amount, those of its group, which never shrink. The sub-totals, totals and grand totals
// that hold the line, and the registers, follow.
void correct_tape_line(Machine& m, int line, double value, int decimals);

// Puts the lines on an empty tape, as a tape file brings them back, with the bookkeeping that
// keying them would have built. They count as in the journal and in the tape file already.
void load_tape(Machine& m, std::span<const TapeLine> lines);

// Works out the tape's bookkeeping again from its lines, in tape order, as keying them would
// have built it: each group's start and decimals (the most that its amounts, sub-totals and
// totals ask for), the most integer digits each group's total reached, the SUB marks, the value
// of every SUB, TOT and GT line (the sums of what they hold) and of every NO. line (the items
// since the last total), and the sub-total and total registers of the open group. Nothing else
// of the machine changes.
void rebuild_tape_bookkeeping(Machine& m);

// The decimals with which a line is shown or printed, given the first line of the total group
// that is on display: amounts, sub-totals and totals line up on the group's decimals, operation
// lines keep their own.
int line_decimals(const Machine& m, int line, int group);
// The same with the decimals of the line's own group, wherever it is shown.
int line_decimals(const Machine& m, int line);

// The first line of the total group that holds a line: the line after the TOT line before it, or
// line 1. A TOT line belongs to the group it closes.
int group_of_line(const Machine& m, int line);

// The items before `line` since the TOT line before it (or since the tape began): the lines that
// went into the totals, whatever value a correction has given them since. One past the newest
// line, the items of the total that is running now.
int items_since_total(const Machine& m, int line);

// The lines a total writes, for which the tape always keeps room: SUB and TOT, and the count line
// before them while the item count is on.
int closing_lines(const Machine& m);

// Closes the current total group at its T line: the next amounts start a group of their own.
void close_total_group(Machine& m, int total_line);

// The first line of the group in view: right after a total, the group that the total closed;
// otherwise the current group.
int group_in_view(const Machine& m);

// What a GT line holds: the TOT lines since the GT line before it (or since the tape began),
// summed in tape order, each as it shows now; its decimals are the most that any of them shows.
struct GrandTotal {
  double value = 0;
  int decimals = 0;
  int totals = 0;  // how many TOT lines it holds
};

// A TOT line as a correction is about to leave it, while the tape still holds the old one.
struct ChangedTotal {
  int line = 0;
  double value = 0;
  int decimals = 0;
};

// The grand total that a GT line at `line` holds; one past the newest line, the grand total that
// is running now. `changed`, when it names a line, stands in for what the tape holds there.
GrandTotal grand_total_at(const Machine& m, int line, ChangedTotal changed = {});

// The first GT line after `line`, which holds that line's TOT; 0 when there is none.
int grand_total_line_after(const Machine& m, int line);

}  // namespace quelbex
