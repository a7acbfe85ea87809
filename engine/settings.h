#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/rounding.h"

namespace quelbex {

// The tax rate of V and U, in per cent, with the decimals it was keyed with: 8.25 stays 8.25 and
// 7 stays 7, on the tape and in the settings file.
struct TaxRate {
  double percent = 0;
  int decimals = 0;
  bool operator==(const TaxRate&) const = default;
};

// A rate is from 0.0001 to 99.9999 per cent, with at most four decimals.
inline constexpr int most_tax_rate_decimals = 4;
bool tax_rate_allowed(const TaxRate& rate);
// The rate as the settings file holds it: "8.25", "7".
std::string tax_rate_text(const TaxRate& rate);

// What is kept from one run to the next in the settings file.
struct Settings {
  std::optional<TaxRate> tax_rate;  // none until one is set with Alt-V
  Rounding rounding = Rounding::five_four;
};

// The settings file: text lines `name = value` (blanks around "=" optional), blank lines and
// comments starting with "#". Names the calculator does not know are kept as they are.
struct SettingsFile {
  std::string path;         // where it is kept; empty when there is no home directory
  std::string text;         // as read or last written; empty while there is no file
  bool left_alone = false;  // it could not be read as settings: it is never written
  std::string trouble;      // why it was not read or written, for stderr at the end; or empty
};

// The settings that a file's text holds, or why it cannot be read as settings ("line 3 is not
// name = value").
struct ParsedSettings {
  Settings settings;
  std::string problem;
};
ParsedSettings parse_settings(std::string_view text);

// The text to write: the old one with the lines of the known names set to the settings (each
// such line in the form `name = value`, its line end kept), and the settings it lacks added at
// its end; every other line as it was.
std::string lay_out_settings(std::string_view old_text, const Settings& settings);

// Reads the settings file at start, from $XDG_CONFIG_HOME/quelbex/settings (or
// ~/.config/quelbex/settings). A missing file leaves the settings as they are; one that cannot be
// read as settings too, and is left alone for good, with the reason kept for the end.
void load_settings(Settings& settings, SettingsFile& file);
// Writes the settings after a change, atomically, the folder made 0700 and a new file 0600. A
// file left alone is never written; a failure is kept for the end.
void save_settings(const Settings& settings, SettingsFile& file);

}  // namespace quelbex
