#include "console/printer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/memory_console.h"

namespace quelbex::testing {
namespace {

TEST(Printer, ATextThatWouldPassColumn80StartsANewLine) {
  MemoryPrinterPort port;
  Printer printer(port);
  EXPECT_TRUE(printer.printer_text(std::string(70, 'a')).ok());
  const PrinterReport report = printer.printer_text("0123456789x");
  EXPECT_TRUE(report.ok());
  EXPECT_EQ(report.accepted, 13u);  // the line end the rule put first is part of the operation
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

TEST(Printer, TheFirstFailureStopsTheOperation) {
  for (PrinterOutcome failure :
       {PrinterOutcome::printer_out_of_paper, PrinterOutcome::printer_io_error,
        PrinterOutcome::printer_timeout}) {
    MemoryPrinterPort port;
    port.fail_after = 1;
    port.failure = failure;
    Printer printer(port);
    const PrinterReport report = printer.printer_text("xyz");
    EXPECT_EQ(report.outcome, failure);
    EXPECT_EQ(report.accepted, 1u);
    EXPECT_EQ(port.bytes, "x");
    EXPECT_EQ(printer.printer_new_line().accepted, 0u);
  }
}

struct ResumeCase {
  const char* name;
  int start_column;  // where the printer stands when the operation begins
  std::string text;  // empty: a line end
};

// An operation cut short at any byte and sent again from the first byte the printer did not
// take leaves exactly what an unbroken operation leaves: the same bytes and the same column.
TEST(Printer, AnOperationSentAgainFromTheFirstByteNotTakenPrintsAsIfUnbroken) {
  const ResumeCase cases[] = {
      {"a printed line", 0, "     1,234.50 "},
      {"a line end", 17, ""},
      {"the rule's line end first", 70, std::string(20, 'c')},
      {"a text that reaches column 80", 60, std::string(20, 'd')},
      {"a text wider than the paper", 0, std::string(100, 'e')},
  };
  for (const ResumeCase& c : cases) {
    auto operation = [&c](Printer& printer, std::size_t from) {
      return c.text.empty() ? printer.printer_new_line(from) : printer.printer_text(c.text, from);
    };
    MemoryPrinterPort whole_port;
    Printer whole(whole_port);
    whole.printer_text(std::string(static_cast<std::size_t>(c.start_column), '.'));
    ASSERT_TRUE(operation(whole, 0).ok());
    whole.printer_text("next");

    for (long cut = c.start_column; cut < static_cast<long>(whole_port.bytes.size()) - 4; ++cut) {
      SCOPED_TRACE(std::string(c.name) + ", cut after byte " + std::to_string(cut));
      MemoryPrinterPort port;
      Printer printer(port);
      printer.printer_text(std::string(static_cast<std::size_t>(c.start_column), '.'));
      port.fail_after = cut;
      const PrinterReport failed = operation(printer, 0);
      ASSERT_FALSE(failed.ok());
      port.fail_after = -1;  // the printer is put right
      ASSERT_TRUE(operation(printer, failed.accepted).ok());
      printer.printer_text("next");
      EXPECT_EQ(port.bytes, whole_port.bytes);
      EXPECT_EQ(printer.column(), whole.column());
    }
  }
}

}  // namespace
}  // namespace quelbex::testing
