/*
 * Drives the colour dialog (Alt-C) and the monochrome key (Alt-F10) through the Calculator
 * harness. It checks the screen cells, the colour state in calc.m.colours and the colour file left
 * in the calculator's directory. A choice takes two letters, outline then keys. Each saved file is
 * compared with a fresh Calculator started from that file, so a redraw must match a later start
 * cell for cell. Refusals are covered too: a tape that is not empty, and a colour file that cannot
 * be written, which the UnwritableColourFile fixture provokes in three ways.
 */
#include "commands/colour_dialog.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/colour_file.h"
#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

// Reads the saved file by its full path under calc.directory.
std::string colour_file_of(const Calculator& calc) {
  return read_file((calc.directory.path() / colour_file_name).string());
}

// A calculator that starts with the given colour file and no keys: what a later run shows.
std::unique_ptr<Calculator> started_with(const std::optional<std::string>& file) {
  // The file is written after the Calculator is built and before it runs, so its start-up sees it.
  // With std::nullopt no file exists, which the tests use as the default scheme.
  auto calc = std::make_unique<Calculator>();
  if (file) write_file(colour_file_name, *file);
  calc->run();
  return calc;
}

::testing::AssertionResult same_screen(const Calculator& a, const Calculator& b) {
  // Forwards to the screen-level overload, so a mismatch reports through its AssertionResult
  // message rather than a bare false.
  return testing::same_screen(a.con.screen, b.con.screen);
}

// Left column of the n-th swatch, for n from 1 to 15. Each swatch is three cells wide with one
// blank between, so n = 1 starts at 10 and n = 15 at 10 + 4 × 14 = 66.
int swatch_column(int n) {
  return 10 + 4 * (n - 1);
}

TEST(ColourDialog, ShowsTheFifteenSwatches) {
  Calculator calc;
  calc.press(keys::alt_c).run();

  // The frame runs from column 8 to column 70 (63 cells), with rows 10 and 19 as its top and
  // bottom edges. The text rows between them are 61 cells wide, starting at column 9.
  const std::string edge(61, static_cast<char>(205));
  EXPECT_EQ(calc.text(10, 8, 63), static_cast<char>(201) + edge + static_cast<char>(187));
  EXPECT_EQ(calc.text(11, 9, 61),
            blanks(7) + "PRESS LETTER OF COLOR FOR SCREEN OUTLINES:" + blanks(12));
  EXPECT_EQ(calc.text(18, 9, 61), blanks(20) + "(PRESS 'Esc' TO CANCEL)" + blanks(18));
  EXPECT_EQ(calc.text(19, 8, 63), static_cast<char>(200) + edge + static_cast<char>(188));
  for (int row = 11; row <= 18; ++row) {
    EXPECT_EQ(calc.glyph(row, 8), 186) << row;
    EXPECT_EQ(calc.glyph(row, 70), 186) << row;
    EXPECT_EQ(calc.attr(row, 8), 30) << row;  // yellow on blue
    EXPECT_EQ(calc.attr(row, 70), 30) << row;
  }
  EXPECT_EQ(calc.attr(10, 40), 30);
  EXPECT_EQ(calc.attr(19, 40), 30);
  EXPECT_EQ(calc.attr(11, 16), 14);  // prompts in the key colour on black
  EXPECT_EQ(calc.attr(18, 29), 14);
  EXPECT_EQ(calc.text(12, 9, 61), blanks(61));
  EXPECT_EQ(calc.attr(12, 9), 7);

  // Each swatch's frame cells take its own colour n as their attribute. The letter (A for n = 1
  // through O for n = 15) starts in attribute 14 until an outline letter is typed.
  for (int n = 1; n <= 15; ++n) {
    const int column = swatch_column(n);
    EXPECT_EQ(calc.text(14, column, 3), "\xDA\xC4\xBF") << n;
    EXPECT_EQ(calc.text(15, column, 3),
              (std::string{'\xB3', static_cast<char>('A' + n - 1), '\xB3'}))
        << n;
    EXPECT_EQ(calc.text(16, column, 3), "\xC0\xC4\xD9") << n;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(calc.attr(14, column + k), n) << n;
      EXPECT_EQ(calc.attr(16, column + k), n) << n;
    }
    EXPECT_EQ(calc.attr(15, column), n) << n;
    EXPECT_EQ(calc.attr(15, column + 1), 14) << n;  // the letters start yellow
    EXPECT_EQ(calc.attr(15, column + 2), n) << n;
  }
  // The cursor waits at row 11, column 59, the cell where the typed outline letter is echoed.
  EXPECT_EQ(calc.con.screen.cursor_row(), 11);
  EXPECT_EQ(calc.con.screen.cursor_column(), 59);
  EXPECT_TRUE(calc.con.screen.cursor_visible());
}

