#include "engine/operations.h"

#include <array>
#include <cstddef>

namespace quelbex {

OperationCodes operation_codes(int op) {
  // By pending operation: none, multiply, divide, power, percent, then the functions.
  static constexpr std::array<OperationCodes, 10> codes{{
      {' ', ' ', ' '},
      {'A', 'B', 'C'},
      {'D', 'E', 'F'},
      {'I', 'J', 'K'},
      {'X', 'Y', 'Z'},
      {'G', ' ', 'H'},
      {'N', ' ', 'O'},
      {'P', ' ', 'Q'},
      {'R', ' ', 'U'},
      {'V', ' ', 'W'},
  }};
  return op > 0 && op < static_cast<int>(codes.size()) ? codes[static_cast<std::size_t>(op)]
                                                       : codes[0];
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

}  // namespace quelbex
