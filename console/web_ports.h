#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "console/journal_ports.h"
#include "console/local_time.h"
#include "console/printer.h"
#include "console/tape_file_ports.h"

namespace quelbex {

// The printer of the page: the job is gathered as it is printed and, when it ends, shown to the
// browser's print dialog as the page's printout. The browser takes every byte; a job that is
// cancelled is dropped.
class WebPrinterPort : public PrinterPort {
 public:
  PrinterReport send(std::string_view bytes) override;
  PrinterOutcome end_job() override;
  void cancel_job() override { job_.clear(); }

 private:
  std::string job_;
};

// The journal of the page: the day's file in the state folder of the browser's storage, laid out
// as on a terminal (journal_file_name, journal_opening). A storage that is full stops the journal
// for the run.
class WebJournalPort : public JournalPort {
 public:
  explicit WebJournalPort(std::function<std::tm()> local_now = local_time_now)
      : local_now_(std::move(local_now)) {}

  void append(std::string_view entry) override;

 private:
  std::function<std::tm()> local_now_;
  std::string path_;  // the day's file, once the run's first entry named it
  bool stopped_ = false;
  bool entries_written_ = false;
};

// The tape file of the page: default_tape_path in the browser's storage, replaced whole at each
// write. One page keeps it at a time only as far as the user opens one: two pages of the
// calculator open at once each write the tape they hold, the last one written staying. A storage
// that is full or turned off stops it for the run, the item keeping the tape last written.
class WebTapeFilePort : public TapeFilePort {
 public:
  explicit WebTapeFilePort(std::string path) : path_(std::move(path)) {}

  void write(std::string_view bytes) override;

 private:
  std::string path_;
  bool stopped_ = false;
};

}  // namespace quelbex
