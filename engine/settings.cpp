/*
 * Reads, checks and rewrites the line-based settings file that holds the tax rate and the
 * rounding. load_settings reads the file and parse_settings checks it line by line. Only when the
 * whole text parses are the settings taken and the text kept in SettingsFile. save_settings later
 * passes that text to lay_out_settings, which replaces the known lines in place and keeps every
 * other line. A file that cannot be read or parsed sets left_alone, and from then on save_settings
 * never writes it.
 */
#include "engine/settings.h"

#include <cerrno>
#include <cstring>

#include "console/user_directories.h"
#include "console/whole_files.h"
#include "engine/number_text.h"
#include "engine/pictures.h"

namespace quelbex {

namespace {

constexpr std::string_view tax_rate_name = "tax-rate";
constexpr std::string_view rounding_name = "rounding";

// A settings file is a few lines; one much longer is no settings file, and is left alone rather
// than written back with less than it held.
constexpr std::size_t longest_file = 64 * 1024;

// The names are in the order of the Rounding enumerators, so name_of and rounding_named can cast
// between index and enum.
constexpr std::string_view rounding_names[] = {"5/4", "up", "down"};

std::string_view name_of(Rounding rounding) {
  return rounding_names[static_cast<int>(rounding)];
}

std::optional<Rounding> rounding_named(std::string_view name) {
  // The match is exact, so "Up" or "half" is refused.
  for (int i = 0; i < 3; ++i) {
    if (rounding_names[i] == name) return static_cast<Rounding>(i);
  }
  return std::nullopt;
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\r";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A line of the file, without its line end, read as `name = value`.
struct Assignment {
  std::string_view name;
  std::string_view value;
};
std::optional<Assignment> assignment_in(std::string_view line) {
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view name = trimmed(line.substr(0, equals));
  // A name with a blank inside is refused, so "tax rate = 8" is not an assignment. Only the first
  // '=' splits the line, so the value may hold more of them.
  if (name.empty() || name.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
  return Assignment{name, trimmed(line.substr(equals + 1))};
}

bool blank_or_comment(std::string_view line) {
  const std::string_view text = trimmed(line);
  return text.empty() || text.front() == '#';
}

// A plain decimal, digits with at most one point, as the file and the entry hold a rate.
std::optional<TaxRate> read_tax_rate(std::string_view text) {
  if (text.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
  const std::optional<double> value = read_decimal(text);
  if (!value) return std::nullopt;
  const auto point = text.find('.');
  // Decimals count the characters after the point: "8.250" gives 3 and "7" gives 0.
  // tax_rate_allowed then refuses more than four.
  const int decimals =
      point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
  const TaxRate rate{*value, decimals};
  if (!tax_rate_allowed(rate)) return std::nullopt;
  return rate;
}

// Calls `each` with every line of the text and its line end ("\n", or nothing for a last line
// without one).
template <typename Each>
void for_each_line(std::string_view text, Each each) {
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view with_end = text.substr(0, length);
    // Only a last line can lack '\n'. A '\r' before the '\n' stays in the line, which is why
    // trimmed strips '\r' and lay_out_settings looks for it.
    const std::size_t ending = with_end.back() == '\n' ? 1 : 0;
    each(with_end.substr(0, length - ending), with_end.substr(length - ending));
    text.remove_prefix(length);
  }
}

std::string setting_line(std::string_view name, std::string_view value) {
  return std::string(name) + " = " + std::string(value);
}

}  // namespace

bool tax_rate_allowed(const TaxRate& rate) {
  return rate.decimals >= 0 && rate.decimals <= most_tax_rate_decimals && rate.percent >= 0.0001 &&
         rate.percent <= 99.9999;
}

std::string tax_rate_text(const TaxRate& rate) {
  // The rate must already have passed tax_rate_allowed, since its decimals pick one of these five
  // pictures.
  static constexpr std::string_view pictures[] = {"##", "##.#", "##.##", "##.###", "##.####"};
  const std::string text = format_picture(rate.percent, pictures[rate.decimals]);
  return std::string(trimmed(text));
}

ParsedSettings parse_settings(std::string_view text) {
  ParsedSettings parsed;
  int number = 0;
  for_each_line(text, [&](std::string_view line, std::string_view) {
    ++number;
    // After the first problem the remaining lines are only counted, so the problem names the first
    // bad line. Lines with unknown names pass without effect.
    if (!parsed.problem.empty() || blank_or_comment(line)) return;
    const std::string where = "line " + std::to_string(number);
    const std::optional<Assignment> setting = assignment_in(line);
    if (!setting) {
      parsed.problem = where + " is not name = value";
    } else if (setting->name == tax_rate_name) {
      // A later tax-rate line overrides an earlier one. A bad one sets the problem, and
      // load_settings then takes nothing from the file.
      parsed.settings.tax_rate = read_tax_rate(setting->value);
      if (!parsed.settings.tax_rate) {
        parsed.problem = where +
                         ": the tax-rate is not a plain decimal from 0.0001 to 99.9999 with at "
                         "most four decimals";
      }
    } else if (setting->name == rounding_name) {
      const std::optional<Rounding> rounding = rounding_named(setting->value);
      if (rounding) {
        parsed.settings.rounding = *rounding;
      } else {
        parsed.problem = where + ": the rounding is not 5/4, up or down";
      }
    }
  });
  return parsed;
}

std::string lay_out_settings(std::string_view old_text, const Settings& settings) {
  const std::string rate_line =
      settings.tax_rate ? setting_line(tax_rate_name, tax_rate_text(*settings.tax_rate)) : "";
  const std::string rounding_line = setting_line(rounding_name, name_of(settings.rounding));

  std::string text;
  bool rate_written = false;
  bool rounding_written = false;
  for_each_line(old_text, [&](std::string_view line, std::string_view end) {
    const std::optional<Assignment> setting =
        blank_or_comment(line) ? std::nullopt : assignment_in(line);
    // A CR LF line end stays one.
    const std::string_view carriage_return = !line.empty() && line.back() == '\r' ? "\r" : "";
    // Every line with a known name is replaced, so duplicate lines all receive the new value.
    if (setting && setting->name == tax_rate_name && !rate_line.empty()) {
      text += rate_line;
      text += carriage_return;
      rate_written = true;
    } else if (setting && setting->name == rounding_name) {
      text += rounding_line;
      text += carriage_return;
      rounding_written = true;
    } else {
      text += line;
    }
    text += end;
  });
  // A last line without '\n' gets one before anything is appended, so an added setting never joins
  // it.
  if (!text.empty() && text.back() != '\n') text += '\n';
  if (!rate_written && !rate_line.empty()) text += rate_line + "\n";
  if (!rounding_written) text += rounding_line + "\n";
  return text;
}

void load_settings(Settings& settings, SettingsFile& file) {
  // An empty directory leaves path empty, which save_settings reports as settings kept for this
  // run only.
  const std::string directory = calculator_directory("XDG_CONFIG_HOME", ".config");
  if (directory.empty()) return;
  file.path = directory + "/settings";

  const auto leave_alone = [&file](const std::string& why) {
    file.left_alone = true;
    file.trouble =
        "the settings in " + file.path + " were not read, and are left as they are: " + why;
  };
  // Asking for one byte past the limit lets size() tell a file of exactly 64 KiB from a longer
  // one.
  const std::optional<std::string> text = read_whole_file(file.path, longest_file + 1);
  if (!text) {
    // A missing file, or a path through a non-directory, is no trouble: the settings keep their
    // values, file.text stays empty, and the first save writes a new file.
    if (errno != ENOENT && errno != ENOTDIR) leave_alone(std::strerror(errno));
    return;
  }
  if (text->size() > longest_file) return leave_alone("the file is longer than 64 KiB");
  ParsedSettings parsed = parse_settings(*text);
  if (!parsed.problem.empty()) return leave_alone(parsed.problem);
  // The settings change only after the whole file has parsed, so a file with any bad line changes
  // nothing.
  settings = parsed.settings;
  file.text = *text;
}

void save_settings(const Settings& settings, SettingsFile& file) {
  // A file left alone is never written, and the trouble recorded while loading it stays as it was.
  if (file.left_alone) return;
  if (file.path.empty()) {
    file.trouble =
        "the settings are kept for this run only: there is no home directory to keep "
        "them in (HOME is unset)";
    return;
  }
  // The directory is everything before the last '/'; the path has one because load_settings built
  // it as directory + "/settings".
  const std::string directory = file.path.substr(0, file.path.rfind('/'));
  if (const int error = make_private_directories(directory); error != 0) {
    file.trouble = "the settings are kept for this run only: cannot make the directory " +
                   directory + ": " + std::strerror(error);
    return;
  }
  std::string text = lay_out_settings(file.text, settings);
  // A new file is the user's alone, as the directory is.
  if (!write_whole_file(file.path, text, 0600)) {
    file.trouble = "the settings are kept for this run only: cannot write " + file.path + ": " +
                   std::strerror(errno);
    return;
  }
  // The written text becomes the base of the next save. Clearing trouble drops any earlier failure
  // once a write succeeds.
  file.text = std::move(text);
  file.trouble.clear();
}

}  // namespace quelbex
