#include "app/tape_copy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/environment.h"
#include "tests/support/harness.h"
#include "tests/support/tape_lines.h"

namespace quelbex::testing {
namespace {

// The copy is named by the local time; the tests fix the zone.
class TapeCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    environment_.set("TZ", "UTC");
    ::tzset();
  }
  void TearDown() override {
    environment_.restore();
    ::tzset();
  }

  // Saves the copy of the tape at 2026-12-12 09:30:00; what was reported.
  static std::string save(const Machine& m) {
    std::FILE* report = std::tmpfile();
    save_tape_copy(m, 1797067800, report);
    std::rewind(report);
    std::string text;
    for (int c; (c = std::fgetc(report)) != EOF;) text += static_cast<char>(c);
    std::fclose(report);
    return text;
  }

 private:
  Environment environment_;
};

TEST_F(TapeCopy, HoldsExactlyWhatPPrints) {
  const std::string keys = "1.25+2-S7+T" + std::string("y") + "3+";
  Calculator calc;
  calc.type(keys).run();
  const std::string report = save(calc.m);
  const std::string name = "quelbex-tape-20261212-093000.txt";
  EXPECT_EQ(directory_names(), std::set<std::string>{name});
  EXPECT_EQ(read_file(name), printout_of(keys));
  EXPECT_EQ(report,
            "quelbex: the tape is saved in " + (calc.directory.path() / name).string() + "\n");
}

TEST_F(TapeCopy, NeverWritesOverAFileThatIsThere) {
  Calculator calc;
  write_file("quelbex-tape-20261212-093000.txt", "an older copy");
  calc.type("5+").run();
  save(calc.m);
  EXPECT_EQ(read_file("quelbex-tape-20261212-093000.txt"), "an older copy");
  EXPECT_EQ(read_file("quelbex-tape-20261212-093000-2.txt"), printout_of("5+"));
}

TEST_F(TapeCopy, AnEmptyTapeWritesNothing) {
  Calculator calc;
  calc.type("5").run();  // a number keyed but not added is not on the tape
  EXPECT_EQ(save(calc.m), "");
  EXPECT_TRUE(directory_names().empty());
}

// The current directory is gone: nothing can be written, and the report says why.
TEST_F(TapeCopy, ACopyThatCannotBeWrittenIsReported) {
  Calculator calc;
  calc.type("5+").run();
  std::filesystem::remove(calc.directory.path());
  const std::string said = save(calc.m);
  EXPECT_EQ(said.rfind("quelbex: the tape could not be saved in ", 0), 0u) << said;
  EXPECT_NE(said.find("quelbex-tape-20261212-093000.txt: No such file or directory"),
            std::string::npos)
      << said;
}

}  // namespace
}  // namespace quelbex::testing
