#include <cstdio>
#include <memory>
#include <string>

#include "app/startup.h"
#include "console/failures.h"
#include "console/web_console.h"
#include "console/web_ports.h"
#include "engine/machine.h"

// The calculator in a web page: the same start-up and key loop as on a terminal, on the page's
// console, printing to the browser's print dialog and keeping its files and journal in the
// browser's storage. The program waits by handing control back to the browser, so main returns
// only once the user has left the calculator.
int main() {
  auto machine = std::make_unique<quelbex::Machine>();
  quelbex::WebPrinterPort printer;
  quelbex::WebJournalPort journal;
  quelbex::WebConsole console(printer, journal);
  quelbex::run_calculator(*machine, console);
  console.show_end();
  // Where a terminal says on stderr why the journal failed, the page says it on the browser's
  // console.
  for (const std::string& reason : journal.failure_reasons()) {
    std::fprintf(stderr, "quelbex: %s\n", reason.c_str());
  }
  return 0;
}
