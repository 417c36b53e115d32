#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up beside a bare window: the program and an empty Qt main window of the same
# start size are started in turn under Xvfb, each timed from fork() to its first frame
# (startwin). Prints the medians and their ratio (program / empty window), and the
# same for the floor: a plain program showing only the widgets and texts of the
# program's first frame (startup_floor.cpp).
#   bench/startup.sh [BUILD_DIR] [RUNS]       (defaults: build, 15)
# YARDSTICKS names the folder of bare.cpp and startwin.c (default ../shared/yardsticks
# beside the source tree). Needs Xvfb, g++, gcc, libx11-dev, libxdamage-dev, qt6-base-dev.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
runs=${2:-15}
yard=${YARDSTICKS:-$here/../shared/yardsticks}
program=$build/app/quorx-archive
demo=$build/tools/demo/quorx-demo-archive
[ -x "$program" ] || { echo "no program at $program" >&2; exit 2; }
[ -f "$yard/bare.cpp" ] && [ -f "$yard/startwin.c" ] || { echo "no yardsticks in $yard" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

g++ -O2 -fPIC "$yard/bare.cpp" -o "$work/bare" $(pkg-config --cflags --libs Qt6Widgets)
gcc -O2 "$yard/startwin.c" -o "$work/startwin" -lX11 -lXdamage
g++ -O2 -fPIC -I"$here/resources" "$here/bench/startup_floor.cpp" -o "$work/floor" $(pkg-config --cflags --libs Qt6Widgets)

# The program starts where a user starts it: in the PROG folder of an archive.
cwd=$work
if [ -x "$demo" ]; then
  "$demo" "$work/archive" >/dev/null
  cwd=$work/archive/PROG
fi
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

exec 3<> "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
# Xvfb writes its display number and a line end once it accepts clients.
for _ in $(seq 400); do [ "$(wc -l < "$work/displayfd")" -ge 1 ] && break; sleep 0.05; done
[ "$(wc -l < "$work/displayfd")" -ge 1 ] || { echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=:$(head -n1 "$work/displayfd")

run() {  # log, program
  rm -f "$XDG_RUNTIME_DIR"/QuorxArchive*
  "$work/startwin" -C "$cwd" -o "$1" -t 20 "$2" >/dev/null
}
run /dev/null "$program"  # warms the caches, once each
run /dev/null "$work/bare"
run /dev/null "$work/floor"
for _ in $(seq "$runs"); do
  run "$work/program.log" "$program"
  run "$work/bare.log" "$work/bare"
  run "$work/floor.log" "$work/floor"
done

median() { cut -d' ' -f2 "$1" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
p=$(median "$work/program.log")
b=$(median "$work/bare.log")
f=$(median "$work/floor.log")
awk -v p="$p" -v b="$b" -v f="$f" -v n="$runs" 'BEGIN {
  printf "start to first frame, median of %d: program %.1f ms, empty window %.1f ms\n", n, p, b
  printf "the first frame alone (floor): %.1f ms, floor vs_bare %.2f, program vs_floor %.2f\n", f, f / b, p / f
  printf "vs_bare %.2f\n", p / b }'
