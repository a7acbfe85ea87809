#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "app/tape_copy.h"
#include "console/failures.h"
#include "console/journal_ports.h"
#include "console/printer_ports.h"
#include "console/terminal.h"
#include "console/terminal_check.h"
#include "engine/machine.h"

namespace {

constexpr const char* usage = "usage: quelbex [--add-mode] [--item-count] [--help | --version]\n";

void print_help() {
  std::printf(
      "%s\n"
      "Quelbex Calculator: a full-screen adding machine with a paper tape.\n"
      "\n"
      "Key figures and press + or - to add them; S takes a sub-total, T the total.\n"
      "* / %% X start a multiplication, division, percentage or power; = or Enter\n"
      "completes it, and + or - adds its result; the next figure starts a new number.\n"
      "Q, O, I, N, R: square root, cosine, sine, tangent, arctangent. L clears the\n"
      "entry. F1-F7 work the memory, F8 clears the machine, F9 corrects the tape, F10\n"
      "sets the maximum decimals. Up and Down scroll the tape a line, PgUp and PgDn\n"
      "four lines, Home back to the start of its group; P prints it. H and M switch\n"
      "to and from hexadecimal. Alt-C chooses the colours, Alt-F10 switches to\n"
      "monochrome. Esc quits.\n"
      "\n"
      "A switches add mode on and off, and --add-mode starts with it on: a figure\n"
      "keyed without a point is then added in cents (1234 + adds 12.34).\n"
      "\n"
      "K switches the item count on and off, and --item-count starts with it on: S\n"
      "and T then write a NO. line before SUB, how many amounts were added (+ -,\n"
      "F2-F4, pasted figures) since the last total.\n"
      "\n"
      "V adds tax to the figure in the entry and U takes it out, at the rate in per\n"
      "cent that Alt-V sets from the entry (0.0001 to 99.9999; with nothing keyed it\n"
      "writes the rate on the tape, RT%%). Each writes the amount (TX), the tax (TAX)\n"
      "and the amount with tax (TX+) or without (TX-), which goes into the entry.\n"
      "Alt-R steps the rounding of results: 5/4, up (UP under the clock), down (DN).\n"
      "The rate and the rounding are kept in $XDG_CONFIG_HOME/quelbex/settings, or\n"
      "~/.config/quelbex/settings when XDG_CONFIG_HOME is unset.\n"
      "\n"
      "# writes the figure keyed on the tape as a reference (an invoice number, a\n"
      "date) that is never added. G writes the grand total, GT, of the totals taken\n"
      "since the last G.\n"
      "\n"
      "Y copies the figure in the entry, and W the whole tape as P prints it, to the\n"
      "clipboard: the terminal's (OSC 52; in tmux, with set-clipboard on), and where\n"
      "there is a display, wl-copy, xclip or xsel too.\n"
      "\n"
      "A pasted column of figures (12.50, -3, 1,234.50-) is added as if keyed, each\n"
      "followed by + or -. A paste with anything else in it changes nothing and beeps.\n"
      "\n"
      "The colours are kept in PALDRIN.CLR in the current directory. NO_COLOR=1 gives\n"
      "the monochrome face.\n"
      "\n"
      "Every tape line is also kept, as it is made, in the journal of the day:\n"
      "$XDG_STATE_HOME/quelbex/tape-YYYY-MM-DD.txt, or ~/.local/state/quelbex/ when\n"
      "XDG_STATE_HOME is unset. QUELBEX_JOURNAL=off turns the journal off.\n"
      "\n"
      "P prints to the file or device QUELBEX_PRINTER names (e.g. /dev/usb/lp0), or,\n"
      "when it is unset, to the print spooler through lp: to the system's default\n"
      "destination, or to the queue PRINTER (or LPDEST) names. If the terminal goes\n"
      "away (SIGHUP) or the program is stopped (SIGTERM), the tape's printout is kept\n"
      "in a new file quelbex-tape-YYYYMMDD-HHMMSS.txt in the current directory.\n"
      "\n"
      "man quelbex explains every key, the environment and the files.\n",
      usage);
}

// One line on stderr for each reason a port failed during the run.
void tell_failures(const quelbex::FailureReasons& port) {
  for (const std::string& reason : port.failure_reasons()) {
    std::fprintf(stderr, "quelbex: %s\n", reason.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // --add-mode and --item-count may stand anywhere; beside them, --help or --version alone, or
  // nothing.
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const bool add_mode = std::erase(arguments, "--add-mode") > 0;
  const bool item_count = std::erase(arguments, "--item-count") > 0;
  if (!arguments.empty()) {
    if (arguments.size() == 1 && arguments[0] == "--help") {
      print_help();
      return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
      std::printf("quelbex %s\n", QUELBEX_VERSION);
      return 0;
    }
    std::fputs(usage, stderr);
    return 2;
  }
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    std::fputs("quelbex: standard input and output must be a terminal\n", stderr);
    return 1;
  }
  if (const std::string reason = quelbex::terminal_unfit_reason(); !reason.empty()) {
    std::fprintf(stderr, "quelbex: %s\n", reason.c_str());
    return 1;
  }

  std::setlocale(LC_ALL, "");
  quelbex::hold_ending_signals();
  auto machine = std::make_unique<quelbex::Machine>();
  machine->add_mode = add_mode;
  machine->item_count = item_count;
  const auto printer = quelbex::printer_port_from_environment();
  const auto journal = quelbex::journal_port_from_environment();
  int signal_number = 0;
  {
    quelbex::TerminalConsole console(*printer, *journal);
    quelbex::run_calculator(*machine, console);
    signal_number = console.ending_signal();
  }
  // The terminal is given back; a tape the user did not choose to leave is kept, and the printer,
  // the journal and the settings file say why they failed.
  if (signal_number == SIGHUP || signal_number == SIGTERM) {
    quelbex::save_tape_copy(*machine, std::time(nullptr), stderr);
  }
  tell_failures(*printer);
  tell_failures(*journal);
  if (const std::string& trouble = machine->settings_file.trouble; !trouble.empty()) {
    std::fprintf(stderr, "quelbex: %s\n", trouble.c_str());
  }
  return signal_number == 0 ? 0 : 128 + signal_number;
}
