#!/usr/bin/env bash
# Measures the calculator sitting idle in a real terminal (tmux, 80x25): the CPU time it uses and
# how often it wakes up, read from /proc. Usage: bench/idle.sh [path/to/quelbex] [seconds]
set -euo pipefail
binary=$(realpath "${1:-build/quelbex}")
seconds=${2:-10}
work=$(mktemp -d /tmp/quelbex-idle-XXXXXX)
socket="$work/tmux.sock"
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

tmux -S "$socket" -f /dev/null new-session -d -s idle -x 80 -y 25 \
  "cd '$work' && LANG=C.UTF-8 '$binary'; sleep 60"
sleep 1
pid=$(pgrep -P "$(tmux -S "$socket" display -p -t idle '#{pane_pid}')" -x quelbex)
hz=$(getconf CLK_TCK)

sample() {  # utime+stime in ticks, then voluntary and involuntary context switches
  awk '{print $14 + $15}' "/proc/$pid/stat"
  awk '/^voluntary_ctxt_switches/ {v=$2} /^nonvoluntary_ctxt_switches/ {n=$2} END {print v; print n}' \
    "/proc/$pid/status"
}

mapfile -t before < <(sample)
sleep "$seconds"
mapfile -t after < <(sample)

ticks=$((after[0] - before[0]))
# A wake-up is a return from sleep: a voluntary switch. Involuntary ones are preemptions by
# other work on the machine while the program was running, reported apart.
wakeups=$((after[1] - before[1]))
preempted=$((after[2] - before[2]))
cpu=$(awk -v t="$ticks" -v hz="$hz" 'BEGIN {printf "%.3f", t / hz}')
echo "idle for ${seconds} s: CPU ${cpu} s, ${wakeups} wake-ups (${preempted} preemptions)"
