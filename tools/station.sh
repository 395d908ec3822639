#!/usr/bin/env bash
# The main command: installs what is missing, builds, starts a private PostgreSQL with the
# demo plant, and runs the station in the host (kapro-host) as the demo operator.
# Without a display it runs under xvfb-run and saves a screenshot of the station's window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
. "$root/tools/env.sh"
"$root/tools/services.sh" start
bin=${KAPRO_BUILD:-$root/build}/bin
conninfo="host=127.0.0.1 port=$KAPRO_PGPORT dbname=kapro_demo user=${KAPRO_USER:-OPERADOR}"
# The demo operator's password; a real station asks for it on the terminal.
export PGPASSWORD=${PGPASSWORD:-kapro}
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/kapro-host" --session-only "$@" "$conninfo"
fi
export XDG_RUNTIME_DIR=$KAPRO_VAR/xdg
mkdir -p "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR"
export KAPRO_SCREENSHOT=${KAPRO_SCREENSHOT:-$KAPRO_VAR/estacao.png}
echo "Sem tela: rodando sob xvfb-run; a imagem da janela vai para $KAPRO_SCREENSHOT"
exec xvfb-run -a "$bin/kapro-host" --session-only "$@" "$conninfo" </dev/null
