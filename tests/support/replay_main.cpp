// Replays a script of keys through the whole program on the scripted console and prints, as JSON,
// every screen a user sees between the keys: what the web page must show after each of the same
// keys pressed in a browser. The browser tests compare the two.
//
// Usage: quelbex_replay EPOCH_SECONDS < SCRIPT
//
// The clock stands still at EPOCH_SECONDS (UTC), as the browser tests hold the page's. Each line of
// the script is a key text in hexadecimal ("31" for 1, "003b" for F1), "paste HEX" a paste of that
// text, or "restart": the calculator is started again in the same directory and on the same tape
// file, as after Esc and Y, or a reload of the page. The program runs in a new, empty directory of
// its own.
//
// Output: {"runs": [{"screens": [...], "printed": TEXT, "copied": [TEXT...], "tones": [[HZ, TICKS]
// ...], "tape_file": TEXT}...]}, a run for each start, with the tape file as the run left it, the
// texts as the page shows them (web_text.h); each screen
// {"rows": [25 texts], "attrs": [25 texts of 160 hex digits], "cursor": [row, column] or null}: the
// face before the first key, then the screen after each key.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "console/web_text.h"
#include "engine/machine.h"
#include "engine/tape_file.h"
#include "tests/support/harness.h"

namespace {

using quelbex::CellScreen;

// The scripted console as a browser gives keys to the page: one at a time, each only once the
// program has waited and the screen was seen, which is when it is shown to whoever watches. Its
// clock stands still.
class WatchedConsole : public quelbex::testing::MemoryConsole {
 public:
  WatchedConsole(std::time_t at, std::function<void(const CellScreen&)> watch)
      : watch_(std::move(watch)) {
    now = at;
  }
  bool wait_for_input() override {
    watch_(screen);
    waited_ = true;
    const std::time_t at = now;
    const bool more = ScriptedConsole::wait_for_input();
    now = at;
    return more;
  }

 protected:
  std::string poll_key() override {
    if (!waited_) return {};
    waited_ = false;
    return ScriptedConsole::poll_key();
  }

 private:
  std::function<void(const CellScreen&)> watch_;
  bool waited_ = false;
};

std::string hex_decoded(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return bytes;
}

std::string json_text(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string json_screen(const CellScreen& screen) {
  std::string rows;
  std::string attrs;
  for (int row = 1; row <= CellScreen::rows; ++row) {
    std::string text;
    std::string hex;
    for (int column = 1; column <= CellScreen::columns; ++column) {
      quelbex::append_glyph_utf8(text, screen.cell(row, column).ch);
      char digits[3];
      std::snprintf(digits, sizeof digits, "%02x", screen.cell(row, column).attr);
      hex += digits;
    }
    rows += (row > 1 ? "," : "") + json_text(text);
    attrs += (row > 1 ? "," : "") + json_text(hex);
  }
  const std::string cursor = screen.cursor_visible()
                                 ? "[" + std::to_string(screen.cursor_row()) + "," +
                                       std::to_string(screen.cursor_column()) + "]"
                                 : "null";
  return "{\"rows\":[" + rows + "],\"attrs\":[" + attrs + "],\"cursor\":" + cursor + "}";
}

// One start of the calculator with its keys, on the tape file the start before it left; the
// screens between them.
std::string replay(const std::vector<std::string>& lines, std::time_t at, std::string& tape_file) {
  auto machine = std::make_unique<quelbex::Machine>();
  std::string screens;
  WatchedConsole con(at, [&screens](const CellScreen& screen) {
    screens += (screens.empty() ? "" : ",") + json_screen(screen);
  });
  for (const std::string& line : lines) {
    if (line.starts_with("paste ")) {
      con.script.emplace_back(quelbex::keys::paste);
      con.pastes.push_back({hex_decoded(line.substr(6))});
    } else {
      con.script.push_back(hex_decoded(line));
    }
  }
  con.attach_tape_file(con.tape_file_port);
  const quelbex::TapeReading tape = quelbex::read_tape_file(tape_file);
  quelbex::run_calculator(*machine, con, tape.lines);
  if (con.tape_file_port.writes > 0) tape_file = con.tape_file_port.text;

  std::string copied;
  for (const std::string& text : con.copied) {
    copied += (copied.empty() ? "" : ",") + json_text(quelbex::page_text(text));
  }
  std::string tones;
  for (const quelbex::Tone& tone : con.tones) {
    char pair[64];
    std::snprintf(pair, sizeof pair, "%s[%d,%g]", tones.empty() ? "" : ",", tone.frequency,
                  tone.ticks);
    tones += pair;
  }
  return "{\"screens\":[" + screens +
         "],\"printed\":" + json_text(quelbex::page_text(con.printer_port.bytes)) +
         ",\"copied\":[" + copied + "],\"tones\":[" + tones +
         "],\"tape_file\":" + json_text(tape_file) + "}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: quelbex_replay EPOCH_SECONDS < SCRIPT\n", stderr);
    return 2;
  }
  const auto at = static_cast<std::time_t>(std::strtoll(argv[1], nullptr, 10));
  quelbex::testing::TemporaryDirectory directory;
  ::setenv("XDG_STATE_HOME", directory.path().c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", directory.path().c_str(), 1);

  std::vector<std::vector<std::string>> runs(1);
  for (std::string line; std::getline(std::cin, line);) {
    if (line == "restart") {
      runs.emplace_back();
    } else if (!line.empty()) {
      runs.back().push_back(line);
    }
  }
  std::string out;
  std::string tape_file;
  for (const auto& lines : runs) out += (out.empty() ? "" : ",") + replay(lines, at, tape_file);
  std::printf("{\"runs\":[%s]}\n", out.c_str());
  return 0;
}
