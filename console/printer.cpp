#include "console/printer.h"

#include <string_view>

namespace quelbex {

PrinterOutcome MemoryPrinterPort::send_byte(std::uint8_t byte) {
  if (fail_after >= 0 && static_cast<long>(bytes.size()) >= fail_after) return failure;
  bytes += static_cast<char>(byte);
  return PrinterOutcome::accepted;
}

PrinterOutcome Printer::send(std::uint8_t byte) {
  return port_->send_byte(byte);
}

PrinterOutcome Printer::printer_new_line() {
  column_ = 0;
  if (auto outcome = send('\r'); outcome != PrinterOutcome::accepted) return outcome;
  return send('\n');
}

PrinterOutcome Printer::printer_text(std::string_view text) {
  if (column_ + static_cast<int>(text.size()) > width) {
    if (auto outcome = printer_new_line(); outcome != PrinterOutcome::accepted) return outcome;
  }
  for (char c : text) {
    if (auto outcome = send(static_cast<std::uint8_t>(c)); outcome != PrinterOutcome::accepted) {
      return outcome;
    }
    if (++column_ == width) {
      if (auto outcome = printer_new_line(); outcome != PrinterOutcome::accepted) return outcome;
    }
  }
  return PrinterOutcome::accepted;
}

}  // namespace quelbex
