#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "console/printer_ports.h"
#include "engine/tape.h"
#include "tests/support/harness.h"
#include "tests/support/stand_in_programs.h"
#include "tests/support/tape_lines.h"

namespace quelbex::testing {
namespace {

const std::string blank_line = " \r\n";
const std::string form_feed = "\f\r\n";

// Does something just before the key typed next is read: an operation line put on the tape, a
// printer put right, the mode switched.
void before_next_key(Calculator& calc, std::function<void()> act) {
  calc.act([act](Machine&, Console&) { act(); });
}

TEST(Print, AnEmptyTapePrintsNothing) {
  Calculator calc;
  CellScreen before;
  calc.look([&](const CellScreen& s) { before = s; }).type("P").run();
  EXPECT_EQ(calc.con.printer_port.bytes, "");
  EXPECT_TRUE(calc.con.tones.empty());
  EXPECT_TRUE(same_screen(calc.con.screen, before));
}

TEST(Print, LinesSubtotalsAndTotals) {
  Calculator calc;
  calc.type("1234.50+2-S").type("T").type("y").type("P").run();
  EXPECT_EQ(calc.con.printer_port.bytes, printed("   ", "1,234.50 ") + printed("   ", "2.00-") +  //
                                             blank_line + printed("SUB", "1,232.50 ") +
                                             blank_line +                                         //
                                             blank_line + printed("SUB", "0.00 ") + blank_line +  //
                                             printed("TOT", "1,232.50 ") + blank_line);
  // Code text, two blanks, ten blanks, 1,234.50 and a blank: 24 characters.
  EXPECT_EQ(calc.con.printer_port.bytes.substr(0, 26), "               1,234.50 \r\n");
}

std::string amounts_of_one(int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) out += printed("   ", "1 ");
  return out;
}

struct PageCase {
  const char* name;
  std::string keys;
  std::string expected;
};

// A form feed and a line end come before a tape line once more than 59 lines are counted on the
// page; a sub-total counts 3, a total 2; nothing follows the last line.
TEST(Print, PageBreaks) {
  const PageCase cases[] = {
      {"60 lines fill a page", repeated("1+", 60), amounts_of_one(1, 60)},
      {"70 lines", repeated("1+", 70), amounts_of_one(1, 60) + form_feed + amounts_of_one(61, 70)},
      {"a sub-total at count 59 stays on its page", repeated("1+", 59) + "S1+",
       amounts_of_one(1, 59) + blank_line + printed("SUB", "59 ") + blank_line + form_feed +
           printed("   ", "1 ")},
      {"a total counts 2", repeated("1+", 55) + "T" + "y" + "1+",
       amounts_of_one(1, 55) + blank_line + printed("SUB", "55 ") + blank_line +
           printed("TOT", "55 ") + blank_line + form_feed + printed("   ", "1 ")},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(printout_of(c.keys), c.expected);
  }
}

TEST(Print, EachGroupPrintsWithItsOwnDecimalsAndOperationLinesWithTheirs) {
  Calculator calc;
  calc.type("1.25+");
  before_next_key(calc, [&] {
    append_tape_line(calc.m, 3.14159, operation_codes(Operation::multiply).first, 3);
  });
  calc.type("2+T").type("y").type("3+");
  before_next_key(calc, [&] {
    append_tape_line(calc.m, 12.5, operation_codes(Operation::multiply).result, 1);
  });
  calc.type("4+T").type("y").type("P").run();
  EXPECT_EQ(calc.con.printer_port.bytes,
            printed("   ", "1.25 ") + printed("MU ", "3.142 ") + printed("   ", "2.00 ") +
                blank_line + printed("SUB", "3.25 ") + blank_line + printed("TOT", "3.25 ") +
                blank_line +  //
                printed("   ", "3 ") + printed("MU=", "12.5 ") + printed("   ", "4 ") + blank_line +
                printed("SUB", "7 ") + blank_line + printed("TOT", "7 ") + blank_line);
}

// Every value prints as hexadecimal text in hexadecimal mode, those keyed in decimal mode too.
TEST(Print, HexadecimalMode) {
  Calculator calc;
  calc.type("255+");
  before_next_key(
      calc, [&] { append_tape_line(calc.m, -26.9, operation_codes(Operation::divide).result, 2); });
  calc.type("10.9+SHP").run();
  EXPECT_EQ(calc.con.printer_port.bytes, printed_hex("   ", "FF ") + printed_hex("DI=", "1A-") +
                                             printed_hex("   ", "A ") + blank_line +
                                             printed_hex("SUB", "109 ") + blank_line);
}

// The last line of a full tape ends the printout: no blank line after its TOT. Printed from the
// box that a full tape shows.
TEST(Print, AFullTapeEndsWithItsTotal) {
  Calculator calc;
  calc.type(repeated("1+", 998)).type("T").type("5").type("p").run();
  std::string expected;
  for (int line = 1; line <= 998; ++line) {
    if (line > 1 && (line - 1) % 60 == 0) expected += form_feed;
    expected += printed("   ", "1 ");
  }
  expected += blank_line + printed("SUB", "998 ") + blank_line + printed("TOT", "998 ");
  EXPECT_EQ(calc.m.tape_count, 1000);
  EXPECT_EQ(calc.con.printer_port.bytes, expected);
}

TEST(Print, PrintingLeavesAScrolledBackWindowAsItIs) {
  Calculator calc;
  CellScreen scrolled;
  calc.type("1+2+3+4+5+").press(keys::up).look([&](const CellScreen& s) { scrolled = s; });
  calc.type("P").run();
  EXPECT_EQ(calc.m.review_line, 4);
  EXPECT_TRUE(same_screen(calc.con.screen, scrolled));
  EXPECT_EQ(calc.con.printer_port.bytes, printout_of("1+2+3+4+5+"));
}

// The screen as it was, with the clock as it stands now: the clock goes on while the program
// waits.
CellScreen with_clock_of(CellScreen before, const CellScreen& now) {
  const AreaImage clock = now.save_area(5, 1, 1, 22);
  before.writescreenarea(5, 1, 1, 22, clock.characters, clock.attributes);
  return before;
}

// The printer box, as drawn from row 12, column 9.
const std::vector<std::string> printer_box = double_box({
    "      PRINTER NOT READY       ",
    " PLEASE CORRECT AND PRESS \x11\xC4\xD9 ",
    "   OR PRESS 'Esc' TO CANCEL   ",
});

// A printer that is off: the box at the first byte; it drops every key but Enter and Esc, and
// the clock stands still behind it; Esc gives the job up and leaves all as it was.
TEST(PrinterBox, EscGivesTheJobUp) {
  Calculator calc;
  calc.con.printer_port.fail_after = 0;
  CellScreen before;
  CellScreen boxed;
  CellScreen later;
  bool cursor_shown = true;
  calc.type("1.5+2-S").look([&](const CellScreen& s) { before = s; }).type("P");
  calc.look([&](const CellScreen& s) {
    boxed = s;
    cursor_shown = s.cursor_visible();
  });
  calc.type("5+Tp").press({keys::f9, keys::up, "y"}).wait(3);
  calc.look([&](const CellScreen& s) { later = s; }).press(keys::esc).run();

  EXPECT_EQ(box_at(boxed, printer_box), printer_box);
  EXPECT_EQ(boxed.cell(13, 20).attr,
            attribute_of(calc.m.colours.box_text_colour, calc.m.colours.box_back_colour));
  EXPECT_FALSE(cursor_shown);
  EXPECT_TRUE(same_screen(later, boxed));
  EXPECT_EQ(calc.con.tones, std::vector<Tone>{beep});

  // Apart from the clock, which moves on once the box is gone, the screen is as it was.
  EXPECT_TRUE(same_screen(calc.con.screen, with_clock_of(before, calc.con.screen)));
  EXPECT_EQ(calc.con.printer_port.bytes, "");
  EXPECT_EQ(calc.con.printer_port.jobs_cancelled, 1);
  EXPECT_EQ(calc.m.tape_count, 3);
  EXPECT_EQ(calc.m.subtotal, 0);
  EXPECT_EQ(calc.m.total, -0.5);
}

// Esc part-way: what was printed stays printed, with no form feed; the next P prints the whole
// tape again from its first line.
TEST(PrinterBox, EscPartWayKeepsWhatWasPrinted) {
  const std::string keys = repeated("1+", 3);
  const std::string whole = printout_of(keys);
  Calculator calc;
  calc.con.printer_port.fail_after = 30;
  calc.type(keys).type("P").press(keys::esc);
  before_next_key(calc, [&] { calc.con.printer_port.fail_after = -1; });
  calc.type("P").run();
  EXPECT_EQ(calc.con.printer_port.bytes, whole.substr(0, 30) + whole);
}

// A printer that stops at any byte and is then put right: after Enter the paper holds exactly
// what an unbroken job prints, nothing twice and nothing lost.
TEST(PrinterBox, EnterGoesOnFromTheFirstByteNotTaken) {
  struct Tape {
    const char* name;
    std::string keys;
    long first_cut;  // the cuts tried run from here to the end of the printout
    long last_cut;
  };
  const Tape tapes[] = {
      {"amounts, sub-totals and a total", "1234.50+2-S" + std::string("Ty") + "7+", 0, 1000},
      {"around the form feed", repeated("1+", 61), 60 * 26 - 30, 60 * 26 + 30},
  };
  for (const Tape& tape : tapes) {
    const std::string whole = printout_of(tape.keys);
    const long last = std::min(tape.last_cut, static_cast<long>(whole.size()) - 1);
    for (long cut = tape.first_cut; cut <= last; ++cut) {
      SCOPED_TRACE(std::string(tape.name) + ", cut after byte " + std::to_string(cut));
      Calculator calc;
      MemoryPrinterPort& port = calc.con.printer_port;
      port.fail_after = cut;
      calc.type(tape.keys).type("P");
      before_next_key(calc, [&] { port.fail_after = -1; });
      calc.press(keys::enter).run();
      ASSERT_EQ(port.bytes, whole);
      ASSERT_EQ(calc.con.tones.size(), 1u);
      ASSERT_EQ(port.jobs_ended, 1);
    }
  }
}

// Enter while the printer is still off shows the box again, and the job goes on when it is on.
TEST(PrinterBox, TheBoxComesBackUntilThePrinterIsRight) {
  const std::string keys = "5+6+S";
  const std::string whole = printout_of(keys);
  Calculator calc;
  MemoryPrinterPort& port = calc.con.printer_port;
  port.fail_after = 10;
  calc.type(keys).type("P");
  before_next_key(calc, [&] { port.fail_after = 17; });
  calc.press(keys::enter);
  before_next_key(calc, [&] { port.fail_after = -1; });
  calc.press(keys::enter).run();
  EXPECT_EQ(port.bytes, whole);
  EXPECT_EQ(calc.con.tones, std::vector<Tone>(2, beep));
}

// A printer device that stops taking bytes: a FIFO of one page whose reader pauses. The program
// waits for it as for lp, through its one wait: the clock goes on, every other key beeps, and Esc
// brings the printer box at once; Enter then goes on from the first byte it did not take.
TEST(PrinterDevice, AStalledDeviceIsWaitedForAndEnterGoesOn) {
  Calculator calc;
  ASSERT_EQ(::mkfifo("printer", 0600), 0);
  const int reader = ::open("printer", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(::fcntl(reader, F_SETPIPE_SZ, 4096), 4096);
  std::string arrived;
  auto drain = [&] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) {
      arrived.append(buffer, static_cast<std::size_t>(n));
    }
  };
  FilePrinterPort device("printer");
  calc.con.use_printer_port(device);

