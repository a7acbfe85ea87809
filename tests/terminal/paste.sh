#!/usr/bin/env bash
# Bracketed paste in a real terminal: a pasted column is added, a paste with words changes
# nothing, every way out turns bracketed paste off again, and a long column is taken.
# Usage: paste.sh path/to/quelbex
set -uo pipefail
source "$(dirname "$0")/lib.sh" paste "${1:-build/quelbex}"

paste() { # pastes the text as a terminal with bracketed paste does
  tm set-buffer -- "$1"
  tm paste-buffer -p -t "$session"
  settle
}
appears() { wait_for "$1" || fail "'$1' never appeared"; }
# The calculator in a fresh 80x25 window; once it ends, the pane waits with the terminal in line
# mode, so that a paste shows whether the terminal still brackets it.
start() {
  tm kill-server 2>/dev/null
  sleep 0.1
  tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "ulimit -c 0; cd '$work' && env LANG=C.UTF-8 LC_ALL=C.UTF-8 '$binary'; echo EXIT=\$?; sleep 60"
  appears "Q U E L B E X"
}
# After the program has ended: a paste reaches the shell's terminal unbracketed.
expect_bracketing_off() { # how the program ended
  appears "EXIT="
  paste "after"
  screen | grep -qF "after" || fail "$1: the paste never arrived"
  screen | grep -qF "[200~" && fail "$1: bracketed paste stays on"
  return 0
}

start
paste $'12.50\n7.25\n-3\n'
expect_row 3 "12.50 " "the first pasted figure"
expect_row 4 "7.25 " "the second"
expect_row 5 "3.00-" "the third, negative"
expect_row 16 "16.75 " "the total"

before=$(screen | sed "5s/^.\{22\}//")
paste "Total 12"
[ "$before" = "$(screen | sed "5s/^.\{22\}//")" ] || fail "a paste of words changed the screen"

tm send-keys -t "$session" -l "5"
paste "7"
expect_row 7 "5 " "a paste while keying is refused"
tm send-keys -t "$session" -l "+"
settle
expect_row 5 "5.00 " "and the keyed figure is added"

tm send-keys -t "$session" Escape
settle
tm send-keys -t "$session" y
expect_bracketing_off "Esc and Y"

start
pkill -TERM -P "$(tm display -p -t "$session" '#{pane_pid}')" -x quelbex
expect_bracketing_off "SIGTERM"

start
pkill -SEGV -P "$(tm display -p -t "$session" '#{pane_pid}')" -x quelbex
expect_bracketing_off "a crash"

# A column longer than 8 KiB is taken whole: 1,100 figures (8,800 bytes) fill the tape up to the
# nearly-full box at 998 lines.
start
paste "$(for _ in $(seq 1100); do printf '1234.56\n'; done)"
appears "MAXIMUM TAPE ENTRIES REACHED"
expect_row 11 "1,232,090.88 " "998 of 1,100 pasted figures"

echo "paste: all checks passed"
