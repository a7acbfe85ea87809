#include "console/printer_ports.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "console/child_program.h"

namespace quelbex {

namespace {

PrinterOutcome outcome_of(int error) {
  if (error == ENOSPC) return PrinterOutcome::printer_out_of_paper;
  if (error == ETIMEDOUT || error == ECANCELED) return PrinterOutcome::printer_timeout;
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

// What a child's wait status says of a job it did not take; empty when it took it.
std::string refusal_of(int status, const std::string& said) {
  std::string why;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return why;
  if (WIFEXITED(status)) why = "lp exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) why = "lp was ended by signal " + std::to_string(WTERMSIG(status));
  if (!said.empty()) why += ": " + said;
  return why;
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

// A device that takes no byte now: the wait for it goes through the console, which wakes as soon
// as it can take bytes or its time is up. The time runs from the first byte it refused.
PrinterOutcome FilePrinterPort::wait_for_printer() {
  const auto now = std::chrono::steady_clock::now();
  if (!stalled_) {
    time_up_ = now + stall_limit_;
    stalled_ = std::make_unique<WakeUp>();
    if (!stalled_->watch(fd_, EPOLLOUT) || !stalled_->limit(stall_limit_)) {
      return fail(errno, "cannot wait for");
    }
  }
  if (now >= time_up_) return fail(ETIMEDOUT, "cannot write");
  return PrinterOutcome::handing_over;
}

// Gives the printer up after a failure in `doing`, keeping the reason for the end of the run.
// ETIMEDOUT is a printer that took no byte for the stall limit, ECANCELED one whose wait was
// given up.
PrinterOutcome FilePrinterPort::fail(int error, const char* doing) {
  error_ = error;
  close_printer();
  std::string why = std::string(doing) + " " + path_ + ": " + std::strerror(error);
  if (error == ETIMEDOUT) why = path_ + " took no byte for " + duration_text(stall_limit_);
  if (error == ECANCELED) why = path_ + " had taken no byte when its wait was cut short";
  note_failure(not_ready(why));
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
      stalled_.reset();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      report.outcome = wait_for_printer();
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

PrinterOutcome FilePrinterPort::stop_handover() {
  if (!stalled_) return PrinterOutcome::accepted;
  return fail(ECANCELED, "cannot write");
}

void FilePrinterPort::close_printer() {
  stalled_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

SpoolerPrinterPort::SpoolerPrinterPort(std::chrono::milliseconds answer_limit)
    : answer_limit_(answer_limit) {}

SpoolerPrinterPort::~SpoolerPrinterPort() = default;

PrinterReport SpoolerPrinterPort::send(std::string_view bytes) {
  job_ += bytes;
  return {bytes.size(), PrinterOutcome::accepted};
}

PrinterOutcome SpoolerPrinterPort::end_job() {
  if (job_.empty() || handover_) return job_answer();
  // The title names the job in the spooler's queue.
  handover_ = std::make_unique<ChildProgram>();
  if (const std::string why = handover_->start({"lp", "-t", "quelbex tape"}, job_, answer_limit_);
      !why.empty()) {
    handover_.reset();
    return refused(why);
  }
  return PrinterOutcome::handing_over;
}

PrinterOutcome SpoolerPrinterPort::job_answer() {
  if (!handover_) return job_.empty() ? PrinterOutcome::accepted : PrinterOutcome::printer_io_error;
  if (handover_->has_ended()) {
    const std::string why = refusal_of(handover_->collect(), handover_->first_line_said());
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