  const std::string keys = repeated("1+", 300);  // a printout of two writes
  std::string clock_before;
  std::string clock_waiting;
  std::vector<std::string> box;
  calc.type(keys).look([&](const CellScreen& s) { clock_before = s.text(5, 8, 11); });
  calc.type("P").press({"5", keys::enter}).wait(2);
  bool box_while_waiting = true;
  calc.look([&](const CellScreen& s) {
    clock_waiting = s.text(5, 8, 11);
    box_while_waiting = box_at(s, printer_box) == printer_box;
  });
  calc.press(keys::esc).look([&](const CellScreen& s) { box = box_at(s, printer_box); });
  before_next_key(calc, drain);
  calc.press(keys::enter).run();
  drain();
  ::close(reader);

  EXPECT_NE(clock_waiting, clock_before);
  EXPECT_FALSE(box_while_waiting);
  EXPECT_EQ(box, printer_box);
  EXPECT_EQ(calc.con.tones, std::vector<Tone>(3, beep));
  EXPECT_EQ(arrived, printout_of(keys));
  EXPECT_EQ(calc.m.tape_count, 300);
  EXPECT_EQ(entry_display(calc), empty_entry);
  EXPECT_EQ(
      device.failure_reasons(),
      std::vector<std::string>{
          "the printer was not ready: printer had taken no byte when its wait was cut short"});
}

