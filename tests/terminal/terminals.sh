#!/usr/bin/env bash
# The calculator under the terminal types people run it in besides the 256-colour default: xterm
# and the Linux console (eight colours) and a monochrome face. A window too small for the face
# shows a readable notice and drops the keys typed meanwhile; xterm's eight-bit Meta gives Alt-C.
# Usage: terminals.sh path/to/quelbex
set -uo pipefail
source "$(dirname "$0")/lib.sh" terminals "${1:-build/quelbex}"

start() {  # start VAR=VALUE...: the calculator in a fresh 80x25 window
  tm kill-server 2>/dev/null
  sleep 0.1
  rm -f "$work/PALDRIN.CLR"
  tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$work' && env LANG=C.UTF-8 LC_ALL=C.UTF-8 $* '$binary'; sleep 60"
  wait_for "Q U E L B E X"
}
resize() {  # resize COLUMNS ROWS
  tm resize-window -t "$session" -x "$1" -y "$2"
  settle
}

# Whether the text on the screen is drawn in reverse video, in a foreground other than its
# background, or in the terminal's own colours, following the colour changes that capture-pane -e
# shows before it.
readable() {  # readable TEXT
  local line fg=default bg=default reverse=0 code
  line=$(tm capture-pane -p -e -t "$session" | grep -F -- "$1") || return 1
  local before=${line%%"$1"*}
  local sgr=$'\e\\[([0-9;]*)m(.*)'
  while [[ $before =~ $sgr ]]; do
    for code in ${BASH_REMATCH[1]//;/ }; do
      case $code in
        0) fg=default bg=default reverse=0 ;;
        7) reverse=1 ;;
        27) reverse=0 ;;
        3[0-7]) fg=$((code - 30)) ;;
        9[0-7]) fg=$((code - 90 + 8)) ;;
        39) fg=default ;;
        4[0-7]) bg=$((code - 40)) ;;
        10[0-7]) bg=$((code - 100 + 8)) ;;
        49) bg=default ;;
      esac
    done
    [ -z "${BASH_REMATCH[1]}" ] && fg=default bg=default reverse=0
    before=${BASH_REMATCH[2]}
  done
  [ "$reverse" = 1 ] || [ "$fg" != "$bg" ] || [ "$fg$bg" = defaultdefault ]
}
# The entry as shown on row 7: the figure between the field's sides.
entry() { row 7 | LC_ALL=C.UTF-8 sed 's/^.\{23\}\(.\{22\}\).*/\1/' | tr -d ' '; }
# The tape window's four rows, blanks dropped.
tape_window() { screen | sed -n 2,5p | LC_ALL=C.UTF-8 sed 's/^.\{23\}\(.\{22\}\).*/\1/' | tr -d ' \n'; }

for terminal in TERM=xterm TERM=linux NO_COLOR=1; do
  start "$terminal"
  tm send-keys -t "$session" -l "7"
  settle
  resize 60 20
  check "$terminal: the notice shows" wait_for "needs a window" 30
  check "$terminal: the notice is readable" readable "needs a window"
  check "$terminal: the notice says keys are ignored" readable "keys are ignored"
  tm send-keys -t "$session" -l "5+"
  tm send-keys -t "$session" F8
  tm set-buffer -- $'12\n'
  tm paste-buffer -p -t "$session"
  settle
  resize 80 25
  check "$terminal: keys typed meanwhile changed nothing" test "$(entry)" = "7"
  check "$terminal: the paste was dropped too" test -z "$(tape_window)"
  check "$terminal: no box opened meanwhile" bash -c "! tmux -S '$socket' capture-pane -p -t $session | grep -qF '(Y/N)?'"
  tm send-keys -t "$session" -l "5"
  settle
  check "$terminal: keys act again once enlarged" test "$(entry)" = "75"
done

# A stock xterm sends Alt-C as U+00E3 and Alt-Shift-C as U+00C3.
for terminal in TERM=xterm TERM=linux; do
  start "$terminal"
  for key in ã Ã; do
    tm send-keys -t "$session" -l "$key"
    check "$terminal: $key opens the colour box" wait_for "PRESS LETTER OF COLOR" 30
    tm send-keys -t "$session" Escape
    settle
  done
  # Alt-F10, which xterm sends as "CSI 21;3~", switches to monochrome for good.
  start "$terminal"
  tm send-keys -t "$session" M-F10
  settle
  check "$terminal: Alt-F10 saves the monochrome face" grep -q MONO "$work/PALDRIN.CLR"
done

finish
