#pragma once

namespace quelbex {

struct Machine;
class Console;

// The S key: records the sub-total on the tape and sets it back to zero. While the item count is
// on, a NO. line with the number of items since the last total comes before the SUB line.
void take_subtotal(Machine& m, Console& con);
// The T key: after a yes, records SUB and TOT (the NO. line first, while the item count is on)
// and closes the total group.
void take_total(Machine& m, Console& con);
// The same total without the question, as the nearly-full box takes it.
void take_total_unconfirmed(Machine& m, Console& con);
// The G key: records the grand total of the totals since the last grand total. The entry, the
// registers and the group in view stay as they are.
void take_grand_total(Machine& m, Console& con);

}  // namespace quelbex
