/*
 * Turns scripts of keys into recordings and plays them back against the whole program. A Script
 * builds Steps, each a key with any paste text and the event that happens just before it is read.
 * play runs a Scene through fresh Calculators, restarting the program with the start keys until
 * every scene key has been read. At each start-up and each key read, Watch reduces what the user
 * meets to a Moment of short digests. recording_text stores the moments as changes only,
 * read_recording rebuilds them, and a given expected list makes play describe the first moment
 * that differs.
 */
#include "tests/support/recorder.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <utility>

#include "tests/support/harness.h"
#include "tests/support/screen_text.h"

namespace quelbex::testing {

// The event and byte count set by then() go onto this step, and std::exchange clears them, so an
// event applies to one key only.
Script& Script::key(std::string_view k) {
  steps.push_back(
      {std::string(k), {}, std::exchange(event_, Event::none), std::exchange(bytes_, 0)});
  return *this;
}

Script& Script::type(std::string_view characters) {
  for (char c : characters) key(std::string(1, c));
  return *this;
}

// The paste key is added first, so steps.back() is that step, carrying any pending event as well
// as the text.
Script& Script::paste(std::string text, bool cut_short) {
  key(std::string(keys::paste));
  steps.back().paste = {std::move(text), cut_short};
  return *this;
}

// Only stored until the next key() call; a second then() before any key replaces the first.
Script& Script::then(Event event, long bytes) {
  event_ = event;
  bytes_ = bytes;
  return *this;
}

namespace {

constexpr const char* colour_file_name = "PALDRIN.CLR";
constexpr char part_letters[part_count + 1] = "sctpjf";

// 64-bit FNV-1a, told as 8 hex digits: its two halves folded into one.
class Digest {
 public:
  void add(std::string_view bytes) {
    for (unsigned char c : bytes) add(c);
  }
  void add(std::uint8_t byte) {
    hash_ ^= byte;
    // Each byte is XORed in and then multiplied by the 64-bit FNV prime, starting from the offset
    // basis below.
    hash_ *= 1099511628211ull;
  }
  std::string hex() const {
    char text[9];
    // The two 32-bit halves are XORed together: a hash of 0x0000000100000002 prints as "00000003".
    std::snprintf(text, sizeof text, "%08x",
                  static_cast<unsigned>((hash_ >> 32) ^ (hash_ & 0xffffffffu)));
    return text;
  }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

// The digest of a text that only grows (the printed bytes, the journal), brought up to date
// with the bytes added since it was last asked: the printed bytes reach megabytes.
class GrowingDigest {
 public:
  std::string of(std::string_view text) {
    // A shorter text than before cannot have grown from it, so the digest restarts from nothing.
    // Otherwise only the new suffix is hashed: with 100 bytes seen and 130 now, bytes 100 to 129
    // are added. FNV is sequential, so this equals hashing the whole text.
    if (text.size() < seen_) *this = {};
    digest_.add(text.substr(seen_));
    seen_ = text.size();
    return digest_.hex();
  }

 private:
  Digest digest_;
  std::size_t seen_ = 0;
};

std::string number_text(double value) {
  char text[32];
  // Without a format, to_chars writes the shortest text that reads back to the same double, so
  // equal tick counts always give equal text.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return {text, result.ptr};
}

// What a user meets at each moment of one run of the program.
class Watch {
 public:
  explicit Watch(const Calculator& calc) : calc_(calc) {}

  Moment now() {
    const MemoryConsole& con = calc_.con;
    Moment moment;
    Digest cells;
    // Glyph and attribute of every cell, row by row, go into one digest.
    for (int row = 1; row <= CellScreen::rows; ++row) {
      for (int column = 1; column <= CellScreen::columns; ++column) {
        cells.add(con.screen.cell(row, column).ch);
        cells.add(con.screen.cell(row, column).attr);
      }
    }
    moment[screen] = cells.hex();
    // For example "3,12", or "3,12h" when the cursor is hidden.
    moment[cursor] = std::to_string(con.screen.cursor_row()) + "," +
                     std::to_string(con.screen.cursor_column()) +
                     (con.screen.cursor_visible() ? "" : "h");
    // tones_seen_ makes each tone enter the running digest once, so the tones part covers every
    // tone since this Watch was made.
    for (; tones_seen_ < con.tones.size(); ++tones_seen_) {
      const Tone& tone = con.tones[tones_seen_];
      tones_.add(std::to_string(tone.frequency) + " " + number_text(tone.ticks) + "\n");
    }
    moment[tones] = tones_.hex();
    moment[printer] = printer_.of(con.printer_port.bytes);
    moment[journal] = journal_.of(con.journal_port.text);
    moment[colour_file] = colour_file_part();
    return moment;
  }

