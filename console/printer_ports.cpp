#include "console/printer_ports.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/write_all.h"

extern char** environ;

namespace quelbex {

namespace {

PrinterOutcome outcome_of(int error) {
  if (error == ENOSPC) return PrinterOutcome::printer_out_of_paper;
  if (error == ETIMEDOUT) return PrinterOutcome::printer_timeout;
  return PrinterOutcome::printer_io_error;
}

// A reason the printer box stood for, as the user reads it once the calculator has ended.
std::string not_ready(std::string_view why) {
  return "the printer was not ready: " + std::string(why);
}

std::string duration_text(std::chrono::milliseconds duration) {
  if (duration.count() % 1000 == 0) return std::to_string(duration.count() / 1000) + " s";
  return std::to_string(duration.count()) + " ms";
}

// The first line a program writes to a pipe. The pipe is read to its end, whatever its length,
// so that the writer never waits on a full pipe.
class FirstLine {
 public:
  // Reads what the pipe (non-blocking) holds now; false once it has reached its end.
  bool read_from(int fd) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno == EAGAIN;
      if (n == 0) return false;
      keep(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
  }
  std::string text() const {
    std::string_view line = line_;
    if (line.ends_with('\r')) line.remove_suffix(1);
    return std::string(line);
  }

 private:
  static constexpr std::size_t longest = 200;
  void keep(std::string_view part) {
    if (complete_) return;
    const std::size_t end = part.find('\n');
    complete_ = end != std::string_view::npos;
    line_ += part.substr(0, std::min(end, longest - line_.size()));
    complete_ = complete_ || line_.size() == longest;
  }
  std::string line_;
  bool complete_ = false;
};

// Waits until the child behind `pidfd` has ended, for at most `limit`, reading what it says on
// `messages` meanwhile; true when it has ended.
bool wait_for_end(int pidfd, std::chrono::milliseconds limit, int messages, FirstLine& said) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool reading = true;
  for (;;) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd watched[] = {{pidfd, POLLIN, 0}, {messages, POLLIN, 0}};
    const int ready = ::poll(watched, reading ? 2 : 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) return false;
    if (reading && watched[1].revents != 0) reading = said.read_from(messages);
    if ((watched[0].revents & POLLIN) != 0) return true;
  }
}

// The wait status of a child that has ended, or is about to; collected, so that no zombie is
// left.
int reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Ends a child that has not answered, and whatever it started: SIGTERM, then SIGKILL if it
// lingers for a second.
void end_child(pid_t pid, int pidfd) {
  // The signals go to its process group, and to the child itself should it have left the group.
  ::kill(-pid, SIGTERM);
  ::kill(pid, SIGTERM);
  pollfd child{pidfd, POLLIN, 0};
  if (pidfd < 0 || ::poll(&child, 1, 1000) <= 0) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
  }
  reap(pid);
}

// How a hand-over to the spooler went: accepted, or the outcome and its reason.
struct SpoolerAnswer {
  PrinterOutcome outcome = PrinterOutcome::accepted;
  std::string reason;
};

SpoolerAnswer refused(const std::string& why, int error = 0) {
  return {PrinterOutcome::printer_io_error,
          error == 0 ? why : why + ": " + std::string(std::strerror(error))};
}

// What a child's wait status says of a job it did not take; empty when it took it.
std::string refusal_of(int status, const std::string& said) {
  std::string why;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return why;
  if (WIFEXITED(status)) why = "lp exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) why = "lp was ended by signal " + std::to_string(WTERMSIG(status));
  if (!said.empty()) why += ": " + said;
  return why;
}

