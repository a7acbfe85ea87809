#include "console/printer_ports.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace quelbex {

namespace {

PrinterOutcome outcome_of(int error) {
  if (error == ENOSPC) return PrinterOutcome::printer_out_of_paper;
  if (error == ETIMEDOUT) return PrinterOutcome::printer_timeout;
  return PrinterOutcome::printer_io_error;
}

// Writes all of the bytes to a descriptor that blocks; false on the first error.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Runs `lp` with the job on its standard input and tells whether it took the job. Its messages
// would land on the calculator's screen, so they go nowhere; it starts with the signals as a
// fresh program has them, not as the calculator holds them.
bool hand_to_spooler(std::string_view job) {
  const int fd = ::memfd_create("quelbex-print-job", MFD_CLOEXEC);
  if (fd < 0) return false;
  bool taken = false;
  if (write_all(fd, job) && ::lseek(fd, 0, SEEK_SET) == 0) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    char* argv[] = {const_cast<char*>("lp"), const_cast<char*>("-t"),
                    const_cast<char*>("quelbex tape"), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "lp", &actions, &attributes, argv, environ) == 0) {
      int status = 0;
      pid_t waited = 0;
      do {
        waited = ::waitpid(pid, &status, 0);
      } while (waited < 0 && errno == EINTR);
      taken = waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  ::close(fd);
  return taken;
}

}  // namespace

FilePrinterPort::FilePrinterPort(std::string path, Opening opening,
                                 std::chrono::milliseconds stall_limit)
    : path_(std::move(path)), opening_(opening), stall_limit_(stall_limit) {}

FilePrinterPort::~FilePrinterPort() {
  close_printer();
}

bool FilePrinterPort::open_printer() {
  int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
  if (opening_ == Opening::create_new) {
    flags |= O_CREAT | O_EXCL;
  } else {
    // A device that is not there is a printer switched off, never a new file in /dev. Opening
    // without blocking keeps a FIFO with no reader, or a stuck device, from freezing the screen.
    flags |= O_APPEND | O_NONBLOCK;
    if (!path_.starts_with("/dev/")) flags |= O_CREAT;
  }
  fd_ = ::open(path_.c_str(), flags, opening_ == Opening::create_new ? 0600 : 0666);
  if (fd_ < 0) error_ = errno;
  return fd_ >= 0;
}

bool FilePrinterPort::wait_until_writable() {
  pollfd printer{fd_, POLLOUT, 0};
  int ready = 0;
  do {
    ready = ::poll(&printer, 1, static_cast<int>(stall_limit_.count()));
  } while (ready < 0 && errno == EINTR);
  return ready > 0 && (printer.revents & POLLOUT) != 0;
}

PrinterOutcome FilePrinterPort::fail(int error) {
  error_ = error;
  close_printer();
  return outcome_of(error);
}

PrinterReport FilePrinterPort::send(std::string_view bytes) {
  PrinterReport report;
  if (fd_ < 0 && !open_printer()) {
    report.outcome = outcome_of(error_);
    return report;
  }
  while (report.accepted < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + report.accepted, bytes.size() - report.accepted);
    if (n > 0) {
      report.accepted += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (wait_until_writable()) continue;
      report.outcome = fail(ETIMEDOUT);
      return report;
    }
    report.outcome = fail(n < 0 ? errno : EIO);
    return report;
  }
  return report;
}

PrinterOutcome FilePrinterPort::end_job() {
  if (fd_ < 0) return PrinterOutcome::accepted;
  // A file of our own is a copy someone may depend on: it is on the disk before we say so.
  if (opening_ == Opening::create_new && ::fsync(fd_) != 0) return fail(errno);
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0 && errno != EINTR) {
    error_ = errno;
    return outcome_of(error_);
  }
  return PrinterOutcome::accepted;
}

void FilePrinterPort::close_printer() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

PrinterReport SpoolerPrinterPort::send(std::string_view bytes) {
  job_ += bytes;
  return {bytes.size(), PrinterOutcome::accepted};
}

PrinterOutcome SpoolerPrinterPort::end_job() {
  if (job_.empty()) return PrinterOutcome::accepted;
  if (!hand_to_spooler(job_)) return PrinterOutcome::printer_io_error;
  job_.clear();
  return PrinterOutcome::accepted;
}

std::unique_ptr<PrinterPort> printer_port_from_environment() {
  const char* path = std::getenv("QUELBEX_PRINTER");
  if (path != nullptr && *path != '\0') return std::make_unique<FilePrinterPort>(path);
  return std::make_unique<SpoolerPrinterPort>();
}

}  // namespace quelbex