 private:
  std::string colour_file_part() const {
    std::error_code ignored;
    // symlink_status does not follow a link, and any error is ignored; a missing file reads as
    // "none", and a directory, as colour_file_blocked leaves it, reads as "blocked".
    const auto status =
        std::filesystem::symlink_status(calc_.directory.path() / colour_file_name, ignored);
    if (!std::filesystem::exists(status)) return "none";
    if (std::filesystem::is_directory(status)) return "blocked";
    Digest bytes;
    bytes.add(read_file((calc_.directory.path() / colour_file_name).string()));
    return bytes.hex();
  }

  const Calculator& calc_;
  Digest tones_;
  std::size_t tones_seen_ = 0;
  GrowingDigest printer_;
  GrowingDigest journal_;
};

void take_effect(const Step& step, Calculator& calc) {
  MemoryPrinterPort& printer = calc.con.printer_port;
  const std::filesystem::path file = calc.directory.path() / colour_file_name;
  const std::filesystem::path kept = calc.directory.path() / "PALDRIN.CLR.kept";
  std::error_code ignored;
  switch (step.event) {
    case Event::none:
      break;
    case Event::printer_fails:
      // Counts from the bytes already printed: with 500 printed and step.bytes 20, fail_after is
      // 520, so 20 more bytes are accepted.
      printer.fail_after = static_cast<long>(printer.bytes.size()) + step.bytes;
      break;
    case Event::printer_mended:
      printer.fail_after = -1;
      break;
    case Event::colour_file_blocked:
      if (!std::filesystem::is_directory(file)) {
        // The real file is moved aside to PALDRIN.CLR.kept before the directory takes its place.
        // Errors are ignored, so with no file the rename fails quietly and the directory is still
        // made.
        std::filesystem::rename(file, kept, ignored);
        std::filesystem::create_directory(file, ignored);
      }
      break;
    case Event::colour_file_freed:
      if (std::filesystem::is_directory(file)) {
        // The blocking directory is removed, then the kept file is moved back if there is one.
        std::filesystem::remove(file, ignored);
        std::filesystem::rename(kept, file, ignored);
      }
      break;
  }
}

// Newlines, carriage returns and other bytes outside printable ASCII become escapes, so a report
// stays on readable lines.
std::string shown(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 32 || c > 126) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string tail(std::string_view text, std::size_t length) {
  // Cuts before escaping, so `length` counts raw bytes, not the longer escaped text.
  return text.size() > length ? "..." + shown(text.substr(text.size() - length)) : shown(text);
}

std::string step_name(const Step& step) {
  std::string name;
  switch (step.event) {
    case Event::none:
      break;
    case Event::printer_fails:
      name = "[printer fails after " + std::to_string(step.bytes) + " bytes] ";
      break;
    case Event::printer_mended:
      name = "[printer mended] ";
      break;
    case Event::colour_file_blocked:
      name = "[colour file blocked] ";
      break;
    case Event::colour_file_freed:
      name = "[colour file freed] ";
      break;
  }
  name += key_name(step.key);
  if (step.key == keys::paste) {
    name += "(\"" + shown(step.paste.text) + "\"" + (step.paste.cut_short ? ", cut short)" : ")");
  }
  return name;
}

// Where a run stands once it has read `read` of its keys, in words.
struct Place {
  int run;
  std::size_t read;
  std::size_t start_keys;
  std::size_t keys_before_run;  // of the scene's keys, read by the runs before
  std::size_t scene_keys;