TEST(ColourDialog, PreviewsTheKeysInTheChosenOutlineColour) {
  Calculator calc;
  // Lower case is accepted: typing l echoes L and moves on to the key-colour prompt on row 12.
  calc.press(keys::alt_c).type("l").run();

  EXPECT_EQ(calc.text(11, 59, 1), "L");
  EXPECT_EQ(calc.attr(11, 59), 14);
  EXPECT_EQ(calc.text(12, 9, 61), blanks(18) + "PRESS LETTER OF COLOR FOR KEYS:" + blanks(12));
  EXPECT_EQ(calc.attr(12, 27), 14);
  EXPECT_EQ(calc.attr(12, 8), 30);
  // Once the outline is chosen (12 for L), every swatch frame is drawn in that colour and each
  // letter in its own colour n, so the letters now preview the key colours.
  for (int n = 1; n <= 15; ++n) {
    const int column = swatch_column(n);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(calc.attr(14, column + k), 12) << n;
      EXPECT_EQ(calc.attr(16, column + k), 12) << n;
    }
    EXPECT_EQ(calc.attr(15, column), 12) << n;
    EXPECT_EQ(calc.attr(15, column + 1), n) << n;
    EXPECT_EQ(calc.attr(15, column + 2), 12) << n;
  }
  EXPECT_EQ(calc.con.screen.cursor_row(), 12);
  EXPECT_EQ(calc.con.screen.cursor_column(), 59);
  // Nothing is decided before the key letter.
  EXPECT_EQ(calc.m.colours.chosen_outline_colour, 9);
  EXPECT_FALSE(std::filesystem::exists(calc.directory.path() / colour_file_name));
}

// One two-letter choice. file holds the exact bytes expected in the colour file, whose first byte
// is the outline colour and second the key colour; box_attribute is the value
// calc.m.colours.box_attribute must take.
struct ChoiceCase {
  const char* name;
  const char* letters;  // outline, then keys
  std::string file;
  int box_attribute;
};

class ColourChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ColourChoice, DerivesSavesAndRedraws) {
  const ChoiceCase& c = GetParam();
  Calculator calc;
  calc.press(keys::alt_c).type(c.letters).run();

  EXPECT_EQ(colour_file_of(calc), c.file);
  EXPECT_EQ(calc.m.colours.box_attribute, c.box_attribute);
  const auto outline = static_cast<unsigned char>(c.file[0]);
  const auto keys = static_cast<unsigned char>(c.file[1]);
  EXPECT_EQ(calc.m.colours.outline_colour, outline);
  EXPECT_EQ(calc.m.colours.display_colour, keys);
  // Row 2, column 1 must carry the outline colour, row 3, column 47 the key colour, and row 3,
  // column 59 the box attribute.
  EXPECT_EQ(calc.attr(2, 1), outline);
  EXPECT_EQ(calc.attr(3, 47), keys);
  EXPECT_EQ(calc.attr(3, 59), c.box_attribute);
  EXPECT_EQ(entry_display(calc), empty_entry);

  // The face is redrawn exactly as the next run, which reads the file, starts.
  const auto next_run = started_with(c.file);
  EXPECT_TRUE(same_screen(calc, *next_run));
}