// The print spooler, with a stand-in `lp` alone on PATH. It counts its calls, keeps their
// process ids and keeps each job it takes in a file of its own. While the file "refuse" exists it
// refuses jobs, with a message; while "hang" exists it never answers. The program waits for it
// in real time: a test gives it a moment (an idle key) to answer before the keys meant for the
// printer box.
class Spooler : public ::testing::Test {
 protected:
  void install_lp() {
    lp_.install("lp",
                "echo \"$*\" >> \"$d/calls\"\n"
                "echo $$ >> \"$d/pids\"\n"
                "if [ -e \"$d/hang\" ]; then sleep 60; fi\n"
                "if [ -e \"$d/refuse\" ]; then\n"
                "  cat >/dev/null; echo 'lp: Error - the printer is stopped' >&2; exit 1\n"
                "fi\n"
                "cat > \"$d/job.$(wc -l < \"$d/calls\")\"\n");
  }
  // Makes the stand-in refuse, or hang, or stops it.
  void set(const char* behaviour, bool on) {
    if (on) {
      write_file(lp_.file(behaviour).string(), "");
    } else {
      std::filesystem::remove(lp_.file(behaviour));
    }
  }
  int calls() const {
    const std::string text = read_file(lp_.file("calls").string());
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }
  // Esc typed next comes once the stand-in has started and counted its call.
  void let_lp_start(Calculator& calc) {
    const int started = calls() + 1;
    calc.act([this, started](Machine&, Console&) {
      for (int i = 0; i < 1000 && calls() < started; ++i) ::usleep(10000);
    });
  }
  // Every `lp` started has been ended and reaped.
  bool no_lp_left() const {
    std::istringstream pids(read_file(lp_.file("pids").string()));
    for (int pid = 0; pids >> pid;) {
      if (::kill(pid, 0) == 0) return false;
    }
    return true;
  }
  std::vector<std::string> jobs() const {
    std::vector<std::string> found;
    for (int n = 1; n <= calls(); ++n) {
      const auto job = lp_.file("job." + std::to_string(n));
      if (std::filesystem::exists(job)) found.push_back(read_file(job.string()));
    }
    return found;
  }

