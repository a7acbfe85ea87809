#include "console/printer_ports.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/epoll.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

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

// The first line of what a program wrote to a memory file, at most 200 characters.
std::string first_line_of(int fd) {
  char text[200];
  ssize_t n = 0;
  do {
    n = ::pread(fd, text, sizeof text, 0);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return {};
  std::string_view line(text, static_cast<std::size_t>(n));
  line = line.substr(0, line.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  return std::string(line);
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

// What a child's wait status says of a job it did not take; empty when it took it.
std::string refusal_of(int status, const std::string& said) {
  std::string why;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return why;
  if (WIFEXITED(status)) why = "lp exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) why = "lp was ended by signal " + std::to_string(WTERMSIG(status));
  if (!said.empty()) why += ": " + said;
  return why;
}

// Starts `lp` with the job on its standard input and its standard error on `messages`. Its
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

// An `lp` at work on a job. The job waits for it in a memory file, which it reads at its own
// pace, and what it says on standard error goes to another, so that it never waits on us
// however much it says. One descriptor, for the console's wait, is ready once it has ended or
// its time is up.
class SpoolerPrinterPort::Handover {
 public:
  Handover() = default;
  Handover(const Handover&) = delete;
  Handover& operator=(const Handover&) = delete;
  // An `lp` still at work when its hand-over goes is ended.
  ~Handover() {
    if (pid_ > 0) end_child(pid_, pidfd_);
    for (int fd : {events_, timer_, pidfd_, said_}) {
      if (fd >= 0) ::close(fd);
    }
  }

  // Starts `lp` on the job, with `limit` to answer. Empty when it is at work; otherwise why it
  // could not be started or watched.
  std::string start(std::string_view job, std::chrono::milliseconds limit) {
    const int job_fd = ::memfd_create("quelbex-print-job", MFD_CLOEXEC);
    if (job_fd < 0) return with_error("cannot hand the job to lp", errno);
    if (!write_all(job_fd, job) || ::lseek(job_fd, 0, SEEK_SET) != 0) {
      const int error = errno;
      ::close(job_fd);
      return with_error("cannot hand the job to lp", error);
    }
    said_ = ::memfd_create("quelbex-lp-said", MFD_CLOEXEC);
    const int error = said_ < 0 ? errno : start_lp(job_fd, said_, pid_);
    ::close(job_fd);
    if (error == ENOENT) return "lp was not found on PATH";
    if (error != 0) return with_error("cannot start lp", error);
    deadline_ = std::chrono::steady_clock::now() + limit;
    return watch(limit);
  }

  int events() const { return events_; }
  bool time_is_up() const { return std::chrono::steady_clock::now() >= deadline_; }
  bool has_ended() const {
    pollfd child{pidfd_, POLLIN, 0};
    return ::poll(&child, 1, 0) > 0 && (child.revents & POLLIN) != 0;
  }
  // Once it has ended: why it did not take the job, or empty when it took it.
  std::string refusal() {
    const int status = reap(std::exchange(pid_, 0));
    return refusal_of(status, first_line_of(said_));
  }

 private:
  static std::string with_error(const std::string& why, int error) {
    return why + ": " + std::strerror(error);
  }

  // Makes the descriptor that wakes the console: ready when `lp` ends (its pidfd) or when its
  // time is up (a timer). Without them (a kernel before Linux 5.3 has no pidfd) the wait for
  // `lp` could not be bounded: it is ended at once.
  std::string watch(std::chrono::milliseconds limit) {
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    if (pidfd_ < 0) return with_error("cannot watch lp", errno);
    timer_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    events_ = ::epoll_create1(EPOLL_CLOEXEC);
    if (timer_ < 0 || events_ < 0) return with_error("cannot watch lp", errno);
    const auto seconds = std::chrono::floor<std::chrono::seconds>(limit);
    itimerspec time_up{};
    time_up.it_value.tv_sec = seconds.count();
    time_up.it_value.tv_nsec = std::chrono::nanoseconds(limit - seconds).count();
    if (time_up.it_value.tv_sec == 0 && time_up.it_value.tv_nsec == 0) time_up.it_value.tv_nsec = 1;
    epoll_event ended{};
    ended.events = EPOLLIN;
    epoll_event timed_out = ended;
    if (::timerfd_settime(timer_, 0, &time_up, nullptr) != 0 ||
        ::epoll_ctl(events_, EPOLL_CTL_ADD, pidfd_, &ended) != 0 ||
        ::epoll_ctl(events_, EPOLL_CTL_ADD, timer_, &timed_out) != 0) {
      return with_error("cannot watch lp", errno);
    }
    return {};
  }

  pid_t pid_ = 0;   // until it is reaped
  int said_ = -1;   // its standard error
  int pidfd_ = -1;  // ready once it has ended
  int timer_ = -1;  // ready once its time is up
  int events_ = -1;
  std::chrono::steady_clock::time_point deadline_;
};

SpoolerPrinterPort::SpoolerPrinterPort(std::chrono::milliseconds answer_limit)
    : answer_limit_(answer_limit) {}

SpoolerPrinterPort::~SpoolerPrinterPort() = default;

PrinterReport SpoolerPrinterPort::send(std::string_view bytes) {
  job_ += bytes;
  return {bytes.size(), PrinterOutcome::accepted};
}

PrinterOutcome SpoolerPrinterPort::end_job() {
  if (job_.empty() || handover_) return job_answer();
  handover_ = std::make_unique<Handover>();
  if (const std::string why = handover_->start(job_, answer_limit_); !why.empty()) {
    handover_.reset();
    return refused(why);
  }
  return PrinterOutcome::handing_over;
}

PrinterOutcome SpoolerPrinterPort::job_answer() {
  if (!handover_) return job_.empty() ? PrinterOutcome::accepted : PrinterOutcome::printer_io_error;
  if (handover_->has_ended()) {
    const std::string why = handover_->refusal();
    handover_.reset();
    if (!why.empty()) return refused(why);
    job_.clear();
    return PrinterOutcome::accepted;
  }
  if (handover_->time_is_up()) {
    return give_up("lp did not answer within " + duration_text(answer_limit_));
  }
  return PrinterOutcome::handing_over;
}

int SpoolerPrinterPort::handover_events() const {
  return handover_ ? handover_->events() : -1;
}

PrinterOutcome SpoolerPrinterPort::stop_handover() {
  // An `lp` that has answered meanwhile keeps its answer: a job it took is never sent twice.
  if (!handover_ || handover_->has_ended()) return job_answer();
  return give_up("lp had not answered when its wait was cut short");
}

void SpoolerPrinterPort::cancel_job() {
  handover_.reset();
  job_.clear();
}

PrinterOutcome SpoolerPrinterPort::refused(const std::string& why) {
  note_failure(not_ready(why));
  return PrinterOutcome::printer_io_error;
}

// Ends an `lp` that has not answered; the job is kept for the next try.
PrinterOutcome SpoolerPrinterPort::give_up(const std::string& why) {
  handover_.reset();
  note_failure(not_ready(why));
  return PrinterOutcome::printer_timeout;
}

std::unique_ptr<PrinterPort> printer_port_from_environment() {
  const char* path = std::getenv("QUELBEX_PRINTER");
  if (path != nullptr && *path != '\0') return std::make_unique<FilePrinterPort>(path);
  return std::make_unique<SpoolerPrinterPort>();
}

}  // namespace quelbex
