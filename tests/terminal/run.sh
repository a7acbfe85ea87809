#!/usr/bin/env bash
# Drives the real binary in tmux, as a user would, and checks what the terminal shows.
# Usage: tests/terminal/run.sh [path/to/quelbex]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh" terminal "${1:-build/quelbex}"

# Starts the calculator in a fresh 80x25 tmux window, with the environment given, and waits for
# its face. After the program ends the pane reports the exit status and the terminal modes.
start() {  # start DIR [VAR=VALUE...]
  local dir=$1
  shift
  tm kill-server 2>/dev/null
  sleep 0.1
  local env=(LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC "$@")
  tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "ulimit -c 0; cd '$dir' && env ${env[*]} '$binary'; echo EXIT=\$?; stty -a | tr ' ' '\n' | grep -x -e -icanon -e icanon -e -echo -e echo | tr '\n' ' '; echo; sleep 60"
  wait_for "Q U E L B E X"
}

screen_colours() { tm capture-pane -p -e -t "$session"; }

masked_screen() {  # the screen with the date and time masked
  screen | sed -e '3s/^\(║      \)........\(       │\)/\1DATEDATE\2/' \
               -e '5s/^\(║      \)...........\(    │\)/\1TIMETIMETIM\2/' | sed 's/ *$//'
}

same_face() { diff <(masked_screen | head -n 24) "$here/face.txt" >/dev/null; }

# --- the command line --------------------------------------------------------------------------
check "--help exits 0 and names the keys" bash -c "'$binary' --help | grep -q 'Esc quits'"
check "--version exits 0" bash -c "'$binary' --version | grep -qE '^quelbex [0-9]'"
check "other arguments: usage on stderr, exit 2" bash -c \
  "'$binary' --bogus 2>&1 >/dev/null | grep -q usage; test \${PIPESTATUS[0]} -eq 2"
check "no terminal: message and exit 1" bash -c \
  "'$binary' </dev/null >/dev/null 2>$work/err; test \$? -eq 1 && grep -q terminal $work/err"

# --- terminals that cannot show the face ------------------------------------------------------
# One sentence on stderr that names TERM, exit status 1, and nothing at all on the screen.
unfit() {  # unfit WORDS-OF-THE-SENTENCE ENV-ARGUMENTS...
  local words=$1
  shift
  tm kill-server 2>/dev/null
  sleep 0.1
  tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "env $* '$binary' 2>'$work/unfit'; echo EXIT=\$?; sleep 60"
  wait_for "EXIT=" || return 1
  [ "$(screen | sed '/^$/d')" = "EXIT=1" ] || return 1
  [ "$(wc -l <"$work/unfit")" -eq 1 ] && grep -q "^quelbex: $words" "$work/unfit"
}
check "TERM=dumb: a sentence and exit 1" unfit "TERM=dumb .*cannot place the cursor" TERM=dumb
check "TERM=nonsense: a sentence and exit 1" unfit "TERM=nonsense is not a terminal type" TERM=nonsense
check "TERM unset: a sentence and exit 1" unfit "TERM is not set" -u TERM

# --- the face ----------------------------------------------------------------------------------
mkdir -p "$work/plain"
start "$work/plain"
check "face, cell for cell" same_face
check "frames light blue on black" bash -c "tmux -S '$socket' capture-pane -p -e -t $session | sed -n 1p | grep -q \$'^\\e\\[94m\\e\\[40m  *┌'"
check "date panel yellow on blue" bash -c "tmux -S '$socket' capture-pane -p -e -t $session | sed -n 3p | grep -q \$'\\e\\[93m\\e\\[44m      [0-9][0-9]-'"
check "cursor parked on the entry" bash -c "test \"\$(tmux -S '$socket' display -p -t $session '#{cursor_x},#{cursor_y},#{cursor_flag}')\" = 41,6,1"

check "the clock moves" clock_moves

# The time row shows the second it is, not the one before: looked at half-way through a second,
# long after its tick. Three looks, so that one late drawing on a loaded machine does not fail it.
clock_on_time() {
  local shown
  for _ in 1 2 3; do
    sleep "$(printf '0.%09d' $(((1500000000 - 10#$(date +%N)) % 1000000000)))"
    shown=$(screen | sed -n 5p | grep -o '[0-9][0-9] [ap]m')
    [ "${shown% *}" = "$(date +%S)" ] && return 0
  done
  return 1
}
check "the clock keeps time" clock_on_time

# A box drawn and taken away by single-cell updates leaves what a full redraw shows.
keys F8
check "F8 asks before clearing" bash -c "tmux -S '$socket' capture-pane -p -t $session | grep -qF '║ SURE YOU WISH TO CLEAR (Y/N)?  N ║'"
check "the clock moves while the box waits" clock_moves
keys n
check "N restores the face" same_face
before=$(screen_colours | sed 5d)
tm resize-window -t "$session" -x 100 -y 31
sleep 0.3
check "centred in a larger window" bash -c "tmux -S '$socket' capture-pane -p -t $session | sed -n 6p | grep -q '^          ║      [0-9][0-9]-'"
tm resize-window -t "$session" -x 70 -y 20
sleep 0.3
check "too small: a notice" bash -c "tmux -S '$socket' capture-pane -p -t $session | grep -q 'at least 80 x 25'"
tm resize-window -t "$session" -x 80 -y 25
sleep 0.3
check "the face returns exactly after a resize" test "$before" = "$(screen_colours | sed 5d)"

