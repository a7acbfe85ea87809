#!/usr/bin/env bash
# The figures of a lean program, each beside its goal: the size of the program, its peak memory
# at the first screen, what one idle second costs, and the writes of a 900-line printout.
# Usage: bench/lean.sh [build-bench]   (a Release build; the tick and the printout need strace,
# the instructions valgrind)
set -euo pipefail
build=${1:-build-bench}
binary="$build/quelbex"
here=$(dirname "$0")

echo "size: $(stat -c %s "$binary") bytes (goal: at most 900000)"
echo "start: $("$build/bench/quelbex_startup_probe" "$binary" -n 15) (goal: at most 3072 KiB)"
if command -v strace >/dev/null && command -v valgrind >/dev/null; then
  echo "idle: $(bash "$here/tick.sh" "$binary" 10 | paste -sd ' ' -)"
  echo "      (goal: each second at most 31 bytes in 1 write, 3 system calls, 10000 instructions)"
  echo "printout: $(bash "$here/print_writes.sh" "$binary" 900) (goal: at most 10 writes)"
else
  echo "idle and printout: strace and valgrind are needed"
fi
