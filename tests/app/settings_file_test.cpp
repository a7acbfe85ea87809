#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/harness.h"

// The settings file: the tax rate and the rounding, read at start and written when they change.
namespace quelbex::testing {
namespace {

namespace fs = std::filesystem;

// A calculator whose settings file holds the text before it starts.
void give_settings(const Calculator& calc, std::string_view text) {
  fs::create_directories(calc.settings_path().parent_path());
  write_file(calc.settings_path().string(), text);
}

unsigned mode_of(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(SettingsFile, AMissingFileIsMadeAtTheFirstChangePrivateToItsUser) {
  Calculator untouched;
  untouched.type("1/3=").run();
  EXPECT_FALSE(fs::exists(untouched.settings_path().parent_path()));

  Calculator calc;
  calc.type("8.25").press({keys::alt_v, keys::alt_r}).run();
  EXPECT_EQ(read_file(calc.settings_path().string()), "tax-rate = 8.25\nrounding = up\n");
  EXPECT_EQ(mode_of(calc.settings_path().parent_path()), 0700u);
  EXPECT_EQ(mode_of(calc.settings_path()), 0600u);
  EXPECT_EQ(calc.m.settings_file.trouble, "");
}

// The next run starts with the rate, its decimals as keyed, and the rounding.
TEST(SettingsFile, TheNextRunStartsWithTheRateAndTheRounding) {
  Calculator first;
  first.type("7.50").press({keys::alt_v, keys::alt_r, keys::alt_r}).run();

  Calculator next;
  give_settings(next, read_file(first.settings_path().string()));
  next.press(keys::alt_v).type("2/3=100V").run();
  EXPECT_EQ(next.text(7, 3, 2), "DN");
  EXPECT_EQ(next.m.tape_value[1], 7.5);  // the RT% line
  EXPECT_EQ(next.m.tape_decimals[1], 2);
  EXPECT_EQ(next.text(2, 24, 22), "DI=          0.666666 ");
  EXPECT_EQ(next.text(5, 24, 22), "TX+            107.50 ");
}

TEST(SettingsFile, NamesItDoesNotKnowCommentsAndBlankLinesAreKept) {
  Calculator calc;
  give_settings(calc, "# my settings\n\ncolour = blue\r\ntax-rate=5\nrounding = down\n");
  calc.type("6").press({keys::alt_v, keys::alt_r}).run();
  EXPECT_EQ(read_file(calc.settings_path().string()),
            "# my settings\n\ncolour = blue\r\ntax-rate = 6\nrounding = 5/4\n");
}

// Written through a symbolic link, which stays, into the file it points to, whose permissions stay.
TEST(SettingsFile, ALinkIsWrittenThroughAndKept) {
  Calculator calc;
  fs::create_directories(calc.settings_path().parent_path());
  write_file("shared-settings", "tax-rate = 5\n");
  fs::permissions("shared-settings", fs::perms(0640));
  const fs::path target = calc.directory.path() / "shared-settings";
  fs::create_symlink(target, calc.settings_path());
  calc.press(keys::alt_r).run();
  EXPECT_TRUE(fs::is_symlink(calc.settings_path()));
  EXPECT_EQ(fs::read_symlink(calc.settings_path()), target);
  EXPECT_EQ(read_file("shared-settings"), "tax-rate = 5\nrounding = up\n");
  EXPECT_EQ(mode_of(target), 0640u);
}

// A file that cannot be read as settings is ignored and never written; why is said at the end.
TEST(SettingsFile, AFileItCannotReadIsLeftAlone) {
  const std::pair<const char*, const char*> cases[] = {
      {"tax-rate = 8.25\nrounding = half\n", "line 2: the rounding is not 5/4, up or down"},
      {"tax-rate = 100\n", "line 1: the tax-rate is not a plain decimal"},
      {"tax-rate = 8.12345\n", "line 1: the tax-rate is not a plain decimal"},
      {"remember the milk\n", "line 1 is not name = value"},
      {nullptr, "Is a directory"},
      {"", "the file is longer than 64 KiB"},
  };
  for (const auto& [text, why] : cases) {
    SCOPED_TRACE(why);
    Calculator calc;
    std::string kept;
    if (text == nullptr) {
      fs::create_directories(calc.settings_path());
    } else {
      kept = *text != '\0' ? text : "# " + std::string(64 * 1024, 'x') + "\n";
      give_settings(calc, kept);
    }
    calc.type("8").press({keys::alt_v, keys::alt_r}).type("100V").run();
    // The settings of the run change; the file does not.
    EXPECT_EQ(calc.m.settings.tax_rate, (TaxRate{8, 0}));
    EXPECT_EQ(calc.m.settings.rounding, Rounding::up);
    EXPECT_EQ(calc.text(5, 24, 22), "TX+            108.00 ");
    if (text != nullptr) {
      EXPECT_EQ(read_file(calc.settings_path().string()), kept);
    }
    const std::string& trouble = calc.m.settings_file.trouble;
    EXPECT_TRUE(trouble.starts_with("the settings in " + calc.settings_path().string() +
                                    " were not read, and are left as they are: "))
        << trouble;
    EXPECT_NE(trouble.find(why), std::string::npos) << trouble;
  }
}

// $XDG_CONFIG_HOME when it holds an absolute path; ~/.config otherwise.
TEST(SettingsFile, WithoutXdgConfigHomeTheFileIsUnderTheHomeDirectory) {
  for (const char* config_home : {static_cast<const char*>(nullptr), "", "relative/config"}) {
    SCOPED_TRACE(config_home == nullptr ? "unset" : config_home);
    Calculator calc;
    calc.environment.set("XDG_CONFIG_HOME", config_home);
    calc.environment.set("HOME", calc.directory.path().c_str());
    calc.press(keys::alt_r).run();
    EXPECT_EQ(read_file(".config/quelbex/settings"), "rounding = up\n");
    EXPECT_FALSE(fs::exists(calc.settings_path()));
  }
}

// A file that cannot be written leaves the settings for this run, and the end says why.
TEST(SettingsFile, AFolderThatCannotBeMadeIsToldAtTheEnd) {
  Calculator calc;
  write_file("config", "a file where the folder should be");
  calc.press(keys::alt_r).run();
  EXPECT_EQ(calc.m.settings.rounding, Rounding::up);
  EXPECT_TRUE(calc.m.settings_file.trouble.starts_with(
      "the settings are kept for this run only: cannot make the directory "))
      << calc.m.settings_file.trouble;
}

}  // namespace
}  // namespace quelbex::testing
