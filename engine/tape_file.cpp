#include "engine/tape_file.h"

#include <array>
#include <charconv>
#include <deque>
#include <memory>
#include <optional>

#include "console/console.h"
#include "engine/limits.h"
#include "engine/machine.h"
#include "engine/number_text.h"
#include "engine/operations.h"
#include "engine/printout.h"

namespace quelbex {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr std::array<std::string_view, 5> header_fields = {"line", "code", "amount", "decimals",
                                                           "shown"};
constexpr int most_decimals = 12;

void append_number(std::string& out, int n) {
  char digits[16];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, n);
  if (error == std::errc{}) out.append(digits, end);
}

// A field as RFC 4180 writes it: in quotes, its own quotes doubled, when it holds a comma, a
// quote or a line end.
void append_field(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Splits CSV text into rows of fields as RFC 4180 has them: fields apart at commas, rows at LF or
// CR LF, a field in quotes holding commas, line ends and doubled quotes as its text. The fields
// are views of the text, but for one whose quotes are doubled, which the rows keep until the next.
class CsvRows {
 public:
  explicit CsvRows(std::string_view text) : rest_(text) {}

  bool at_end() const { return rest_.empty(); }

  // The fields of the next row. False when a field in quotes is not closed, or something other
  // than a comma or the line end follows its closing quote.
  bool next(std::vector<std::string_view>& fields) {
    fields.clear();
    unquoted_.clear();
    for (;;) {
      if (rest_.starts_with('"')) {
        if (!take_quoted(fields)) return false;
      } else {
        take_plain(fields);
      }
      if (rest_.empty()) return true;
      const char end = rest_.front();
      rest_.remove_prefix(1);
      if (end == '\n') return true;
    }
  }

 private:
  void take_plain(std::vector<std::string_view>& fields) {
    std::size_t end = 0;
    while (end < rest_.size() && rest_[end] != ',' && rest_[end] != '\n') ++end;
    std::string_view field = rest_.substr(0, end);
    rest_.remove_prefix(end);
    // The CR of a CR LF line end is no part of the field.
    if (field.ends_with('\r') && (rest_.empty() || rest_.front() == '\n')) field.remove_suffix(1);
    fields.push_back(field);
  }

  bool take_quoted(std::vector<std::string_view>& fields) {
    rest_.remove_prefix(1);
    std::size_t quote = rest_.find('"');
    if (quote == std::string_view::npos) return false;
    if (rest_.substr(quote).starts_with("\"\"")) {
      // A doubled quote is one quote of the text: the field is copied without the doubles.
      std::string& field = unquoted_.emplace_back();
      for (;;) {
        if (quote == std::string_view::npos) return false;
        field.append(rest_.substr(0, quote));
        rest_.remove_prefix(quote + 1);
        if (!rest_.starts_with('"')) break;
        field += '"';
        rest_.remove_prefix(1);
        quote = rest_.find('"');
      }
      fields.push_back(field);
    } else {
      fields.push_back(rest_.substr(0, quote));
      rest_.remove_prefix(quote + 1);
    }
    if (rest_.starts_with("\r\n")) rest_.remove_prefix(1);
    return rest_.empty() || rest_.front() == ',' || rest_.front() == '\n';
  }

  std::string_view rest_;
  std::deque<std::string> unquoted_;  // deque: the views of earlier fields stay valid
};

// A field in a message: in quotes, control characters shown as "?", a long one cut short.
std::string quoted(std::string_view field) {
  constexpr std::size_t most_shown = 24;
  std::string out = "\"";
  for (const char c : field.substr(0, most_shown)) out += (c >= 0 && c < ' ') || c == 127 ? '?' : c;
  if (field.size() > most_shown) out += "...";
  return out + "\"";
}

// The decimals of a row: 0 to 12, written as plain digits.
std::optional<int> read_decimals(std::string_view text) {
  int decimals = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), decimals);
  if (text.empty() || text.front() == '-' || error != std::errc{} ||
      end != text.data() + text.size() || decimals > most_decimals) {
    return std::nullopt;
  }
  return decimals;
}

TapeReading no_tape(int row, const std::string& what) {
  return {{}, "row " + std::to_string(row) + " " + what, row};
}

// The row of a tape file that holds a tape line: the header is row 1.
int row_of_line(int line) {
  return line + 1;
}

