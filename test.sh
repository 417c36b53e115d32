#!/usr/bin/env bash
# Installs what building and testing need, builds the program twice (plain, and
# with AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test in both.
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh test
jobs=$(nproc)

build() {  # build <dir> <extra cmake args...>
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd build && ctest --output-on-failure -j "$jobs")

build build-asan -DCMAKE_BUILD_TYPE=Debug -DQUORX_SANITIZE=ON -DQUORX_BUILD_BENCH=OFF
(cd build-asan && ctest --output-on-failure -j "$jobs")

# The fuzz harnesses, about two seconds each, in their own clang build.
if command -v clang++ >/dev/null; then
  tools/fuzz.sh all 2
else
  echo "clang++ is not installed: the fuzz harnesses are skipped."
fi
echo "All tests passed (plain and sanitizer builds, and the fuzz harnesses where clang is present)."
