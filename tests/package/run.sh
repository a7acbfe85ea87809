#!/usr/bin/env bash
# The Debian package: the files it holds, lintian finds no error in it, and, as root, it installs
# with dpkg -i, the program and its manual page answer, the web page is there, and dpkg -r takes
# it away leaving no file behind.
# Usage: tests/package/run.sh [package.deb]   (default: the newest quelbex_*.deb, make package's)
set -uo pipefail
cd "$(dirname "$0")/../.."
if ! command -v dpkg-deb >/dev/null; then
  echo "package: skipped, this machine has no dpkg"
  exit 0
fi
deb=${1:-$(ls -t quelbex_*.deb 2>/dev/null | head -n 1)}
[ -n "$deb" ] && [ -f "$deb" ] || { echo "FAIL: no package to check: make package builds it"; exit 1; }
failed=0
fail() {
  echo "FAIL: $1"
  failed=1
}

version=$(dpkg-deb -f "$deb" Version)
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
expected=$'./usr/bin/quelbex
./usr/share/doc/quelbex/changelog.gz
./usr/share/doc/quelbex/copyright
./usr/share/man/man1/quelbex.1.gz
./usr/share/quelbex/quelbex.html'
[ "$files" = "$expected" ] || fail "the package holds: $(echo $files)"

# Errors fail the check; warnings and the rest are shown.
if command -v lintian >/dev/null; then
  report=$(lintian --fail-on error "$deb" 2>&1) || fail "lintian found errors"
  grep -v '^running with root privileges' <<<"$report"
else
  fail "lintian is missing: scripts/install-deps installs it"
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "package: $version holds its files, lintian finds no error; installing skipped: not root"
  exit "$failed"
fi
# Never take away a calculator installed on this machine, by the package or by hand.
if dpkg-query -W -f='${db:Status-Status}' quelbex 2>/dev/null | grep -qv '^not-installed$'; then
  echo "package: installing skipped: quelbex is installed on this machine and would be removed"
  exit "$failed"
fi
for f in $files; do
  if [ -e "${f#.}" ]; then
    echo "package: installing skipped: ${f#.} is there already and would be removed"
    exit "$failed"
  fi
done

# The places a package may leave files in; dpkg's own database aside.
system_files() { find /usr /etc /var /opt -xdev -path /var/lib/dpkg -prune -o -print 2>/dev/null | sort; }
work=$(mktemp -d /tmp/quelbex-package-XXXXXX)
trap 'dpkg -r quelbex >/dev/null 2>&1; rm -rf "$work"' EXIT
system_files >"$work/before"

if dpkg -i "$deb" >"$work/log" 2>&1; then
  # The package's program and page, not one under /usr/local.
  installed() { PATH=/usr/bin:/bin MANPATH=/usr/share/man "$@" 2>&1; }
  [ "$(installed quelbex --version)" = "quelbex $version" ] ||
    fail "quelbex --version: $(installed quelbex --version)"
  [ "$(installed man -w quelbex)" = /usr/share/man/man1/quelbex.1.gz ] ||
    fail "man -w quelbex: $(installed man -w quelbex)"
  [ "$(zcat /usr/share/doc/quelbex/changelog.gz | dpkg-parsechangelog -l - -S Version)" = "$version" ] ||
    fail "the changelog's newest entry is not $version"
  grep -qi '^<!doctype html' /usr/share/quelbex/quelbex.html || fail "the web page is not there"
else
  cat "$work/log"
  fail "dpkg -i $deb"
fi

dpkg -r quelbex >"$work/log" 2>&1 || { cat "$work/log"; fail "dpkg -r quelbex"; }
system_files >"$work/after"
left=$(diff "$work/before" "$work/after")
[ -z "$left" ] || fail "dpkg -r left a trace: $left"

[ "$failed" -eq 0 ] &&
  echo "package: $version holds its files, lintian finds no error, installs, answers, removes cleanly"
exit "$failed"
