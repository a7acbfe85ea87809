/*
 * Supports the tests: a temporary working directory, readable key names for failure records,
 * cell-by-cell screen comparison, small file helpers and the Calculator's builder methods. The
 * builder methods only add to the MemoryConsole's script, pastes and before_key hook; nothing runs
 * until run hands the machine, console and any read-back tape to run_calculator. look records the
 * script position when it is called, so its callback fires just before the key added next is read.
 */
#include "tests/support/harness.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "app/startup.h"
#include "engine/tape_file.h"

namespace quelbex::testing {

TemporaryDirectory::TemporaryDirectory() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "quelbex-test-XXXXXX").string();
  // mkdtemp rewrites the six X characters in place, so the pattern must be writable; on failure
  // nothing is created and the constructor throws.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  // From here on, relative file names in a test land inside this directory.
  std::filesystem::current_path(path_);
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  // The old directory comes back first; errors are swallowed so the destructor cannot throw.
  std::filesystem::current_path(previous_, ignored);
  // A test may have taken write permission away; give it back so the tree can go.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string key_name(std::string_view key) {
  static constexpr std::pair<std::string_view, std::string_view> names[] = {
      {keys::none, "(idle)"},
      {keys::paste, "Paste"},
      {keys::f1, "F1"},
      {keys::f2, "F2"},
      {keys::f3, "F3"},
      {keys::f4, "F4"},
      {keys::f5, "F5"},
      {keys::f6, "F6"},
      {keys::f7, "F7"},
      {keys::f8, "F8"},
      {keys::f9, "F9"},
      {keys::f10, "F10"},
      {keys::up, "Up"},
      {keys::down, "Down"},
      {keys::left, "Left"},
      {keys::right, "Right"},
      {keys::end, "End"},
      {keys::alt_c, "Alt-C"},
      {keys::alt_v, "Alt-V"},
      {keys::alt_r, "Alt-R"},
      {keys::alt_f10, "Alt-F10"},
      {keys::home, "Home"},
      {keys::page_up, "PgUp"},
      {keys::page_down, "PgDn"},
      {delete_key, "Delete"},
      {keys::enter, "Enter"},
      {keys::esc, "Esc"},
      {keys::backspace, "Backspace"},
      {"\t", "Tab"},
      {" ", "Space"},
  };
  for (const auto& [text, name] : names) {
    // Exact matches only, first hit wins.
    if (key == text) return std::string(name);
  }
  // An unlisted two-byte special key is named by its second byte as a decimal number.
  if (keys::is_special(key)) return "scan" + std::to_string(static_cast<unsigned char>(key[1]));
  return std::string(key);
}

::testing::AssertionResult same_screen(const CellScreen& a, const CellScreen& b) {
  // Rows and columns are 1-based; the scan is row by row and stops at the first differing cell.
  for (int row = 1; row <= CellScreen::rows; ++row) {
    for (int column = 1; column <= CellScreen::columns; ++column) {
      const Cell& x = a.cell(row, column);
      const Cell& y = b.cell(row, column);
      if (x != y) {
        return ::testing::AssertionFailure()
               << "row " << row << " column " << column << ": glyph " << int{x.ch} << " attr "
               << int{x.attr} << " against glyph " << int{y.ch} << " attr " << int{y.attr};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

void write_file(const std::string& name, std::string_view bytes) {
  // trunc replaces any earlier content.
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  // A missing file reads as an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> directory_names(const std::filesystem::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    // Only the bare names are kept, without recursion into subdirectories.
    names.insert(entry.path().filename().string());
  }
  return names;
}

Calculator::Calculator() {
  // directory is declared before environment, so it exists here; in reverse destruction the
  // variable is restored before the directory is removed.
  environment.set("XDG_CONFIG_HOME", (directory.path() / "config").c_str());
}

Calculator& Calculator::type(std::string_view characters) {
  // Each character becomes a one-character key.
  for (char c : characters) con.script.emplace_back(1, c);
  return *this;
}

Calculator& Calculator::press(std::string_view key) {
  con.script.emplace_back(key);
  return *this;
}

Calculator& Calculator::press(std::initializer_list<std::string_view> keys) {
  for (const auto key : keys) con.script.emplace_back(key);
  return *this;
}

Calculator& Calculator::wait(int seconds) {
  // One empty key per second waited.
  for (int i = 0; i < seconds; ++i) con.script.push_back(idle);
  return *this;
}

Calculator& Calculator::paste(Paste p) {
  con.script.emplace_back(keys::paste);
  // The paste key and its text are queued separately and matched up by order.
  con.pastes.push_back(std::move(p));
  return *this;
}

Calculator& Calculator::look(std::function<void(const CellScreen&)> at) {
  // The index of the key that will be added next.
  const std::size_t index = con.script.size();
  auto earlier = con.before_key;
  // Chaining keeps earlier hooks, so several looks fire in the order they were registered.
  con.before_key = [this, index, at, earlier](std::size_t k) {
    if (earlier) earlier(k);
    if (k == index) at(con.screen);
  };
  return *this;
}

Calculator& Calculator::act(std::function<void(Machine&, Console&)> change) {
  return look([this, change](const CellScreen&) { change(m, con); });
}

Calculator& Calculator::shrink_window() {
  return look([this](const CellScreen&) { con.too_small = true; });
}

Calculator& Calculator::enlarge_window() {
  return look([this](const CellScreen&) { con.too_small = false; });
}

Calculator& Calculator::keep_tape_file() {
  con.attach_tape_file(con.tape_file_port);
  return *this;
}

Calculator& Calculator::read_back(std::string_view tape_file) {
  TapeReading reading = read_tape_file(tape_file);
  // A text that is not a tape records a failure, but the run still goes on with whatever lines
  // were read.
  if (!reading.is_tape()) ADD_FAILURE() << "not a tape: " << reading.fault;
  tape_read_back = std::move(reading.lines);
  return *this;
}

Calculator& Calculator::run() {
  run_calculator(m, con, tape_read_back);
  return *this;
}

}  // namespace quelbex::testing
