#!/usr/bin/env bash
# Add mode in a real terminal: A shows " ADD" left of the entry, 1234 + adds 12.34 and 5 + adds
# 0.05, A again takes it away; --add-mode starts with it on, and twelve digits in cents fit beside
# amounts with two decimals; a reference corrected in it takes the number as keyed.
# Usage: add_mode.sh path/to/quelbex
set -euo pipefail
source "$(dirname "$0")/lib.sh" add_mode "${1:-build/quelbex}"

coloured_row() { tm capture-pane -p -e -t "$session" | sed -n "${1}p"; }
start() {  # start [ARGUMENTS...]: a fresh 80x25 window, the face drawn
  tm kill-server 2>/dev/null || true
  sleep 0.1
  tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$work' && env LANG=C.UTF-8 LC_ALL=C.UTF-8 '$binary' $*"
  wait_for "Q U E L B E X" || fail "the face does not appear"
}

"$binary" --add-mode --version | grep -qE '^quelbex [0-9]' || fail "--add-mode --version"
"$binary" --help --add-mode | grep -q '^usage: quelbex \[--add-mode\]' || fail "--help --add-mode"
status=0
"$binary" --add-mode --bogus 2>"$work/err" >/dev/null || status=$?
[ "$status" -eq 2 ] && grep -q '^usage: quelbex \[--add-mode\]' "$work/err" ||
  fail "--add-mode beside a wrong argument"

start
tm send-keys -t "$session" -l "A1234"
settle
expect_row 7 "│ ADD           1234   │" "A shows ADD; the entry shows the digits as keyed"
coloured_row 7 | grep -qF $'\e[30m\e[43m ADD' || fail "ADD is black on the display colour"
tm send-keys -t "$session" -l "+5+S"
settle
expect_row 3 "│                12.34 │" "1234 + adds 12.34"
expect_row 4 "┤                 0.05 ├" "5 + adds 0.05"
expect_row 5 "│SUB             12.39 │" "the sub-total line"
expect_row 16 "│            12.39 │" "the total"
grep -qF "                  12.34 " "$work"/state/quelbex/tape-*.txt ||
  fail "the journal keeps the amount added"

tm send-keys -t "$session" -l "a12.5+"
settle
expect_row 7 "║                     │                  0   │" "a second A takes ADD away"
expect_row 5 "│                12.50 │" "a keyed point is taken as keyed"

start --add-mode
expect_row 7 "│ ADD              0   │" "--add-mode starts with ADD"
tm send-keys -t "$session" -l "5+"
settle
expect_row 5 "│                 0.05 │" "and in cents"

# Twelve digits in cents fit beside amounts with two decimals: 1.00, then 1,234,567,890.12.
tm send-keys -t "$session" -l "100+123456789012+"
settle
expect_row 5 "│     1,234,567,890.12 │" "twelve digits in cents after 1.00"
expect_row 16 "│ 1,234,567,891.17 │" "and the total"
screen | grep -qF "MAXIMUM ENTRY SIZE EXCEEDED" && fail "the twelfth digit was refused"

# Cents are for amounts: a reference corrected in add mode takes the number as keyed.
start --add-mode
tm send-keys -t "$session" -l "555#100+"
settle
tm send-keys -t "$session" F9
settle
expect_row 4 "┤#                 555 ├" "the bar holds the reference"
tm send-keys -t "$session" -l "777+"
settle
tm send-keys -t "$session" Escape
settle
expect_row 4 "┤#                 777 ├" "the corrected reference, as keyed"
expect_row 5 "│                 1.00 │" "the amount after it, in cents"
grep -qF "CHG                 777   line 1, was 555" "$work"/state/quelbex/tape-*.txt ||
  fail "the journal's CHG line: $(cat "$work"/state/quelbex/tape-*.txt)"
echo "add_mode: passed"
