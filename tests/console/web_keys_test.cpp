#include "console/web_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/console.h"
#include "console/key_decoder.h"

namespace quelbex {
namespace {

// The first key that a terminal's bytes give, as the terminal console reads them; empty when they
// give none.
std::string terminal_key(std::string_view bytes) {
  KeyDecoder decoder;
  std::size_t at = 0;
  const KeyDecoder::ByteReader read = [&](int) {
    return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : -1;
  };
  return decoder.next_key(read);
}

KeyDown plain(std::string_view key, std::string_view code) {
  return {key, code};
}
KeyDown shift(std::string_view key, std::string_view code) {
  return {key, code, false, false, false, true};
}
KeyDown alt(std::string_view key, std::string_view code, bool shifted = false) {
  return {key, code, true, false, false, shifted};
}

struct Case {
  KeyDown event;
  std::optional<std::string> xterm;  // what xterm sends for the key, where the terminal takes it
  std::string expected;
};

// The page gives the calculator the key text that the terminal gives it for the same key, which
// xterm's bytes through the terminal's own decoder tell.
TEST(WebKeys, EveryKeyGivesWhatTheTerminalGivesForIt) {
  const Case cases[] = {
      {plain("7", "Digit7"), "7", "7"},
      {plain("7", "Numpad7"), "7", "7"},
      {plain(".", "NumpadDecimal"), ".", "."},
      {plain("+", "NumpadAdd"), "+", "+"},
      {shift("%", "Digit5"), "%", "%"},
      {shift("#", "Digit3"), "#", "#"},
      {plain("=", "Equal"), "=", "="},
      {plain("t", "KeyT"), "t", "t"},
      {shift("T", "KeyT"), "T", "T"},
      {plain(" ", "Space"), " ", " "},
      {plain("Enter", "Enter"), "\r", std::string(keys::enter)},
      {plain("Enter", "NumpadEnter"), "\x1bOM", std::string(keys::enter)},
      {shift("Enter", "Enter"), "\r", std::string(keys::enter)},
      {plain("Escape", "Escape"), "\x1b", std::string(keys::esc)},
      {plain("Backspace", "Backspace"), "\x7f", std::string(keys::backspace)},
      {plain("Tab", "Tab"), "\t", "\t"},
      {plain("F1", "F1"), "\x1bOP", std::string(keys::f1)},
      {plain("F4", "F4"), "\x1bOS", std::string(keys::f4)},
      {plain("F5", "F5"), "\x1b[15~", std::string(keys::f5)},
      {plain("F9", "F9"), "\x1b[20~", std::string(keys::f9)},
      {plain("F10", "F10"), "\x1b[21~", std::string(keys::f10)},
      {plain("ArrowUp", "ArrowUp"), "\x1b[A", std::string(keys::up)},
      {plain("ArrowDown", "Numpad2"), "\x1b[B", std::string(keys::down)},
      {plain("ArrowLeft", "ArrowLeft"), "\x1b[D", std::string(keys::left)},
      {plain("ArrowRight", "ArrowRight"), "\x1b[C", std::string(keys::right)},
      {plain("Home", "Home"), "\x1b[H", std::string(keys::home)},
      {plain("End", "End"), "\x1b[F", std::string(keys::end)},
      {plain("PageUp", "PageUp"), "\x1b[5~", std::string(keys::page_up)},
      {plain("PageDown", "PageDown"), "\x1b[6~", std::string(keys::page_down)},
      {alt("c", "KeyC"),
       "\x1b"
       "c",
       std::string(keys::alt_c)},
      {alt("C", "KeyC", true),
       "\x1b"
       "C",
       std::string(keys::alt_c)},
      {alt("\xc3\xa7", "KeyC"),
       "\x1b"
       "c",
       std::string(keys::alt_c)},  // Option-C on a Mac: ç
      {alt("F10", "F10"), "\x1b[21;3~", std::string(keys::alt_f10)},
      {alt("v", "KeyV"),
       "\x1b"
       "v",
       std::string(keys::alt_v)},
      {alt("V", "KeyV", true),
       "\x1b"
       "V",
       std::string(keys::alt_v)},
      {alt("\xe2\x88\x9a", "KeyV"), "\xc3\xb6", std::string(keys::alt_v)},  // Option-V: √
      {alt("r", "KeyR"),
       "\x1b"
       "r",
       std::string(keys::alt_r)},
      {alt("R", "KeyR", true), "\xc3\x92", std::string(keys::alt_r)},
      {alt("\xc2\xae", "KeyR"), "\xc3\xb2", std::string(keys::alt_r)},  // Option-R: ®
      {plain("v", "KeyV"), "v", "v"},
      {shift("U", "KeyU"), "U", "U"},
      {plain("k", "KeyK"), "k", "k"},
      // AltGr types the layout's character: @ on a German keyboard, reported as Ctrl and Alt.
      {{"@", "KeyQ", true, true, false, false, true}, "@", "@"},
      // Keys that the terminal drops, each its sequence whole.
      {shift("Tab", "Tab"), "\x1b[Z", ""},
      {shift("ArrowUp", "ArrowUp"), "\x1b[1;2A", ""},
      {shift("F1", "F1"), "\x1b[1;2P", ""},
      {shift("F10", "F10"), "\x1b[21;2~", ""},
      {alt("x", "KeyX"), "\x1bx", ""},
      {alt("F10", "F10", true), "\x1b[21;4~", ""},
      {alt("Enter", "Enter"), "\x1b\r", ""},
      {plain("F11", "F11"), "\x1b[23~", ""},
      {plain("F12", "F12"), "\x1b[24~", ""},
      {plain("Delete", "Delete"), "\x1b[3~", ""},
      {plain("Insert", "Insert"), "\x1b[2~", ""},
      {plain("\xc3\xa9", "KeyE"), "\xc3\xa9", ""},  // é
      {plain("Shift", "ShiftLeft"), std::nullopt, ""},
      {plain("Dead", "BracketLeft"), std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.event.key) + " " + std::string(c.event.code));
    EXPECT_EQ(key_text_of(c.event), c.expected);
    if (c.xterm) {
      EXPECT_EQ(terminal_key(*c.xterm), c.expected);
    }
  }
}

// A terminal passes Ctrl and Cmd with a key on as control characters, which the calculator has no
// use for; in the page they are the browser's: reload, paste, copy, print, zoom.
TEST(WebKeys, CtrlAndCmdShortcutsAreLeftToTheBrowser) {
  const KeyDown shortcuts[] = {
      {"r", "KeyR", false, true}, {"v", "KeyV", false, true},  {"c", "KeyC", false, false, true},
      {"p", "KeyP", false, true}, {"+", "Equal", false, true}, {"F5", "F5", false, true},
      {"c", "KeyC", true, true},  // Ctrl and Alt held, not AltGr
  };
  for (const KeyDown& event : shortcuts) {
    EXPECT_EQ(key_text_of(event), "") << event.key << " " << event.code;
  }
}

}  // namespace
}  // namespace quelbex
