#!/usr/bin/env bash
# The tape file in a real terminal: the tape comes back at the next start; a FILE named on the
# command line holds exactly the rows of its tape; a file that is no tape, or a tape that another
# calculator holds, ends the program at once with one sentence and the file as it was; a kill -9
# in the middle of a long paste leaves a whole tape; F8 empties the file.
# Usage: tape_file.sh path/to/quelbex
set -uo pipefail
source "$(dirname "$0")/lib.sh" tape_file "${1:-build/quelbex}"
# This suite keeps the default tape file, in $work/state.
unset QUELBEX_TAPE

# Starts the calculator in $work with the arguments and environment given (VAR=VALUE first);
# stderr goes to $work/stderr. After the program ends the pane shows its exit status.
start() {  # start [VAR=VALUE...] [ARGUMENT...]
  local env=()
  while (($#)) && [[ $1 == *=* ]]; do env+=("$1"); shift; done
  tm kill-server 2>/dev/null
  sleep 0.1
  tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$work' && env LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC ${env[*]} '$binary' $* 2>'$work/stderr'; echo EXIT=\$?; sleep 60"
  wait_for "Q U E L B E X"
}
leave() {  # Esc and Y, and wait for the exit status
  keys Escape
  keys y
  wait_for "EXIT="
}
typed() {
  tm send-keys -t "$session" -l -- "$1"
  settle
}
quelbex_pid() { pgrep -P "$(tm display -p -t "$session" '#{pane_pid}')" -x quelbex; }
exit_status() { screen | grep -o 'EXIT=[0-9]*' | head -1; }
# Runs the calculator outside tmux, in a terminal of its own, and gives its stderr and status.
run_alone() {  # run_alone [ARGUMENT...]
  (cd "$work" && timeout 5 script -qec "env LANG=C.UTF-8 TZ=UTC '$binary' $* 2>'$work/alone'" \
    /dev/null </dev/null >/dev/null)
  echo "status $?: $(cat "$work/alone")"
}
header='line,code,amount,decimals,shown'
tape="$work/state/quelbex/tape.csv"

check "--help names the tape file and QUELBEX_TAPE" \
  bash -c "'$binary' --help | grep -q 'quelbex/tape.csv' && '$binary' --help | grep -q 'QUELBEX_TAPE=off'"
check "two files: usage on stderr, exit 2" bash -c \
  "'$binary' a.csv b.csv 2>&1 >/dev/null | grep -q 'usage: quelbex \[--add-mode\] \[--item-count\] \[FILE\]'; test \${PIPESTATUS[0]} -eq 2"

# --- the tape comes back -----------------------------------------------------------------------
start
typed "12+5+S"
leave
check "Esc Y: exit 0, nothing on stderr" bash -c "test '$(exit_status)' = EXIT=0 && test ! -s '$work/stderr'"
check "the default tape file, 0600 in a 0700 directory" \
  test "$(stat -c %a "$work/state/quelbex" "$tape")" = $'700\n600'
start
expect_row 3 "│                   12 │" "the tape comes back: 12"
expect_row 4 "┤                    5 ├" "5"
expect_row 5 "│SUB                17 │" "and SUB 17"
expect_row 16 "│               17 │" "the total goes on"
typed "3+"
expect_row 11 "│                3 │" "3+ makes the sub-total 3"
expect_row 16 "│               20 │" "and the total 20"
expect_row 5 "│                    3 │" "the window goes on"
keys F8
keys y
settle
leave
check "F8 empties the file" test "$(cat "$tape")" = "$header"

# --- a FILE named on the command line ----------------------------------------------------------
start QUELBEX_TAPE=off month.csv --add-mode
check "a FILE that is not there is made with the header alone" test "$(cat "$work/month.csv")" = "$header"
check "--add-mode after FILE" bash -c "tmux -S '$socket' capture-pane -p -t $session | sed -n 7p | grep -q ' ADD'"
typed "1234.5-.5+"
typed "7*6="
typed "20241231#"
typed "T"
keys y
leave
cat >"$work/month.expected" <<'EOF'
line,code,amount,decimals,shown
1,,-1234.5,1,"1,234.5-"
2,,0.5,1,0.5
3,MU,7,0,7
4,MU*,6,0,6
5,MU=,42,0,42
6,#,20241231,0,20241231
7,SUB,-1234,1,"1,234.0-"
8,TOT,-1234,1,"1,234.0-"
EOF
check "quelbex month.csv writes exactly the rows of its tape" cmp -s "$work/month.csv" "$work/month.expected"
check "and the default tape is left as it was" test "$(cat "$tape")" = "$header"
check "a FILE made by the calculator is 0600" test "$(stat -c %a "$work/month.csv")" = 600

# --- files that are no tape ---------------------------------------------------------------------
# One sentence naming the file, the row and what is wrong; exit 1; the file as it was; nothing on
# the screen.
refused() {  # refused FILE-CONTENTS SENTENCE
  printf '%s' "$1" >"$work/bad.csv"
  cp "$work/bad.csv" "$work/bad.before"
  [ "$(run_alone bad.csv)" = "status 1: quelbex: bad.csv cannot be read as a tape: $2" ] &&
    cmp -s "$work/bad.csv" "$work/bad.before"
}
check "a wrong header" refused $'line,code,amount\n' \
  "row 1 is not the header line,code,amount,decimals,shown"
check "an unknown code" refused "$header"$'\n1,XX,5,0,5\n' \
  'row 2 has the code "XX", which no line has'
check "an amount that is no plain decimal" refused "$header"$'\n1,,5,0,5\n2,,1e3,0,1000\n' \
  'row 3 has the amount "1e3", which is not a plain decimal'
check "lines out of order" refused "$header"$'\n2,,5,0,5\n' \
  'row 2 has the line number "2" where 1 belongs'
check "a named file that cannot be made" test "$(run_alone no/such/tape.csv)" = \
  "status 1: quelbex: cannot make no/such/tape.csv: No such file or directory"

# --- one calculator per tape -------------------------------------------------------------------
start
typed "9+"
check "a second calculator on the same tape ends at once with one sentence" \
  test "$(run_alone)" = "status 1: quelbex: $tape is open in another calculator"
check "and writes nothing" grep -qx '1,,9,0,9' "$tape"
start QUELBEX_TAPE=off month.csv
check "the same for a named tape" \
  test "$(run_alone month.csv)" = "status 1: quelbex: month.csv is open in another calculator"
leave

# --- kill -9 in the middle of a long paste -----------------------------------------------------
# A tape file read back whole: the header, then the lines numbered from 1 without a gap, each row
# ended. It holds the tape as it was before the paste or after it, never a part.
whole_tape() {  # whole_tape FILE LINES...
  local file=$1 n
  shift
  [ "$(head -1 "$file")" = "$header" ] && [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" = '\n' ] || return 1
  awk -F, 'NR > 1 && $1 != NR - 1 { exit 1 }' "$file" || return 1
  n=$(($(wc -l <"$file") - 1))
  for lines in "$@"; do [ "$n" = "$lines" ] && return 0; done
  return 1
}
column=$(for k in $(seq 400); do printf '%d.25\n' "$k"; done)
left=""  # the lines each kill left on the tape: before the paste (401) or after it (801)
for delay in 0 0.001 0.002 0.003 0.005 0.01; do
  start QUELBEX_TAPE=off long.csv
  tm set-buffer -- "$column"
  tm paste-buffer -p -t "$session"
  expect_row 16 "80,300.00 " "the first column's total"
  typed "S"
  expect_row 5 "SUB" "the first column's sub-total"
  pid=$(quelbex_pid)
  (sleep "$delay" && kill -9 "$pid") &
  tm paste-buffer -p -t "$session"
  wait
  wait_for "EXIT="
  check "kill -9 ${delay}s into a paste: the file is a whole tape" whole_tape "$work/long.csv" 401 801
  left+=" $(($(wc -l <"$work/long.csv") - 1))"
  start QUELBEX_TAPE=off long.csv
  check "and the calculator starts on it again" bash -c \
    "tmux -S '$socket' capture-pane -p -t $session | sed -n 5p | grep -qE '│(SUB +80,300.00|  +400.25) │'"
  leave
  rm -f "$work/long.csv"
done
echo "tape_file: the kills left tapes of${left} lines"

finish
