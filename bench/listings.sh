#!/usr/bin/env bash
# Scripted sessions that write listings into files, for timing the output
# path from outside (for example with /usr/bin/time -v):
#   bench/listings.sh small [PROGRAM]   500 K\G/B listings of sl(3,R), each
#                                       replacing the file of the one before
#   bench/listings.sh large [PROGRAM]   the K\G/B listing of split E8 (88 MB)
# PROGRAM defaults to build/kalvor. The files are written in a scratch
# directory, which is removed; the last listing is checked so that a broken
# program does not time well.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
kind=${1:?usage: listings.sh small|large [PROGRAM]}
program=$(realpath "${2:-$here/../build/kalvor}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

case $kind in
  small)
    {
      printf 'type\nA2 sc s\nrealform\n'
      for _ in $(seq 500); do printf 'kgb\nkgb.txt\n'; done
      printf 'qq\n'
    } >script
    expected='kgbsize: 4' ;;
  large)
    printf 'type\nE8 sc s\nrealform\n2\nkgb\nkgb.txt\nqq\n' >script
    expected='kgbsize: 320206' ;;
  *) echo "listings.sh: unknown kind $kind" >&2; exit 2 ;;
esac

out=$(INPUTRC=/dev/null "$program" <script)
case $out in
  *"$expected"*) ;;
  *) echo "listings.sh: unexpected output" >&2; exit 1 ;;
esac
[ -s kgb.txt ] || { echo "listings.sh: no listing written" >&2; exit 1; }
