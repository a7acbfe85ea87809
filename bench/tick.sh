#!/usr/bin/env bash
# What one idle second costs: the calculator sits at its face in an 80x25 tmux window
# (TERM=xterm-256color, a UTF-8 locale) while its clock ticks. strace gives the system calls and
# the bytes sent in each tick; callgrind the instructions over the same number of ticks, divided.
# A tick runs from one wait that ended on the clock to the end of the next wait.
# Usage: bench/tick.sh [path/to/quelbex] [ticks]   (needs strace and valgrind)
set -euo pipefail
binary=$(realpath "${1:-build/quelbex}")
ticks=${2:-10}
work=$(mktemp -d /tmp/quelbex-tick-XXXXXX)
socket="$work/tmux.sock"
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

# Starts a command in a fresh 80x25 window, in place of the pane's shell, and waits for the face.
start() {
  tmux -S "$socket" kill-server 2>/dev/null || true
  tmux -S "$socket" -f /dev/null new-session -d -s tick -x 80 -y 25 \
    "cd '$work' && exec env TERM=xterm-256color LANG=C.UTF-8 QUELBEX_JOURNAL=off QUELBEX_TAPE=off $*"
  for _ in $(seq 300); do
    tmux -S "$socket" capture-pane -p -t tick 2>/dev/null | grep -qF "Q U E L B E X" && return 0
    sleep 0.1
  done
  echo "the face did not appear" >&2
  exit 1
}
pane_pid() { tmux -S "$socket" display -p -t tick '#{pane_pid}'; }
# Sleeps until 0.2 s into the next second: a tick is then over, the next one far off.
fresh_second() { sleep "$(printf '0.%09d' $(((1200000000 - 10#$(date +%N)) % 1000000000)))"; }

# --- system calls and bytes --------------------------------------------------------------------
start strace -xx -s 1024 -o "$work/trace" "'$binary'"
sleep $((ticks + 2))
tmux -S "$socket" kill-server
awk -v want="$ticks" '
  /^ppoll\(/ && /= 0 \(Timeout\)/ {
    if (open && n < want) { n++; calls[n] = count + 1; writes[n] = w; bytes[n] = b }
    open = 1; count = 0; w = 0; b = 0; next
  }
  open { count++ }
  open && /^write\(1,/ { w++; b += $NF }
  END {
    if (n == 0) { print "no tick seen"; exit 1 }
    printf "%d ticks: system calls", n; for (i = 1; i <= n; i++) printf " %d", calls[i]
    printf "; writes"; for (i = 1; i <= n; i++) printf " %d", writes[i]
    printf "; bytes"; for (i = 1; i <= n; i++) printf " %d", bytes[i]
    printf "\n"
  }' "$work/trace"

# --- instructions ------------------------------------------------------------------------------
start valgrind --tool=callgrind --callgrind-out-file="$work/callgrind" "'$binary'"
pid=$(pane_pid)
fresh_second
callgrind_control -z "$pid" >/dev/null 2>&1
sleep "$ticks"
callgrind_control -d "$pid" >/dev/null 2>&1
sleep 1
instructions=$(awk '/^summary:/ {print $2}' "$work"/callgrind.*)
echo "$ticks ticks: $instructions instructions, $((instructions / ticks)) a tick"
