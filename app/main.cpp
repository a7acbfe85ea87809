#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "app/tape_copy.h"
#include "console/failures.h"
#include "console/journal_ports.h"
#include "console/printer_ports.h"
#include "console/tape_file_ports.h"
#include "console/terminal.h"
#include "console/terminal_check.h"
#include "engine/machine.h"
#include "engine/tape_file.h"

namespace {

constexpr const char* usage =
    "usage: quelbex [--add-mode] [--item-count] [FILE] | --help | --version\n";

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
      "The tape is kept from one run to the next in a CSV file that a spreadsheet\n"
      "opens: FILE, or $XDG_STATE_HOME/quelbex/tape.csv (~/.local/state/quelbex/ when\n"
      "XDG_STATE_HOME is unset). It comes back at the next start; F8 empties it.\n"
      "QUELBEX_TAPE=off keeps no tape file unless FILE is named. One tape is open in\n"
      "one calculator at a time.\n"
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

// The tape file of the run, and the tape it brings back.
struct TapeFile {
  std::unique_ptr<quelbex::FileTapePort> port;  // none when no tape file is kept
  bool taken = false;                           // the port holds the file and writes it
  std::vector<quelbex::TapeLine> lines;
  int exit_status = 0;  // not 0: the calculator does not start
};

// Takes up the tape file named on the command line, or else the default one unless it is off.
// A named file that cannot be taken up, a tape held by another calculator, or a file that is no
// tape ends the program before it takes the screen, with one sentence and the file as it was. A
// default tape file that cannot be kept is said as the program ends; it works on without it.
TapeFile take_up_tape_file(const std::optional<std::string>& named) {
  using quelbex::FileTapePort;
  TapeFile tape;
  if (!named && quelbex::default_tape_is_off()) return tape;
  const std::string path = named ? *named : quelbex::default_tape_path();
  tape.port = std::make_unique<FileTapePort>(path);
  const auto opening = tape.port->take_up(
      named ? FileTapePort::Directory::given : FileTapePort::Directory::make,
      std::string(quelbex::tape_file_header) + "\n", quelbex::most_tape_file_bytes + 1);
  if (opening == FileTapePort::Opening::in_use) {
    std::fprintf(stderr, "quelbex: %s is open in another calculator\n", path.c_str());
    tape.exit_status = 1;
  } else if (opening == FileTapePort::Opening::failed) {
    if (named) {
      std::fprintf(stderr, "quelbex: %s\n", tape.port->reason().c_str());
      tape.exit_status = 1;
    }
  } else {
    quelbex::TapeReading reading = quelbex::read_tape_file(tape.port->contents());
    if (!reading.is_tape()) {
      std::fprintf(stderr, "quelbex: %s cannot be read as a tape: %s\n", path.c_str(),
                   reading.fault.c_str());
      tape.exit_status = 1;
    }
    tape.taken = true;
    tape.lines = std::move(reading.lines);
  }
  return tape;
}

}  // namespace

int main(int argc, char** argv) {
  // --add-mode and --item-count may stand anywhere, before or after the tape file; --help or
  // --version alone.
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const bool add_mode = std::erase(arguments, "--add-mode") > 0;
  const bool item_count = std::erase(arguments, "--item-count") > 0;
  if (arguments.size() == 1 && arguments[0] == "--help") {
    print_help();
    return 0;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::printf("quelbex %s\n", QUELBEX_VERSION);
    return 0;
  }
  // What is left names the tape file: one name, and not an option.
  if (arguments.size() > 1 ||
      (arguments.size() == 1 && (arguments[0].empty() || arguments[0].front() == '-'))) {
    std::fputs(usage, stderr);
    return 2;
  }
  const std::optional<std::string> named_tape =
      arguments.empty() ? std::nullopt : std::optional<std::string>(arguments[0]);
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    std::fputs("quelbex: standard input and output must be a terminal\n", stderr);
    return 1;
  }
  if (const std::string reason = quelbex::terminal_unfit_reason(); !reason.empty()) {
    std::fprintf(stderr, "quelbex: %s\n", reason.c_str());
    return 1;
  }

  const TapeFile tape = take_up_tape_file(named_tape);
  if (tape.exit_status != 0) return tape.exit_status;

  // The user's character set, for the glyphs the terminal is sent, and language, for the reasons
  // the C library gives for a failure. Numbers, dates and times are written the same in every
  // locale, so the rest of it is never loaded.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  quelbex::hold_ending_signals();
  auto machine = std::make_unique<quelbex::Machine>();
  machine->add_mode = add_mode;
  machine->item_count = item_count;
  const auto printer = quelbex::printer_port_from_environment();
  const auto journal = quelbex::journal_port_from_environment();
  int signal_number = 0;
  {
    quelbex::TerminalConsole console(*printer, *journal);
    if (tape.taken) console.attach_tape_file(*tape.port);
    quelbex::run_calculator(*machine, console, tape.lines);
    signal_number = console.ending_signal();
  }
  // The terminal is given back; a tape the user did not choose to leave is kept, and the printer,
  // the journal, the tape file and the settings file say why they failed.
  if (signal_number == SIGHUP || signal_number == SIGTERM) {
    quelbex::save_tape_copy(*machine, std::time(nullptr), stderr);
  }
  tell_failures(*printer);
  tell_failures(*journal);
  if (tape.port) tell_failures(*tape.port);
  if (const std::string& trouble = machine->settings_file.trouble; !trouble.empty()) {
    std::fprintf(stderr, "quelbex: %s\n", trouble.c_str());
  }
  return signal_number == 0 ? 0 : 128 + signal_number;
}
