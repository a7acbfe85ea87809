/*
 * Flips the item_count switch; no screen or setting is touched.
 */
#include "commands/item_count.h"

#include "engine/machine.h"

namespace quelbex {

void switch_item_count(Machine& m) {
  m.item_count = !m.item_count;
}

}  // namespace quelbex
