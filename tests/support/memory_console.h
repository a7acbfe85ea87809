#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/journal_ports.h"
#include "console/printer.h"
#include "console/scripted.h"
#include "console/tape_file_ports.h"

namespace quelbex::testing {

// Keeps every byte it takes, and can be told to stop taking them after a number of bytes.
class MemoryPrinterPort : public PrinterPort {
 public:
  PrinterReport send(std::string_view sent) override {
    sends.push_back(sent.size());
    PrinterReport report;
    for (char c : sent) {
      if (fail_after >= 0 && static_cast<long>(bytes.size()) >= fail_after) {
        report.outcome = failure;
        return report;
      }
      bytes += c;
      ++report.accepted;
    }
    return report;
  }
  PrinterOutcome end_job() override {
    ++jobs_ended;
    return PrinterOutcome::accepted;
  }
  void cancel_job() override { ++jobs_cancelled; }

  std::string bytes;               // every byte accepted so far
  std::vector<std::size_t> sends;  // the size of every send, in order
  long fail_after = -1;            // with n >= 0, the byte after the first n accepted fails
  PrinterOutcome failure = PrinterOutcome::printer_out_of_paper;
  int jobs_ended = 0;
  int jobs_cancelled = 0;
};

// Keeps every entry.
class MemoryJournalPort : public JournalPort {
 public:
  void append(std::string_view entry) override { text += entry; }
  std::string text;
};

// Keeps what the tape file was last given, and how often it was written.
class MemoryTapeFilePort : public TapeFilePort {
 public:
  void write(std::string_view bytes) override {
    text = bytes;
    ++writes;
  }
  std::string text;
  int writes = 0;
};

// The ports of a MemoryConsole, made before the console that prints and journals through them.
// The tape file is kept only when a test attaches its port.
struct MemoryPorts {
  MemoryPrinterPort printer_port;
  MemoryJournalPort journal_port;
  MemoryTapeFilePort tape_file_port;
};

// The scripted console that keeps the printed bytes and the journal in memory, so that a test
// writes no file unless it gives the console a port that does.
class MemoryConsole : public MemoryPorts, public ScriptedConsole {
 public:
  MemoryConsole() : ScriptedConsole(printer_port, journal_port) {}
};

}  // namespace quelbex::testing
