#pragma once

#include <string>
#include <string_view>

namespace quelbex {

// A key pressed in the page, as the browser's keydown event tells it.
struct KeyDown {
  std::string_view key;   // what the key means in the user's layout: "a", "A", "Enter", "F1"
  std::string_view code;  // where the key sits on the keyboard: "KeyA", "NumpadEnter", "F1"
  bool alt = false;
  bool ctrl = false;
  bool meta = false;
  bool shift = false;
  bool alt_graph = false;  // AltGr, which some systems report as Ctrl and Alt held together
};

// The key text that a terminal gives for the same key, or the empty text for a key the calculator
// never gets there, which the page then leaves to the browser (Ctrl and Cmd shortcuts, F11, F12,
// Delete, a letter outside ASCII, an arrow with Shift). Alt with C, V, R or F10 are the
// calculator's Alt keys.
std::string key_text_of(const KeyDown& event);

}  // namespace quelbex
