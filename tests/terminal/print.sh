#!/usr/bin/env bash
# Printing in a real terminal: the exact bytes of P in a file, the printer box on a printer that
# fails, the print spooler, and the copy of the tape kept when the terminal goes away.
# Usage: print.sh path/to/quelbex
set -uo pipefail
source "$(dirname "$0")/lib.sh" print "${1:-build/quelbex}"

# Starts the calculator in DIR with the environment given; stderr goes to DIR/stderr. After the
# program ends the pane shows its exit status.
start() {  # start DIR [VAR=VALUE...]
  local dir=$1
  shift
  tm kill-server 2>/dev/null
  sleep 0.1
  mkdir -p "$dir"
  tm -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$dir' && env LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC $* '$binary' 2>'$dir/stderr'; echo EXIT=\$?; sleep 60"
  wait_for "Q U E L B E X"
}

amounts() {  # amounts N KEYS: types KEYS N times, in slices the terminal takes comfortably
  local left=$1 slice
  while ((left > 0)); do
    slice=$((left > 100 ? 100 : left))
    tm send-keys -t "$session" -l "$(for _ in $(seq "$slice"); do printf '%s' "$2"; done)"
    left=$((left - slice))
    sleep 0.2
  done
  sleep 0.3
}

# The printout, written out independently: a line is its code text, two blanks and the value
# right-aligned in 19 characters; CR LF ends every line.
line() { printf '%-3s  %19s\r\n' "$1" "$2"; }
blank() { printf ' \r\n'; }
form_feed() { printf '\f\r\n'; }
ones() {  # ones FROM TO: plain amounts of 1, with a form feed before every 61st counted line
  for ((i = $1; i <= $2; i++)); do
    ((i > 1 && (i - 1) % 60 == 0)) && form_feed
    line "" "1 "
  done
}

same_file() {  # same_file FILE EXPECTED-FILE: waits up to 5 s for the file to be complete
  for _ in $(seq 50); do
    cmp -s "$1" "$2" && return 0
    sleep 0.1
  done
  cmp "$1" "$2" | head -1
  return 1
}

# Prints the tape made by the keys, after clearing the machine, and compares the paper.
printout() {  # printout NAME EXPECTED-FILE TYPE-KEYS...
  local name=$1 expected=$2
  shift 2
  rm -f "$work/paper/out.txt"
  keys F8
  keys y
  "$@"
  keys P
  check "$name" same_file "$work/paper/out.txt" "$expected"
}

# --- the edge-case tapes, printed to a file ----------------------------------------------------
start "$work/paper" QUELBEX_PRINTER="$work/paper/out.txt"

ones 1 70 >"$work/seventy"
printout "70 lines: a form feed before line 61" "$work/seventy" amounts 70 "1+"

{ ones 1 59; blank; line SUB "59 "; blank; form_feed; line "" "1 "; } >"$work/sub59"
sub_at_59() { amounts 59 "1+"; keys -l "S1+"; }
printout "a sub-total at count 59 stays on its page" "$work/sub59" sub_at_59

{
  line "" "1.25 "; line "" "2.00 "; blank; line SUB "3.25 "; blank; line TOT "3.25 "; blank
  line "" "3 "; line "" "4 "; blank; line SUB "7 "; blank; line TOT "7 "; blank
} >"$work/groups"
two_groups() { keys -l "1.25+2+T"; keys y; keys -l "3+4+T"; keys y; }
printout "two groups print with their own decimals" "$work/groups" two_groups

{ printf '%-3s  %18s\r\n' "" "FF " "" "1A-"; blank; printf '%-3s  %18s\r\n' SUB "E5 "; blank; } \
  >"$work/hex"
hex_tape() { keys -l "255+26-S"; keys H; }
rm -f "$work/paper/out.txt"
keys F8
keys y
hex_tape
keys P
check "hexadecimal mode prints hexadecimal text" same_file "$work/paper/out.txt" "$work/hex"
keys M

{ ones 1 998; blank; line SUB "998 "; blank; line TOT "998 "; } >"$work/full"
full_tape() { amounts 998 "1+"; keys T; }
printout "a full tape ends with its TOT line" "$work/full" full_tape

# --- a printer that fails --------------------------------------------------------------------
start "$work/full-device" QUELBEX_PRINTER=/dev/full
keys -l "5+6+"
before=$(screen | sed 5d)
keys P
check "/dev/full: the printer box" wait_for "PRINTER NOT READY"
check "the box offers Enter and Esc" bash -c "tmux -S '$socket' capture-pane -p -t $session | grep -qF '║ PLEASE CORRECT AND PRESS ◄─┘ ║'"
keys Escape
sleep 0.2
check "Esc: the face as it was" test "$before" = "$(screen | sed 5d)"
keys -l "7+"
check "and the calculator goes on" bash -c "tmux -S '$socket' capture-pane -p -t $session | sed -n 16p | grep -q ' 18 '"

# A printer in a directory that is not there yet: the box; once it is made, Enter prints it all.
start "$work/later" QUELBEX_PRINTER="$work/later/spool/out.txt"
keys -l "1.5+2.25-S"
keys P
check "a missing directory: the printer box" wait_for "PRINTER NOT READY"
mkdir "$work/later/spool"
keys Enter
{ line "" "1.50 "; line "" "2.25-"; blank; line SUB "0.75-"; blank; } >"$work/later-expected"
check "Enter, once it is there, prints the whole job" same_file "$work/later/spool/out.txt" \
  "$work/later-expected"

