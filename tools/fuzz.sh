#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/fuzz.sh HARNESS SECONDS   runs one libFuzzer harness of tests/fuzz for
#                                  that long; HARNESS "all" runs each in turn.
# Builds the harnesses with clang in build-fuzz/ (QUORX_FUZZ=ON), makes their seed
# corpus from a demo archive once, keeps the corpus each run grows in
# build-fuzz/corpus/HARNESS/ and any crashing input in build-fuzz/findings/HARNESS/.
# Prints one line per harness: executions, speed and findings; exits 1 on a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 HARNESS|all SECONDS" >&2
  exit 2
fi
harness=$1 seconds=$2
command -v clang++ >/dev/null || { echo "clang++ is not installed (./deps.sh test installs it)" >&2; exit 2; }

out=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORX_FUZZ=ON >/dev/null
cmake --build "$out" -j "$(nproc)" >/dev/null
mapfile -t all < "$out/fuzzers.txt"
if [ "$harness" = all ]; then
  harnesses=("${all[@]}")
else
  harnesses=("fuzz_${harness#fuzz_}")
  [[ " ${all[*]} " == *" ${harnesses[0]} "* ]] || { echo "no harness ${harnesses[0]}; there are: ${all[*]}" >&2; exit 2; }
fi

# The seed corpus: files of a demo archive, cut to the fuzzer's input length.
seeds=$out/seeds
if [ ! -f "$seeds/.done" ]; then
  cmake --build "$out" --target quorx-demo-archive >/dev/null
  demo=$(mktemp -d)
  trap 'rm -rf "$demo"' EXIT
  "$out/tools/demo/quorx-demo-archive" "$demo/archive" --now "2026-12-22 10:00" >/dev/null
  rm -rf "$seeds"
  seed() {  # seed HARNESS FILE...: up to four of the files
    mkdir -p "$seeds/$1"
    local h=$1 n=0; shift
    for f in "$@"; do
      [ -f "$f" ] || continue
      head -c 4096 "$f" > "$seeds/$h/$(basename "$f")"
      n=$((n + 1)); [ $n -lt 4 ] || break
    done
  }
  shopt -s nullglob
  seed fuzz_levels "$demo"/archive/RESULT/*/*.EDT "$demo"/archive/RESULT/*/*.EDB
  seed fuzz_telemetry "$demo"/archive/DATA/*/*.TL?
  crd=()  # coordinate files with a status byte (21-byte records) first
  for f in "$demo"/archive/DATA/*/*.CR?; do
    if [ "$(od -An -tu2 -j15 -N2 "$f" | tr -d ' ')" = 21 ]; then crd=("$f" "${crd[@]}"); else crd+=("$f"); fi
  done
  seed fuzz_coordinates "${crd[@]}"
  seed fuzz_records "${crd[0]}" "$demo"/archive/DATA/*/*.TL?
  seed fuzz_protocol "$demo"/archive/RESULT/*/*.RES "$demo"/archive/RESULT/*/*.CMT "$demo"/archive/RESULT/*/*.REB
  seed fuzz_settings_parser docs/ARCHIVE.INI docs/AE_STN.INI
  seed fuzz_settings_reader docs/ARCHIVE.INI docs/AE_STN.INI
  mkdir -p "$seeds/fuzz_zip" "$seeds/fuzz_names"
  res=("$demo"/archive/RESULT/*/*.RES) cmt=("$demo"/archive/RESULT/*/*.CMT)
  if command -v zip >/dev/null; then
    zip -q -j -0 "$seeds/fuzz_zip/stored.zip" "${res[0]}"
    echo "22113:26122200" | zip -q -j -9 -z "$seeds/fuzz_zip/deflated.zip" "${res[1]}" "${cmt[@]}"
  fi
  printf '26122200\nRESULT/2612/26122200.edt\nDATA/2612/2612220?.TL?\n' > "$seeds/fuzz_names/name"
  printf '9812311\nresult/2612/\nRESULT/*/*.RES\n' > "$seeds/fuzz_names/short"
  touch "$seeds/.done"
fi

status=0
for h in "${harnesses[@]}"; do
  mkdir -p "$out/corpus/$h" "$out/findings/$h" "$seeds/$h"
  log=$out/findings/$h/last-run.log
  rc=0
  "$out/tests/fuzz/$h" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/findings/$h/" "$out/corpus/$h" "$seeds/$h" >"$log" 2>&1 || rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  found=$(find "$out/findings/$h" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  echo "$h: ${runs:-?} executions in ${seconds} s (${speed:-?}/s), exit $rc, $found finding(s) kept in $out/findings/$h/"
  if [ $rc -ne 0 ]; then
    status=1
    grep -m3 -E 'ERROR|invariant broken|runtime error' "$log" || tail -5 "$log"
  fi
done
exit $status
