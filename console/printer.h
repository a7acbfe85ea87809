#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/failures.h"

namespace quelbex {

// Why the printer stopped taking bytes. The printer box treats them all alike. A finished job
// that a spooler has not yet taken, nor refused, is still `handing_over`.
enum class PrinterOutcome {
  accepted,
  printer_out_of_paper,
  printer_io_error,
  printer_timeout,
  handing_over,
};

// How far a printer operation got: how many of its bytes the printer took, and, when it stopped
// short, why.
struct PrinterReport {
  std::size_t accepted = 0;
  PrinterOutcome outcome = PrinterOutcome::accepted;
  bool ok() const { return outcome == PrinterOutcome::accepted; }
};

// Where printed bytes go: a file or device, the print spooler, or memory in the tests. A port
// opens its printer when a job first sends to it and again after each failure, so that a
// printer switched on in between is found; the job's end closes it. The printer box is the same
// whatever went wrong; the port keeps the reason of each failure.
class PrinterPort : public FailureReasons {
 public:
  virtual ~PrinterPort() = default;
  // Sends the bytes in order; the report says how many the printer took.
  virtual PrinterReport send(std::string_view bytes) = 0;
  // The job is complete. A port that gathers the job starts handing it over now, which may take a
  // while: `handing_over` until job_answer says how it went. A job that was refused, or whose
  // hand-over was given up, is kept: ending it again hands the whole job over again.
  virtual PrinterOutcome end_job() { return PrinterOutcome::accepted; }
  // How the hand-over stands now, without waiting for it.
  virtual PrinterOutcome job_answer() { return PrinterOutcome::accepted; }
  // While a hand-over is under way, a descriptor that is ready whenever it may have news, so that
  // the console's wait wakes for it; -1 otherwise.
  virtual int handover_events() const { return -1; }
  // Gives a hand-over that is under way up at once, as if its time were up.
  virtual PrinterOutcome stop_handover() { return PrinterOutcome::printer_timeout; }
  // The job is given up: whatever was gathered of it is dropped.
  virtual void cancel_job() {}
};

// Counts the printer column and applies the 80-column rule: a text that would run past the
// right margin starts on a new line, and a line that reaches column 80 ends there.
//
// An operation that fails part-way can be sent again from its first byte the printer did not
// take (`from`, the count the failed attempt reported): the bytes already on the paper are not
// sent twice, and the column rule lays out the rest exactly as an unbroken operation would.
class Printer {
 public:
  static constexpr int width = 80;

  explicit Printer(PrinterPort& port) : port_(&port) {}
  void attach(PrinterPort& port) { port_ = &port; }

  PrinterReport printer_text(std::string_view text, std::size_t from = 0);
  PrinterReport printer_new_line(std::size_t from = 0);
  PrinterOutcome end_job() { return port_->end_job(); }
  PrinterOutcome job_answer() { return port_->job_answer(); }
  int handover_events() const { return port_->handover_events(); }
  PrinterOutcome stop_handover() { return port_->stop_handover(); }
  void cancel_job() { port_->cancel_job(); }
  int column() const { return column_; }

 private:
  // One byte of an operation as laid out, and the printer column once it is printed.
  struct LaidByte {
    char byte;
    int column;
  };
  void lay_out_line_end();
  PrinterReport send_laid_out(std::size_t from);

  PrinterPort* port_;
  int column_ = 0;
  int start_column_ = 0;  // where the operation being sent began
  std::vector<LaidByte> laid_out_;
  std::string sending_;
};

}  // namespace quelbex
