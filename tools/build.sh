#!/usr/bin/env bash
# Configures (once) and builds into build/. Extra arguments go to cmake --build (for example
# "--target test_shell"). Builds on this machine take turns through a lock, so parallel
# sessions never fight over its two cores.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KAPRO_BUILD:-$root/build}
exec 9>"/tmp/kapro-build.lock"
flock 9
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${KAPRO_BUILD_TYPE:-Release} >/dev/null
fi
cmake --build "$build" -j "$(nproc)" "$@"
