#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/failures.h"

namespace quelbex {

// Why the printer stopped taking bytes. The printer box treats them all alike. A printer still at
// work is `handing_over`: a finished job that a spooler has not yet taken, nor refused, or bytes
// that a device cannot take now but may take before its time is up.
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
  // While the printer is at work, a descriptor that is ready whenever it may have news, so that
  // the console's wait wakes for it; -1 otherwise.
  virtual int handover_events() const { return -1; }
  // Gives the printer's work up at once, as if its time were up.
  virtual PrinterOutcome stop_handover() { return PrinterOutcome::printer_timeout; }
  // The job is given up: whatever was gathered of it is dropped.
  virtual void cancel_job() {}
};

// Counts the printer column and applies the 80-column rule: a text that would run past the
// right margin starts on a new line, and a line that reaches column 80 ends there.
//
// The bytes laid out are gathered and go out in writes of up to 4 KiB, a printout in a few writes
// rather than three a line. When the printer stops part-way the rest stays gathered, and go_on
// sends it from the first byte the printer did not take: nothing is printed twice, and the rest is
// laid out as an unbroken job would have been.
class Printer {
 public:
  static constexpr int width = 80;
  static constexpr std::size_t write_size = 4096;

  explicit Printer(PrinterPort& port) : port_(&port) {}
  void attach(PrinterPort& port) { port_ = &port; }

  // Lay out a text or a line end. Once a write's worth is gathered it goes out, and the outcome
  // says how that went.
  PrinterOutcome printer_text(std::string_view text);
  PrinterOutcome printer_new_line();
  // The job is complete: the rest goes out, and the port ends the job (a spooler is handed it).
  PrinterOutcome end_job();
  // After a failure, or while the printer is at work: sends again from the first byte the printer
  // did not take; once the job has ended, hands it over again or asks how the hand-over stands.
  PrinterOutcome go_on();
  int handover_events() const { return port_->handover_events(); }
  PrinterOutcome stop_handover();
  // The job is given up: what is gathered of it is dropped.
  void cancel_job();
  // The paper's column: where the last byte the printer took left it.
  int column() const { return paper_column_; }

 private:
  void lay_out(char byte, int column);
  void lay_out_line_end();
  PrinterOutcome send_gathered(std::size_t at_least);

  PrinterPort* port_;
  std::string gathered_;               // laid out, not yet taken
  std::vector<std::uint8_t> columns_;  // the column of each gathered byte once it is printed
  int column_ = 0;                     // where the layout stands
  int paper_column_ = 0;
  bool ending_ = false;        // the job has ended and the port has not taken it yet
  bool handing_over_ = false;  // the port is at work on the ended job
};

}  // namespace quelbex
