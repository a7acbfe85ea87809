#!/usr/bin/env bash
# The adding machine in a real terminal: the decimal redraw, the tape guards at 998 and 1000
# lines, and scrolling back, by lines and by pages. Usage: tape.sh path/to/quelbex
set -euo pipefail
source "$(dirname "$0")/lib.sh" tape "${1:-build/quelbex}"

amounts() {  # types "1+" n times, in slices the terminal takes comfortably
  local left=$1 slice
  while ((left > 0)); do
    slice=$((left > 100 ? 100 : left))
    tm send-keys -t "$session" -l "$(printf '1+%.0s' $(seq 1 "$slice"))"
    left=$((left - slice))
    sleep 0.2
  done
  settle
}

cd "$work"
tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 "$binary"
settle

tm send-keys -t "$session" -l "5+2.25+"
settle
expect_row 4 "5.00 " "an amount is redrawn with the group's decimals"
expect_row 5 "2.25 " "the new amount"
expect_row 11 "7.25" "the sub-total"
expect_row 16 "7.25" "the total"

tm send-keys -t "$session" -l "3+4+5+"
tm send-keys -t "$session" Up
settle
expect_row 2 "5.00 " "Up shows the first line of the group"
tm send-keys -t "$session" 9
settle
expect_row 5 "5.00 " "the next key brings back the view"
expect_row 7 "9 " "and then acts"

# Nine lines: 5.00 2.25 3.00 4.00 5.00 9.00 6.00 7.00 8.00.
tm send-keys -t "$session" -l "+6+7+8+"
tm send-keys -t "$session" PPage
settle
expect_row 2 "2.25 " "PgUp goes back four lines"
expect_row 5 "5.00 " "PgUp shows four lines"
tm send-keys -t "$session" Home
settle
expect_row 2 "5.00 " "Home goes back to the first line of the group"
expect_row 3 "2.25 " "Home shows the first four lines"
tm send-keys -t "$session" NPage
settle
expect_row 5 "7.00 " "PgDn goes forward four lines"
tm send-keys -t "$session" End
settle
expect_row 5 "8.00 " "End brings back the newest lines"

tm send-keys -t "$session" F8
settle
tm send-keys -t "$session" y
settle
amounts 998
expect_row 11 "998" "998 amounts are taken"
tm send-keys -t "$session" 5
settle
expect_row 13 "MAXIMUM TAPE ENTRIES REACHED" "the nearly-full box"
tm send-keys -t "$session" t
settle
expect_row 4 "SUB" "the box's T takes the sub-total"
expect_row 5 "TOT" "and the total"
row 13 | grep -qF "MAXIMUM" && fail "the nearly-full box stays"

tm send-keys -t "$session" 7
settle
expect_row 13 "PLEASE PRESS 'F8' TO" "the full box"
tm send-keys -t "$session" t
settle
expect_row 13 "PLEASE PRESS 'F8' TO" "T does nothing in the full box"
tm send-keys -t "$session" F8
settle
row 13 | grep -qF "PLEASE" && fail "F8 closes the full box"
expect_row 16 "0 " "F8 clears the machine"
tm send-keys -t "$session" -l "4+"
settle
expect_row 5 "4 " "the cleared machine adds again"

echo "tape: all checks passed"
