#!/usr/bin/env bash
# How a printout reaches a file: 900 figures pasted into the calculator in an 80x25 tmux window,
# then P with QUELBEX_PRINTER naming a file. strace counts the write(2) calls to that file.
# Usage: bench/print_writes.sh [path/to/quelbex] [lines]   (needs strace)
set -euo pipefail
binary=$(realpath "${1:-build/quelbex}")
lines=${2:-900}
work=$(mktemp -d /tmp/quelbex-print-XXXXXX)
socket="$work/tmux.sock"
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
screen() { tmux -S "$socket" capture-pane -p -t print 2>/dev/null; }
wait_for() {  # wait_for TEXT: up to 30 s
  for _ in $(seq 300); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "never saw: $1" >&2
  exit 1
}

tmux -S "$socket" -f /dev/null new-session -d -s print -x 80 -y 25 \
  "cd '$work' && exec env TERM=xterm-256color LANG=C.UTF-8 QUELBEX_JOURNAL=off QUELBEX_TAPE=off \
   QUELBEX_PRINTER='$work/paper.txt' strace -e trace=openat,write -o '$work/trace' '$binary'"
wait_for "Q U E L B E X"
tmux -S "$socket" set-buffer -- "$(for _ in $(seq "$lines"); do printf '1\n'; done)"
tmux -S "$socket" paste-buffer -p -t print
wait_for " $lines │"
tmux -S "$socket" send-keys -t print P
size=-1
while [ "$size" != "$(stat -c %s "$work/paper.txt" 2>/dev/null || echo 0)" ]; do
  size=$(stat -c %s "$work/paper.txt" 2>/dev/null || echo 0)
  sleep 0.5
done
tmux -S "$socket" kill-server
awk -v path="$work/paper.txt" -v lines="$lines" '
  /^openat\(/ && index($0, "\"" path "\"") { fd = $NF }
  fd != "" && $0 ~ "^write\\(" fd "," { writes++; bytes += $NF; if ($NF > most) most = $NF }
  END { printf "%d lines printed: %d writes, %d bytes, at most %d in one\n", lines, writes, bytes, most }
' "$work/trace"