  std::string told() const {
    std::string where = "run " + std::to_string(run) + ", ";
    if (read == 0) return where + "at start-up";
    // `read` counts this run's start keys and scene keys together; start keys come first.
    if (read <= start_keys) {
      return where + "after start key " + std::to_string(read) + " of " +
             std::to_string(start_keys);
    }
    // Scene keys are numbered across runs: with 3 start keys, 10 scene keys read by earlier runs
    // and read 5, this is key 12.
    return where + "after key " + std::to_string(keys_before_run + read - start_keys) + " of " +
           std::to_string(scene_keys);
  }
};

std::string moment_text(const Moment& moment) {
  std::string out;
  for (int part = 0; part < part_count; ++part) {
    if (part > 0) out += ' ';
    out += part_letters[part];
    out += moment[static_cast<std::size_t>(part)];
  }
  return out;
}

std::string difference_report(const Scene& scene, const Place& place,
                              const std::vector<const Step*>& steps, const Calculator& calc,
                              const Moment* recorded, const Moment& now) {
  static constexpr const char* part_names[] = {"screen",  "cursor",  "tones",
                                               "printer", "journal", "colour file"};
  std::ostringstream out;
  out << "Scene \"" << scene.name << "\", " << place.told() << ": ";
  // A null recorded moment means the program gave more moments than the recording holds.
  if (recorded == nullptr) {
    out << "the recording has ended, but the program goes on.\n";
  } else {
    std::string parts;
    for (std::size_t part = 0; part < part_count; ++part) {
      if ((*recorded)[part] == now[part]) continue;
      parts += parts.empty() ? "" : ", ";
      parts += part_names[part];
    }
    out << "these differ: " << parts << ".\n"
        << "  recorded: " << moment_text(*recorded) << "\n"
        << "  now:      " << moment_text(now) << "\n";
  }
  out << "The keys before it:";
  // At most the last 40 keys read are listed.
  const std::size_t from = place.read > 40 ? place.read - 40 : 0;
  for (std::size_t i = from; i < place.read; ++i) out << ' ' << step_name(*steps[i]);
  out << "\n";

  const MemoryConsole& con = calc.con;
  out << "Tones now: " << con.tones.size();
  if (!con.tones.empty()) out << ", the last " << con.tones.back().frequency << " Hz";
  out << ". Printed now: " << con.printer_port.bytes.size() << " bytes, ending \""
      << tail(con.printer_port.bytes, 120) << "\".\nJournal now: ending \""
      << tail(con.journal_port.text, 120) << "\".\n";
  out << "Screen now (cursor at row " << con.screen.cursor_row() << ", column "
      << con.screen.cursor_column() << (con.screen.cursor_visible() ? "" : ", hidden") << "):\n";
  for (int row = 1; row <= CellScreen::rows; ++row) {
    char number[8];
    std::snprintf(number, sizeof number, "%2d |", row);
    out << number << row_as_utf8(con.screen, row) << "|\n";
  }
  return out.str();
}

}  // namespace

std::string script_digest(const Scene& scene) {
  Digest digest;
  // Start steps and scene keys are each ended by "--", so moving a step from one list to the other
  // changes the digest. The event enters as its enum value, and monochrome as a final byte.
  for (const auto* part : {&scene.start, &scene.keys}) {
    for (const Step& step : *part) {
      digest.add(step.key + '\n' + step.paste.text + (step.paste.cut_short ? "\ncut " : "\n") +
                 std::to_string(static_cast<int>(step.event)) + ' ' + std::to_string(step.bytes) +
                 '\n');
    }
    digest.add(std::string_view("--\n"));
  }
  digest.add(std::uint8_t{scene.monochrome});
  return digest.hex();
}

std::vector<Moment> play(const Scene& scene, const std::vector<Moment>* expected,
                         std::string* difference) {
  std::vector<Moment> moments;
  // Carries the colour file's bytes from one run to the next; empty until a run leaves a regular
  // file.
  std::optional<std::string> colour_file;  // the user's directory keeps it from run to run
  std::size_t keys_done = 0;
  // Always one run; further runs only while scene keys remain unread.
  for (int run = 1; run == 1 || keys_done < scene.keys.size(); ++run) {
    Calculator calc;
    calc.con.monochrome = scene.monochrome;
    // The colour file from the run before is written back before the new program starts.
    if (colour_file) write_file(colour_file_name, *colour_file);

    std::vector<const Step*> steps;
    for (const Step& step : scene.start) steps.push_back(&step);
    for (std::size_t i = keys_done; i < scene.keys.size(); ++i) steps.push_back(&scene.keys[i]);
    for (const Step* step : steps) {
      calc.con.script.push_back(step->key);
      if (step->key == keys::paste) calc.con.pastes.push_back(step->paste);
    }

    Watch watch(calc);
    const auto take = [&](std::size_t read) {
      moments.push_back(watch.now());
      // Once a difference is told, later moments are recorded but no longer compared. The index
      // runs over all moments of all runs.
      if (expected == nullptr || difference == nullptr || !difference->empty()) return;
      const std::size_t index = moments.size() - 1;
      const Moment* recorded = index < expected->size() ? &(*expected)[index] : nullptr;
      if (recorded != nullptr && *recorded == moments.back()) return;
      const Place place{run, read, scene.start.size(), keys_done, scene.keys.size()};
      *difference = difference_report(scene, place, steps, calc, recorded, moments.back());
    };
    // Called with the index of the key about to be read: the moment is taken first, showing the
    // screen after the previous key, and only then does the step's event happen, just before its
    // key.
    calc.con.before_key = [&](std::size_t k) {
      take(k);
      take_effect(*steps[k], calc);
    };
    calc.run();
    // The moment after the program ends, whether or not keys remain.
    take(calc.con.next_key);

    const std::size_t read = calc.con.next_key;
    // A run that ends inside its start keys reads no scene key, so another start would repeat it
    // without end.
    if (read <= scene.start.size() && keys_done < scene.keys.size()) {
      if (difference != nullptr && difference->empty()) {
        *difference = "Scene \"" + scene.name + "\": the program ended within its start keys.";
      }
      break;
    }
    // Only scene keys read in this run advance the count; the start keys are typed again next run.
    keys_done += read - scene.start.size();
    // Reset before rereading, so a file removed or blocked during the run is not carried on.
    colour_file.reset();
    if (std::filesystem::is_regular_file(colour_file_name))
      colour_file = read_file(colour_file_name);
  }
  // The program ended before giving every recorded moment.
  if (expected != nullptr && difference != nullptr && difference->empty() &&
      moments.size() < expected->size()) {
    *difference = "Scene \"" + scene.name + "\": the recording has " +
                  std::to_string(expected->size()) + " moments, the program gave only " +
                  std::to_string(moments.size()) + ".";
  }
  return moments;
}

std::string recording_text(const Scene& scene, const std::vector<Moment>& moments) {
  std::string out =
      "# What the calculator showed and sent in the scene \"" + scene.name +
      "\", moment by moment\n"
      "# (each start-up and each key read). Made by tests/app/recording_test.cpp; to record it "
      "anew:\n"
      "#   QUELBEX_RECORD=1 build/tests/quelbex_tests --gtest_filter='Recording.*'\n"
      "# A line lists the parts that changed since the line before, \"=\" when none did:\n"
      "# s screen, c cursor (row,column; h when hidden), t tones, p printer, j journal,\n"
      "# f colour file (none, blocked, or a digest). Digests: FNV-1a 64, halves folded.\n";
  out += "keys " + std::to_string(scene.keys.size()) + " " + script_digest(scene) + "\n";
  const Moment* before = nullptr;
  for (const Moment& moment : moments) {
    std::string line;
    for (std::size_t part = 0; part < part_count; ++part) {
      // The first moment lists all six parts; later lines only the parts that changed, and "="
      // when none did.
      if (before != nullptr && (*before)[part] == moment[part]) continue;
      if (!line.empty()) line += ' ';
      line += part_letters[part];
      line += moment[part];
    }
    out += line.empty() ? "=" : line;
    out += '\n';
    before = &moment;
  }
  return out;
}

// Each line updates `current` with the parts it names, and the other parts carry over from the
// line before. A line starting "keys " holds the count, which is skipped, and the script digest.
// Returns nullopt for a part letter it does not know, or when no keys line was found.
std::optional<StoredRecording> read_recording(std::string_view text) {
  StoredRecording stored;
  std::istringstream in{std::string(text)};
  std::string line;
  Moment current;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string word;
    if (line.rfind("keys ", 0) == 0) {
      // The first two words, "keys" and the count, are read into `word` and dropped.
      words >> word >> word >> stored.script_digest;
      continue;
    }
    while (words >> word) {
      if (word == "=") continue;
      const std::string_view letters = part_letters;
      const auto part = letters.find(word[0]);
      if (part == std::string_view::npos) return std::nullopt;
      current[part] = word.substr(1);
    }
    stored.moments.push_back(current);
  }
  if (stored.script_digest.empty()) return std::nullopt;
  return stored;
}

}  // namespace quelbex::testing
