#include "commands/tax.h"

#include <algorithm>

#include "commands/chain.h"
#include "console/console.h"
#include "engine/entry.h"
#include "engine/machine.h"
#include "engine/operations.h"
#include "engine/rounding.h"
#include "engine/settings.h"
#include "screen/boxes.h"
#include "screen/entry_field.h"
#include "screen/tape_window.h"

namespace quelbex {

namespace {

// Tax needs a rate, a figure to work on and decimal mode.
bool tax_refused(const Machine& m) {
  return m.hex_mode == 1 || !m.settings.tax_rate || entry_figure(m).empty();
}

// The three lines of a tax, at the amount's decimals.
struct TaxLines {
  double amount;
  double tax;
  double result;
  int decimals;
};

// The amount V and U work on: as "+" takes it, at its decimals but at least two, as money has.
EntryAmount taxed_amount(const Machine& m) {
  const EntryAmount amount = entry_amount(m);
  return {amount.value, std::max(amount.decimals, 2)};
}

// A sum or difference of figures of d decimals has d decimals: cutting it takes off only the
// noise of binary arithmetic.
double exact(double v, int d) {
  return round_to_decimals(v, d, Rounding::five_four);
}

// Writes the amount and the tax, then records the result as an operation records its own.
void record_tax(Machine& m, Console& con, Operation op, const TaxLines& lines) {
  const OperationCodes codes = operation_codes(op);
  record_tape_line(m, con, lines.amount, codes.first, lines.decimals);
  record_tape_line(m, con, lines.tax, codes.second, lines.decimals);
  m.pending_op = op;
  m.result_value = lines.result;
  record_cut_result(m, con, lines.decimals);
}

void record_rate_line(Machine& m, Console& con, const TaxRate& rate) {
  record_tape_line(m, con, rate.percent, TapeCode::tax_rate, rate.decimals);
  finish_operation(m, con);
}

}  // namespace

void add_tax(Machine& m, Console& con) {
  if (tax_refused(m)) return error_beep(con);
  if (!tape_has_room_for_operation(m, con)) return;
  const auto [amount, d] = taxed_amount(m);
  const Rounding rounding = m.settings.rounding;
  const double tax = round_to_decimals(
      to_fifteen_digits(amount * m.settings.tax_rate->percent / 100), d, rounding);
  record_tax(m, con, Operation::tax_plus, {amount, tax, exact(amount + tax, d), d});
}

void take_out_tax(Machine& m, Console& con) {
  if (tax_refused(m)) return error_beep(con);
  if (!tape_has_room_for_operation(m, con)) return;
  const auto [amount, d] = taxed_amount(m);
  const Rounding rounding = m.settings.rounding;
  const double without = round_to_decimals(
      to_fifteen_digits(amount * 100 / (100 + m.settings.tax_rate->percent)), d, rounding);
  record_tax(m, con, Operation::tax_minus, {amount, exact(amount - without, d), without, d});
}

void set_tax_rate(Machine& m, Console& con) {
  if (m.hex_mode == 1) return error_beep(con);
  if (entry_figure(m).empty()) {
    if (!m.settings.tax_rate) return error_beep(con);
    return record_rate_line(m, con, *m.settings.tax_rate);
  }
  const EntryAmount keyed = entry_as_keyed(m);
  const TaxRate rate{keyed.value, keyed.decimals};
  if (!tax_rate_allowed(rate)) return error_beep(con);
  if (m.settings.tax_rate != rate) {
    m.settings.tax_rate = rate;
    save_settings(m.settings, m.settings_file);
  }
  record_rate_line(m, con, rate);
}

}  // namespace quelbex
