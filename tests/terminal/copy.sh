#!/usr/bin/env bash
# Copying out in a real terminal: with tmux's set-clipboard on, Y puts the figure in the entry and
# W the tape as P prints it (plain line ends, no form feeds) in tmux's buffer, and the screen stays
# as it was; where there is a display, its clipboard program gets the text on its standard input.
# Usage: copy.sh path/to/quelbex
set -uo pipefail
source "$(dirname "$0")/lib.sh" copy "${1:-build/quelbex}"

# The calculator in a fresh 80x25 window of a tmux that takes OSC 52 into its buffers, run under
# the command in $under if any. The display of whoever runs the tests is left out: its clipboard
# is none of theirs.
under=
start() { # start [VAR=VALUE...]
  tm kill-server 2>/dev/null
  sleep 0.1
  rm -f "$work/printer"
  tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$work' && env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 LC_ALL=C.UTF-8 QUELBEX_PRINTER='$work/printer' $* $under '$binary'"
  tm set -s set-clipboard on
  wait_for "Q U E L B E X" || fail "the face does not appear"
}
typed() {
  tm send-keys -t "$session" -l -- "$1"
  settle
}
buffers() { tm list-buffers 2>/dev/null | wc -l; }
# Waits up to 5 s for a new buffer, the newest, to hold exactly the contents of the file.
expect_copied() { # expect_copied FILE WHAT
  for _ in $(seq 50); do
    tm save-buffer "$work/copied" 2>/dev/null && cmp -s "$work/copied" "$1" && return 0
    sleep 0.1
  done
  fail "$2: the buffer holds $(cat -A "$work/copied" 2>/dev/null | head -c 300)"
}
# The screen but the clock's row.
face() { screen | sed 5d; }

start
typed "-1234.5"
before=$(face)
typed "Y"
printf '%s' "-1234.5" >"$work/expected"
expect_copied "$work/expected" "Y copies the keyed figure, the minus in front"
[ "$before" = "$(face)" ] || fail "Y changed the screen"

typed "+12*3="
typed "y"
printf '%s' "36" >"$work/expected"
expect_copied "$work/expected" "Y copies the result carried into the entry"

typed "+"
count=$(buffers)
typed "Y"
sleep 0.5
[ "$(buffers)" = "$count" ] || fail "Y with an empty entry copied something"

# A tape past the first page, with a sub-total and a total: W copies it as P prints it, without
# the form feed; the total stays in view through W.
tm set-buffer -b figures -- "$(seq 1 70 | sed 's/$/.5/')"
tm paste-buffer -p -d -b figures -t "$session"
settle
typed "S"
typed "T"
typed "y"
before=$(face)
typed "W"
typed "P"
for _ in $(seq 50); do [ -s "$work/printer" ] && break; sleep 0.1; done
grep -q $'^\f\r$' "$work/printer" || fail "the printout has no form feed to leave out"
tr -d '\r' <"$work/printer" | grep -v $'^\f$' >"$work/expected"
expect_copied "$work/expected" "W copies the tape as P prints it"
[ "$before" = "$(face)" ] || fail "W or P changed the screen"
expect_row 5 "TOT" "the total stays in view"

# With a display, its clipboard program gets the text too, on its standard input.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$*" >"%s/arguments"\ncat >"%s/display"\n' "$work" "$work" >"$work/bin/xclip"
chmod +x "$work/bin/xclip"
start DISPLAY=:9 "PATH='$work/bin:$PATH'"
typed "42.50Y"
printf '%s' "42.50" >"$work/expected"
expect_copied "$work/expected" "Y with a display"
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
cmp -s "$work/display" "$work/expected" || fail "xclip was given: $(cat -A "$work/display")"
[ "$(cat "$work/arguments")" = "-selection clipboard" ] || fail "xclip's arguments"

# Inside GNU screen (TERM=screen..., no TMUX) the sequence goes through screen in DCS pieces and
# arrives whole; a tape of 200 lines needs dozens of them.
if command -v screen >/dev/null; then
  under="env -u TMUX screen -c /dev/null" start
  tm set-buffer -b figures -- "$(seq 1 200 | sed 's/$/.5/')"
  tm paste-buffer -p -d -b figures -t "$session"
  settle
  typed "W"
  typed "P"
  for _ in $(seq 50); do [ -s "$work/printer" ] && break; sleep 0.1; done
  tr -d '\r' <"$work/printer" | grep -v $'^\f$' >"$work/expected"
  expect_copied "$work/expected" "W inside GNU screen"
else
  echo "copy: no GNU screen here; its passthrough is not checked"
fi

echo "copy: all checks passed"
