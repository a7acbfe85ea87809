/*
 * Checks how start-up turns the colour file in the current directory into the machine's colour
 * scheme and screen attributes, and how save_colour_file writes it. A parameterised suite writes
 * each file content (or none) before run(), then compares the five colour variables, the display
 * flag and a few face cells with an expected Outcome; a record that is rejected leaves the
 * defaults. Separate tests cover a directory in the file's place, a monochrome console, and
 * saving: replacement of the whole file, its mode, and failure.
 */
#include "colours/colour_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "tests/support/harness.h"

namespace quelbex::testing {
namespace {

// What start-up made of a colour file: the colour variables and three cells of the face.
struct Outcome {
  int outline;
  int key;
  int box_attribute;
  int box_text;
  int box_back;
  char colour_display;
};

struct LoadCase {
  const char* name;
  std::optional<std::string> file;  // nothing: no file at all
  Outcome expected;
};

// Every rejected record below expects exactly these values, so they also stand for the built-in
// scheme.
constexpr Outcome defaults{9, 14, 30, 14, 9, 'Y'};
constexpr Outcome light_red{12, 10, 74, 10, 12, 'Y'};
// The monochrome set-up keeps the chosen colours and replaces the box colours.
constexpr Outcome mono{9, 14, 30, 0, 7, 'N'};

// The record's bytes map in order onto outline, key, box attribute, box text and box back (12, 10,
// 74, 10, 12), followed by CR LF.
const std::string light_red_record{"\x0c\x0a\x4a\x0a\x0c\r\n", 7};

class ColourFileLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ColourFileLoad, StartsInTheColoursTheFileHolds) {
  const LoadCase& c = GetParam();
  Calculator calc;
  if (c.file) write_file(colour_file_name, *c.file);
  calc.run();

  const ColourScheme& s = calc.m.colours;
  const Outcome& e = c.expected;
  EXPECT_EQ(s.chosen_outline_colour, e.outline);
  EXPECT_EQ(s.chosen_key_colour, e.key);
  EXPECT_EQ(s.box_attribute, e.box_attribute);
  EXPECT_EQ(s.box_text_colour, e.box_text);
  EXPECT_EQ(s.box_back_colour, e.box_back);
  EXPECT_EQ(s.colour_display, e.colour_display);

