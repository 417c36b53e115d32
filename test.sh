#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and testing need, builds the program twice (plain, and
# with AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test in both.
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh test
jobs=$(nproc)

# Each build sets every option it relies on, every time, so a folder configured
# otherwise before (by hand) is put right; and a run that finds no test fails.
build_and_test() {  # build_and_test <dir> <extra cmake args...>
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DQUORX_BUILD_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure --no-tests=error -j "$jobs")
}

build_and_test build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORX_SANITIZE=OFF -DQUORX_BUILD_BENCH=ON
build_and_test build-asan -DCMAKE_BUILD_TYPE=Debug -DQUORX_SANITIZE=ON -DQUORX_BUILD_BENCH=OFF

# The fuzz harnesses, about two seconds each, in their own clang build.
if command -v clang++ >/dev/null; then
  tools/fuzz.sh all 2
else
  echo "clang++ is not installed: the fuzz harnesses are skipped."
fi
echo "All tests passed (plain and sanitizer builds, and the fuzz harnesses where clang is present)."
