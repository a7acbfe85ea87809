#include "engine/operations.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <optional>

namespace quelbex {

namespace {

// The codes of the lines that stand alone, as TapeCode names them.
constexpr char amount = static_cast<char>(TapeCode::amount);
constexpr char subtotal = static_cast<char>(TapeCode::subtotal);
constexpr char total = static_cast<char>(TapeCode::total);
constexpr char reference = static_cast<char>(TapeCode::reference);
constexpr char grand_total = static_cast<char>(TapeCode::grand_total);
constexpr char item_count = static_cast<char>(TapeCode::item_count);
constexpr char tax_rate = static_cast<char>(TapeCode::tax_rate);

// Whether a line's value went into the sub-total and the total.
enum class Sum { added, never };
constexpr Sum added = Sum::added;
constexpr Sum never = Sum::never;

// Whose decimals a line is shown with: those of its total group, which grow as the group gains
// decimals, its own, as it was made, or none at all.
enum class Decimals { group, own, none };
constexpr Decimals group = Decimals::group;
constexpr Decimals own = Decimals::own;
constexpr Decimals none = Decimals::none;

// How a line's value is written: an amount or a result in thousands, a reference (an invoice
// number, a date) or a count with its digits together.
constexpr Grouping thousands = Grouping::thousands;
constexpr Grouping plain = Grouping::none;

// Whether the tape editor may put a new number on a line.
enum class Editor { changes, keeps };
constexpr Editor changes = Editor::changes;
constexpr Editor keeps = Editor::keeps;

// Whether an operation, its first operand recorded, waits for a second one that = completes, or
// records all its lines at once: a function, whose second operand is never recorded, and tax,
// which works out its second line, the tax, for itself.
enum class Second { waits, at_once };
constexpr Second waits = Second::waits;
constexpr Second at_once = Second::at_once;

// What records tape lines (an operation, or none for the lines that stand alone), the key that
// does (for an amount, + among others), whether the operation waits for a second operand,
// whether the lines are added, whose decimals they show, how their digits are grouped, whether
// the editor changes them, and the code and label of each line in the order they are recorded:
// first operand, second operand, result. A label is empty where no line is recorded; a
// function's second operand, which it never records, has the code of an amount. The label
// without its blanks names the line's code in the tape file.
struct Row {
  Operation operation;
  std::string_view key;
  Second second;
  Sum sum;
  Decimals decimals;
  Grouping grouping;
  Editor editor;
  std::array<char, 3> codes;
  std::array<std::string_view, 3> labels;
};

// Every kind of tape line. A new kind of line is a row here, and a name in TapeCode when code
// records it or tells it apart.
// clang-format off
constexpr Row table[] = {
//   what records the lines  key      second   sum    decimals digits     editor   codes               labels
    {Operation::none,        "+",     at_once, added, group,   thousands, changes, {amount},           {"   "}},
    {Operation::none,        "S",     at_once, never, group,   thousands, keeps,   {subtotal},         {"SUB"}},
    {Operation::none,        "T",     at_once, never, group,   thousands, keeps,   {total},            {"TOT"}},
    {Operation::none,        "#",     at_once, never, own,     plain,     changes, {reference},        {"#  "}},
    {Operation::none,        "G",     at_once, never, own,     thousands, keeps,   {grand_total},      {"GT "}},
    {Operation::none,        "K",     at_once, never, none,    plain,     keeps,   {item_count},       {"NO."}},
    {Operation::none,        "Alt-V", at_once, never, own,     thousands, keeps,   {tax_rate},         {"RT%"}},
    {Operation::multiply,    "*",     waits,   never, own,     thousands, keeps,   {'A', 'B', 'C'},    {"MU ", "MU*", "MU="}},
    {Operation::divide,      "/",     waits,   never, own,     thousands, keeps,   {'D', 'E', 'F'},    {"DI ", "DI/", "DI="}},
    {Operation::power,       "X",     waits,   never, own,     thousands, keeps,   {'I', 'J', 'K'},    {"EX ", "EX*", "EX="}},
    {Operation::percent,     "%",     waits,   never, own,     thousands, keeps,   {'X', 'Y', 'Z'},    {"%  ", "%OF", "% ="}},
    {Operation::square_root, "Q",     at_once, never, own,     thousands, keeps,   {'G', amount, 'H'}, {"SQ ", "",    "SQ="}},
    {Operation::cosine,      "O",     at_once, never, own,     thousands, keeps,   {'N', amount, 'O'}, {"CO ", "",    "CO="}},
    {Operation::sine,        "I",     at_once, never, own,     thousands, keeps,   {'P', amount, 'Q'}, {"SI ", "",    "SI="}},
    {Operation::tangent,     "N",     at_once, never, own,     thousands, keeps,   {'R', amount, 'U'}, {"TN ", "",    "TN="}},
    {Operation::arctangent,  "R",     at_once, never, own,     thousands, keeps,   {'V', amount, 'W'}, {"AR ", "",    "AR="}},
    // Tax: the amount, the tax and the amount with tax (V) or without (U).
    {Operation::tax_plus,    "V",     at_once, never, own,     thousands, keeps,   {'t', 'x', 'p'},    {"TX ", "TAX", "TX+"}},
    {Operation::tax_minus,   "U",     at_once, never, own,     thousands, keeps,   {'t', 'x', 'm'},    {"TX ", "TAX", "TX-"}},
};
// clang-format on

const Row* row_of_operation(Operation op) {
  if (op == Operation::none) return nullptr;
  const auto row = std::find_if(std::begin(table), std::end(table),
                                [op](const Row& r) { return r.operation == op; });
  return row != std::end(table) ? row : nullptr;
}

// The row that records a line of the code, and the line's place in it.
struct Found {
  const Row* row = nullptr;
  std::size_t place = 0;
};

// Every line is headed and lined up as it is drawn, so the row of each code is looked up once,
// when the program is built, rather than searched for at every line.
constexpr std::array<Found, 256> rows_by_code = [] {
  std::array<Found, 256> index{};
  for (const Row& row : table) {
    for (std::size_t place = 0; place < row.codes.size(); ++place) {
      Found& found = index[static_cast<unsigned char>(row.codes[place])];
      if (!row.labels[place].empty() && found.row == nullptr) found = {&row, place};
    }
  }
  return index;
}();

Found find_code(TapeCode code) {
  return rows_by_code[static_cast<unsigned char>(code)];
}

// A label without the blanks that pad it to three characters.
constexpr std::string_view without_blanks(std::string_view label) {
  const std::size_t first = label.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return label.substr(first, label.find_last_not_of(' ') - first + 1);
}

// The name of each code in the tape file, worked out once when the program is built: every line
// of a file names one.
struct NamedCode {
  std::string_view name;
  TapeCode code = TapeCode::amount;
};
struct CodeNames {
  std::array<NamedCode, std::size(table) * 3> entries{};
  std::size_t count = 0;
};
// A code that two rows share (the amount and the tax of V and U) is named once.
constexpr CodeNames codes_by_name = [] {
  CodeNames names;
  for (std::size_t code = 0; code < rows_by_code.size(); ++code) {
    const Found& found = rows_by_code[code];
    if (found.row == nullptr) continue;
    names.entries[names.count++] = {without_blanks(found.row->labels[found.place]),
                                    TapeCode{static_cast<char>(code)}};
  }
  return names;
}();

}  // namespace

bool waits_for_second_operand(Operation op) {
  const Row* row = row_of_operation(op);
  return row != nullptr && row->second == Second::waits;
}

OperationCodes operation_codes(Operation op) {
  const Row* row = row_of_operation(op);
  if (row == nullptr) return {TapeCode::amount, TapeCode::amount, TapeCode::amount};
  return {TapeCode{row->codes[0]}, TapeCode{row->codes[1]}, TapeCode{row->codes[2]}};
}

std::string_view tape_line_text(TapeCode code) {
  const Found found = find_code(code);
  return found.row != nullptr ? found.row->labels[found.place] : "   ";
}

bool adds_into_totals(TapeCode code) {
  const Found found = find_code(code);
  return found.row != nullptr && found.row->sum == Sum::added;
}

bool lines_up_on_group_decimals(TapeCode code) {
  const Found found = find_code(code);
  return found.row != nullptr && found.row->decimals == Decimals::group;
}

int decimals_of_line(TapeCode code, int group_decimals, int own_decimals) {
  const Found found = find_code(code);
  if (found.row == nullptr) return own_decimals;
  switch (found.row->decimals) {
    case Decimals::group:
      return group_decimals;
    case Decimals::own:
      return own_decimals;
    case Decimals::none:
      return 0;
  }
  return own_decimals;
}

bool editor_may_change(TapeCode code) {
  const Found found = find_code(code);
  return found.row != nullptr && found.row->editor == Editor::changes;
}

Grouping value_grouping(TapeCode code) {
  const Found found = find_code(code);
  return found.row != nullptr ? found.row->grouping : Grouping::thousands;
}

std::string_view code_name(TapeCode code) {
  return without_blanks(tape_line_text(code));
}

std::optional<TapeCode> code_named(std::string_view name) {
  for (std::size_t k = 0; k < codes_by_name.count; ++k) {
    if (codes_by_name.entries[k].name == name) return codes_by_name.entries[k].code;
  }
  return std::nullopt;
}

}  // namespace quelbex
