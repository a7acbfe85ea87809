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

# The screen as a person sees it, a cell a line: row, column, character and the colours it shows
# (a blank shows its background alone, whatever its foreground), from tmux's capture with the
# colour changes. The clock's time (row 8, columns 18-28 in a 100x31 window) is masked, since it
# moves on.
seen_cells() {
  tm capture-pane -p -e -t "$session" | perl -CS -ne '
    chomp;
    my ($fg, $bg, $bold, $reverse, $column) = ("-", "-", 0, 0, 0);
    while (/\G(?:\e\[([0-9;]*)m|(.))/gc) {
      if (defined $1) {
        for my $c (split /;/, $1 eq "" ? "0" : $1) {
          if ($c == 0) { ($fg, $bg, $bold, $reverse) = ("-", "-", 0, 0) }
          elsif ($c == 1) { $bold = 1 } elsif ($c == 22) { $bold = 0 }
          elsif ($c == 7) { $reverse = 1 } elsif ($c == 27) { $reverse = 0 }
          elsif ($c == 39) { $fg = "-" } elsif ($c == 49) { $bg = "-" }
          elsif (($c >= 30 && $c <= 37) || ($c >= 90 && $c <= 97)) { $fg = $c }
          elsif (($c >= 40 && $c <= 47) || ($c >= 100 && $c <= 107)) { $bg = $c }
        }
        next;
      }
      my ($f, $b) = $reverse ? ($bg, $fg) : ($fg, $bg);
      $column++;
      print $2 eq " " ? "$. $column blank $b\n" : "$. $column $2 $f $b $bold\n";
    }' | awk '$1 == 8 && $2 >= 18 && $2 <= 28 { $3 = "#" } 1'
}

# Clock ticks and keys that leave the cursor where it was go out without curses, in any terminal:
# what the terminal shows after them is what a full redraw shows, cell for cell.
for terminal in TERM=xterm-256color TERM=xterm TERM=linux NO_COLOR=1 LC_ALL=C; do
  start "$terminal"
  resize 100 31
  tm send-keys -t "$session" -l "12+3"
  sleep 2.2
  sent=$(seen_cells)
  resize 101 31
  resize 100 31
  check "$terminal: ticks and keys show as a full redraw does" test "$sent" = "$(seen_cells)"
done

finish
