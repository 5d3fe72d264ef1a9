#!/usr/bin/env bash
# Feeds a command script to the program and compares what it prints.
#   run_transcript.sh PROGRAM SCRIPT.in
# Expected results sit beside the script: SCRIPT.out (standard output),
# SCRIPT.err (standard error, optional) and SCRIPT.status (exit status,
# optional, default 0). The build-date line of the banner is masked.
#
# Optional companions:
#   SCRIPT.setup   bash commands run first in the working directory, where
#                  the program runs too (to make the files a script reads);
#                  put8 and put32 write little-endian numbers to stdout.
#   SCRIPT.limits  arguments of ulimit applied to the program alone, such
#                  as "-v 200000". With KALVOR_E2E_NO_LIMITS set (a
#                  sanitizer build, whose shadow memory needs the address
#                  space) the transcript is skipped with status 77.
set -u
program=$1
script=$2
base=${script%.in}

limits=""
if [ -f "$base.limits" ]; then
  [ -n "${KALVOR_E2E_NO_LIMITS:-}" ] && { echo "skipped: resource limits"; exit 77; }
  limits=$(cat "$base.limits")
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The line editor echoes the prompts and the lines it reads; keep that echo
# independent of the user's settings and of the terminal.
export INPUTRC=/dev/null TERM=xterm
unset COLUMNS LINES

mask() { sed -E 's/^Build date: .*$/Build date: <masked>/'; }
put8() { local o; printf -v o '\\%03o' $(($1 & 255)); printf "$o"; }
put32() {
  local v=$1 o s=""
  for _ in 1 2 3 4; do
    printf -v o '\\%03o' $((v & 255)); s+=$o; v=$((v >> 8))
  done
  printf "$s"
}

cd "$work"
if [ -f "$base.setup" ]; then
  # shellcheck source=/dev/null
  source "$base.setup" || { echo "setup of $base failed"; exit 1; }
fi
if [ -n "$limits" ]; then
  # shellcheck disable=SC2086
  (ulimit $limits && exec "$program") <"$script" >stdout 2>stderr
else
  "$program" <"$script" >stdout 2>stderr
fi
status=$?

fail=0
if ! mask <stdout | diff -u "$base.out" - >diff.out; then
  echo "standard output differs from $base.out:"; cat diff.out; fail=1
fi
if [ -f "$base.err" ] && ! mask <stderr | diff -u "$base.err" - >diff.err; then
  echo "standard error differs from $base.err:"; cat diff.err; fail=1
fi
expected_status=0
[ -f "$base.status" ] && expected_status=$(cat "$base.status")
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"; fail=1
fi
exit $fail
