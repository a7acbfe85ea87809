#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tests/support/harness.h"

// The tape as P prints it and as the journal keeps it.
namespace quelbex::testing {

// A tape line: the code text, two blanks, the value right-aligned in its field, the line end.
inline std::string tape_line(std::string_view code, std::string_view shown, std::size_t width,
                             std::string_view end) {
  return std::string(code) + "  " + std::string(width - shown.size(), ' ') + std::string(shown) +
         std::string(end);
}

// A printed tape line, whose value has a field of 19; lines end in CR LF.
inline std::string printed(std::string_view code, std::string_view shown) {
  return tape_line(code, shown, 19, "\r\n");
}
// The same in hexadecimal mode, whose field is the 18-character hexadecimal text.
inline std::string printed_hex(std::string_view code, std::string_view shown) {
  return tape_line(code, shown, 18, "\r\n");
}

// A journal line: as printed, ending in LF.
inline std::string line(std::string_view code, std::string_view shown) {
  return tape_line(code, shown, 19, "\n");
}
inline std::string hex_line(std::string_view code, std::string_view shown) {
  return tape_line(code, shown, 18, "\n");
}

// What P sends for a tape made by these keys, on a printer that never fails.
inline std::string printout_of(std::string_view keys) {
  Calculator calc;
  calc.type(keys).type("P").run();
  return calc.con.printer_port.bytes;
}

}  // namespace quelbex::testing