# --- the print spooler -----------------------------------------------------------------------
# lp finds its queue in PRINTER or LPDEST, which reach it as the user set them.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s|%%s" "$PRINTER" "$LPDEST" > "%s/queue"\ncat >> "%s/spooled"\n' \
  "$work" "$work" >"$work/bin/lp"
chmod +x "$work/bin/lp"
start "$work/spool" PATH="$work/bin:/usr/bin:/bin" PRINTER=desk LPDEST=office
keys -l "9+"
keys P
line "" "9 " >"$work/spool-expected"
check "no QUELBEX_PRINTER: the job goes to lp" same_file "$work/spooled" "$work/spool-expected"
check "lp sees PRINTER and LPDEST as they were set" test "$(cat "$work/queue")" = "desk|office"

# A spooler that refuses, then one that never answers: the same box each time, Esc gives the job
# up, and at the end stderr says why, once for each reason. While lp is waited on, the keyboard
# is read: Enter is dropped, Esc ends the wait at once; the clock goes on.
mkdir -p "$work/troubled"
cat >"$work/troubled/lp" <<EOF
#!/bin/sh
echo \$\$ >> "$work/troubled/pids"
if [ -e "$work/troubled/hang" ]; then sleep 60; fi
cat >/dev/null
echo 'lp: Error - the printer is stopped' >&2
exit 1
EOF
chmod +x "$work/troubled/lp"
no_box() { ! screen | grep -qF "PRINTER NOT READY"; }
start "$work/troubled-run" PATH="$work/troubled:/usr/bin:/bin"
keys -l "9+"
keys P
check "a refused job: the printer box" wait_for "PRINTER NOT READY"
keys Enter
check "Enter while it still refuses: the box again" wait_for "PRINTER NOT READY"
keys Escape
check "Esc: the box goes" no_box
last_lp_ended() { ! ps -p "$(tail -n 1 "$work/troubled/pids")" >/dev/null; }
touch "$work/troubled/hang"
started=$(date +%s%N)
keys P
sleep 2
keys Enter
sleep 2
keys Enter
check "lp that never answers: the clock goes on meanwhile" clock_moves
check "no box before its 15 s are up" no_box
check "then the box" wait_for "PRINTER NOT READY" 200
waited=$((($(date +%s%N) - started) / 1000000))
check "the box 15 s after P, though Enter was typed meanwhile (${waited} ms)" \
  test "$waited" -ge 14900 -a "$waited" -lt 16500
check "and lp is ended and reaped" last_lp_ended
check "Enter started no other lp" test "$(wc -l <"$work/troubled/pids")" -eq 3
keys Escape
check "Esc: the box goes" no_box
keys P
sleep 0.5
keys Escape
check "Esc while lp is waited on: the box at once" wait_for "PRINTER NOT READY" 20
check "and lp is ended and reaped" last_lp_ended
keys Escape
keys Escape
keys y
wait_for "EXIT="
check "Esc Y: exit 0" bash -c "tmux -S '$socket' capture-pane -p -t $session | grep -qx 'EXIT=0'"
printf 'quelbex: the printer was not ready: %s\n' \
  "lp exited with status 1: lp: Error - the printer is stopped" \
  "lp did not answer within 15 s" \
  "lp had not answered when its wait was cut short" >"$work/troubled-expected"
check "stderr: each reason, once" cmp -s "$work/troubled-run/stderr" "$work/troubled-expected"

# --- a tape is never lost with its terminal --------------------------------------------------
quelbex_pid() { pgrep -P "$(tm display -p -t "$session" '#{pane_pid}')" -x quelbex; }

start "$work/hup"
keys -l "12+3.5-S"
kill -HUP "$(quelbex_pid)"
wait_for "EXIT="
check "SIGHUP: exit 129" bash -c "tmux -S '$socket' capture-pane -p -t $session | grep -qx 'EXIT=129'"
{ line "" "12.0 "; line "" "3.5-"; blank; line SUB "8.5 "; blank; } >"$work/hup-expected"
copies=("$work"/hup/quelbex-tape-*.txt)
check "SIGHUP: one copy of the tape" test "${#copies[@]}" -eq 1 -a -f "${copies[0]}"
check "the copy holds exactly the printout" cmp -s "${copies[0]}" "$work/hup-expected"
check "stderr names the copy" grep -qF "saved in ${copies[0]}" "$work/hup/stderr"

start "$work/hup-empty"
kill -HUP "$(quelbex_pid)"
wait_for "EXIT="
check "SIGHUP on an empty tape: exit 129" bash -c "tmux -S '$socket' capture-pane -p -t $session | grep -qx 'EXIT=129'"
check "and no copy" bash -c "! ls '$work/hup-empty' | grep -q quelbex-tape"

start "$work/term"
keys -l "4+"
kill -TERM "$(quelbex_pid)"
wait_for "EXIT="
check "SIGTERM: exit 143 and a copy" bash -c "tmux -S '$socket' capture-pane -p -t $session | grep -qx 'EXIT=143' && ls '$work/term' | grep -q '^quelbex-tape-[0-9]\{8\}-[0-9]\{6\}\.txt$'"

# The terminal itself going away: the pane is killed under the calculator.
start "$work/gone"
keys -l "6+"
pid=$(quelbex_pid)
tm kill-pane -t "$session"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
check "a terminal that goes away keeps the tape too" bash -c "ls '$work/gone' | grep -q '^quelbex-tape-'"

finish
