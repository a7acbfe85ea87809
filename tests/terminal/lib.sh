# What every check of the real binary in tmux needs. Sourced, not run:
#   source "$(dirname "$0")/lib.sh" SUITE [path/to/quelbex]
# gives $binary, a work directory $work removed at the end, a tmux server of its own on $socket
# with the session $session, and the helpers below. Tape lines go to a journal in $work, and the
# settings to a folder there, never to those of whoever runs the tests; no tape file is kept
# unless a suite asks for one: each start begins with an empty tape.
suite=$1
binary=$(realpath "${2:-build/quelbex}")
work=$(mktemp -d "/tmp/quelbex-$suite-XXXXXX")
export XDG_STATE_HOME="$work/state"
export QUELBEX_TAPE=off
export XDG_CONFIG_HOME="$work/config"
socket="$work/tmux.sock"
# Every calculator starts in the work directory unless told otherwise: a tape copy that a hang-up
# leaves behind lands there, never in the directory the tests were run from.
cd "$work" || exit 1
session=q
passed=0
failed=0
# The calculator may still be writing its journal or tape copy as its server goes: the work
# directory is removed once it has finished.
cleanup() {
  tmux -S "$socket" kill-server 2>/dev/null
  for _ in $(seq 50); do
    rm -rf "$work" 2>/dev/null && return 0
    sleep 0.1
  done
  rm -rf "$work"
}
trap cleanup EXIT

tm() { tmux -S "$socket" "$@"; }
screen() { tm capture-pane -p -t "$session" 2>/dev/null; }
row() { screen | sed -n "${1}p"; }
settle() { sleep 0.3; }
keys() { tm send-keys -t "$session" "$@"; sleep 0.15; }

wait_for() {  # wait_for TEXT [TENTHS]: up to 10 s for the text to appear on the screen
  for _ in $(seq "${2:-100}"); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

clock_moves() {  # the time row changes within 3 s
  local first
  first=$(screen | sed -n 5p)
  for _ in $(seq 30); do
    sleep 0.1
    [ "$first" != "$(screen | sed -n 5p)" ] && return 0
  done
  return 1
}

# Checks that stop the suite at the first failure, showing the screen.
fail() {
  echo "$suite: $1"
  screen
  exit 1
}
expect_row() {  # expect_row ROW TEXT WHAT: the row must come to contain the text within 5 s
  # A loaded machine may draw late; waiting for the text keeps the check from failing on that.
  for _ in $(seq 50); do
    row "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  fail "$3: row $1 lacks '$2'"
}

# Checks that are counted, the suite going on after a failure; `finish` reports them.
check() {  # check NAME COMMAND...
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $suite: $name"
  fi
}
finish() {
  echo "$suite: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
