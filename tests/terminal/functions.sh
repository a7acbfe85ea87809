#!/usr/bin/env bash
# The chain operations, hexadecimal mode, memory, functions and F10 in a real terminal.
# Usage: functions.sh path/to/quelbex
set -euo pipefail
source "$(dirname "$0")/lib.sh" functions "${1:-build/quelbex}"

type_keys() { tm send-keys -t "$session" -l "$1"; settle; }
press() { tm send-keys -t "$session" "$@"; settle; }
expect_tape() {  # row, label, value as shown (without its sign position), what is checked
  expect_row "$1" "$(printf '%-3s %17s ' "$2" "$3")" "$4"
}
clear_machine() { press F8; press y; }

cd "$work"
tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 "LANG=C.UTF-8 TZ=UTC '$binary'"
settle

type_keys "6*7="
expect_tape 3 "MU" "6" "the first operand"
expect_tape 4 "MU*" "7" "the second operand"
expect_tape 5 "MU=" "42" "the product"
expect_row 7 "           42 " "the product is carried into the entry"
type_keys "+"
expect_row 16 "42 " "+ adds the carried product"

clear_machine
type_keys "1/3="
expect_tape 5 "DI=" "0.333333" "one third at six decimals"
type_keys "L2X10="
expect_tape 5 "EX=" "1,024" "two to the tenth"
type_keys "L2X-3="
expect_tape 5 "EX=" "0.125" "a negative exponent gives the reciprocal"
type_keys "L5/0="
expect_row 13 "CANNOT DIVIDE BY ZERO" "division by zero is refused"
type_keys "x"
row 13 | grep -qF "CANNOT" && fail "any key closes the error box"
expect_tape 5 "DI/" "0" "the operands stay, no result line"

clear_machine
type_keys "255H"
expect_row 7 " HEX             FF " "255 in hexadecimal"
expect_row 22 "│A│  │B│  │C│  │D│  │E│  │F│" "the hexadecimal key caps"
type_keys "M"
expect_row 7 "          255 " "back to decimal"
row 22 | grep -qF "│A│" && fail "the key caps go with hexadecimal mode"

type_keys "L16Q"
expect_tape 5 "SQ=" "4" "the square root of 16"
type_keys "L1I"
expect_tape 5 "SI=" "0.841471" "the sine of one radian"

clear_machine
type_keys "4"
press F1
expect_row 21 "4 " "F1 stores the entry in the memory"
type_keys "3"
press F5
expect_tape 5 "MU=" "12" "F5 multiplies the entry by the memory"

press F10
expect_row 13 "ENTER NEW MAXIMUM DECIMAL POSITIONS (0 THRU 12)" "the F10 box"
type_keys "2"
press Enter
row 13 | grep -qF "ENTER NEW" && fail "Enter closes the F10 box"
type_keys "L1/3="
expect_tape 5 "DI=" "0.33" "results keep the two decimals set"

echo "functions: all checks passed"
