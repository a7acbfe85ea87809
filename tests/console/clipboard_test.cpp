#include "console/clipboard.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/environment.h"
#include "tests/support/harness.h"
#include "tests/support/stand_in_programs.h"

namespace quelbex {
namespace {

using testing::Environment;
using testing::read_file;
using testing::StandInPrograms;

// OSC 52 with the text in base64: each length of the last group of three bytes, and a byte of
// every value the tape never holds.
TEST(ClipboardSequence, TheTextInBase64) {
  const struct {
    std::string text;
    std::string base64;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foobar", "Zm9vYmFy"},
      {"-1234.5", "LTEyMzQuNQ=="},
      {"SUB  12 \n", "U1VCICAxMiAK"},
      {std::string("\0\xff\xfe", 3), "AP/+"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(clipboard_sequence(c.text, false), "\x1b]52;c;" + c.base64 + "\a");
  }
}

// Inside GNU screen the sequence goes in pieces, each in a DCS string of its own and short
// enough for screen to keep; together they are the sequence as it is.
TEST(ClipboardSequence, ThroughGnuScreenInPieces) {
  EXPECT_EQ(clipboard_sequence("-1234.5", true), "\x1bP\x1b]52;c;LTEyMzQuNQ==\a\x1b\\");

  const std::string text(3000, 'x');
  const std::string plain = clipboard_sequence(text, false);
  const std::string through_screen = clipboard_sequence(text, true);
  std::string_view wrapped = through_screen;
  std::string joined;
  int pieces = 0;
  while (!wrapped.empty()) {
    ASSERT_TRUE(wrapped.starts_with("\x1bP"));
    const std::size_t end = wrapped.find("\x1b\\");
    ASSERT_NE(end, std::string_view::npos);
    EXPECT_LE(end - 2, 250u);
    joined += wrapped.substr(2, end - 2);
    wrapped.remove_prefix(end + 2);
    ++pieces;
  }
  EXPECT_EQ(joined, plain);
  EXPECT_GT(pieces, 16);
}

TEST(ClipboardSequence, GnuScreenIsTermScreenWithoutTmux) {
  const struct {
    const char* term;
    const char* tmux;
    bool inside;
  } cases[] = {
      {"screen", nullptr, true},
      {"screen.xterm-256color", nullptr, true},
      {"screen-256color", "/tmp/tmux-1000/default,1,0", false},  // tmux says screen too
      {"tmux-256color", "/tmp/tmux-1000/default,1,0", false},
      {"xterm-256color", nullptr, false},
      {nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term == nullptr ? "no TERM" : c.term);
    Environment environment;
    environment.set("TERM", c.term);
    environment.set("TMUX", c.tmux);
    EXPECT_EQ(inside_gnu_screen(), c.inside);
  }
}

// The first program of the session's display that PATH holds and that may be run.
TEST(ClipboardCommand, TheFirstProgramOfTheDisplayFoundOnPath) {
  const struct {
    const char* name;
    const char* wayland;
    const char* display;
    std::vector<const char*> installed;
    std::vector<std::string> command;  // its program named without the directory
  } cases[] = {
      {"no display", nullptr, nullptr, {"wl-copy", "xclip", "xsel"}, {}},
      {"Wayland", "wayland-0", ":0", {"wl-copy", "xclip", "xsel"}, {"wl-copy"}},
      {"Wayland without wl-copy", "wayland-0", nullptr, {"xclip", "xsel"}, {}},
      {"X", nullptr, ":0", {"wl-copy", "xclip", "xsel"}, {"xclip", "-selection", "clipboard"}},
      {"X with xsel alone", nullptr, ":0", {"xsel"}, {"xsel", "--clipboard", "--input"}},
      {"XWayland without wl-copy", "wayland-0", ":0", {"xsel"}, {"xsel", "--clipboard", "--input"}},
      {"an empty WAYLAND_DISPLAY",
       "",
       ":0",
       {"wl-copy", "xsel"},
       {"xsel", "--clipboard", "--input"}},
      {"X with nothing found", nullptr, ":0", {"wl-copy"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StandInPrograms programs;
    for (const char* program : c.installed) programs.install(program, "exit 0\n");
    Environment environment;
    environment.set("WAYLAND_DISPLAY", c.wayland);
    environment.set("DISPLAY", c.display);
    std::vector<std::string> command = clipboard_command();
    if (!command.empty()) {
      EXPECT_EQ(command[0],
                programs.file("bin/" + command[0].substr(command[0].rfind('/') + 1)).string());
      command[0] = command[0].substr(command[0].rfind('/') + 1);
    }
    EXPECT_EQ(command, c.command);
  }
}

TEST(ClipboardCommand, AFileThatMayNotBeRunIsPassedOver) {
  StandInPrograms programs;
  programs.install("xclip", "exit 0\n");
  programs.install("xsel", "exit 0\n");
  std::filesystem::permissions(programs.file("bin/xclip"), std::filesystem::perms::owner_read);
  Environment environment;
  environment.set("WAYLAND_DISPLAY", nullptr);
  environment.set("DISPLAY", ":0");
  EXPECT_EQ(clipboard_command(), (std::vector<std::string>{programs.file("bin/xsel").string(),
                                                           "--clipboard", "--input"}));
}

// Waits, as the console does, until the port has no program at work (20 s at most, so that a
// fault fails the test instead of hanging it).
void wait_until_done(ClipboardProgramPort& port) {
  for (int i = 0; i < 20 && port.events() >= 0; ++i) {
    pollfd news{port.events(), POLLIN, 0};
    ::poll(&news, 1, 1000);
    port.look_in();
  }
}

// A child of ours that is gone has been reaped too: a zombie would still take the signal.
bool process_is_gone(const std::string& pid) {
  return !pid.empty() && ::kill(std::stoi(pid), 0) == -1 && errno == ESRCH;
}

// Running, and not a zombie that nobody has collected yet.
bool process_is_running(const std::string& pid) {
  const std::string stat = read_file("/proc/" + std::to_string(std::stoi(pid)) + "/stat");
  const std::size_t state = stat.rfind(')');
  return state != std::string::npos && state + 2 < stat.size() && stat[state + 2] != 'Z';
}

// The text arrives whole on the program's standard input, with its arguments; a helper it leaves
// behind to keep the text (as xclip does) goes on once the program has finished.
TEST(ClipboardProgramPort, HandsTheTextToTheProgram) {
  StandInPrograms programs;
  programs.install("xclip",
                   "echo \"$*\" > \"$d/arguments\"\n"
                   "cat > \"$d/text\"\n"
                   "sleep 30 & echo $! > \"$d/helper\"\n");
  ClipboardProgramPort port(
      std::vector<std::string>{programs.file("bin/xclip").string(), "-selection", "clipboard"});
  const std::string text = testing::repeated("                   1,234.50 \n", 1000);
  port.copy(text);
  wait_until_done(port);
  EXPECT_EQ(read_file(programs.file("text").string()), text);
  EXPECT_EQ(read_file(programs.file("arguments").string()), "-selection clipboard\n");
  const std::string helper = read_file(programs.file("helper").string());
  ASSERT_FALSE(helper.empty());
  ::usleep(100000);  // time enough for a signal, had one been sent, to take effect
  EXPECT_TRUE(process_is_running(helper));
  ::kill(std::stoi(helper), SIGKILL);
}

// A program that has not finished within 2 s is ended and reaped: no zombie is left.
TEST(ClipboardProgramPort, AProgramThatHangsIsEndedAfterTwoSeconds) {
  StandInPrograms programs;
  programs.install("wl-copy", "echo $$ > \"$d/pid\"\nsleep 60\n");
  ClipboardProgramPort port(std::vector<std::string>{programs.file("bin/wl-copy").string()});
  const auto start = std::chrono::steady_clock::now();
  port.copy("12");
  wait_until_done(port);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::seconds(2));
  EXPECT_LT(took, std::chrono::milliseconds(3500));
  EXPECT_EQ(port.events(), -1);
  EXPECT_TRUE(process_is_gone(read_file(programs.file("pid").string())));
}

// A newer copy ends a program still at work on the text before; one still at work as the port
// goes is given the rest of its time.
TEST(ClipboardProgramPort, TheNewestTextWinsAndTheLastIsGivenItsTime) {
  StandInPrograms programs;
  programs.install("xsel",
                   // The pid file appears whole, so that the test never reads it half written.
                   "if [ ! -e \"$d/pid\" ]; then\n"
                   "  echo $$ > \"$d/pid.new\"; mv \"$d/pid.new\" \"$d/pid\"; sleep 60\n"
                   "fi\n"
                   "sleep 0.3\ncat > \"$d/text\"\n");
  {
    ClipboardProgramPort port(std::vector<std::string>{programs.file("bin/xsel").string()},
                              std::chrono::seconds(10));
    port.copy("first");
    while (!std::filesystem::exists(programs.file("pid"))) ::usleep(10000);
    port.copy("second");
    EXPECT_TRUE(process_is_gone(read_file(programs.file("pid").string())));
  }
  EXPECT_EQ(read_file(programs.file("text").string()), "second");
}

TEST(ClipboardProgramPort, NoProgramNoWork) {
  ClipboardProgramPort port(std::vector<std::string>{});
  port.copy("12");
  EXPECT_EQ(port.events(), -1);
  ClipboardProgramPort missing(std::vector<std::string>{"/nonexistent/xclip"});
  missing.copy("12");
  EXPECT_EQ(missing.events(), -1);
}

}  // namespace
}  // namespace quelbex