# A box open while the window is too small comes back whole, and No still restores the face.
keys F8
boxed=$(screen_colours | sed 5d)
tm resize-window -t "$session" -x 60 -y 20
sleep 0.3
tm resize-window -t "$session" -x 80 -y 25
sleep 0.3
check "a box survives a resize" test "$boxed" = "$(screen_colours | sed 5d)"
keys n
check "and No restores the face" same_face

# Esc asks; a second Esc is ignored; Y ends the program and gives the terminal back.
keys Escape
sleep 0.1
keys Escape
check "Esc asks before leaving" bash -c "tmux -S '$socket' capture-pane -p -t $session | grep -qF 'SURE YOU WISH TO EXIT (Y/N)?  N'"
keys y
# The modes are printed a moment after the exit status: wait for them ("icanon" or "-icanon").
wait_for "icanon"
check "Esc Y exits 0" bash -c "tmux -S '$socket' capture-pane -p -t $session | grep -qx 'EXIT=0'"
check "terminal modes restored" bash -c "tmux -S '$socket' capture-pane -p -t $session | grep -q '^icanon echo'"

# --- colours from the file and monochrome -------------------------------------------------------
mkdir -p "$work/file" "$work/mono"
printf '\014\012\112\012\014\r\n' >"$work/file/PALDRIN.CLR"
start "$work/file"
check "colour file: frames light red" bash -c "tmux -S '$socket' capture-pane -p -e -t $session | sed -n 1p | grep -q \$'^\\e\\[91m\\e\\[40m  *┌'"
check "colour file: boxes light green on red" bash -c "tmux -S '$socket' capture-pane -p -e -t $session | sed -n 3p | grep -q \$'\\e\\[92m\\e\\[41m'"
check "colour file: same face" same_face

printf 'MONO \r\n' >"$work/mono/PALDRIN.CLR"
start "$work/mono"
check "MONO file: no Alt-C hint" bash -c "tmux -S '$socket' capture-pane -p -t $session | sed -n 23p | grep -q 'Quit  *║\$'"
check "MONO file: boxes black on light grey" bash -c "tmux -S '$socket' capture-pane -p -e -t $session | sed -n 3p | grep -q \$'\\e\\[30m\\e\\[47m      [0-9]'"

start "$work/plain" NO_COLOR=1
check "NO_COLOR: no colours, reverse boxes" bash -c "out=\$(tmux -S '$socket' capture-pane -p -e -t $session); ! grep -q \$'\\e\\[9[0-7]m' <<<\"\$out\" && grep -q \$'\\e\\[7m' <<<\"\$out\""
check "NO_COLOR: no Alt-C hint" bash -c "tmux -S '$socket' capture-pane -p -t $session | sed -n 23p | grep -q 'Quit  *║\$'"

# SIGTERM gives the terminal back too.
pkill -TERM -P "$(tm display -p -t "$session" '#{pane_pid}')" -x quelbex
wait_for "icanon"
check "SIGTERM: exit 143" bash -c "tmux -S '$socket' capture-pane -p -t $session | grep -qx 'EXIT=143'"
check "SIGTERM: terminal modes restored" bash -c "tmux -S '$socket' capture-pane -p -t $session | grep -q '^icanon echo'"

# A crash gives the terminal back as well.
start "$work/plain"
pkill -SEGV -P "$(tm display -p -t "$session" '#{pane_pid}')" -x quelbex
wait_for "icanon"
check "crash: terminal modes restored" bash -c "tmux -S '$socket' capture-pane -p -t $session | grep -q '^icanon echo'"

# --- Enter and the numeric keypad --------------------------------------------------------------
# Enter completes an operation as = does: the keypad's Enter in application mode (ESC O M) and the
# main one. A figure keyed after a result starts a new number.
shows() { row "$1" | grep -qF -- "$2"; }
start "$work/plain"
tm send-keys -t "$session" -l '2*4'
tm send-keys -t "$session" -H 1b 4f 4d
settle
check "keypad Enter (ESC O M) completes 2*4" shows 5 "MU=                 8 "
check "the product goes into the entry" shows 7 "            8 "
tm send-keys -t "$session" -l '5+'
settle
check "a figure after a result starts a new number" shows 16 "│                5 │"
tm send-keys -t "$session" -l '3*5'
keys Enter
settle
check "the main Enter completes 3*5" shows 5 "MU=                15 "

# The adding machine: the decimal redraw, scrolling back and paging, and the tape guards.
check "adding machine and tape guards" bash "$here/tape.sh" "$binary"
# xterm, the Linux console and monochrome: the notice of a small window, xterm's Alt-C.
check "other terminals" bash "$here/terminals.sh" "$binary"
check "chain operations, hexadecimal, memory, functions, F10" bash "$here/functions.sh" "$binary"
check "tape editor" bash "$here/editor.sh" "$binary"
check "bracketed paste" bash "$here/paste.sh" "$binary"
# Printing, the printer box, the spooler and the copy kept when the terminal goes away.
check "printing" bash "$here/print.sh" "$binary"
check "the journal" bash "$here/journal.sh" "$binary"
check "the tape file" bash "$here/tape_file.sh" "$binary"
check "add mode" bash "$here/add_mode.sh" "$binary"
check "reference lines, the grand total and the item count" bash "$here/grand_total.sh" "$binary"
check "copying out" bash "$here/copy.sh" "$binary"
check "tax and rounding" bash "$here/tax.sh" "$binary"

finish
