#!/usr/bin/env bash
# A scripted session of the whole program: the split simply connected E8,
# its table of block sizes (all Cartan classes of the inner class), quit.
#   bench/session.sh [PROGRAM]    PROGRAM defaults to build/kalvor
# Time the whole script from outside (for example with /usr/bin/time -v);
# it checks the largest block size so that a broken program does not time
# well.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../build/kalvor}
out=$(printf 'type\nE8 sc s\nblocksizes\nqq\n' | INPUTRC=/dev/null "$program")
case $out in
  *453060*) ;;
  *) echo "session.sh: unexpected output" >&2; exit 1 ;;
esac
