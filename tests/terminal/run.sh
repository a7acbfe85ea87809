#!/usr/bin/env bash
# Drives the real binary in tmux at 80x25 and checks what a user sees.
set -euo pipefail
binary=$(realpath "${1:-build/quelbex}")
echo "terminal checks: none yet"
bash "$(dirname "$0")/tape.sh" "$binary"
