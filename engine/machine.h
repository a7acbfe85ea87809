#pragma once

#include <array>
#include <string>

#include "console/cell_screen.h"
#include "engine/operations.h"
#include "engine/scheme.h"
#include "engine/settings.h"

namespace quelbex {

inline constexpr int tape_capacity = 1000;
inline constexpr int entry_length = 13;

// What a tape guard hands on to the key loop: the key it was given, or the answer its box got. The
// key loop carries it out as soon as the key's handler has returned.
enum class TapeGuardAnswer { none, total, print, clear, scroll_back, scroll_forward, edit, leave };

// The codes of a tape with no lines: blank amounts throughout.
constexpr std::array<TapeCode, tape_capacity + 1> empty_tape_codes() {
  std::array<TapeCode, tape_capacity + 1> codes{};
  codes.fill(TapeCode::amount);
  return codes;
}

// The one record of the calculator's state. Arrays indexed by tape line count from 1; element 0
// is unused so that line n lives at index n.
struct Machine {
  // The entry register: the number being keyed, right-aligned in 13 characters.
  std::string entry_text = std::string(entry_length, ' ');
  int entry_sign = 1;        // -1 once a minus is keyed for it, or for a negative result
  int entry_has_point = 0;   // 1 once the point is keyed
  int entry_int_digits = 0;  // digits keyed before the point
  int entry_decimals = 0;    // digits keyed after it
  // Set while the entry holds a result that an operation carried in: a finished number, which
  // the operation keys, "+", "-", H and M use and the first figure keyed after it replaces.
  bool entry_finished = false;
  // Set while the entry holds digits keyed one by one in decimal mode, not a result, a number
  // brought back from hexadecimal or a pasted figure: add mode takes such a number, keyed without
  // a point, in cents.
  bool entry_keyed_digits = false;

  // The operation in progress: waiting for its second operand, or its result being recorded.
  Operation pending_op = Operation::none;
  double result_value = 0;

  // The registers shown on the face.
  double subtotal = 0;
  double total = 0;
  double memory_value = 0;
  int memory_decimals = 0;  // the decimals the memory was stored with

  // The total group: the lines since the last total, whose amounts share their decimals.
  int group_start = 1;       // its first line
  int running_decimals = 0;  // the most decimals an amount of it has had
  int running_digits = 0;    // the most integer digits its total has reached
  std::array<int, tape_capacity + 2> group_decimals{};  // each group's decimals, by first line
  int previous_group_start = 1;                         // the group that the last total closed
  int previous_running_digits = 0;  // and the most integer digits its total reached

  // The tape.
  int tape_count = 0;
  std::array<double, tape_capacity + 1> tape_value{};
  std::array<TapeCode, tape_capacity + 1> tape_code = empty_tape_codes();  // position 0 unused
  std::array<int, tape_capacity + 1> tape_decimals{};  // as each line showed them when made
  int subtotal_count = 0;
  std::array<int, tape_capacity + 1> subtotal_lines{};  // where each SUB line stands, in tape order
  int journaled_lines = 0;  // how many lines, from the first, are in the journal
  // Set when a line is appended or changed, or the tape emptied; the tape file is written while
  // it is set, and that clears it.
  bool tape_changed = false;

  // Modes and display flags.
  int hex_mode = 0;      // 1 while numbers are keyed and shown in hexadecimal
  int max_decimals = 6;  // the most decimals the result of an operation keeps
  int review_line = 0;   // while the tape window is scrolled back, the line of its bottom row
  int total_taken = 0;   // 1 from a total until the next ordinary key
  // Add mode, a setting for the whole run: "+", "-", M+, M- and -M take a number keyed without a
  // point in cents.
  bool add_mode = false;
  // The item count, a setting for the whole run: while it is on, S and T write the number of
  // amounts since the last total on a NO. line before their SUB line.
  bool item_count = false;
  // The tax rate and the rounding of results, kept from one run to the next in the settings
  // file.
  Settings settings;
  SettingsFile settings_file;

  // While the tape window is scrolled back: the first line that may come into view, and the
  // window as it was before the first scroll.
  int review_floor = 1;
  AreaImage saved_tape_window;

  // The error selectors, which choose the message of the error box, and the size checks.
  int overflow_total_flag = 0;
  int fraction_exponent_flag = 0;
  int negative_root_flag = 0;
  int divide_by_zero_flag = 0;
  int convert_decimals_flag = 0;  // nothing raises it yet; the error box knows its message
  int check_digits = 0;           // the integer digits of a result
  int check_decimals = 0;         // the decimals it keeps
  int size_exceeded = 0;          // 1 when the last size check failed

  // Colours and the texts drawn with the cell operations.
  ColourScheme colours;
  ConstantTexts texts;

  // The date and clock last drawn; " " forces the next refresh to draw.
  std::string shown_date = " ";
  std::string shown_time = " ";

  // What a tape guard handed on, until the key loop carries it out.
  TapeGuardAnswer tape_guard_answer = TapeGuardAnswer::none;

  // Set when the program is to end; every waiting loop checks it.
  bool program_ended = false;
};

// Empties the entry register: no figure, no point, no sign, no result carried in.
void empty_entry(Machine& m);
// Empties the registers and the tape. Hexadecimal mode, add mode, the item count, the tax rate,
// the rounding, the maximum-decimals setting and the colours stay.
void reset_machine(Machine& m);

}  // namespace quelbex
