#!/usr/bin/env bash
# The tape editor in a real terminal: 10, 20 and 30 added, F9, 25 + corrects 20 and the total
# becomes 65; the bar's colours, the cursor, and the window after Esc; then a correction in a
# group just closed by a total, and one before a sub-total. Usage: editor.sh path/to/quelbex
set -euo pipefail
source "$(dirname "$0")/lib.sh" editor "${1:-build/quelbex}"

coloured_row() { tm capture-pane -p -e -t "$session" | sed -n "${1}p"; }

cd "$work"
tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 "env LANG=C.UTF-8 LC_ALL=C.UTF-8 '$binary'"
wait_for "Q U E L B E X" || fail "the face does not appear"

tm send-keys -t "$session" -l "10+20+30+"
settle
tm send-keys -t "$session" F9
settle
expect_row 13 "║ MOVE VALUE TO BE CHANGED UNDER HIGHLIGHTER BAR ║" "F9 opens the edit box"
expect_row 14 "║ USING ↑↓ KEYS. ENTER NEW NUMBER THEN PRESS '+' ║" "the arrows of the help"
expect_row 4 "┤                   20 ├" "the bar holds the line before the newest"
coloured_row 4 | grep -qF $'\e[30m\e[43m┤                   20 ├' ||
  fail "the bar is black on the display colour"
[ "$(tm display -p -t "$session" '#{cursor_x},#{cursor_y},#{cursor_flag}')" = "41,6,1" ] ||
  fail "the cursor waits on the entry"

tm send-keys -t "$session" -l "25"
settle
expect_row 7 "25   │" "the new number shows in the entry display"
tm send-keys -t "$session" -l "+"
settle
expect_row 4 "┤                   25 ├" "25 replaces 20 on the bar"
expect_row 11 "│               65 │" "the sub-total follows"
expect_row 16 "│               65 │" "the total follows"
expect_row 7 " 0   │" "the new number is emptied"

tm send-keys -t "$session" Escape
settle
row 13 | grep -qF "MOVE VALUE" && fail "Esc closes the edit box"
expect_row 3 "│                   10 │" "the window after Esc"
expect_row 4 "┤                   25 ├" "the window after Esc"
expect_row 5 "│                   30 │" "the window after Esc"
coloured_row 4 | grep -qF $'\e[43m' && fail "the bar's colours stay after Esc"

# A group just closed: the SUB and TOT lines follow a correction, the registers stay at zero.
tm send-keys -t "$session" -l "Ty"
settle
tm send-keys -t "$session" F9
settle
expect_row 4 "┤SUB                65 ├" "right after a total the bar holds the SUB line"
tm send-keys -t "$session" Up Up
settle
tm send-keys -t "$session" -l "0+"
settle
tm send-keys -t "$session" Escape
settle
expect_row 2 "╡                    0 ╞" "the deleted line holds zero"
expect_row 3 "│                   30 │" "the closed group after Esc"
expect_row 4 "┤SUB                40 ├" "the SUB line is corrected"
expect_row 5 "│TOT                40 │" "the TOT line is corrected"
expect_row 16 "│                0 │" "the total display keeps zero"

# A correction before the last SUB line changes that line and the total, not the sub-total display.
tm send-keys -t "$session" -l "2.5+S"
settle
expect_row 11 "│                0 │" "S shows the zero text"
tm send-keys -t "$session" F9
settle
expect_row 4 "┤                  2.5 ├" "the bar holds 2.5"
tm send-keys -t "$session" -l "+"
settle
expect_row 4 "┤                  0.0 ├" "+ with nothing keyed deletes 2.5"
expect_row 5 "│SUB               0.0 │" "the SUB line is corrected"
expect_row 16 "│              0.0 │" "the total is corrected and shown"
expect_row 11 "│                0 │" "the sub-total display stays as S left it"
tm send-keys -t "$session" Escape
settle

echo "editor: all checks passed"
