#include "console/terminal_check.h"

#include <unistd.h>

#include <cstdlib>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
// term.h names every capability as a macro (lines, columns, ...): it stays in this file.
#include <term.h>

namespace quelbex {

namespace {

bool has_flag(const char* name) {
  return ::tigetflag(const_cast<char*>(name)) > 0;
}

bool has_string(const char* name) {
  const char* value = ::tigetstr(const_cast<char*>(name));
  return value != nullptr && value != reinterpret_cast<char*>(-1);
}

}  // namespace

std::string terminal_unfit_reason() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    return "TERM is not set; set it to your terminal's type (such as xterm-256color) and start "
           "quelbex again.";
  }
  const std::string named = std::string("TERM=") + term;
  int status = 0;
  if (::setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    return named +
           " is not a terminal type this system knows; set TERM to your terminal's type (such "
           "as xterm-256color), or install its description (Debian's ncurses-term has many).";
  }
  // The face needs a terminal that can put the cursor anywhere; on a generic or hard-copy one
  // it would only stream past as one garbled line.
  const bool usable = has_string("cup") && !has_flag("hc") && !has_flag("gn");
  ::del_curterm(cur_term);
  if (usable) return {};
  return named +
         " is a terminal that cannot place the cursor, which the full-screen calculator needs; "
         "use a terminal such as xterm, or set TERM to your terminal's real type.";
}

}  // namespace quelbex
