#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quelbex {

// What became of a byte sent to the printer. The first failure stops a printer operation.
enum class PrinterOutcome { accepted, printer_out_of_paper, printer_io_error, printer_timeout };

// Where printed bytes go: a file, a device, the print spooler, or memory in the tests.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual PrinterOutcome send_byte(std::uint8_t byte) = 0;
};

// Keeps every accepted byte; can be told to fail at a given byte.
class MemoryPrinterPort : public PrinterPort {
 public:
  PrinterOutcome send_byte(std::uint8_t byte) override;

  std::string bytes;     // every byte accepted so far
  long fail_after = -1;  // with n >= 0, the byte after the first n accepted fails
  PrinterOutcome failure = PrinterOutcome::printer_out_of_paper;
};

// A printer that never answers: what the terminal has until a real port is chosen.
class OfflinePrinterPort : public PrinterPort {
 public:
  PrinterOutcome send_byte(std::uint8_t) override { return PrinterOutcome::printer_timeout; }
};

// Counts the printer column and applies the 80-column rule: a text that would run past the
// right margin starts on a new line, and a line that reaches column 80 ends there.
class Printer {
 public:
  static constexpr int width = 80;

  explicit Printer(PrinterPort& port) : port_(&port) {}
  void attach(PrinterPort& port) { port_ = &port; }

  PrinterOutcome printer_text(std::string_view text);
  PrinterOutcome printer_new_line();
  int column() const { return column_; }

 private:
  PrinterOutcome send(std::uint8_t byte);

  PrinterPort* port_;
  int column_ = 0;
};

}  // namespace quelbex
