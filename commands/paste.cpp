#include "commands/paste.h"

#include <optional>
#include <utility>

#include "console/console.h"
#include "engine/entry.h"
#include "engine/machine.h"
#include "engine/paste_keys.h"
#include "screen/boxes.h"

namespace quelbex {

std::string take_pasted_keys(Machine& m, Console& con) {
  const Paste paste = con.take_paste();
  // A minus keyed for the next entry counts as keying: the paste would inherit its sign. A
  // result in the entry is a finished number, which the first pasted figure replaces as a keyed
  // one does.
  const bool nothing_keyed = m.entry_finished || (entry_is_empty(m) && m.entry_sign == 1);
  const bool welcome = nothing_keyed && m.pending_op == Operation::none && m.hex_mode == 0;
  std::optional<std::string> keys =
      welcome && !paste.cut_short ? keys_of_paste(paste.text) : std::nullopt;
  if (!keys) {
    error_beep(con);
    return {};
  }
  return std::move(*keys);
}

}  // namespace quelbex