// Reads the rows after the header into lines, each checked on its own and against the line
// before it.
TapeReading read_rows(CsvRows& rows) {
  TapeReading reading;
  std::vector<std::string_view> fields;
  TapeCode previous = TapeCode::amount;
  bool total_since_grand_total = false;
  for (int line = 1; !rows.at_end(); ++line) {
    const int row = row_of_line(line);
    if (line > tape_capacity) return no_tape(row, "is one more than the 1000 lines a tape holds");
    if (!rows.next(fields)) return no_tape(row, "has a field whose quotes are not closed");
    if (fields.size() != header_fields.size()) {
      const std::string count = std::to_string(fields.size());
      return no_tape(row, "has " + count + (fields.size() == 1 ? " field" : " fields") + ", not 5");
    }
    if (fields[0] != std::to_string(line)) {
      return no_tape(row, "has the line number " + quoted(fields[0]) + " where " +
                              std::to_string(line) + " belongs");
    }
    const std::optional<TapeCode> code = code_named(fields[1]);
    if (!code) return no_tape(row, "has the code " + quoted(fields[1]) + ", which no line has");
    const std::optional<double> amount = read_decimal(fields[2]);
    if (!amount) {
      return no_tape(row, "has the amount " + quoted(fields[2]) + ", which is not a plain decimal");
    }
    if (integer_digits_of_sum(*amount) > most_integer_digits) {
      return no_tape(
          row, "has the amount " + quoted(fields[2]) + ", which has more than 13 integer digits");
    }
    const std::optional<int> decimals = read_decimals(fields[3]);
    if (!decimals) {
      return no_tape(row, "has the decimals " + quoted(fields[3]) + ", which are not 0 to 12");
    }
    // A total always takes its sub-total first, and a grand total needs a total to hold.
    if (*code == TapeCode::total && previous != TapeCode::subtotal) {
      return no_tape(row, "has a TOT line that does not follow a SUB line");
    }
    if (*code == TapeCode::total) total_since_grand_total = true;
    if (*code == TapeCode::grand_total) {
      if (!total_since_grand_total) {
        return no_tape(row, "has a GT line with no TOT line since the GT line before it");
      }
      total_since_grand_total = false;
    }
    previous = *code;
    // A zero is plain: "-0" reads back as 0.
    reading.lines.push_back({*amount == 0 ? 0.0 : *amount, *code, *decimals});
  }
  return reading;
}

}  // namespace

std::string tape_file_text(const Machine& m) {
  std::string text;
  text.reserve(tape_file_header.size() + 1 + static_cast<std::size_t>(m.tape_count) * 48);
  text += tape_file_header;
  text += '\n';
  int group = 1;  // the first line of the total group of the line being written
  for (int line = 1; line <= m.tape_count; ++line) {
    const TapeCode code = m.tape_code[line];
    append_number(text, line);
    text += ',';
    append_field(text, code_name(code));
    text += ',';
    text += plain_text(m.tape_value[line]).view();
    text += ',';
    append_number(text, line_decimals(m, line, group));
    text += ',';
    append_field(text, printed_line(m, line, group).shown());
    text += '\n';
    if (code == TapeCode::total) group = line + 1;
  }
  return text;
}

void save_tape_file(Machine& m, Console& con) {
  if (!m.tape_changed) return;
  m.tape_changed = false;
  if (con.keeps_tape_file()) con.write_tape_file(tape_file_text(m));
}

TapeReading read_tape_file(std::string_view text) {
  if (text.size() > most_tape_file_bytes) {
    return {{}, "it is larger than 4 MiB, far more than a tape of 1000 lines takes", 0};
  }
  if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
  if (text.empty()) return {};

  CsvRows rows(text);
  std::vector<std::string_view> fields;
  if (!rows.next(fields) ||
      !std::equal(fields.begin(), fields.end(), header_fields.begin(), header_fields.end())) {
    return no_tape(1, "is not the header " + std::string(tape_file_header));
  }
  TapeReading reading = read_rows(rows);
  if (!reading.is_tape()) return reading;

  // The sub-totals, totals and grand totals are worked out again from the amounts, as keying
  // them would have, and must fit the value fields as well.
  const auto machine = std::make_unique<Machine>();
  load_tape(*machine, reading.lines);
  for (int line = 1; line <= machine->tape_count; ++line) {
    const TapeCode code = machine->tape_code[line];
    const double value = machine->tape_value[line];
    if ((code == TapeCode::subtotal || code == TapeCode::total || code == TapeCode::grand_total) &&
        integer_digits_of_sum(value) > most_integer_digits) {
      return no_tape(row_of_line(line), "has a " + std::string(code_name(code)) +
                                            " line that comes to " +
                                            std::string(plain_text(value).view()) +
                                            ", which has more than 13 integer digits");
    }
  }
  return reading;
}

}  // namespace quelbex
