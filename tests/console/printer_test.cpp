#include "console/printer.h"

#include <gtest/gtest.h>

#include <string>

namespace quelbex {
namespace {

TEST(Printer, ATextThatWouldPassColumn80StartsANewLine) {
  MemoryPrinterPort port;
  Printer printer(port);
  EXPECT_EQ(printer.printer_text(std::string(70, 'a')), PrinterOutcome::accepted);
  EXPECT_EQ(printer.printer_text("0123456789x"), PrinterOutcome::accepted);
  EXPECT_EQ(port.bytes, std::string(70, 'a') + "\r\n0123456789x");
  EXPECT_EQ(printer.column(), 11);
}

TEST(Printer, EightyBytesEndTheirLineOnce) {
  MemoryPrinterPort port;
  Printer printer(port);
  printer.printer_text(std::string(80, 'b'));
  printer.printer_new_line();  // an empty printed line
  EXPECT_EQ(port.bytes, std::string(80, 'b') + "\r\n\r\n");
  EXPECT_EQ(printer.column(), 0);
}

TEST(Printer, TheFirstFailureStopsTheJob) {
  for (PrinterOutcome failure :
       {PrinterOutcome::printer_out_of_paper, PrinterOutcome::printer_io_error,
        PrinterOutcome::printer_timeout}) {
    MemoryPrinterPort port;
    port.fail_after = 1;
    port.failure = failure;
    Printer printer(port);
    EXPECT_EQ(printer.printer_text("xyz"), failure);
    EXPECT_EQ(port.bytes, "x");
    EXPECT_EQ(printer.printer_new_line(), failure);
  }
}

}  // namespace
}  // namespace quelbex
