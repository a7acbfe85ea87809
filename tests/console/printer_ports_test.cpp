#include "console/printer_ports.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/harness.h"

namespace quelbex {
namespace {

using testing::read_file;
using testing::TemporaryDirectory;
using testing::write_file;

TEST(FilePrinterPort, AppendsAndOpensThePathAnewForEachJob) {
  TemporaryDirectory dir;
  write_file("printer.txt", "old\n");
  FilePrinterPort port("printer.txt");
  EXPECT_TRUE(port.send("abc").ok());
  EXPECT_EQ(port.end_job(), PrinterOutcome::accepted);
  EXPECT_EQ(read_file("printer.txt"), "old\nabc");

  std::filesystem::remove("printer.txt");
  EXPECT_TRUE(port.send("def").ok());
  EXPECT_EQ(port.end_job(), PrinterOutcome::accepted);
  EXPECT_EQ(read_file("printer.txt"), "def");
}

TEST(FilePrinterPort, AMissingDirectoryIsNotReadyUntilItIsMade) {
  TemporaryDirectory dir;
  FilePrinterPort port("spool/printer.txt");
  const PrinterReport report = port.send("abc");
  EXPECT_FALSE(report.ok());
  EXPECT_EQ(report.accepted, 0u);
  EXPECT_EQ(port.error_number(), ENOENT);

  std::filesystem::create_directory("spool");
  EXPECT_TRUE(port.send("abc").ok());
  EXPECT_EQ(port.end_job(), PrinterOutcome::accepted);
  EXPECT_EQ(read_file("spool/printer.txt"), "abc");
}

TEST(FilePrinterPort, AFullDeviceIsOutOfPaper) {
  FilePrinterPort port("/dev/full");
  const PrinterReport report = port.send("abc");
  EXPECT_EQ(report.outcome, PrinterOutcome::printer_out_of_paper);
  EXPECT_EQ(report.accepted, 0u);
}

TEST(FilePrinterPort, APipeWithNoReaderIsNotReadyAtOnce) {
  TemporaryDirectory dir;
  ASSERT_EQ(::mkfifo("printer", 0600), 0);
  FilePrinterPort port("printer");
  EXPECT_FALSE(port.send("abc").ok());
}

// A printer that stops taking bytes part-way reports how many it took; once it takes bytes
// again, the rest goes on from there and every byte arrives once.
TEST(FilePrinterPort, AStalledPrinterTimesOutAfterTheBytesItTook) {
  TemporaryDirectory dir;
  ASSERT_EQ(::mkfifo("printer", 0600), 0);
  const int reader = ::open("printer", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  FilePrinterPort port("printer", FilePrinterPort::Opening::append, std::chrono::milliseconds(50));

  std::string job(300000, 'x');
  for (std::size_t i = 0; i < job.size(); i += 7) job[i] = static_cast<char>('a' + i % 26);
  const PrinterReport first = port.send(job);
  EXPECT_EQ(first.outcome, PrinterOutcome::printer_timeout);
  ASSERT_GT(first.accepted, 0u);
  ASSERT_LT(first.accepted, job.size());

  std::string arrived;
  char buffer[65536];
  auto drain = [&] {
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) {
      arrived.append(buffer, static_cast<std::size_t>(n));
    }
  };
  drain();
  std::size_t sent = first.accepted;
  while (sent < job.size()) {
    const PrinterReport next = port.send(std::string_view(job).substr(sent));
    sent += next.accepted;
    drain();
  }
  EXPECT_EQ(port.end_job(), PrinterOutcome::accepted);
  drain();
  ::close(reader);
  EXPECT_EQ(arrived, job);
}

TEST(FilePrinterPort, ANewFileIsNeverWrittenOverOneThatIsThere) {
  TemporaryDirectory dir;
  write_file("copy.txt", "kept");
  FilePrinterPort taken("copy.txt", FilePrinterPort::Opening::create_new);
  EXPECT_FALSE(taken.send("abc").ok());
  EXPECT_EQ(taken.error_number(), EEXIST);
  EXPECT_EQ(read_file("copy.txt"), "kept");

  FilePrinterPort fresh("fresh.txt", FilePrinterPort::Opening::create_new);
  EXPECT_TRUE(fresh.send("abc").ok());
  EXPECT_EQ(fresh.end_job(), PrinterOutcome::accepted);
  EXPECT_EQ(read_file("fresh.txt"), "abc");
  EXPECT_EQ(std::filesystem::status("fresh.txt").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(PrinterPortFromEnvironment, AFileWhenNamedAndTheSpoolerOtherwise) {
  const char* saved = std::getenv("QUELBEX_PRINTER");
  const std::string saved_value = saved != nullptr ? saved : "";
  ::setenv("QUELBEX_PRINTER", "/dev/usb/lp0", 1);
  EXPECT_NE(dynamic_cast<FilePrinterPort*>(printer_port_from_environment().get()), nullptr);
  ::setenv("QUELBEX_PRINTER", "", 1);
  EXPECT_NE(dynamic_cast<SpoolerPrinterPort*>(printer_port_from_environment().get()), nullptr);
  ::unsetenv("QUELBEX_PRINTER");
  EXPECT_NE(dynamic_cast<SpoolerPrinterPort*>(printer_port_from_environment().get()), nullptr);
  if (saved != nullptr) ::setenv("QUELBEX_PRINTER", saved_value.c_str(), 1);
}

}  // namespace
}  // namespace quelbex
