#!/usr/bin/env bash
# Renders every window to PNG under build/pictures (starts the demo database if needed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/build.sh" --target kapro-pictures kapro_etiquetas
. "$root/tools/env.sh"
"$root/tools/services.sh" start
"${KAPRO_BUILD:-$root/build}/bin/kapro-pictures" "${KAPRO_BUILD:-$root/build}/pictures"
