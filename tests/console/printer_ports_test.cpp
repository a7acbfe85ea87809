#include "console/printer_ports.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/environment.h"
#include "tests/support/harness.h"
#include "tests/support/stand_in_programs.h"

namespace quelbex {
namespace {

using testing::Environment;
using testing::read_file;
using testing::StandInPrograms;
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
  EXPECT_TRUE(port.failure_reasons().empty());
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

std::vector<std::string> not_ready(const std::string& why) {
  return {"the printer was not ready: " + why};
}

// Every failure is the same "not ready" to the calculator; the port keeps the system's reason,
// once however often it is met.
TEST(FilePrinterPort, EachFailureKeepsItsReasonOnce) {
  struct FailureCase {
    const char* name;
    std::string path;
    PrinterOutcome outcome;
    std::string reason;
  };
  const FailureCase cases[] = {
      {"a full device", "/dev/full", PrinterOutcome::printer_out_of_paper,
       "cannot write /dev/full: " + std::string(std::strerror(ENOSPC))},
      {"a device that is switched off", "/dev/quelbex-printer-that-is-off",
       PrinterOutcome::printer_io_error,
       "cannot open /dev/quelbex-printer-that-is-off: " + std::string(std::strerror(ENOENT))},
      {"a pipe with no reader", "printer", PrinterOutcome::printer_io_error,
       "cannot open printer: " + std::string(std::strerror(ENXIO))},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryDirectory dir;
    ASSERT_EQ(::mkfifo("printer", 0600), 0);
    FilePrinterPort port(c.path);
    for (int attempt = 1; attempt <= 2; ++attempt) {
      const PrinterReport report = port.send("abc");
      EXPECT_EQ(report.outcome, c.outcome);
      EXPECT_EQ(report.accepted, 0u);
    }
    EXPECT_EQ(port.failure_reasons(), not_ready(c.reason));
  }
}

// A device that stops taking bytes part-way says how many it took and that it is at work; its
// wait wakes as soon as it takes bytes again, and the rest goes on from there. One that then takes
// no byte for the stall limit is not ready. Every byte arrives once.
TEST(FilePrinterPort, AStalledPrinterIsWaitedForUntilItsTimeIsUp) {
  TemporaryDirectory dir;
  ASSERT_EQ(::mkfifo("printer", 0600), 0);
  const int reader = ::open("printer", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  FilePrinterPort port("printer", FilePrinterPort::Opening::append, std::chrono::milliseconds(300));

  std::string job(300000, 'x');
  for (std::size_t i = 0; i < job.size(); i += 7) job[i] = static_cast<char>('a' + i % 26);
  std::string arrived;
  char buffer[65536];
  auto drain = [&] {
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) {
      arrived.append(buffer, static_cast<std::size_t>(n));
    }
  };
  auto news = [&port](int timeout_ms) {
    pollfd wake{port.handover_events(), POLLIN, 0};
    return ::poll(&wake, 1, timeout_ms);
  };

  const PrinterReport first = port.send(job);
  EXPECT_EQ(first.outcome, PrinterOutcome::handing_over);
  ASSERT_GT(first.accepted, 0u);
  ASSERT_LT(first.accepted, job.size());
  EXPECT_EQ(news(0), 0);
  drain();
  EXPECT_EQ(news(0), 1);
  std::size_t sent = first.accepted;
  while (sent < job.size()) {
    const PrinterReport next = port.send(std::string_view(job).substr(sent));
    sent += next.accepted;
    drain();
  }
  EXPECT_EQ(port.handover_events(), -1);

  const PrinterReport stalled = port.send(job);
  ASSERT_EQ(stalled.outcome, PrinterOutcome::handing_over);
  EXPECT_EQ(news(5000), 1);  // its time is up
  const PrinterReport timed_out = port.send(std::string_view(job).substr(stalled.accepted));
  EXPECT_EQ(timed_out.outcome, PrinterOutcome::printer_timeout);
  EXPECT_EQ(timed_out.accepted, 0u);
  EXPECT_EQ(port.handover_events(), -1);

  drain();
  sent = stalled.accepted;
  while (sent < job.size()) {
    sent += port.send(std::string_view(job).substr(sent)).accepted;
    drain();
  }
  EXPECT_EQ(port.end_job(), PrinterOutcome::accepted);
  drain();
  ::close(reader);
  EXPECT_EQ(arrived, job + job);
  EXPECT_EQ(port.failure_reasons(), not_ready("printer took no byte for 300 ms"));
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

// Ends the job and waits for the spooler's answer as the program does: asleep until the
// hand-over has news (20 s at most, so that a fault fails the test instead of hanging it).
PrinterOutcome end_job_and_wait(PrinterPort& port) {
  PrinterOutcome outcome = port.end_job();
  while (outcome == PrinterOutcome::handing_over) {
    pollfd news{port.handover_events(), POLLIN, 0};
    if (::poll(&news, 1, 20000) != 1) return outcome;
    outcome = port.job_answer();
  }
  return outcome;
}

// A job `lp` does not take is not ready, and the port keeps why: what `lp` said first on stderr,
// however much it wrote to either output.
TEST(SpoolerPrinterPort, EachRefusalKeepsItsReasonOnce) {
  struct RefusalCase {
    const char* name;
    const char* script;  // none: no lp on PATH
    bool executable;
    std::string reason;
  };
  const RefusalCase cases[] = {
      {"no lp", nullptr, true, "lp was not found on PATH"},
      {"an lp that cannot be run", "exit 0\n", false,
       "cannot start lp: " + std::string(std::strerror(EACCES))},
      {"a refusal with its message",
       "cat >/dev/null\necho 'lp: Error - no default destination' >&2\necho more >&2\nexit 1\n",
       true, "lp exited with status 1: lp: Error - no default destination"},
      {"a refusal that says nothing", "exit 2\n", true, "lp exited with status 2"},
      {"much said on both outputs",
       "head -c 1000000 /dev/zero | tr '\\0' x\n"
       "{ echo 'lp: first'; head -c 1000000 /dev/zero | tr '\\0' y; } >&2\nexit 1\n",
       true, "lp exited with status 1: lp: first"},
      {"an lp that dies", "kill -KILL $$\n", true, "lp was ended by signal 9"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    StandInPrograms lp;
    if (c.script != nullptr) lp.install("lp", c.script);
    if (!c.executable) {
      std::filesystem::permissions(lp.file("bin/lp"), std::filesystem::perms::owner_read);
    }
    SpoolerPrinterPort port;
    EXPECT_TRUE(port.send("job").ok());
    EXPECT_EQ(end_job_and_wait(port), PrinterOutcome::printer_io_error);
    EXPECT_EQ(end_job_and_wait(port), PrinterOutcome::printer_io_error);
    EXPECT_EQ(port.failure_reasons(), not_ready(c.reason));
  }
}

// An lp that never answers is ended when its time is up, by SIGTERM or else SIGKILL, and reaped.
TEST(SpoolerPrinterPort, AnLpThatNeverAnswersIsEnded) {
  struct HangCase {
    const char* name;
    const char* script;
  };
  const HangCase cases[] = {
      {"an lp that waits", "echo $$ > \"$d/pid\"\nsleep 60\n"},
      {"an lp deaf to SIGTERM", "trap '' TERM\necho $$ > \"$d/pid\"\nsleep 60\n"},
  };
  for (const HangCase& c : cases) {
    SCOPED_TRACE(c.name);
    StandInPrograms lp;
    lp.install("lp", c.script);
    SpoolerPrinterPort port(std::chrono::milliseconds(500));
    EXPECT_TRUE(port.send("job").ok());
    EXPECT_EQ(end_job_and_wait(port), PrinterOutcome::printer_timeout);
    const std::string pid = read_file(lp.file("pid").string());
    ASSERT_FALSE(pid.empty());
    EXPECT_EQ(::kill(std::stoi(pid), 0), -1);
    EXPECT_EQ(errno, ESRCH);
    EXPECT_EQ(port.failure_reasons(), not_ready("lp did not answer within 500 ms"));
  }
}

// Handing a job over never blocks: end_job starts `lp` and returns while it is at work, and the
// descriptor of its news is ready as soon as it has taken the job, long before its time is up.
TEST(SpoolerPrinterPort, TheHandOverIsStartedAndWakesItsWaitWhenLpEnds) {
  StandInPrograms lp;
  lp.install("lp", "while [ ! -e \"$d/go\" ]; do sleep 0.05; done\ncat > \"$d/job\"\n");
  SpoolerPrinterPort port;
  EXPECT_TRUE(port.send("job").ok());
  ASSERT_EQ(port.end_job(), PrinterOutcome::handing_over);
  pollfd news{port.handover_events(), POLLIN, 0};
  EXPECT_EQ(::poll(&news, 1, 0), 0);
  EXPECT_EQ(port.job_answer(), PrinterOutcome::handing_over);

  write_file(lp.file("go").string(), "");
  ASSERT_EQ(::poll(&news, 1, 10000), 1);  // the limit is 15 s: only lp's end wakes it this soon
  EXPECT_EQ(port.job_answer(), PrinterOutcome::accepted);
  EXPECT_EQ(port.handover_events(), -1);
  EXPECT_EQ(read_file(lp.file("job").string()), "job");
  EXPECT_EQ(end_job_and_wait(port), PrinterOutcome::accepted);  // nothing is handed over twice
  EXPECT_TRUE(port.failure_reasons().empty());
}

// A wait that is cut short ends `lp` at once and keeps the job whole for the next try; an `lp`
// that answered meanwhile keeps its answer.
TEST(SpoolerPrinterPort, AWaitCutShortEndsLpAndKeepsTheJob) {
  StandInPrograms lp;
  lp.install("lp",
             "echo $$ > \"$d/pid\"\n"
             "if [ ! -e \"$d/took\" ]; then touch \"$d/took\"; sleep 60; fi\n"
             "cat > \"$d/job\"\n");
  SpoolerPrinterPort port;
  EXPECT_TRUE(port.send("the whole job").ok());
  ASSERT_EQ(port.end_job(), PrinterOutcome::handing_over);
  while (!std::filesystem::exists(lp.file("took"))) ::usleep(10000);
  EXPECT_EQ(port.stop_handover(), PrinterOutcome::printer_timeout);
  EXPECT_EQ(::kill(std::stoi(read_file(lp.file("pid").string())), 0), -1);
  EXPECT_EQ(port.failure_reasons(), not_ready("lp had not answered when its wait was cut short"));

  ASSERT_EQ(port.end_job(), PrinterOutcome::handing_over);
  pollfd news{port.handover_events(), POLLIN, 0};
  ASSERT_EQ(::poll(&news, 1, 10000), 1);
  EXPECT_EQ(port.stop_handover(), PrinterOutcome::accepted);
  EXPECT_EQ(read_file(lp.file("job").string()), "the whole job");
}

// lp chooses its queue from PRINTER or LPDEST, or else the system's default destination: the
// port hands it the environment as it is, those two untouched, set or not.
TEST(SpoolerPrinterPort, LpChoosesItsQueueFromTheEnvironmentAsItIs) {
  struct QueueCase {
    const char* printer;  // none: unset
    const char* lpdest;
    std::string seen;  // by lp, in the order of their names
  };
  const QueueCase cases[] = {
      {nullptr, nullptr, ""},
      {"desk", nullptr, "PRINTER=desk\n"},
      {nullptr, "office", "LPDEST=office\n"},
      {"desk", "office", "LPDEST=office\nPRINTER=desk\n"},
      {"", " two words ", "LPDEST= two words \nPRINTER=\n"},
  };
  for (const QueueCase& c : cases) {
    SCOPED_TRACE(c.seen);
    Environment environment;
    environment.set("PRINTER", c.printer);
    environment.set("LPDEST", c.lpdest);
    StandInPrograms lp;
    lp.install("lp", "cat >/dev/null\nenv | grep -E '^(PRINTER|LPDEST)=' | sort >\"$d/seen\"\n");
    SpoolerPrinterPort port;
    EXPECT_TRUE(port.send("job").ok());
    EXPECT_EQ(end_job_and_wait(port), PrinterOutcome::accepted);
    EXPECT_EQ(read_file(lp.file("seen").string()), c.seen);
  }
}

TEST(PrinterPortFromEnvironment, AFileWhenNamedAndTheSpoolerOtherwise) {
  Environment environment;
  environment.set("QUELBEX_PRINTER", "/dev/usb/lp0");
  EXPECT_NE(dynamic_cast<FilePrinterPort*>(printer_port_from_environment().get()), nullptr);
  // Always a path, never a queue: "tape" is a file of the current directory.
  environment.set("QUELBEX_PRINTER", "tape");
  EXPECT_NE(dynamic_cast<FilePrinterPort*>(printer_port_from_environment().get()), nullptr);
  environment.set("QUELBEX_PRINTER", "");
  EXPECT_NE(dynamic_cast<SpoolerPrinterPort*>(printer_port_from_environment().get()), nullptr);
  environment.set("QUELBEX_PRINTER", nullptr);
  EXPECT_NE(dynamic_cast<SpoolerPrinterPort*>(printer_port_from_environment().get()), nullptr);
}

}  // namespace
}  // namespace quelbex
