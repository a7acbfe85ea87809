#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "console/printer.h"
#include "console/wake_up.h"

namespace quelbex {

class ChildProgram;

// How long a printer may take no byte, or the spooler give no answer, before it is not ready.
inline constexpr std::chrono::milliseconds printer_wait_limit = std::chrono::seconds(15);

// A file, or a device such as /dev/usb/lp0. The path is opened anew for each job and after each
// failure, so that a printer switched on, or a directory created, in between is found; the bytes
// go out with plain write(2). A device that takes no byte now is at work (`handing_over`), and
// handover_events wakes the console's wait as soon as it can take bytes again or its time is up:
// one that takes nothing for `stall_limit`, or whose wait is given up, is not ready.
class FilePrinterPort : public PrinterPort {
 public:
  enum class Opening {
    append,      // the user's printer or file: appended to, created when missing
    create_new,  // a file of our own: made new, never over one that is there
  };

  explicit FilePrinterPort(std::string path, Opening opening = Opening::append,
                           std::chrono::milliseconds stall_limit = printer_wait_limit);
  ~FilePrinterPort() override;
  FilePrinterPort(const FilePrinterPort&) = delete;
  FilePrinterPort& operator=(const FilePrinterPort&) = delete;

  PrinterReport send(std::string_view bytes) override;
  PrinterOutcome end_job() override;
  int handover_events() const override { return stalled_ ? stalled_->descriptor() : -1; }
  PrinterOutcome stop_handover() override;
  void cancel_job() override { close_printer(); }

  // The system's reason for the last failure (an errno value), 0 when there was none.
  int error_number() const { return error_; }

 private:
  bool open_printer();
  PrinterOutcome wait_for_printer();
  PrinterOutcome fail(int error, const char* doing);
  void close_printer();

  std::string path_;
  Opening opening_;
  std::chrono::milliseconds stall_limit_;
  int fd_ = -1;
  int error_ = 0;
  // While the device takes no byte: what wakes the wait for it, and when its time is up.
  std::unique_ptr<WakeUp> stalled_;
  std::chrono::steady_clock::time_point time_up_;
};

// The system's print spooler. The job is gathered while it is printed and handed to `lp` when
// it ends: found on PATH, started directly, the job on its standard input. The hand-over does
// not block: end_job starts `lp` and job_answer tells, whenever asked, whether it has taken the
// job; handover_events wakes the console's wait as soon as it has ended or its time is up. No
// `lp`, a job it refuses (a non-zero exit), or an `lp` that has not answered within
// `answer_limit`, or whose wait was given up (it is then ended), is a printer that is not ready;
// the job is kept, so that ending it again hands the whole job over again, and a job `lp` took is
// never handed over twice.
class SpoolerPrinterPort : public PrinterPort {
 public:
  explicit SpoolerPrinterPort(std::chrono::milliseconds answer_limit = printer_wait_limit);
  ~SpoolerPrinterPort() override;
  SpoolerPrinterPort(const SpoolerPrinterPort&) = delete;
  SpoolerPrinterPort& operator=(const SpoolerPrinterPort&) = delete;

  PrinterReport send(std::string_view bytes) override;
  PrinterOutcome end_job() override;
  PrinterOutcome job_answer() override;
  int handover_events() const override;
  PrinterOutcome stop_handover() override;
  void cancel_job() override;

 private:
  PrinterOutcome refused(const std::string& why);
  PrinterOutcome give_up(const std::string& why);

  std::chrono::milliseconds answer_limit_;
  std::string job_;
  std::unique_ptr<ChildProgram> handover_;  // the `lp` at work on the job, until it answers
};

// The printer the user chose: QUELBEX_PRINTER names a file or device; unset (or empty), the
// print spooler.
std::unique_ptr<PrinterPort> printer_port_from_environment();

}  // namespace quelbex
