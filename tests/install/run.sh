#!/usr/bin/env bash
# What make install puts where, and a manual page that formats without a warning.
# Usage: tests/install/run.sh [build-directory]
set -uo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
stage=$(mktemp -d /tmp/quelbex-install-XXXXXX)
trap 'rm -rf "$stage"' EXIT
failed=0
fail() {
  echo "FAIL: $1"
  failed=1
}

# A packager's install: exactly the program and its page, under DESTDIR.
make --no-print-directory -s install BUILD="$build" DESTDIR="$stage" PREFIX=/usr >"$stage.log" 2>&1 ||
  { cat "$stage.log"; fail "make install"; }
rm -f "$stage.log"
files=$(cd "$stage" && find . \( -type f -o -type l \) | sort)
expected=$'./usr/bin/quelbex\n./usr/share/man/man1/quelbex.1'
[ "$files" = "$expected" ] || fail "installed files: $(echo $files)"
[ -x "$stage/usr/bin/quelbex" ] && "$stage/usr/bin/quelbex" --version | grep -q '^quelbex ' ||
  fail "the installed program runs"

# The page as man shows it: no warning of any kind from groff.
warnings=$(groff -man -ww -z man/quelbex.1 2>&1)
[ -z "$warnings" ] || fail "manual page warnings: $warnings"

[ "$failed" -eq 0 ] && echo "install: exactly bin/quelbex and man1/quelbex.1; the page formats cleanly"
exit "$failed"