  // Frames in the outline colour, labels in the key colour, the title panel in the box colours.
  const bool colour = e.colour_display == 'Y';
  // Without colour, the frame and key cells fall back to attribute 7 whatever the chosen colours
  // are.
  EXPECT_EQ(calc.attr(2, 1), colour ? e.outline : 7);
  EXPECT_EQ(calc.attr(3, 47), colour ? e.key : 7);
  EXPECT_EQ(calc.attr(3, 59), attribute_of(e.box_text, e.box_back));
  EXPECT_EQ(calc.text(23, 51, 29), colour ? " Press Alt-C To Change Color " : std::string(29, ' '));
  // 112 is the side attribute in monochrome; in colour it is the box attribute itself.
  const auto side = static_cast<char>(colour ? e.box_attribute : 112);
  // The row is 63 attributes: one side, 61 cells at 7, the other side.
  EXPECT_EQ(s.dialog_side_attrs, side + std::string(61, 7) + side);
}

// The explicit length 7 keeps zero bytes that a plain C-string constructor would cut off. The
// cases bound each byte: outline 1 to 15, key 1 to 15 but not 8, box attribute 0 to 127, box text
// 0 to 15, box back 1 to 15. A short record is refused, while bytes after the seventh are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourFileLoad,
    ::testing::Values(
        LoadCase{"NoFile", std::nullopt, defaults},
        LoadCase{"LightRedOutlinesLightGreenKeys", light_red_record, light_red},
        LoadCase{"Monochrome", std::string("MONO \r\n"), mono},
        LoadCase{"SixBytesAreNoRecord", light_red_record.substr(0, 6), defaults},
        LoadCase{"EmptyFile", std::string(), defaults},
        LoadCase{"OnlyTheFirstFiveBytesCount", light_red_record + "MONO \r\n", light_red},
        LoadCase{"MonoWithoutLineEnd", std::string("MONO ??"), mono},
        LoadCase{"LowercaseMonoIsNoRecord", std::string("mono \r\n"), defaults},
        LoadCase{"HighestColours", std::string("\x0f\x0f\x7f\x0f\x0f\r\n", 7),
                 Outcome{15, 15, 127, 15, 15, 'Y'}},
        LoadCase{"LowestColours", std::string("\x01\x01\x00\x00\x01\r\n", 7),
                 Outcome{1, 1, 0, 0, 1, 'Y'}},
        LoadCase{"OutlineZero", std::string("\x00\x0e\x1e\x0e\x09\r\n", 7), defaults},
        LoadCase{"OutlineSixteen", std::string("\x10\x0e\x1e\x0e\x09\r\n", 7), defaults},
        LoadCase{"KeyZero", std::string("\x09\x00\x1e\x0e\x09\r\n", 7), defaults},
        LoadCase{"KeyDarkGrey", std::string("\x09\x08\x1e\x0e\x09\r\n", 7), defaults},
        LoadCase{"KeySixteen", std::string("\x09\x10\x1e\x0e\x09\r\n", 7), defaults},
        LoadCase{"BoxAttributeWithBlink", std::string("\x09\x0e\x80\x0e\x09\r\n", 7), defaults},
        LoadCase{"BoxTextSixteen", std::string("\x09\x0e\x1e\x10\x09\r\n", 7), defaults},
        LoadCase{"BoxBackZero", std::string("\x09\x0e\x1e\x0e\x00\r\n", 7), defaults},
        LoadCase{"BoxBackSixteen", std::string("\x09\x0e\x1e\x0e\x10\r\n", 7), defaults},
        LoadCase{"TextFile", std::string("hello, world\n"), defaults}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Start-up cannot read a directory as a record, so it keeps outline 9 and the colour display.
TEST(ColourFile, DirectoryOfThatNameLeavesTheDefaults) {
  Calculator calc;
  std::filesystem::create_directory(colour_file_name);
  calc.run();
  EXPECT_EQ(calc.m.colours.chosen_outline_colour, 9);
  EXPECT_EQ(calc.m.colours.colour_display, 'Y');
  EXPECT_EQ(calc.attr(2, 1), 9);
}

TEST(ColourFile, MonochromeDisplayIgnoresTheFile) {
  for (const std::string& file : {light_red_record, std::string("MONO \r\n")}) {
    Calculator calc;
    write_file(colour_file_name, file);
    // With a monochrome console the file is not applied and stays byte for byte as written.
    calc.con.monochrome = true;
    calc.run();
    EXPECT_EQ(calc.m.colours.colour_display, 'N');
    EXPECT_EQ(calc.m.colours.chosen_outline_colour, 9);
    EXPECT_EQ(calc.attr(2, 1), 7);
    EXPECT_EQ(calc.attr(3, 59), 112);
    EXPECT_EQ(read_file(colour_file_name), file);
  }
}

// The names in the current directory.
std::set<std::string> directory_names() {
  std::set<std::string> names;
  // Any leftover file from a save, such as a temporary copy, would appear here next to the colour
  // file.
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(ColourFileSave, ReplacesTheWholeFileWithTheRecord) {
  TemporaryDirectory directory;
  write_file(colour_file_name, "an older and much longer colour file\r\n");
  ASSERT_TRUE(save_colour_file({12, 10, 74, 10, 12}));
  EXPECT_EQ(read_file(colour_file_name), light_red_record);
  ASSERT_TRUE(save_colour_file(mono_record));
  EXPECT_EQ(read_file(colour_file_name), "MONO \r\n");
  EXPECT_EQ(directory_names(), std::set<std::string>{colour_file_name});
}

TEST(ColourFileSave, MakesAnOrdinaryFileOfTheUser) {
  TemporaryDirectory directory;
  // With umask 022 a file created with mode 0666 ends up 0644. The old mask is put back before any
  // ASSERT can return early.
  const mode_t previous = ::umask(022);
  const bool saved = save_colour_file(mono_record);
  ::umask(previous);
  ASSERT_TRUE(saved);
  struct stat st {};
  ASSERT_EQ(::stat(colour_file_name, &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(ColourFileSave, FailureLeavesNothingBehind) {
  TemporaryDirectory directory;
  // With a directory in the way the save must fail, and it may leave neither a changed directory
  // nor a stray file.
  std::filesystem::create_directory(colour_file_name);
  EXPECT_FALSE(save_colour_file(mono_record));
  EXPECT_TRUE(std::filesystem::is_directory(colour_file_name));
  EXPECT_EQ(directory_names(), std::set<std::string>{colour_file_name});
}

}  // namespace
}  // namespace quelbex::testing
