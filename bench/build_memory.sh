#!/usr/bin/env bash
# The peak memory of a fresh build, as the README's commands run it: the
# resident memory of all the build's processes together (compilers,
# linkers, make), sampled ten times a second.
#   bench/build_memory.sh [JOBS]    JOBS defaults to $(nproc)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-$(nproc)}
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

cmake -S "$here" -B "$build" >/dev/null
setsid cmake --build "$build" -j "$jobs" >/dev/null &
leader=$!
peak=0
while kill -0 "$leader" 2>/dev/null; do
  kb=$(ps -o rss= -s "$leader" | awk '{ s += $1 } END { print s + 0 }')
  [ "$kb" -gt "$peak" ] && peak=$kb
  sleep 0.1
done
wait "$leader"
echo "jobs $jobs: peak $((peak / 1024)) MiB of resident memory"
