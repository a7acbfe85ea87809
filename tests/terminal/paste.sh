#!/usr/bin/env bash
# Bracketed paste in a real terminal: a pasted column is added, a paste with words changes
# nothing, and every way out turns bracketed paste off again. Usage: paste.sh path/to/quelbex
set -uo pipefail
binary=$(realpath "${1:-build/quelbex}")
work=$(mktemp -d /tmp/quelbex-paste-XXXXXX)
# Tape lines go to a journal of the test's own, never to that of whoever runs the tests.
export XDG_STATE_HOME="$work/state"
socket="$work/tmux.sock"
session=p
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

tm() { tmux -S "$socket" "$@"; }
screen() { tm capture-pane -p -t "$session"; }
row() { screen | sed -n "${1}p"; }
settle() { sleep 0.3; }
fail() {
  echo "paste: $1"
  screen
  exit 1
}
expect_row() { # row, text the row must contain, what is checked
  row "$1" | grep -qF -- "$2" || fail "$3: row $1 lacks '$2'"
}
paste() { # pastes the text as a terminal with bracketed paste does
  tm set-buffer -- "$1"
  tm paste-buffer -p -t "$session"
  settle
}
wait_for() {
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "'$1' never appeared"
}
# The calculator in a fresh 80x25 window; once it ends, the pane waits with the terminal in line
# mode, so that a paste shows whether the terminal still brackets it.
start() {
  tm kill-server 2>/dev/null
  sleep 0.1
  tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "ulimit -c 0; cd '$work' && env LANG=C.UTF-8 LC_ALL=C.UTF-8 '$binary'; echo EXIT=\$?; sleep 60"
  wait_for "Q U E L B E X"
}
# After the program has ended: a paste reaches the shell's terminal unbracketed.
expect_bracketing_off() { # how the program ended
  wait_for "EXIT="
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

echo "paste: all checks passed"
