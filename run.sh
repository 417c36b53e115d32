#!/usr/bin/env bash
# Installs what the program needs, builds it, writes a demo archive and starts
# the viewer in the demo archive's program folder.
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORX_BUILD_TESTS=OFF -DQUORX_BUILD_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"
demo=${QUORX_DEMO_DIR:-$PWD/demo}
./build/tools/demo/quorx-demo-archive "$demo"
cd "$demo/PROG"
exec "$OLDPWD/build/app/quorx-archive"
