#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/machine.h"
#include "engine/tape.h"
#include "tests/support/environment.h"
#include "tests/support/memory_console.h"
#include "tests/support/screen_text.h"

namespace quelbex {

// A tape code in a failure message: its byte.
inline void PrintTo(TapeCode code, std::ostream* os) {
  *os << '\'' << static_cast<char>(code) << '\'';
}

}  // namespace quelbex

namespace quelbex::testing {

// The codes of the tape's lines, first to last.
inline std::vector<TapeCode> tape_codes(const Machine& m) {
  return {m.tape_code.begin() + 1, m.tape_code.begin() + 1 + m.tape_count};
}

// Special keys that the calculator has no use for: Delete and Alt-A.
inline constexpr std::string_view delete_key{"\0\x53", 2};
inline constexpr std::string_view alt_a{"\0\x1e", 2};
inline const std::string idle{};  // a second in which nothing is pressed

// The tone of a refused key.
inline const Tone beep{600, 0.3};

// A key as a person would write it down, for the record of a failed run.
std::string key_name(std::string_view key);

// The 18-character value field as a user sees it: right-aligned, the sign position last.
inline std::string field(std::string_view shown) {
  return std::string(18 - shown.size(), ' ') + std::string(shown);
}

// A key sequence typed the given number of times.
inline std::string repeated(std::string_view keys, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += keys;
  return out;
}

// Runs the test in a fresh, empty current directory, removed afterwards.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// Every cell equal, glyph and attribute; a failure names the first cell that differs.
::testing::AssertionResult same_screen(const CellScreen& a, const CellScreen& b);

// Writes bytes to a file of the current directory.
void write_file(const std::string& name, std::string_view bytes);
std::string read_file(const std::string& name);
// The names in a directory, the current one unless told.
std::set<std::string> directory_names(const std::filesystem::path& directory = ".");

// A colour file: light-red outlines and light-green keys.
inline const std::string light_red_record{"\x0c\x0a\x4a\x0a\x0c\r\n", 7};

// The whole program on the scripted console, in its own current directory, which also holds its
// settings: $XDG_CONFIG_HOME points there, never at the user's own.
class Calculator {
 public:
  Calculator();

  // Where the program keeps its settings.
  std::filesystem::path settings_path() const {
    return directory.path() / "config" / "quelbex" / "settings";
  }

  // Adds keys to the script: each character of a text is one key.
  Calculator& type(std::string_view characters);
  Calculator& press(std::string_view key);
  Calculator& press(std::initializer_list<std::string_view> keys);
  Calculator& wait(int seconds);
  // Pastes text, as a terminal with bracketed paste delivers it.
  Calculator& paste(std::string_view text) { return paste(Paste{std::string(text)}); }
  Calculator& paste(Paste p);
  // Looks at the screen as it stands when the key typed next is about to be read, e.g. while a
  // box waits for its answer.
  Calculator& look(std::function<void(const CellScreen&)> at);
  // Changes the machine at that same moment: a state that keys alone reach slowly or not at all.
  Calculator& act(std::function<void(Machine&, Console&)> change);
  // From the key typed next on, the window is too small for the face, or large enough again.
  Calculator& shrink_window();
  Calculator& enlarge_window();

  // Keeps the tape file, in memory: con.tape_file_port holds what was last written.
  Calculator& keep_tape_file();
  // Starts with the tape that a tape file brings back; the text must be a tape.
  Calculator& read_back(std::string_view tape_file);

  // Runs from start-up until the script is used up or the program ends.
  Calculator& run();

  std::string text(int row, int column, int length) const {
    return con.screen.text(row, column, length);
  }
  std::uint8_t attr(int row, int column) const { return con.screen.cell(row, column).attr; }
  std::uint8_t glyph(int row, int column) const { return con.screen.cell(row, column).ch; }

  TemporaryDirectory directory;
  Environment environment;
  MemoryConsole con;
  Machine m;
  std::vector<TapeLine> tape_read_back;
};

// Adds keys to a script as a person writes them down: a special key as it is, a text character
// by character.
// Any list of texts will do.
template <typename Keys>
void add_keys(Calculator& calc, const Keys& keys) {
  for (const std::string_view key : keys) {
    if (keys::is_special(key)) {
      calc.press(key);
    } else {
      calc.type(key);
    }
  }
}

inline std::string entry_display(const Calculator& calc) {
  return entry_display(calc.con.screen);
}

}  // namespace quelbex::testing
