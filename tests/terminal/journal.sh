#!/usr/bin/env bash
# The journal in a real terminal: 5 + 2.25 + S leaves its lines in the file of the day, with the
# header, private permissions and one write(2) per line; a second run appends after an empty
# line; a box that waits has every line in it already; QUELBEX_JOURNAL=off writes nothing; a
# journal that cannot be made leaves the calculator working and says so on stderr at the end.
# Usage: journal.sh path/to/quelbex
set -uo pipefail
source "$(dirname "$0")/lib.sh" journal "${1:-build/quelbex}"

# Starts the calculator in $work with the environment given, under the command given before it
# (strace, or nothing); stderr goes to $work/stderr. After the program ends the pane shows its
# exit status.
start() {  # start [VAR=VALUE...] [-- COMMAND...]
  local env=() runner=()
  while (($#)) && [ "$1" != -- ]; do env+=("$1"); shift; done
  (($#)) && shift && runner=("$@")
  tm kill-server 2>/dev/null
  sleep 0.1
  tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$work' && env LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC ${env[*]} ${runner[*]} '$binary' 2>'$work/stderr'; echo EXIT=\$?; sleep 60"
  wait_for "Q U E L B E X"
}

leave() {  # Esc and Y, and wait for the exit status
  keys Escape
  keys y
  wait_for "EXIT="
}

# A journal line, written out independently: the code text, two blanks and the value
# right-aligned in 19 characters.
line() { printf '%-3s  %19s\n' "$1" "$2"; }
blank() { printf ' \n'; }
header_pattern='^-- [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} --$'

check "--help says where the journal is and how to turn it off" \
  bash -c "'$binary' --help | grep -q 'quelbex/tape-YYYY-MM-DD.txt' && '$binary' --help | grep -q 'QUELBEX_JOURNAL=off'"

# --- the lines of 5 + 2.25 + S -----------------------------------------------------------------
# strace, where the system lets it trace, counts the writes that reach the journal.
tracing=()
strace -o /dev/null true 2>/dev/null && tracing=(-- strace -f -e trace=openat,write -o "$work/trace")
start "${tracing[@]}"
keys -l "5+2.25+S"
leave
journal="$work/state/quelbex/tape-$(TZ=UTC date +%F).txt"
{ line "" "5 "; line "" "2.25 "; blank; line SUB "7.25 "; blank; } >"$work/lines"
check "the file of the day, in UTC as TZ says" test -f "$journal"
check "the header first, with the date and time" \
  bash -c "head -1 '$journal' | grep -qE '$header_pattern' && head -1 '$journal' | grep -qF -- '-- $(TZ=UTC date +%F) '"
check "then the lines as they were made" cmp -s <(tail -n +2 "$journal") "$work/lines"
check "the directories 0700" test "$(stat -c %a "$work/state" "$work/state/quelbex")" = $'700\n700'
check "the file 0600" test "$(stat -c %a "$journal")" = 600
check "Esc Y: exit 0, nothing on stderr" bash -c "tmux -S '$socket' capture-pane -p -t $session | grep -qx 'EXIT=0' && test ! -s '$work/stderr'"
if ((${#tracing[@]})); then
  fd=$(grep -E 'openat\(.*tape-[0-9-]+\.txt.*= [0-9]+$' "$work/trace" | sed 's/.*= //')
  check "one write(2) per line, the header with the first" \
    test "$(grep -cE "write\\($fd," "$work/trace")" = 3
else
  echo "journal: strace cannot trace here; the count of writes is left to the unit tests"
fi

# --- another run the same day appends; the program ending on a signal keeps its lines ----------
start
keys -l "7+"
pkill -TERM -P "$(tm display -p -t "$session" '#{pane_pid}')" -x quelbex
wait_for "EXIT="
second_run_appended() {  # an empty line, a header, the line of 7
  local tail
  mapfile -t tail < <(tail -n 3 "$journal")
  [ -z "${tail[0]}" ] && [[ ${tail[1]} =~ $header_pattern ]] && [ "${tail[2]}" = "$(line "" "7 ")" ]
}
check "a second run: an empty line, a header, its line" second_run_appended

# --- a box that waits: every line is in the journal meanwhile -----------------------------------
# A column of 999 figures pasted in add mode stops at the nearly-full box with 998 lines on the
# tape. They are all in the journal while the box waits, and a kill -9 then loses none of them.
start XDG_STATE_HOME="$work/pasted"
keys A
tm set-buffer -- "$(for _ in $(seq 999); do printf '1\n'; done)"
tm paste-buffer -p -t "$session"
wait_for "MAXIMUM TAPE ENTRIES"
pasted="$work/pasted/quelbex/tape-$(TZ=UTC date +%F).txt"
ones_in_journal() { grep -cxF "$(line "" "1 ")" "$pasted" 2>/dev/null; }
check "the nearly-full box waits with all 998 pasted lines in the journal" \
  test "$(ones_in_journal)" = 998
pkill -KILL -P "$(tm display -p -t "$session" '#{pane_pid}')" -x quelbex
wait_for "EXIT="
check "and a kill -9 loses none of them" test "$(ones_in_journal)" = 998

# --- XDG_STATE_HOME empty: under the home directory --------------------------------------------
mkdir -p "$work/home"
start HOME="$work/home" XDG_STATE_HOME=
keys -l "6+"
leave
check "XDG_STATE_HOME empty: ~/.local/state/quelbex" \
  test -f "$work/home/.local/state/quelbex/tape-$(TZ=UTC date +%F).txt"

# --- off ---------------------------------------------------------------------------------------
start XDG_STATE_HOME="$work/off" QUELBEX_JOURNAL=off
keys -l "5+"
leave
check "QUELBEX_JOURNAL=off: nothing is made" test ! -e "$work/off"

# --- a directory that cannot be made -----------------------------------------------------------
printf 'not a directory\n' >"$work/blocker"
start XDG_STATE_HOME="$work/blocker"
keys -l "5+2.25+"
check "no journal: the calculator works on" bash -c "tmux -S '$socket' capture-pane -p -t $session | sed -n 16p | grep -q ' 7.25 '"
leave
check "exit 0" bash -c "tmux -S '$socket' capture-pane -p -t $session | grep -qx 'EXIT=0'"
check "and stderr says why at the end" grep -qx \
  "quelbex: this run's tape is not in the journal: cannot make the directory $work/blocker/quelbex: Not a directory" \
  "$work/stderr"

finish
