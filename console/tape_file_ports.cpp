#include "console/tape_file_ports.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "console/user_directories.h"
#include "console/whole_files.h"

namespace quelbex {

namespace {

// A calculator that writes between our open and our lock puts a new file in the path; taking it
// up again then finds that one. More than a few such writes in a row is no calculator's doing.
constexpr int most_tries = 8;

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FileTapePort::FileTapePort(std::string path) : path_(std::move(path)) {}

FileTapePort::~FileTapePort() {
  if (fd_ >= 0) ::close(fd_);
}

FileTapePort::Opening FileTapePort::fail(std::string reason, int error) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  stopped_ = true;
  if (error != 0) {
    reason += ": ";
    reason += std::strerror(error);
  }
  reason_ = reason;
  note_failure("the tape is not kept in a file: " + reason);
  return Opening::failed;
}

FileTapePort::Opening FileTapePort::take_up(Directory directory, std::string_view first_contents,
                                            std::size_t limit) {
  if (path_.empty()) return fail("there is no home directory to keep it in (HOME is unset)", 0);
  if (directory == Directory::make) {
    const std::string folder = directory_of(path_);
    if (const int error = make_private_directories(folder); error != 0) {
      return fail("cannot make the directory " + folder, error);
    }
  }

  for (int tries = 0; tries < most_tries; ++tries) {
    // A file that is not there is made empty, so that it can be locked before anything is in it;
    // of two calculators that make it at once, one makes it and the other finds it.
    bool made = false;
    int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
      fd = ::open(path_.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
      // There since: made by another calculator, or a link to a file that is not there.
      if (fd < 0 && errno == EEXIST) {
        struct stat link {};
        if (::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
          return fail("cannot open " + path_, ENOENT);
        }
        continue;
      }
      if (fd < 0) return fail("cannot make " + path_, errno);
      made = true;
    }
    if (fd < 0) return fail("cannot open " + path_, errno);
    fd_ = fd;

    struct stat opened {};
    if (::fstat(fd_, &opened) != 0) return fail("cannot open " + path_, errno);
    if (!S_ISREG(opened.st_mode)) return fail(path_ + " is not a regular file", 0);
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) return fail("cannot lock " + path_, errno);
      ::close(fd_);
      fd_ = -1;
      return Opening::in_use;
    }
    // The lock holds only if the path still names the file locked: a calculator that wrote in
    // the meantime renamed a new file over it, and that one is the tape now.
    struct stat named {};
    if (::stat(path_.c_str(), &named) != 0 || !same_file(opened, named)) {
      ::close(fd_);
      fd_ = -1;
      continue;
    }

    if (made) {
      if (!replace(first_contents)) {
        const int error = errno;
        ::unlink(path_.c_str());
        return fail("cannot write " + path_, error);
      }
      contents_ = first_contents;
    } else {
      if (!file_can_be_replaced(path_)) return fail("cannot write " + path_, errno);
      const std::optional<std::string> bytes = read_open_file(fd_, limit);
      if (!bytes) return fail("cannot read " + path_, errno);
      contents_ = *bytes;
    }
    stopped_ = false;
    return Opening::taken;
  }
  return fail("cannot lock " + path_ + ": it keeps being replaced", 0);
}

void FileTapePort::write(std::string_view bytes) {
  if (stopped_) return;
  if (replace(bytes)) return;
  const int error = errno;
  stopped_ = true;
  note_failure("the tape file lacks the latest changes of the tape: cannot write " + path_ + ": " +
               std::strerror(error));
}

bool FileTapePort::replace(std::string_view bytes) {
  int locked = -1;
  if (!write_whole_file(path_, bytes, 0600, &locked)) return false;
  // The lock is on the new file now; the old one is let go.
  ::close(fd_);
  fd_ = locked;
  return true;
}

bool default_tape_is_off() {
  const char* setting = std::getenv("QUELBEX_TAPE");
  return setting != nullptr && ::strcasecmp(setting, "off") == 0;
}

}  // namespace quelbex
