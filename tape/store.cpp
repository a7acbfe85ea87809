/*
 * Appends lines to the machine's tape arrays, gives each line code its three-character label, and
 * starts a new group of lines when a total closes one. A line's index is tape_count after the
 * increment, so the first line goes to index 1. Lines coded SUB, TOT or blank take their decimals
 * from their group's entry in group_decimals, which is kept at the index of the group's first
 * line.
 */
#include "tape/store.h"

#include "engine/machine.h"

namespace quelbex {

namespace {

bool shows_group_decimals(char code) {
  return code == ' ' || code == 'S' || code == 'T';
}

}  // namespace

void append_tape_line(Machine& m, double value, char code, int decimals) {
  // The guards of the key loop keep room for every line; this only protects the arrays should a
  // caller ever forget them.
  if (m.tape_count >= tape_capacity) return;

  ++m.tape_count;
  const int line = m.tape_count;
  m.tape_value[line] = value;
  m.tape_decimals[line] = shows_group_decimals(code) ? m.group_decimals[m.group_start] : decimals;
  if (code == ' ') return;  // the reset left the code blank
  m.tape_code[line] = code;
}

std::string_view tape_line_text(char code) {
  switch (code) {
    case 'S':
      return "SUB";
    case 'T':
      return "TOT";
    case 'A':
      return "MU ";
    case 'B':
      return "MU*";
    case 'C':
      return "MU=";
    case 'D':
      return "DI ";
    case 'E':
      return "DI/";
    case 'F':
      return "DI=";
    case 'I':
      return "EX ";
    case 'J':
      return "EX*";
    case 'K':
      return "EX=";
    case 'X':
      return "%  ";
    case 'Y':
      return "%OF";
    case 'Z':
      return "% =";
    case 'G':
      return "SQ ";
    case 'H':
      return "SQ=";
    case 'N':
      return "CO ";
    case 'O':
      return "CO=";
    case 'P':
      return "SI ";
    case 'Q':
      return "SI=";
    case 'R':
      return "TN ";
    case 'U':
      return "TN=";
    case 'V':
      return "AR ";
    case 'W':
      return "AR=";
    default:
      return "   ";
  }
}

int line_decimals(const Machine& m, int line, int group) {
  const char code = m.tape_code[line];
  if (shows_group_decimals(code)) return m.group_decimals[group];
  return m.tape_decimals[line];
}

void close_total_group(Machine& m) {
  m.previous_group_start = m.group_start;
  m.group_start = m.tape_count + 1;
  m.group_decimals[m.group_start] = 0;
  m.previous_running_digits = m.running_digits;
  m.running_decimals = 0;
  m.running_digits = 0;
}

}  // namespace quelbex