  SpoolerPrinterPort spooler;

 private:
  StandInPrograms lp_;
};

TEST_F(Spooler, AJobArrivesWholeAndOnce) {
  install_lp();
  const std::string keys = repeated("1.5+", 70) + "T" + "y";
  Calculator calc;
  calc.con.use_printer_port(spooler);
  calc.type(keys).type("P").run();
  EXPECT_EQ(jobs(), std::vector<std::string>{printout_of(keys)});
  EXPECT_TRUE(calc.con.tones.empty());
  EXPECT_TRUE(spooler.failure_reasons().empty());
}

// Refused twice for the same reason, which is kept once.
TEST_F(Spooler, ARefusedJobIsHandedOverAgainWholeAfterEnter) {
  install_lp();
  set("refuse", true);
  Calculator calc;
  calc.con.use_printer_port(spooler);
  std::vector<std::string> box;
  calc.type("7+8+S")
      .type("P")
      .wait(2)
      .look([&](const CellScreen& s) { box = box_at(s, printer_box); })
      .press(keys::enter)
      .wait(2);
  before_next_key(calc, [&] { set("refuse", false); });
  calc.press(keys::enter).wait(2).type("9+").run();
  EXPECT_EQ(box, printer_box);
  EXPECT_EQ(calc.con.tones, std::vector<Tone>(2, beep));
  EXPECT_EQ(calls(), 3);
  EXPECT_EQ(jobs(), std::vector<std::string>{printout_of("7+8+S")});
  EXPECT_EQ(spooler.failure_reasons(),
            std::vector<std::string>{"the printer was not ready: lp exited with status 1: "
                                     "lp: Error - the printer is stopped"});
}

