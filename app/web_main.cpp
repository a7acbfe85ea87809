#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "console/failures.h"
#include "console/tape_file_ports.h"
#include "console/web_console.h"
#include "console/web_ports.h"
#include "console/whole_files.h"
#include "engine/machine.h"
#include "engine/tape_file.h"

namespace {

// Where a terminal says on stderr why a port failed, the page says it on the browser's console.
void tell_failures(const quelbex::FailureReasons& port) {
  for (const std::string& reason : port.failure_reasons()) {
    std::fprintf(stderr, "quelbex: %s\n", reason.c_str());
  }
}

// The tape kept in the browser's storage, as the terminal build's default tape file: what it
// brings back, and whether the page keeps it. A stored tape that cannot be read as one is never
// written over: the page starts with an empty tape and keeps none, and says why.
struct StoredTape {
  std::vector<quelbex::TapeLine> lines;
  bool kept = true;
};

StoredTape take_up_stored_tape(const std::string& path) {
  StoredTape tape;
  const std::optional<std::string> text =
      quelbex::read_whole_file(path, quelbex::most_tape_file_bytes + 1);
  if (!text) return tape;
  quelbex::TapeReading reading = quelbex::read_tape_file(*text);
  if (!reading.is_tape()) {
    std::fprintf(stderr, "quelbex: %s cannot be read as a tape, and is left as it is: %s\n",
                 path.c_str(), reading.fault.c_str());
    tape.kept = false;
    return tape;
  }
  tape.lines = std::move(reading.lines);
  return tape;
}

}  // namespace

// The calculator in a web page: the same start-up and key loop as on a terminal, on the page's
// console, printing to the browser's print dialog and keeping its files, the tape and the journal
// in the browser's storage. The program waits by handing control back to the browser, so main
// returns only once the user has left the calculator.
int main() {
  auto machine = std::make_unique<quelbex::Machine>();
  quelbex::WebPrinterPort printer;
  quelbex::WebJournalPort journal;
  quelbex::WebTapeFilePort tape_file(quelbex::default_tape_path());
  const StoredTape tape = take_up_stored_tape(quelbex::default_tape_path());
  quelbex::WebConsole console(printer, journal);
  if (tape.kept) console.attach_tape_file(tape_file);
  quelbex::run_calculator(*machine, console, tape.lines);
  console.show_end();
  tell_failures(journal);
  tell_failures(tape_file);
  if (const std::string& trouble = machine->settings_file.trouble; !trouble.empty()) {
    std::fprintf(stderr, "quelbex: %s\n", trouble.c_str());
  }
  return 0;
}
