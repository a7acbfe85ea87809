/*
 * Provides the page's printer, journal and tape ports. The printer gathers a job's bytes and hands
 * the page the printout as text when the job ends. The journal appends to the day's item in the
 * browser's storage, and the tape replaces its own item whole. Once a write fails, each storage
 * port reports the failure a single time and drops its later writes for the rest of the run.
 */
#include "console/web_ports.h"

#include <emscripten.h>

#include "console/user_directories.h"
#include "console/web_files.h"
#include "console/web_text.h"
#include "console/whole_files.h"

// clang-format off
EM_JS(void, page_print, (const char* text, int length),
      { Module.quelbexPage.print(UTF8ToString(text, length)); });
// clang-format on

namespace quelbex {

PrinterReport WebPrinterPort::send(std::string_view bytes) {
  job_ += bytes;
  // Every byte is taken at once, so the printer never holds back.
  return {bytes.size(), PrinterOutcome::accepted};
}

PrinterOutcome WebPrinterPort::end_job() {
  // An empty job prints nothing.
  if (!job_.empty()) {
    const std::string printout = page_text(job_);
    page_print(printout.data(), static_cast<int>(printout.size()));
  }
  job_.clear();
  return PrinterOutcome::accepted;
}

void WebJournalPort::append(std::string_view entry) {
  if (stopped_) return;
  std::string text;
  // The path is set once per run, so a run that goes past midnight keeps the first day's file.
  if (path_.empty()) {
    // The run's first entry names the file, by the day it is made on.
    const std::tm now = local_now_();
    path_ = state_directory() + "/" + journal_file_name(now);
    // One byte is enough to tell whether the file already holds entries.
    const std::optional<std::string> earlier = read_whole_file(path_, 1);
    text = journal_opening(now, earlier.has_value() && !earlier->empty());
  }
  text += entry;
  if (append_to_file(path_, text)) {
    entries_written_ = true;
    return;
  }
  // The message depends on whether any of this run's entries were already written.
  stopped_ = true;
  note_failure(std::string(entries_written_ ? "the journal lacks this run's later tape lines"
                                            : "this run's tape is not in the journal") +
               ": the browser's storage is full or turned off");
}

void WebTapeFilePort::write(std::string_view bytes) {
  if (stopped_) return;
  if (write_whole_file(path_, bytes, 0600)) return;
  stopped_ = true;
  note_failure("the tape is no longer kept in " + path_ +
               ": the browser's storage is full or turned off");
}

}  // namespace quelbex
