#!/usr/bin/env bash
# The main command: installs what is missing, builds, starts a private PostgreSQL with the
# demo plant, and runs the station in the host (kapro-host) as the demo operator on the demo
# station BALANCA-DEMO. Without a display it runs under xvfb-run, drives itself (login with
# the demo password, F1, leave) and saves pictures of the windows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
. "$root/tools/env.sh"
"$root/tools/services.sh" start
# The demo's printers, one per road, by the port names the demo plant's stations use
# (db/demo/40_impressoras.sql). The network and device stand-ins' addresses change with
# KAPRO_PGPORT, so they are never in the database: the station-local port map says where each
# name leads. It lives in the station's settings folder, private to this clone unless
# KAPRO_CONFIG names a station's own (then its port map is left as it is).
if [ -z "${KAPRO_CONFIG:-}" ]; then
  export KAPRO_CONFIG=$KAPRO_VAR/estacao/kapro-etiquetas.ini
  mkdir -p "$(dirname "$KAPRO_CONFIG")"
  printf '[Portas]\nETQ_REDE=127.0.0.1:%s\nETQ_SERIAL=%s\n' "$KAPRO_SINK_PORT" \
    "$(cat "$KAPRO_SINK_DIR/serial.pty" 2>/dev/null || echo /dev/null)" >"$(dirname "$KAPRO_CONFIG")/portas.ini"
fi
bin=${KAPRO_BUILD:-$root/build}/bin
conninfo="host=127.0.0.1 port=$KAPRO_PGPORT dbname=kapro_demo user=${KAPRO_USER:-OPERADOR}"
# The demo operator's password (demo data only); a real station asks for it on the terminal.
export PGPASSWORD=${PGPASSWORD:-kapro}
# The station's name keys its scales and printer port; the demo plant has them for this one.
export ClientName=${ClientName:-BALANCA-DEMO}
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/kapro-host" "$@" "$conninfo"
fi
export XDG_RUNTIME_DIR=$KAPRO_VAR/xdg
mkdir -p "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR"
pictures=${KAPRO_PICTURES:-$KAPRO_VAR/imagens}
echo "Sem tela: a estação roda sob xvfb-run, conduzida sozinha; as imagens das janelas vão para $pictures"
exec xvfb-run -a "$bin/kapro-host" --autopilot "$pictures" "$@" "$conninfo" </dev/null
