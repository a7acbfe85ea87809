#include "console/printer.h"

#include <algorithm>
#include <string_view>

namespace quelbex {

PrinterReport Printer::printer_text(std::string_view text, std::size_t from) {
  if (from == 0) start_column_ = column_;
  laid_out_.clear();
  int column = start_column_;
  if (column + static_cast<int>(text.size()) > width) {
    lay_out_line_end();
    column = 0;
  }
  for (char c : text) {
    laid_out_.push_back({c, ++column});
    if (column == width) {
      lay_out_line_end();
      column = 0;
    }
  }
  return send_laid_out(from);
}

PrinterReport Printer::printer_new_line(std::size_t from) {
  laid_out_.clear();
  lay_out_line_end();
  return send_laid_out(from);
}

void Printer::lay_out_line_end() {
  laid_out_.push_back({'\r', 0});
  laid_out_.push_back({'\n', 0});
}

// Sends the laid-out bytes from `from` on; the report counts from the start of the operation.
PrinterReport Printer::send_laid_out(std::size_t from) {
  from = std::min(from, laid_out_.size());
  sending_.clear();
  for (std::size_t i = from; i < laid_out_.size(); ++i) sending_ += laid_out_[i].byte;

  PrinterReport report;
  if (!sending_.empty()) report = port_->send(sending_);
  const std::size_t done = from + std::min(report.accepted, sending_.size());
  if (done > from) column_ = laid_out_[done - 1].column;
  report.accepted = done;
  return report;
}

}  // namespace quelbex
