#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts the services the tests need,
# runs every test through ctest, stops what it started. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
# The fuzz targets are built here, with clang (skipped without it), so their ctests only run them.
"$root/tools/fuzz.sh" --build-only || [ $? -eq 77 ]
. "$root/tools/env.sh"
# The tests' station settings (and its log) live in a folder of the clone's own, never in /etc.
export KAPRO_CONFIG=${KAPRO_CONFIG:-$KAPRO_VAR/teste/kapro-etiquetas.ini}
mkdir -p "$(dirname "$KAPRO_CONFIG")"
trap '"$root/tools/services.sh" stop' EXIT
"$root/tools/services.sh" start
status=0
ctest --test-dir "${KAPRO_BUILD:-$root/build}" --output-on-failure -j "$(nproc)" "$@" </dev/null || status=$?
exit $status