// An lp that never answers is ended once its time is up, or at once on Esc; the same box, and
// Enter hands the whole job over again.
TEST_F(Spooler, AnLpThatDoesNotAnswerIsEndedAndEnterHandsTheJobOverAgain) {
  struct EndCase {
    const char* name;
    std::function<void(Calculator&)> keys;  // while lp is waited on
    std::string reason;
  };
  const EndCase cases[] = {
      {"its time is up", [](Calculator& c) { c.wait(3); }, "lp did not answer within 1 s"},
      {"Esc",
       [this](Calculator& c) {
         let_lp_start(c);
         c.press(keys::esc);
       },
       "lp had not answered when its wait was cut short"},
  };
  install_lp();
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    set("hang", true);
    const int calls_before = calls();
    SpoolerPrinterPort impatient(std::chrono::seconds(1));
    Calculator calc;
    calc.con.use_printer_port(impatient);
    std::vector<std::string> box;
    calc.type("7+8+S").type("P");
    c.keys(calc);
    calc.look([&](const CellScreen& s) { box = box_at(s, printer_box); });
    before_next_key(calc, [&] { set("hang", false); });
    calc.press(keys::enter).wait(2).type("9+").run();
    EXPECT_EQ(box, printer_box);
    EXPECT_EQ(calls() - calls_before, 2);
    EXPECT_EQ(jobs().back(), printout_of("7+8+S"));
    EXPECT_EQ(impatient.failure_reasons(),
              std::vector<std::string>{"the printer was not ready: " + c.reason});
    EXPECT_EQ(calc.m.tape_count, 4);
    EXPECT_TRUE(no_lp_left());
  }
}

// While lp is waited on, the keyboard is read: every key but Esc is dropped with one bell, the
// clock goes on, and the box opens once, when lp's time is up or at Esc, whatever was typed.
TEST_F(Spooler, KeysWhileLpIsWaitedOn) {
  struct WaitCase {
    const char* name;
    std::function<void(Calculator&)> keys;
    int bells;
    std::string reason;
  };
  const std::string time_up = "lp did not answer within 2 s";
  const std::string cut_short = "lp had not answered when its wait was cut short";
  const WaitCase cases[] = {
      {"nothing typed", [](Calculator&) {}, 0, time_up},
      {"Enter twice and a figure",
       [](Calculator& c) {
         c.press({keys::enter, keys::enter, "5"});
       },
       3, time_up},
      {"a paste", [](Calculator& c) { c.paste("12\n"); }, 1, time_up},
      {"Esc",
       [this](Calculator& c) {
         let_lp_start(c);
         c.press(keys::esc);
       },
       0, cut_short},
      {"a figure, F9 and Esc",
       [this](Calculator& c) {
         c.press({"5", keys::f9});
         let_lp_start(c);
         c.press(keys::esc);
       },
       2, cut_short},
  };
  install_lp();
  set("hang", true);
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int calls_before = calls();
    SpoolerPrinterPort patient(std::chrono::seconds(2));
    Calculator calc;
    calc.con.use_printer_port(patient);
    std::string clock_before;
    calc.type("7+8+S").look([&](const CellScreen& s) { clock_before = s.text(5, 8, 11); });
    calc.type("P");
    c.keys(calc);
    calc.run();  // the run ends with the printer box waiting

    EXPECT_EQ(box_at(calc.con.screen, printer_box), printer_box);
    EXPECT_EQ(calc.con.tones, std::vector<Tone>(static_cast<std::size_t>(c.bells) + 1, beep));
    EXPECT_EQ(calls() - calls_before, 1);
    EXPECT_EQ(patient.failure_reasons(),
              std::vector<std::string>{"the printer was not ready: " + c.reason});
    EXPECT_EQ(calc.m.tape_count, 3);
    EXPECT_EQ(entry_display(calc), empty_entry);
    // The clock went on while lp had its time; Esc opened the box before the next second.
    EXPECT_EQ(calc.con.screen.text(5, 8, 11) != clock_before, c.reason == time_up);
    EXPECT_TRUE(no_lp_left());
  }
}

TEST_F(Spooler, NoSpoolerShowsTheBoxAndEscDropsTheJob) {
  Calculator calc;
  calc.con.use_printer_port(spooler);
  CellScreen before;
  std::vector<std::string> box;
  calc.type("7+8+").look([&](const CellScreen& s) { before = s; }).type("P");
  calc.look([&](const CellScreen& s) { box = box_at(s, printer_box); }).press(keys::esc);
  // With a spooler installed afterwards, the next P hands over its own job only.
  before_next_key(calc, [&] { install_lp(); });
  calc.type("P").run();
  EXPECT_EQ(box, printer_box);
  EXPECT_TRUE(same_screen(calc.con.screen, with_clock_of(before, calc.con.screen)));
  EXPECT_EQ(calc.m.tape_count, 2);
  EXPECT_EQ(jobs(), std::vector<std::string>{printout_of("7+8+")});
  EXPECT_EQ(spooler.failure_reasons(),
            std::vector<std::string>{"the printer was not ready: lp was not found on PATH"});
}

}  // namespace
}  // namespace quelbex::testing