// The generator lambda turns each name into the test's suffix. Letters are case-blind: "Gg" stores
// 7 for both the outline and the keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourChoice,
    ::testing::Values(
        ChoiceCase{"LightBlueAndYellowAreTheDefaults", "In", {9, 14, 30, 14, 9, 13, 10}, 30},
        ChoiceCase{"LightRedAndLightGreen", "lj", {12, 10, 74, 10, 12, 13, 10}, 74},
        ChoiceCase{"DarkGreyKeysBecomeLightGrey", "ah", {1, 7, 23, 7, 1, 13, 10}, 23},
        ChoiceCase{"BrightTwinOfTheOutlineGivesBlackText", "AI", {1, 9, 16, 0, 1, 13, 10}, 16},
        ChoiceCase{"SameColourGivesBlackText", "Gg", {7, 7, 112, 0, 7, 13, 10}, 112},
        ChoiceCase{"WhiteAndLightGrey", "OG", {15, 7, 112, 0, 15, 13, 10}, 112},
        ChoiceCase{"DarkGreyKeysOnWhite", "oh", {15, 7, 112, 0, 15, 13, 10}, 112},
        ChoiceCase{"DarkGreyOutlines", "HA", {8, 1, 1, 1, 8, 13, 10}, 1}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Letters outside A to O, digits, symbols, the space, function keys and cursor keys are all
// dropped while the dialog waits. Meanwhile the idle ticks still advance the clock on row 5, so
// the answer cell stays blank and the cursor stays on row 11.
TEST(ColourDialog, IgnoresOtherKeysWhileTheClockRuns) {
  Calculator calc;
  calc.press(keys::alt_c)
      .type("zP1@ ")
      .press({keys::f1, keys::up, keys::enter, idle, idle, idle})
      .run();
  EXPECT_EQ(calc.text(5, 8, 11), " 9:30:02 am");
  EXPECT_EQ(calc.text(11, 59, 1), " ");
  EXPECT_EQ(calc.con.screen.cursor_row(), 11);

  Calculator chosen;
  // P is the sixteenth letter, one past the fifteen swatches. So l, then @ and p ignored, then j,
  // saves light_red_record, the outline l with keys j.
  chosen.press(keys::alt_c).type("zP1").press({keys::f1, idle}).type("l@pj").run();
  EXPECT_EQ(colour_file_of(chosen), light_red_record);
}

// Esc, pressed before or after the first letter, restores the face as a start with no colour file
// would show it. It keeps colour 9 and box attribute 30, and writes no file.
TEST(ColourDialog, EscLeavesEverythingAsItWas) {
  const auto untouched = started_with(std::nullopt);
  for (const char* letters : {"", "l"}) {
    Calculator calc;
    calc.press(keys::alt_c).type(letters).press(keys::esc).run();
    EXPECT_TRUE(same_screen(calc, *untouched)) << letters;
    EXPECT_EQ(calc.m.colours.chosen_outline_colour, 9);
    EXPECT_EQ(calc.m.colours.outline_colour, 9);
    EXPECT_EQ(calc.m.colours.box_attribute, 30);
    EXPECT_FALSE(std::filesystem::exists(calc.directory.path() / colour_file_name));
  }
}

// After Esc and a second Alt-C, the letters are drawn in their own colours n instead of the 14
// seen on the first opening, and the swatch frames are back to n.
TEST(ColourDialog, LettersKeepTheirPreviewColoursOnTheNextOpening) {
  Calculator calc;
  calc.press(keys::alt_c).type("l").press({keys::esc, keys::alt_c}).run();
  for (int n = 1; n <= 15; ++n) {
    EXPECT_EQ(calc.attr(14, swatch_column(n)), n) << n;
    EXPECT_EQ(calc.attr(15, swatch_column(n)), n) << n;
    EXPECT_EQ(calc.attr(15, swatch_column(n) + 1), n) << n;
  }
}

// Alt-F10 writes the record MONO followed by a space and CR LF, and switches colour_display to
// 'N'. It draws with attributes 7 and 112 and blanks the 29-cell hint at row 23, column 51, which
// otherwise reads " Press Alt-C To Change Color ".
TEST(Monochrome, AltF10SavesMonoAndRedrawsInGreys) {
  Calculator calc;
  calc.press(keys::alt_f10).run();
  EXPECT_EQ(colour_file_of(calc), "MONO \r\n");
  EXPECT_EQ(calc.m.colours.colour_display, 'N');
  EXPECT_EQ(calc.attr(2, 1), 7);
  EXPECT_EQ(calc.attr(3, 59), 112);
  EXPECT_EQ(calc.text(23, 51, 29), blanks(29));
  EXPECT_TRUE(same_screen(calc, *started_with("MONO \r\n")));
}

// Once monochrome is on, Alt-C is dropped. A run started from a MONO file also ignores a further
// Alt-F10 and sounds no tone.
TEST(Monochrome, ColourKeysDoNothingAfterwards) {
  Calculator calc;
  calc.press({keys::alt_f10, keys::alt_c}).run();
  EXPECT_TRUE(same_screen(calc, *started_with("MONO \r\n")));

  Calculator again;
  write_file(colour_file_name, "MONO \r\n");
  again.press({keys::alt_c, keys::alt_f10}).run();
  EXPECT_TRUE(same_screen(again, *started_with("MONO \r\n")));
  EXPECT_TRUE(again.con.tones.empty());
}

// While the tape has a line, either key shows this notice in attribute 30 and beeps once instead
// of opening the dialog.
TEST(ColourDialog, TapeWithLinesOnlyShowsTheNotice) {
  for (const std::string_view key : {keys::alt_c, keys::alt_f10}) {
    Calculator shown;
    shown.type("5+").press(key).run();
    ASSERT_EQ(shown.m.tape_count, 1);
    const std::vector<std::string> notice = double_box({
        " MACHINE MUST BE CLEARED BEFORE CHANGING COLORS ",
        "           PRESS ANY KEY TO CONTINUE            ",
    });
    EXPECT_EQ(box_at(shown.con.screen, notice, 12, 27), notice);
    EXPECT_EQ(shown.attr(13, 27), 30);
    EXPECT_EQ(shown.attr(13, 40), 30);
    EXPECT_EQ(shown.con.tones, std::vector<Tone>{beep});

    // Any key closes it and is not used further: the 5 goes nowhere.
    Calculator closed;
    closed.type("5+").press(key).type("5").run();
    Calculator reference;
    reference.type("5+").run();
    EXPECT_TRUE(same_screen(closed, reference));
    EXPECT_EQ(closed.m.colours.colour_display, 'Y');
    EXPECT_EQ(closed.m.colours.outline_colour, 9);
    EXPECT_FALSE(std::filesystem::exists(closed.directory.path() / colour_file_name));
  }
}

// A directory with the colour file's name makes the write fail. The first attempt and each Enter
// retry sound one beep each, three in all, and the box stays up.
TEST(ColourFileErrors, BoxOffersRetryAndCancel) {
  Calculator calc;
  std::filesystem::create_directory(colour_file_name);
  calc.press(keys::alt_c).type("lj").press({keys::enter, keys::enter, idle, idle, idle}).run();

  const std::vector<std::string> box = double_box({
      "           UNABLE TO WRITE COLOR FILE           ",
      "      DISK NOT READY OR IS WRITE PROTECTED      ",
      " CORRECT AND PRESS \x11\xC4\xD9 OR PRESS 'Esc' TO CANCEL ",
  });
  EXPECT_EQ(box_at(calc.con.screen, box, 12, 17), box);
  // Drawn in the new box colours, light green on red: they are already in force.
  EXPECT_EQ(calc.attr(13, 17), 74);
  EXPECT_EQ(calc.attr(15, 40), 74);
  EXPECT_EQ(calc.glyph(10, 8), 201);  // the dialog is still under it
  EXPECT_FALSE(calc.con.screen.cursor_visible());
  // Each try sounds the tone; the box does not keep the clock.
  EXPECT_EQ(calc.con.tones, (std::vector<Tone>{beep, beep, beep}));
  EXPECT_EQ(calc.text(5, 8, 11), " 9:30:00 am");
}

// Ways in which the colour file cannot be written. Each keeps what was there before: a light-red
// colour file, or the directory that stands in its place.
enum class Breakage { directory_in_its_place, read_only_directory, disk_full_part_way };

// Names each value for gtest's parameter printing by indexing with the enum's value, so names must
// keep the enum's declaration order.
void PrintTo(Breakage b, std::ostream* os) {
  static constexpr const char* names[] = {"directory_in_its_place", "read_only_directory",
                                          "disk_full_part_way"};
  *os << names[static_cast<int>(b)];
}

// Lets no regular file grow beyond three bytes while it lives, as a disk that fills up during
// the write would.
class FileSizeLimit {
 public:
  // Lowers only the soft limit, keeping the hard one. SIGXFSZ is ignored, so a write past three
  // bytes fails with an error instead of ending the test process.
  FileSizeLimit() {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit tight = previous_;
    tight.rlim_cur = 3;
    ::setrlimit(RLIMIT_FSIZE, &tight);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  // Restores both the limit and the signal handler. Because the object is scoped, the limit covers
  // only the code it surrounds.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previous_handler_)(int) = SIG_DFL;
};

class UnwritableColourFile : public ::testing::TestWithParam<Breakage> {
 protected:
  // Prepares the current directory; returns what stands there as the colour file.
  std::optional<std::string> break_it() {
    switch (GetParam()) {
      case Breakage::directory_in_its_place:
        std::filesystem::create_directory(colour_file_name);
        return std::nullopt;
      case Breakage::read_only_directory:
        if (::geteuid() == 0) return light_red_record;  // the caller skips: root writes anyway
        write_file(colour_file_name, light_red_record);
        ::chmod(".", 0555);
        return light_red_record;
      case Breakage::disk_full_part_way:
        write_file(colour_file_name, light_red_record);
        return light_red_record;
    }
    return std::nullopt;
  }

  // The size limit applies only while the keys run, so the file break_it writes beforehand is not
  // cut short.
  void run(Calculator& calc) {
    if (GetParam() == Breakage::disk_full_part_way) {
      FileSizeLimit limit;
      calc.run();
    } else {
      calc.run();
    }
  }

  static void expect_unchanged(const Calculator& calc, const std::optional<std::string>& before) {
    const auto path = calc.directory.path() / colour_file_name;
    if (before) {
      EXPECT_EQ(read_file(path.string()), *before);
    } else {
      EXPECT_TRUE(std::filesystem::is_directory(path));
    }
    // No half-written file is left lying about.
    EXPECT_EQ(directory_names(calc.directory.path()).size(), 1u);
  }

  // A skip in SetUp stops the test body from running, so break_it's early return for root is never
  // reached in a running test.
  void SetUp() override {
    if (GetParam() == Breakage::read_only_directory && ::geteuid() == 0) {
      GTEST_SKIP() << "root may write into a read-only directory";
    }
  }
};

// "In" picks the defaults. Enter then retries once and Esc cancels, giving two beeps. The old file
// stays as it was, while the face uses the chosen colours for the rest of the run.
TEST_P(UnwritableColourFile, NewColoursStayForTheRunOnly) {
  Calculator calc;
  const std::optional<std::string> before = break_it();
  calc.press(keys::alt_c).type("In").press({keys::enter, keys::esc});
  run(calc);

  EXPECT_EQ(calc.con.tones, (std::vector<Tone>{beep, beep}));
  expect_unchanged(calc, before);
  // The face shows the new colours, the default scheme here, all the same.
  EXPECT_EQ(calc.m.colours.colour_display, 'Y');
  EXPECT_TRUE(same_screen(calc, *started_with(std::nullopt)));
}

// Monochrome is not applied when its file cannot be written. colour_display stays 'Y', the hint
// stays, and the face matches a start from whatever file was already there.
TEST_P(UnwritableColourFile, MonochromeNeedsTheFile) {
  Calculator calc;
  const std::optional<std::string> before = break_it();
  calc.press(keys::alt_f10).press({keys::enter, keys::esc});
  run(calc);

  EXPECT_EQ(calc.con.tones, (std::vector<Tone>{beep, beep}));
  expect_unchanged(calc, before);
  EXPECT_EQ(calc.m.colours.colour_display, 'Y');
  EXPECT_EQ(calc.text(23, 51, 29), " Press Alt-C To Change Color ");
  EXPECT_TRUE(same_screen(calc, *started_with(before)));
}

// Each name is spelled out for the test's suffix; disk_full_part_way breaks out of the switch to
// reach the final return.
INSTANTIATE_TEST_SUITE_P(Cases, UnwritableColourFile,
                         ::testing::Values(Breakage::directory_in_its_place,
                                           Breakage::read_only_directory,
                                           Breakage::disk_full_part_way),
                         [](const auto& instance) {
                           switch (instance.param) {
                             case Breakage::directory_in_its_place:
                               return std::string("DirectoryInItsPlace");
                             case Breakage::read_only_directory:
                               return std::string("ReadOnlyDirectory");
                             case Breakage::disk_full_part_way:
                               break;
                           }
                           return std::string("DiskFullPartWay");
                         });

}  // namespace
}  // namespace quelbex::testing
