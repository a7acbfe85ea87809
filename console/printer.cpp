/*
 * Lays out text for an 80-column printer and hands it to the port in chunks. Each gathered byte is
 * stored with the column the paper reaches once it is printed, so paper_column_ follows only the
 * bytes the port took. end_job marks the job as ending, and go_on then flushes every byte before
 * it asks the port to end the job or report on the hand-over.
 */
#include "console/printer.h"

#include <algorithm>
#include <string_view>

namespace quelbex {

PrinterOutcome Printer::printer_text(std::string_view text) {
  // At column 75 a 10-byte text would reach column 85, so a line end comes first; a text longer
  // than 80 bytes is still broken at column 80 below.
  if (column_ + static_cast<int>(text.size()) > width) lay_out_line_end();
  for (char c : text) {
    lay_out(c, column_ + 1);
    if (column_ == width) lay_out_line_end();
  }
  return send_gathered(write_size);
}

PrinterOutcome Printer::printer_new_line() {
  lay_out_line_end();
  return send_gathered(write_size);
}

PrinterOutcome Printer::end_job() {
  ending_ = true;
  handing_over_ = false;
  return go_on();
}

PrinterOutcome Printer::go_on() {
  // Once the job is ending, a threshold of 1 sends even a single leftover byte.
  PrinterOutcome outcome = send_gathered(ending_ ? 1 : write_size);
  if (outcome != PrinterOutcome::accepted || !ending_) return outcome;
  outcome = handing_over_ ? port_->job_answer() : port_->end_job();
  // The next go_on polls job_answer instead of ending the job again, and ending_ stays set until
  // the port accepts.
  handing_over_ = outcome == PrinterOutcome::handing_over;
  ending_ = outcome != PrinterOutcome::accepted;
  return outcome;
}

PrinterOutcome Printer::stop_handover() {
  const PrinterOutcome outcome = port_->stop_handover();
  handing_over_ = false;
  ending_ = ending_ && outcome != PrinterOutcome::accepted;
  return outcome;
}

void Printer::cancel_job() {
  gathered_.clear();
  columns_.clear();
  // The layout restarts where the paper stands, not where the dropped bytes would have left it.
  column_ = paper_column_;
  ending_ = false;
  handing_over_ = false;
  port_->cancel_job();
}

void Printer::lay_out(char byte, int column) {
  gathered_ += byte;
  columns_.push_back(static_cast<std::uint8_t>(column));
  column_ = column;
}

void Printer::lay_out_line_end() {
  lay_out('\r', 0);
  lay_out('\n', 0);
}

// Sends the gathered bytes in writes of up to 4 KiB while at least `at_least` wait, dropping what
// the printer took.
PrinterOutcome Printer::send_gathered(std::size_t at_least) {
  while (!gathered_.empty() && gathered_.size() >= at_least) {
    const std::size_t size = std::min(gathered_.size(), write_size);
    const PrinterReport report = port_->send(std::string_view(gathered_).substr(0, size));
    // The count is capped at the size sent, so the erase calls never run past the gathered bytes.
    const std::size_t taken = std::min(report.accepted, size);
    if (taken > 0) {
      paper_column_ = columns_[taken - 1];
      gathered_.erase(0, taken);
      columns_.erase(columns_.begin(), columns_.begin() + static_cast<std::ptrdiff_t>(taken));
    }
    if (!report.ok()) return report.outcome;
  }
  return PrinterOutcome::accepted;
}

}  // namespace quelbex
