#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/startup.h"
#include "console/scripted.h"
#include "engine/machine.h"
#include "tests/support/harness.h"

namespace quelbex::testing {

// The scripted console that lets a test look at the machine and the screen just before each
// key of the script is handed out, e.g. while a box waits for its answer.
class WatchedConsole : public ScriptedConsole {
 public:
  std::function<void(std::size_t key_index)> before_key;

  std::string read_key() override {
    if (next_key < script.size() && before_key) before_key(next_key);
    return ScriptedConsole::read_key();
  }
};

// The whole program on a watched console, in its own current directory.
struct WatchedCalculator {
  WatchedCalculator& type(std::string_view characters) {
    for (char c : characters) con.script.emplace_back(1, c);
    return *this;
  }
  WatchedCalculator& press(const std::string& key) {
    con.script.push_back(key);
    return *this;
  }
  // The screen as it stands when the key that is typed next is about to be read.
  WatchedCalculator& look(std::function<void(const CellScreen&)> at) {
    const std::size_t index = con.script.size();
    auto earlier = con.before_key;
    con.before_key = [this, index, at, earlier](std::size_t k) {
      if (earlier) earlier(k);
      if (k == index) at(con.screen);
    };
    return *this;
  }
  std::string text(int row, int column, int length) const {
    return con.screen.text(row, column, length);
  }
  WatchedCalculator& run() {
    run_calculator(m, con);
    return *this;
  }

  TemporaryDirectory directory;
  WatchedConsole con;
  Machine m;
};

}  // namespace quelbex::testing
