#include "console/whole_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "console/write_all.h"

namespace quelbex {

namespace {

// The kernel's own bound on the links followed in one path.
constexpr int most_links_followed = 40;

// Where a path's last name is: "" for a name alone, "/" for a name at the root.
std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<std::string> link_target(const std::string& path) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return std::nullopt;
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      return target;
    }
    target.resize(target.size() * 2);  // it may have been cut short
  }
}

// The file that a write replaces: the path itself or, when that is a symbolic link, the file at
// the end of its links, a relative link read from the directory the link is in. Nothing for a
// loop of links or a link that cannot be read.
std::optional<std::string> file_behind_links(std::string path) {
  for (int links = 0; links <= most_links_followed; ++links) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    const std::optional<std::string> target = link_target(path);
    if (!target) return std::nullopt;
    const std::string directory = directory_of(path);
    if ((!target->empty() && target->front() == '/') || directory.empty()) {
      path = *target;
    } else {
      path = directory == "/" ? "/" + *target : directory + "/" + *target;
    }
  }
  return std::nullopt;
}

// Makes a rename in the directory last through a power cut. A file system that cannot flush a
// directory still has the whole new file or the whole old one, so a failure here is no failure.
void flush_directory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

mode_t current_umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

std::optional<std::string> read_whole_file(const std::string& path, std::size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes = read_open_file(fd, limit);
  const int error = errno;  // that of the reading, not of the close
  ::close(fd);
  errno = error;
  return bytes;
}

std::optional<std::string> read_open_file(int fd, std::size_t limit) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return std::nullopt;
  }
  std::string bytes(std::min(limit, static_cast<std::size_t>(st.st_size) + 1), '\0');
  std::size_t got = 0;
  while (got < limit) {
    if (got == bytes.size()) bytes.resize(std::min(limit, bytes.size() * 2));  // it grew
    const auto at = static_cast<off_t>(got);
    const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

bool write_whole_file(const std::string& path, std::string_view bytes, unsigned new_file_mode,
                      int* locked) {
  const std::optional<std::string> target = file_behind_links(path);
  if (!target) {
    errno = ELOOP;
    return false;
  }

  // The file it replaces gives the new one its owner and permissions; a file its user made
  // read-only stays as it is, as it would for a program that wrote into it.
  struct stat old {};
  const bool replacing = ::stat(target->c_str(), &old) == 0;
  if (replacing && ::access(target->c_str(), W_OK) != 0) return false;

  std::string temporary = *target + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;

  mode_t mode = 0;
  if (replacing) {
    // Where the owner cannot be kept (only root may give a file away), the file is its writer's.
    [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
    mode = old.st_mode & 07777;
  } else {
    // mkstemp makes the file private; a new file has the mode asked for, as open(2) gives it.
    mode = static_cast<mode_t>(new_file_mode) & ~current_umask();
  }
  bool written = ::fchmod(fd, mode) == 0;
  // A file that stays open is no program's that the calculator starts.
  if (locked != nullptr) {
    written =
        written && ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  }

  // The data is on the disk before the rename makes it the file: a power cut leaves the old file
  // or the new one, never an empty one.
  written = written && write_all(fd, bytes) && ::fsync(fd) == 0;
  if (locked == nullptr) written = (::close(fd) == 0) && written;
  written = written && std::rename(temporary.c_str(), target->c_str()) == 0;
  if (!written) {
    const int error = errno;
    if (locked != nullptr) ::close(fd);
    ::unlink(temporary.c_str());
    errno = error;
    return false;
  }
  if (locked != nullptr) *locked = fd;
  const std::string directory = directory_of(*target);
  flush_directory(directory.empty() ? "." : directory);
  return true;
}

bool file_can_be_replaced(const std::string& path) {
  const std::optional<std::string> target = file_behind_links(path);
  if (!target) return false;
  const std::string directory = directory_of(*target);
  return ::access(target->c_str(), W_OK) == 0 &&
         ::access(directory.empty() ? "." : directory.c_str(), W_OK | X_OK) == 0;
}

std::string absolute_path(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::string directory(256, '\0');
  while (::getcwd(directory.data(), directory.size()) == nullptr) {
    if (errno != ERANGE) return path;
    directory.resize(directory.size() * 2);
  }
  directory.resize(directory.find('\0'));
  return directory == "/" ? "/" + path : directory + "/" + path;
}

}  // namespace quelbex
