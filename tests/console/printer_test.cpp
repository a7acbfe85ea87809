#include "console/printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/memory_console.h"

namespace quelbex::testing {
namespace {

TEST(Printer, ATextThatWouldPassColumn80StartsANewLine) {
  MemoryPrinterPort port;
  Printer printer(port);
  printer.printer_text(std::string(70, 'a'));
  printer.printer_text("0123456789x");
  EXPECT_EQ(printer.end_job(), PrinterOutcome::accepted);
  EXPECT_EQ(port.bytes, std::string(70, 'a') + "\r\n0123456789x");
  EXPECT_EQ(printer.column(), 11);
}

TEST(Printer, EightyBytesEndTheirLineOnce) {
  MemoryPrinterPort port;
  Printer printer(port);
  printer.printer_text(std::string(80, 'b'));
  printer.printer_new_line();  // an empty printed line
  EXPECT_EQ(printer.end_job(), PrinterOutcome::accepted);
  EXPECT_EQ(port.bytes, std::string(80, 'b') + "\r\n\r\n");
  EXPECT_EQ(printer.column(), 0);
}

// A thousand printed lines of 26 bytes go out in writes of 4 KiB as they gather, the rest as
// the job ends.
TEST(Printer, BytesGoOutInWritesOfUpTo4KiB) {
  MemoryPrinterPort port;
  Printer printer(port);
  for (int line = 0; line < 1000; ++line) {
    printer.printer_text("     ");
    printer.printer_text("          1,234.50 ");
    printer.printer_new_line();
  }
  EXPECT_EQ(port.sends, std::vector<std::size_t>(6, 4096));
  EXPECT_EQ(printer.end_job(), PrinterOutcome::accepted);
  EXPECT_EQ(port.sends.size(), 7u);
  EXPECT_EQ(port.sends.back(), 26000 - 6 * 4096u);
  EXPECT_EQ(port.bytes.size(), 26000u);
  EXPECT_EQ(port.jobs_ended, 1);
}

// A job of printed lines, a text wider than the paper and the column rule's line ends, over
// three writes.
void lay_out_job(Printer& printer, const std::function<void(PrinterOutcome)>& after_each) {
  for (int line = 0; line < 300; ++line) {
    after_each(printer.printer_text(line % 7 == 0 ? std::string(30, 'w') : "SUB  "));
    after_each(printer.printer_text(std::string(static_cast<std::size_t>(line % 90), 'x')));
    if (line % 3 == 0) after_each(printer.printer_new_line());
  }
}

// The printer column of the paper after `bytes`.
int column_after(const std::string& bytes) {
  int column = 0;
  for (char c : bytes) column = (c == '\r' || c == '\n') ? 0 : column + 1;
  return column;
}

// A printer that stops at any byte and is then put right goes on from the first byte it did not
// take: the paper holds what an unbroken job prints, the column as it leaves. Given up instead,
// the job leaves the column where the last byte taken left the paper.
TEST(Printer, AJobCutShortAtAnyByteGoesOnFromTheFirstByteNotTaken) {
  MemoryPrinterPort whole_port;
  Printer whole(whole_port);
  lay_out_job(whole, [](PrinterOutcome) {});
  ASSERT_EQ(whole.end_job(), PrinterOutcome::accepted);
  const std::string& paper = whole_port.bytes;
  ASSERT_GT(paper.size(), 2 * Printer::write_size);

  std::vector<long> cuts;
  for (long around : {0L, 4096L, 8192L, static_cast<long>(paper.size()) - 20}) {
    for (long cut = std::max(0L, around - 20); cut < around + 20; ++cut) cuts.push_back(cut);
  }
  for (long cut : cuts) {
    SCOPED_TRACE("cut after byte " + std::to_string(cut));
    MemoryPrinterPort port;
    port.fail_after = cut;
    Printer printer(port);
    int failures = 0;
    auto put_right = [&](PrinterOutcome outcome) {
      if (outcome == PrinterOutcome::accepted) return;
      ++failures;
      ASSERT_EQ(port.bytes, paper.substr(0, static_cast<std::size_t>(cut)));
      port.fail_after = -1;
      ASSERT_EQ(printer.go_on(), PrinterOutcome::accepted);
    };
    lay_out_job(printer, put_right);
    put_right(printer.end_job());
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(port.bytes, paper);
    EXPECT_EQ(printer.column(), whole.column());

    MemoryPrinterPort given_up_port;
    given_up_port.fail_after = cut;
    Printer given_up(given_up_port);
    bool failed = false;
    lay_out_job(given_up, [&](PrinterOutcome outcome) {
      failed = failed || outcome != PrinterOutcome::accepted;
    });
    if (!failed) failed = given_up.end_job() != PrinterOutcome::accepted;
    ASSERT_TRUE(failed);
    given_up.cancel_job();
    EXPECT_EQ(given_up.column(), column_after(given_up_port.bytes));
    EXPECT_EQ(given_up_port.jobs_cancelled, 1);
  }
}

}  // namespace
}  // namespace quelbex::testing
