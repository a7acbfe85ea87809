#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quelbex {

class ChildProgram;

// The escape sequence that puts a text on the terminal's clipboard, which most terminals and
// tmux (with set-clipboard on) take: OSC 52, `ESC ] 52 ; c ;`, the text in base64, then BEL.
// GNU screen passes a sequence on to the terminal only inside its own DCS strings, and keeps at
// most a few hundred bytes of each: `through_screen` cuts the sequence into pieces and wraps each.
std::string clipboard_sequence(std::string_view text, bool through_screen);

// True inside GNU screen: TERM starts with "screen" and TMUX is unset (tmux names its terminals
// screen too, and takes the sequence as it is).
bool inside_gnu_screen();

// How long a clipboard program may take to read its text and finish.
inline constexpr std::chrono::milliseconds clipboard_wait_limit = std::chrono::seconds(2);

// The clipboard program of the local display, the first found on PATH of `wl-copy` (where
// WAYLAND_DISPLAY is set), `xclip -selection clipboard` and `xsel --clipboard --input` (where
// DISPLAY is set), with its arguments. Empty when the session has no local display or none of
// them is found.
std::vector<std::string> clipboard_command();

// Hands copied text to a clipboard program on its standard input. Nothing waits for it: its
// events wake the console's wait when it has finished or its time is up, and look_in then
// collects it, or ends it. The program forks a helper of its own that keeps the text for the
// display; that one is never ended.
class ClipboardProgramPort {
 public:
  // An empty command: no program, copy does nothing.
  explicit ClipboardProgramPort(std::vector<std::string> command,
                                std::chrono::milliseconds limit = clipboard_wait_limit);
  // A program still at work has the rest of its time, and is ended if it has not finished then.
  ~ClipboardProgramPort();
  ClipboardProgramPort(const ClipboardProgramPort&) = delete;
  ClipboardProgramPort& operator=(const ClipboardProgramPort&) = delete;

  // Hands the text over. A program still at work on an earlier text is ended first: the newer
  // text is the one wanted.
  void copy(std::string_view text);
  // Ready once the program at work has finished or its time is up; -1 while none is at work.
  int events() const;
  // Collects a program that has finished and ends one whose time is up.
  void look_in();

 private:
  std::vector<std::string> command_;
  std::chrono::milliseconds limit_;
  std::unique_ptr<ChildProgram> program_;
};

}  // namespace quelbex
