/*
 * Finds the user's home and the calculator's folder in a base directory, and builds a directory
 * path one level at a time. Each missing level is made 0700.
 */
#include "console/user_directories.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace quelbex {

namespace {

// stat follows symbolic links, so a link to a directory counts as one.
bool is_directory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string home_directory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
    return user->pw_dir;
  }
  return {};
}

// An unset variable or a relative one such as XDG_STATE_HOME=state leads to
// $HOME/.local/state/quelbex.
std::string calculator_directory(const char* variable, std::string_view fallback) {
  if (const char* base = std::getenv(variable); base != nullptr && base[0] == '/') {
    return std::string(base) + "/quelbex";
  }
  const std::string home = home_directory();
  if (home.empty()) return {};
  return home + "/" + std::string(fallback) + "/quelbex";
}

int make_private_directories(const std::string& path) {
  // The search starts at 1 so that the leading slash makes no empty part: "/a/b" tries "/a", then
  // the whole of "/a/b", since substr with npos takes everything.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    // An existing parent the user may not write to (/home) answers EACCES rather than EEXIST.
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST && !is_directory(part)) return errno;
    // A plain file already at the full path answers EEXIST to mkdir, so the path is checked once
    // more at the end.
    if (slash == std::string::npos) return is_directory(path) ? 0 : ENOTDIR;
  }
}

}  // namespace quelbex
