#include "console/clipboard.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "console/child_program.h"

namespace quelbex {

namespace {

std::string base64(std::string_view text) {
  static constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((text.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < text.size(); i += 3) {
    // Three bytes make four characters of six bits each; a short last group is padded with "=".
    const std::size_t n = std::min<std::size_t>(3, text.size() - i);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      const auto byte = k < n ? static_cast<unsigned char>(text[i + k]) : 0u;
      group = group << 8 | byte;
    }
    for (std::size_t k = 0; k < 4; ++k) {
      out += k <= n ? alphabet[group >> (18 - 6 * k) & 0x3F] : '=';
    }
  }
  return out;
}

// Older versions of screen keep 256 bytes of a string sequence and drop the rest.
constexpr std::size_t screen_piece = 240;

// Each piece inside a DCS string of its own (ESC P ... ESC \), which screen passes on as it is.
// The sequence's only ESC is its first byte, so no piece ends in one.
std::string through_gnu_screen(std::string_view sequence) {
  std::string out;
  for (std::size_t at = 0; at < sequence.size(); at += screen_piece) {
    out += "\x1bP";
    out += sequence.substr(at, screen_piece);
    out += "\x1b\\";
  }
  return out;
}

bool environment_has(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The program's full path when a directory of PATH holds it as a file we may run; empty if none
// does.
std::string found_on_path(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view directories = path == nullptr ? "" : path;
  while (!directories.empty()) {
    const std::size_t colon = directories.find(':');
    const std::string_view directory = directories.substr(0, colon);
    directories.remove_prefix(colon == std::string_view::npos ? directories.size() : colon + 1);
    if (directory.empty()) continue;
    std::string candidate = std::string(directory) + "/" + std::string(program);
    struct stat status {};
    if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

}  // namespace

std::string clipboard_sequence(std::string_view text, bool through_screen) {
  const std::string sequence = "\x1b]52;c;" + base64(text) + "\a";
  return through_screen ? through_gnu_screen(sequence) : sequence;
}

bool inside_gnu_screen() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::string_view(term).starts_with("screen") &&
         std::getenv("TMUX") == nullptr;
}

std::vector<std::string> clipboard_command() {
  struct Candidate {
    const char* display;  // the variable that tells the session has this display
    std::vector<std::string> command;
  };
  const Candidate candidates[] = {
      {"WAYLAND_DISPLAY", {"wl-copy"}},
      {"DISPLAY", {"xclip", "-selection", "clipboard"}},
      {"DISPLAY", {"xsel", "--clipboard", "--input"}},
  };
  for (const Candidate& candidate : candidates) {
    if (!environment_has(candidate.display)) continue;
    std::vector<std::string> command = candidate.command;
    command[0] = found_on_path(command[0]);
    if (!command[0].empty()) return command;
  }
  return {};
}

ClipboardProgramPort::ClipboardProgramPort(std::vector<std::string> command,
                                           std::chrono::milliseconds limit)
    : command_(std::move(command)), limit_(limit) {}

ClipboardProgramPort::~ClipboardProgramPort() {
  if (!program_) return;
  // Its events come by the end of its time at the latest.
  pollfd news{program_->events(), POLLIN, 0};
  while (::poll(&news, 1, -1) < 0 && errno == EINTR) {
  }
  look_in();
}

void ClipboardProgramPort::copy(std::string_view text) {
  if (command_.empty()) return;
  program_.reset();
  program_ = std::make_unique<ChildProgram>();
  // A program that cannot be started leaves the terminal's clipboard to do the work.
  if (!program_->start(command_, text, limit_).empty()) program_.reset();
}

int ClipboardProgramPort::events() const {
  return program_ ? program_->events() : -1;
}

void ClipboardProgramPort::look_in() {
  if (!program_) return;
  if (program_->has_ended()) {
    // Collected before it goes: ending it would end the helper it forked, which keeps the text.
    program_->collect();
    program_.reset();
  } else if (program_->time_is_up()) {
    program_.reset();
  }
}

}  // namespace quelbex
