#!/usr/bin/env bash
# Tax and rounding in a real terminal: 8.25 Alt-V 100 V writes TX 100.00, TAX 8.25, TX+ 108.25
# and leaves 108.25 in the entry; the next start still has the rate; Alt-R twice and 2 / 3 =
# give 0.666666 with DN under the clock; a settings file that cannot be read is left as it is,
# and the calculator says why as it ends.
# Usage: tax.sh path/to/quelbex
set -euo pipefail
source "$(dirname "$0")/lib.sh" tax "${1:-build/quelbex}"

settings="$XDG_CONFIG_HOME/quelbex/settings"
start() {  # start [VAR=VALUE...]: a fresh 80x25 window, the face drawn; stderr kept in $work/err
  tm kill-server 2>/dev/null || true
  sleep 0.1
  tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$work' && env LANG=C.UTF-8 LC_ALL=C.UTF-8 $* '$binary' 2>'$work/err'; echo EXIT=\$?; sleep 60"
  wait_for "Q U E L B E X" || fail "the face does not appear"
}
leave() {
  keys Escape
  keys y
  wait_for "EXIT=0" || fail "Esc Y does not end the program"
}

start
tm send-keys -t "$session" -l "8.25"
keys M-v
tm send-keys -t "$session" -l "100V"
settle
expect_row 2 "╡RT%              8.25 ╞" "Alt-V writes the rate"
expect_row 3 "│TX             100.00 │" "the amount at two decimals"
expect_row 4 "┤TAX              8.25 ├" "the tax"
expect_row 5 "│TX+            108.25 │" "the amount with tax"
expect_row 7 "│             108.25   │" "the amount with tax in the entry"
[ "$(cat "$settings")" = $'tax-rate = 8.25\nrounding = 5/4' ] || fail "settings: $(cat "$settings")"
[ "$(stat -c %a "$XDG_CONFIG_HOME/quelbex") $(stat -c %a "$settings")" = "700 600" ] ||
  fail "the settings folder and file are not private"
grep -qF "TX+              108.25" "$work"/state/quelbex/tape-*.txt || fail "the journal's TX+ line"
leave

# The next start has the rate: Alt-V with nothing keyed writes it; U takes the tax back out.
start
keys M-v
tm send-keys -t "$session" -l "108.25U"
settle
expect_row 2 "╡RT%              8.25 ╞" "the next start still has the rate"
expect_row 5 "│TX-            100.00 │" "U takes the tax out"

# Alt-R twice is down: 2 / 3 = is 0.666666, and DN stands under the clock in the outline colours.
keys M-r
expect_row 7 "║ UP " "Alt-R once shows UP"
keys M-r
tm send-keys -t "$session" -l "2/3="
settle
expect_row 5 "│DI=          0.666666 │" "2 / 3 rounded down"
expect_row 7 "║ DN                  │           0.666666   │" "DN, and the result in the entry"
# No colour change between the frame and DN: both in the outline colours.
tm capture-pane -p -e -t "$session" | sed -n 7p | grep -q '^║ DN ' || fail "DN is not in the outline colours"
# xterm's eight-bit meta: ò is Alt-R, back at 5/4 with the face as it was there.
tm send-keys -t "$session" -l "ò"
expect_row 7 "║                     │" "ò steps back to 5/4"
grep -qx "rounding = 5/4" "$settings" || fail "the rounding kept: $(cat "$settings")"
leave
[ ! -s "$work/err" ] || fail "stderr: $(cat "$work/err")"

# A settings file that cannot be read: ignored, never written, and why on stderr at the end.
mkdir -p "$work/other/quelbex"
printf 'tax-rate = 100\n' >"$work/other/quelbex/settings"
start XDG_CONFIG_HOME="$work/other"
tm send-keys -t "$session" -l "5"
keys M-v
keys M-r
tm send-keys -t "$session" -l "100V"
settle
expect_row 5 "│TX+            105.00 │" "the rate set for the run"
leave
[ "$(cat "$work/other/quelbex/settings")" = "tax-rate = 100" ] || fail "the unreadable file was written"
grep -qx "quelbex: the settings in $work/other/quelbex/settings were not read, and are left as they are: line 1: the tax-rate is not a plain decimal from 0.0001 to 99.9999 with at most four decimals" \
  "$work/err" || fail "stderr: $(cat "$work/err")"
echo "tax: passed"
