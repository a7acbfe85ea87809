#!/usr/bin/env bash
# Reference lines and the grand total in a real terminal: 1001 # 5 + T (yes) G shows the "#" line,
# a total of 5 and a GT of 5, on the screen, on paper and in the journal; a correction of the
# amount changes the GT line with the total. The item count: K 5 + 7 + T (yes) shows NO. 2, SUB 12
# and TOT 12, and --item-count starts with it on. Usage: grand_total.sh path/to/quelbex
set -euo pipefail
source "$(dirname "$0")/lib.sh" grand_total "${1:-build/quelbex}"

cd "$work"
tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "env LANG=C.UTF-8 LC_ALL=C.UTF-8 QUELBEX_PRINTER='$work/printer' '$binary'"
wait_for "Q U E L B E X" || fail "the face does not appear"

tm send-keys -t "$session" -l "1001#"
settle
expect_row 5 "│#                1001 │" "# writes the reference line, its digits together"
expect_row 16 "│                0 │" "the reference is not added"
tm send-keys -t "$session" -l "5+T"
settle
tm send-keys -t "$session" y
settle
tm send-keys -t "$session" G
settle
expect_row 4 "┤TOT                 5 ├" "the total of 5"
expect_row 5 "│GT                  5 │" "G writes the grand total of 5"
tm send-keys -t "$session" Up
settle
expect_row 2 "╡#                1001 ╞" "the reference line is in the group just totalled"
tm send-keys -t "$session" End
settle

tm send-keys -t "$session" P
settle
printf '%s\r\n' "#                  1001 " "                      5 " " " "SUB                   5 " " " \
  "TOT                   5 " " " "GT                    5 " >"$work/expected"
cmp -s "$work/printer" "$work/expected" || fail "the printout: $(cat -A "$work/printer")"
journal=$(find "$work/state" -name 'tape-*.txt')
tail -n +2 "$journal" | cmp -s - <(tr -d '\r' <"$work/expected") ||
  fail "the journal, as printed with plain line ends: $(cat "$journal")"

tm send-keys -t "$session" F9
settle
tm send-keys -t "$session" Up Up
settle
tm send-keys -t "$session" -l "7.5+"
settle
tm send-keys -t "$session" Escape
settle
expect_row 4 "┤TOT               7.5 ├" "the corrected total"
expect_row 5 "│GT                7.5 │" "and the grand total with it"

# The item count: K, then the NO. line before SUB on the screen, on paper and in the journal.
tm kill-server
sleep 0.1
rm -f "$work/printer"
tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "env LANG=C.UTF-8 LC_ALL=C.UTF-8 QUELBEX_PRINTER='$work/printer' '$binary'"
wait_for "Q U E L B E X" || fail "the face does not appear for the item count"
face_before=$(screen | sed 5d)  # the clock's row aside
tm send-keys -t "$session" K
settle
[ "$(screen | sed 5d)" = "$face_before" ] || fail "K changes the face"
tm send-keys -t "$session" -l "5+7+T"
settle
tm send-keys -t "$session" y
settle
expect_row 3 "│NO.                 2 │" "K 5 + 7 + T y writes NO. 2"
expect_row 4 "┤SUB                12 ├" "then SUB 12"
expect_row 5 "│TOT                12 │" "and TOT 12"
tm send-keys -t "$session" P
settle
printf '%s\r\n' "                      5 " "                      7 " "NO.                   2 " " " \
  "SUB                  12 " " " "TOT                  12 " " " >"$work/expected"
cmp -s "$work/printer" "$work/expected" || fail "the printout with NO.: $(cat -A "$work/printer")"
grep -qxF "NO.                   2 " "$work"/state/quelbex/tape-*.txt ||
  fail "the journal keeps the NO. line"

"$binary" --item-count --version | grep -qE '^quelbex [0-9]' || fail "--item-count --version"
tm kill-server
sleep 0.1
tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "env LANG=C.UTF-8 LC_ALL=C.UTF-8 '$binary' --add-mode --item-count"
wait_for "Q U E L B E X" || fail "the face does not appear with --item-count"
tm send-keys -t "$session" -l "500+S"
settle
expect_row 3 "│                 5.00 │" "--item-count beside --add-mode"
expect_row 4 "┤NO.                 1 ├" "--item-count starts with the count on"

echo "grand_total: all checks passed"
