/*
 * Tests the settings text. parse_settings reads tax-rate and rounding from "name = value" lines
 * into a Settings, and its problem text names the line that is not settings. lay_out_settings
 * rewrites an old text with new settings, keeping the other lines. tax_rate_text prints a rate
 * with the decimals it was keyed with. The layout test reads its own output back through
 * parse_settings, so the writer and the reader must agree.
 */
#include "engine/settings.h"

#include <gtest/gtest.h>

namespace quelbex {
namespace {

TEST(SettingsText, ReadsTheRateTheRoundingAndPassesOverWhatItDoesNotKnow) {
  struct Case {
    const char* text;
    std::optional<TaxRate> rate;
    Rounding rounding;
  };
  // A TaxRate pairs the value with its keyed decimal count, so "8.250" reads as {8.25, 3}. Empty
  // text gives no rate and five_four rounding. Comments, blank lines and unknown names, even with
  // an empty value, pass without a problem.
  const Case cases[] = {
      {"", std::nullopt, Rounding::five_four},
      {"tax-rate = 8.25\nrounding = up\n", TaxRate{8.25, 2}, Rounding::up},
      {"tax-rate=7\r\nrounding=down\r\n", TaxRate{7, 0}, Rounding::down},
      {"  tax-rate  =  0.0001", TaxRate{0.0001, 4}, Rounding::five_four},
      {"tax-rate = 99.9999\nrounding = 5/4\n", TaxRate{99.9999, 4}, Rounding::five_four},
      {"tax-rate = 8.250\n", TaxRate{8.25, 3}, Rounding::five_four},
      {"# mine\n\n   \n\t# indented\ncolour = blue green\nfuture-thing =\n", std::nullopt,
       Rounding::five_four},
      // The last line of a name wins.
      {"rounding = up\nrounding = down\n", std::nullopt, Rounding::down},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedSettings parsed = parse_settings(c.text);
    // An empty problem is what marks the text as read.
    EXPECT_EQ(parsed.problem, "");
    EXPECT_EQ(parsed.settings.tax_rate, c.rate);
    EXPECT_EQ(parsed.settings.rounding, c.rounding);
  }
}

TEST(SettingsText, AFileThatIsNotSettingsSaysWhichLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"tax-rate = 8\njust words\n", "line 2 is not name = value"},
      {"= 5\n", "line 1 is not name = value"},
      {"tax rate = 5\n", "line 1 is not name = value"},
      {"rounding = up\ntax-rate = 100\n",
       "line 2: the tax-rate is not a plain decimal from "
       "0.0001 to 99.9999 with at most four decimals"},
      {"tax-rate = 0\n", "line 1: the tax-rate"},
      {"tax-rate = 0.00001\n", "line 1: the tax-rate"},
      {"tax-rate = 8.12345\n", "line 1: the tax-rate"},
      {"tax-rate = -5\n", "line 1: the tax-rate"},
      {"tax-rate = 8,25\n", "line 1: the tax-rate"},
      {"tax-rate = 1e1\n", "line 1: the tax-rate"},
      {"tax-rate =\n", "line 1: the tax-rate"},
      {"rounding = UP\n", "line 1: the rounding is not 5/4, up or down"},
      {"rounding = half\n", "line 1: the rounding is not 5/4, up or down"},
  };
  for (const auto& [text, problem] : cases) {
    SCOPED_TRACE(text);
    // parse_settings is called a second time only to show the whole message when the prefix does
    // not match.
    EXPECT_TRUE(parse_settings(text).problem.starts_with(problem)) << parse_settings(text).problem;
  }
}

TEST(SettingsText, WritingKeepsEveryOtherLineAsItWas) {
  const Settings rate_and_up{TaxRate{8.25, 2}, Rounding::up};
  struct Case {
    const char* old_text;
    Settings settings;
    const char* written;
  };
  // Existing setting lines are rewritten in place as "name = value", each keeping its own line end
  // (CR LF in the fourth case). Settings with no line are appended with "\n", tax-rate before
  // rounding. A missing rate writes no tax-rate line. A line starting with "#" is left alone even
  // when it names a setting.
  const Case cases[] = {
      {"", rate_and_up, "tax-rate = 8.25\nrounding = up\n"},
      {"", Settings{std::nullopt, Rounding::down}, "rounding = down\n"},
      {"# mine\n\ncolour = blue\ntax-rate=5\n", rate_and_up,
       "# mine\n\ncolour = blue\ntax-rate = 8.25\nrounding = up\n"},
      {"rounding = down\r\ncolour = blue\r\n", rate_and_up,
       "rounding = up\r\ncolour = blue\r\ntax-rate = 8.25\n"},
      // A last line without its line end gets one before the settings added.
      {"colour = blue", rate_and_up, "colour = blue\ntax-rate = 8.25\nrounding = up\n"},
      {"#rounding = down\n", Settings{TaxRate{7, 0}, Rounding::five_four},
       "#rounding = down\ntax-rate = 7\nrounding = 5/4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old_text);
    const std::string written = lay_out_settings(c.old_text, c.settings);
    EXPECT_EQ(written, c.written);
    // What is written reads back as the settings.
    const ParsedSettings parsed = parse_settings(written);
    EXPECT_EQ(parsed.settings.tax_rate, c.settings.tax_rate);
    EXPECT_EQ(parsed.settings.rounding, c.settings.rounding);
  }
}

TEST(SettingsText, TheRateKeepsTheDecimalsItWasKeyedWith) {
  // The value is padded with zeros to the keyed decimals, so {8.25, 4} prints "8.2500", and 0
  // decimals prints no point.
  const std::pair<TaxRate, const char*> cases[] = {
      {{8.25, 2}, "8.25"}, {{7, 0}, "7"},           {{8.25, 4}, "8.2500"},
      {{0.5, 1}, "0.5"},   {{0.0001, 4}, "0.0001"}, {{99.9999, 4}, "99.9999"},
  };
  for (const auto& [rate, text] : cases) EXPECT_EQ(tax_rate_text(rate), text);
}

}  // namespace
}  // namespace quelbex
