#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "console/wake_up.h"

namespace quelbex {

// A program the calculator hands a text to: the print spooler's `lp`, a clipboard program. It is
// started directly, with no shell (found on PATH when its name has no slash), and never blocks
// the calculator: the text waits for it in a memory file, which it reads at its own pace, and
// what it says on standard error goes to another, so that it never waits on us however much it
// says. Its standard output would land on the calculator's screen, so it goes nowhere. It starts
// with the signals as a fresh program has them, not as the calculator holds them, and in a
// process group of its own, so that ending it ends whatever it started.
//
// One descriptor, for the console's wait, is ready once the program has ended or its time is
// up. A program still at work when its ChildProgram goes is ended (SIGTERM, then SIGKILL if it
// lingers for a second); every program started is reaped, so that none is left a zombie.
class ChildProgram {
 public:
  ChildProgram() = default;
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // Starts the command (the program, then its arguments) on `input`, with `limit` to finish.
  // Empty when it is at work; otherwise why it could not be started or watched.
  std::string start(const std::vector<std::string>& command, std::string_view input,
                    std::chrono::milliseconds limit);

  // Ready once the program has ended or its time is up; -1 before it is started.
  int events() const { return wake_up_.descriptor(); }
  bool time_is_up() const { return std::chrono::steady_clock::now() >= deadline_; }
  bool has_ended() const;
  // Once it has ended: collects it and gives its wait status.
  int collect();
  // The first line of what it said on standard error, at most 200 characters.
  std::string first_line_said() const;

 private:
  std::string watch(const std::string& name, std::chrono::milliseconds limit);

  pid_t pid_ = 0;   // until it is reaped
  int said_ = -1;   // its standard error
  int pidfd_ = -1;  // ready once it has ended
  WakeUp wake_up_;  // ready once it has ended or its time is up
  std::chrono::steady_clock::time_point deadline_;
};

}  // namespace quelbex
