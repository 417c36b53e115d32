#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the program needs, builds it, writes a demo archive and starts
# the viewer in the demo archive's program folder.
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh
# A build folder of its own, so the test command's builds keep their tests.
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORX_BUILD_TESTS=OFF -DQUORX_BUILD_BENCH=OFF >/dev/null
cmake --build build-run -j "$(nproc)"
demo=${QUORX_DEMO_DIR:-$PWD/demo}
./build-run/tools/demo/quorx-demo-archive "$demo"
cd "$demo/PROG"
exec "$OLDPWD/build-run/app/quorx-archive"
