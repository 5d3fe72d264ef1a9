#!/usr/bin/env bash
# Feeds a command script to the program and compares what it prints.
#   run_transcript.sh PROGRAM SCRIPT.in
# Expected results sit beside the script: SCRIPT.out (standard output),
# SCRIPT.err (standard error, optional) and SCRIPT.status (exit status,
# optional, default 0). The build-date line of the banner is masked.
set -u
program=$1
script=$2
base=${script%.in}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The line editor echoes the prompts and the lines it reads; keep that echo
# independent of the user's settings and of the terminal.
export INPUTRC=/dev/null TERM=xterm
unset COLUMNS LINES

mask() { sed -E 's/^Build date: .*$/Build date: <masked>/'; }

cd "$work"
"$program" <"$script" >stdout 2>stderr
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
