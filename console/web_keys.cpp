#include "console/web_keys.h"

#include <span>

#include "console/console.h"

namespace quelbex {

namespace {

struct NamedKey {
  std::string_view name;
  std::string_view text;
};

// Keys whose bytes a terminal sends the same with Shift held.
constexpr NamedKey shift_alike[] = {
    {"Enter", keys::enter},
    {"Escape", keys::esc},
    {"Backspace", keys::backspace},
};

// The special keys: with Shift held a terminal sends another sequence, which the calculator
// drops.
constexpr NamedKey special[] = {
    {"Tab", "\t"},
    {"F1", keys::f1},
    {"F2", keys::f2},
    {"F3", keys::f3},
    {"F4", keys::f4},
    {"F5", keys::f5},
    {"F6", keys::f6},
    {"F7", keys::f7},
    {"F8", keys::f8},
    {"F9", keys::f9},
    {"F10", keys::f10},
    {"ArrowUp", keys::up},
    {"ArrowDown", keys::down},
    {"ArrowLeft", keys::left},
    {"ArrowRight", keys::right},
    {"Home", keys::home},
    {"End", keys::end},
    {"PageUp", keys::page_up},
    {"PageDown", keys::page_down},
};

// The Alt keys, by the key's place, so that the layout and Shift do not matter (on a Mac, Option
// with a letter types another character).
constexpr NamedKey with_alt[] = {
    {"KeyC", keys::alt_c},
    {"KeyV", keys::alt_v},
    {"KeyR", keys::alt_r},
    {"F10", keys::alt_f10},
};

std::string text_of(std::string_view name, std::span<const NamedKey> table) {
  for (const NamedKey& k : table) {
    if (k.name == name) return std::string(k.text);
  }
  return {};
}

}  // namespace

std::string key_text_of(const KeyDown& event) {
  // AltGr types a character of the layout: the key says which.
  const bool alt = event.alt && !event.alt_graph;
  const bool ctrl = event.ctrl && !event.alt_graph;
  if (ctrl || event.meta) return {};
  if (alt)
    return event.shift && event.code == "F10" ? std::string{} : text_of(event.code, with_alt);

  // A character key gives its character; one outside ASCII is dropped, as a terminal's is.
  if (event.key.size() == 1) {
    const char c = event.key[0];
    return c >= ' ' && c <= '~' ? std::string(1, c) : std::string{};
  }
  if (std::string text = text_of(event.key, shift_alike); !text.empty()) return text;
  return event.shift ? std::string{} : text_of(event.key, special);
}

}  // namespace quelbex
