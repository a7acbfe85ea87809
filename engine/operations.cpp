#include "engine/operations.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace quelbex {

namespace {

// The codes of the lines that stand alone, as TapeCode names them.
constexpr char amount = static_cast<char>(TapeCode::amount);
constexpr char subtotal = static_cast<char>(TapeCode::subtotal);
constexpr char total = static_cast<char>(TapeCode::total);
constexpr char reference = static_cast<char>(TapeCode::reference);
constexpr char grand_total = static_cast<char>(TapeCode::grand_total);
constexpr char tax_rate = static_cast<char>(TapeCode::tax_rate);

// Whose decimals a line is shown with: those of its total group, which grow as the group gains
// decimals, or its own, as it was made.
enum class Decimals { group, own };
constexpr Decimals group = Decimals::group;
constexpr Decimals own = Decimals::own;

// How a line's value is written: an amount or a result in thousands, a reference (an invoice
// number, a date) with its digits together.
constexpr Grouping thousands = Grouping::thousands;
constexpr Grouping plain = Grouping::none;

// What records tape lines (an operation, or none for the lines that stand alone), the key that
// does (for an amount, + among others), whose decimals they show, how their digits are grouped,
// and the code and label of each line in the order they are recorded: first operand, second
// operand, result. A label is empty where no line is recorded; a function's second operand,
// which it never records, has the code of an amount.
struct Row {
  Operation operation;
  std::string_view key;
  Decimals decimals;
  Grouping grouping;
  std::array<char, 3> codes;
  std::array<std::string_view, 3> labels;
};

// Every kind of tape line. A new kind of line is a row here, and a name in TapeCode when code
// records it or tells it apart.
// clang-format off
constexpr Row table[] = {
//   what records the lines  key  decimals digits     codes                labels
    {Operation::none,        "+", group,   thousands, {amount},            {"   "}},
    {Operation::none,        "S", group,   thousands, {subtotal},          {"SUB"}},
    {Operation::none,        "T", group,   thousands, {total},             {"TOT"}},
    {Operation::none,        "#", own,     plain,     {reference},         {"#  "}},
    {Operation::none,        "G", own,     thousands, {grand_total},       {"GT "}},
    {Operation::multiply,    "*", own,     thousands, {'A', 'B', 'C'},     {"MU ", "MU*", "MU="}},
    {Operation::divide,      "/", own,     thousands, {'D', 'E', 'F'},     {"DI ", "DI/", "DI="}},
    {Operation::power,       "X", own,     thousands, {'I', 'J', 'K'},     {"EX ", "EX*", "EX="}},
    {Operation::percent,     "%", own,     thousands, {'X', 'Y', 'Z'},     {"%  ", "%OF", "% ="}},
    {Operation::square_root, "Q", own,     thousands, {'G', amount, 'H'},  {"SQ ", "",    "SQ="}},
    {Operation::cosine,      "O", own,     thousands, {'N', amount, 'O'},  {"CO ", "",    "CO="}},
    {Operation::sine,        "I", own,     thousands, {'P', amount, 'Q'},  {"SI ", "",    "SI="}},
    {Operation::tangent,     "N", own,     thousands, {'R', amount, 'U'},  {"TN ", "",    "TN="}},
    {Operation::arctangent,  "R", own,     thousands, {'V', amount, 'W'},  {"AR ", "",    "AR="}},
    // Tax: the amount, the tax and the amount with tax (V) or without (U); the rate they use.
    {Operation::tax_plus,    "V", own,     thousands, {'t', 'x', 'p'},     {"TX ", "TAX", "TX+"}},
    {Operation::tax_minus,   "U", own,     thousands, {'t', 'x', 'm'},     {"TX ", "TAX", "TX-"}},
    {Operation::none,    "Alt-V", own,     thousands, {tax_rate},          {"RT%"}},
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

}  // namespace

bool waits_for_second_operand(Operation op) {
  // An operation with a second operand records it: its line has a label. Tax works its second
  // line, the tax, out for itself.
  if (op == Operation::tax_plus || op == Operation::tax_minus) return false;
  const Row* row = row_of_operation(op);
  return row != nullptr && !row->labels[1].empty();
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

bool lines_up_on_group_decimals(TapeCode code) {
  const Found found = find_code(code);
  return found.row != nullptr && found.row->decimals == Decimals::group;
}

Grouping value_grouping(TapeCode code) {
  const Found found = find_code(code);
  return found.row != nullptr ? found.row->grouping : Grouping::thousands;
}

}  // namespace quelbex
