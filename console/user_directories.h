#pragma once

#include <string>
#include <string_view>

namespace quelbex {

// Where the calculator keeps the user's files, by the XDG base directories: the journal under
// XDG_STATE_HOME with the tape file, the settings under XDG_CONFIG_HOME.

// $HOME, or the home of the password database when HOME is unset or empty; empty with neither.
std::string home_directory();

// The calculator's folder in a base directory: $variable/quelbex when the variable holds an
// absolute path, otherwise the home directory's `fallback`/quelbex (a relative path in the
// variable is ignored, as for an unset one). Empty when there is no home directory.
std::string calculator_directory(const char* variable, std::string_view fallback);

// The folder of the journal and the tape file: $XDG_STATE_HOME/quelbex, or
// ~/.local/state/quelbex.
inline std::string state_directory() {
  return calculator_directory("XDG_STATE_HOME", ".local/state");
}

// Makes the directory and every missing parent, each 0700, since they hold someone's accounts;
// directories that are there stay as they are. 0, or the errno of the failure.
int make_private_directories(const std::string& path);

}  // namespace quelbex
