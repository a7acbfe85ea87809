#pragma once

namespace quelbex {

struct Machine;

// K: the item count on or off. While it is on, S and T write the number of amounts since the last
// total on a NO. line before their SUB line. Nothing on the face shows it; the count is kept
// either way, so it may be switched on just before a total.
void switch_item_count(Machine& m);

}  // namespace quelbex