// Starts `lp` with the job on its standard input and, on `messages`, its standard error. Its
// standard output would land on the calculator's screen, so it goes nowhere. It starts with the
// signals as a fresh program has them, not as the calculator holds them, and in a process group
// of its own, so that ending it ends whatever it started. 0, or the errno value of the failure.
int start_lp(int job, int messages, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, job, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, messages, STDERR_FILENO);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  char* argv[] = {const_cast<char*>("lp"), const_cast<char*>("-t"),
                  const_cast<char*>("quelbex tape"), nullptr};
  const int error = ::posix_spawnp(&pid, "lp", &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

// Runs `lp` on the job and waits, at most `answer_limit`, for it to take the job. Its standard
// error is read as it comes, so that it never waits on us, and its first line kept.
SpoolerAnswer run_lp(int job, std::chrono::milliseconds answer_limit) {
  int pipe_ends[2];
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return refused("cannot start lp", errno);
  const int messages = pipe_ends[0];
  ::fcntl(messages, F_SETFL, O_NONBLOCK);
  pid_t pid = 0;
  const int error = start_lp(job, pipe_ends[1], pid);
  ::close(pipe_ends[1]);
  if (error != 0) {
    ::close(messages);
    if (error == ENOENT) return refused("lp was not found on PATH");
    return refused("cannot start lp", error);
  }

  // Without a descriptor to watch it by (a kernel before Linux 5.3), lp's wait could not be
  // bounded: it is ended at once.
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  SpoolerAnswer answer;
  FirstLine said;
  if (pidfd < 0) {
    answer = refused("cannot watch lp", errno);
    end_child(pid, pidfd);
  } else if (!wait_for_end(pidfd, answer_limit, messages, said)) {
    answer = {PrinterOutcome::printer_timeout,
              "lp did not answer within " + duration_text(answer_limit)};
    end_child(pid, pidfd);
  } else {
    said.read_from(messages);
    if (std::string why = refusal_of(reap(pid), said.text()); !why.empty()) {
      answer = refused(why);
    }
  }
  if (pidfd >= 0) ::close(pidfd);
  ::close(messages);
  return answer;
}

// Hands the job to the spooler through a memory file, which `lp` reads at its own pace.
SpoolerAnswer hand_to_spooler(std::string_view job, std::chrono::milliseconds answer_limit) {
  const int fd = ::memfd_create("quelbex-print-job", MFD_CLOEXEC);
  if (fd < 0) return refused("cannot hand the job to lp", errno);
  SpoolerAnswer answer = write_all(fd, job) && ::lseek(fd, 0, SEEK_SET) == 0
                             ? run_lp(fd, answer_limit)
                             : refused("cannot hand the job to lp", errno);
  ::close(fd);
  return answer;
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

// Gives the printer up after a failure in `doing`, keeping the reason for the end of the run.
// ETIMEDOUT is a printer that took no byte for the stall limit.
PrinterOutcome FilePrinterPort::fail(int error, const char* doing) {
  error_ = error;
  close_printer();
  note_failure(not_ready(error == ETIMEDOUT
                             ? path_ + " took no byte for " + duration_text(stall_limit_)
                             : std::string(doing) + " " + path_ + ": " + std::strerror(error)));
  return outcome_of(error);
}

PrinterReport FilePrinterPort::send(std::string_view bytes) {
  PrinterReport report;
  if (fd_ < 0 && !open_printer()) {
    report.outcome = fail(errno, "cannot open");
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
      report.outcome = fail(ETIMEDOUT, "cannot write");
      return report;
    }
    report.outcome = fail(n < 0 ? errno : EIO, "cannot write");
    return report;
  }
  return report;
}

PrinterOutcome FilePrinterPort::end_job() {
  if (fd_ < 0) return PrinterOutcome::accepted;
  // A file of our own is a copy someone may depend on: it is on the disk before we say so.
  if (opening_ == Opening::create_new && ::fsync(fd_) != 0) return fail(errno, "cannot write");
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0 && errno != EINTR) return fail(errno, "cannot write");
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
  const SpoolerAnswer answer = hand_to_spooler(job_, answer_limit_);
  if (answer.outcome != PrinterOutcome::accepted) {
    note_failure(not_ready(answer.reason));
    return answer.outcome;
  }
  job_.clear();
  return PrinterOutcome::accepted;
}

std::unique_ptr<PrinterPort> printer_port_from_environment() {
  const char* path = std::getenv("QUELBEX_PRINTER");
  if (path != nullptr && *path != '\0') return std::make_unique<FilePrinterPort>(path);
  return std::make_unique<SpoolerPrinterPort>();
}

}  // namespace quelbex
