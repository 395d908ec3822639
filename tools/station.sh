#!/usr/bin/env bash
# The main command: installs what is missing, builds, starts a private PostgreSQL with the
# demo plant, and runs the station in the host (kapro-host) as the demo operator on the demo
# station BALANCA-DEMO. The demo database is rebuilt first unless a station is connected to it.
# Without a display it runs under xvfb-run and drives itself (login with the demo password, F1,
# the demo product, three boxes weighed on the simulated scale and labelled, the first one
# reprocessed, leave), then says where the labels and the pictures are. It leaves the services
# running (PostgreSQL, cupsd, the printer stand-ins): tools/services.sh stop stops them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
. "$root/tools/env.sh"
"$root/tools/services.sh" start
# Each run starts from the demo as db/ has it, unless a station is using it: then its boxes stay.
demo=0
"$root/tools/services.sh" reset-demo || demo=$?
case $demo in
  0) ;;
  3) echo "A demonstração em uso foi mantida como está (para refazê-la: feche a estação e rode tools/services.sh reset-demo)." ;;
  *) exit "$demo" ;;
esac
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

# The demo station's serial scale (COM1): kapro-scale-sim on a pseudo-terminal, named COM1 in
# the station's port map (portas.ini beside the station's settings), putting a box of 19.850 kg
# on and taking it off again every few seconds. It ends with this script's process (the host).
start_demo_scale() {
  export KAPRO_CONFIG=${KAPRO_CONFIG:-$KAPRO_VAR/estacao/kapro-etiquetas.ini}
  local dir link=$KAPRO_VAR/balanca-com1 pidf=$KAPRO_VAR/balanca.pid mapa
  dir=$(dirname "$KAPRO_CONFIG")
  mapa=$dir/portas.ini
  mkdir -p "$dir"
  if [ -f "$pidf" ] && kill -0 "$(cat "$pidf")" 2>/dev/null; then kill "$(cat "$pidf")"; fi
  rm -f "$link"
  nohup "$bin/kapro-scale-sim" --model generic --link "$link" --interval 200 \
    "zero 5; moving 7.5 2; moving 16.2 2; stable 19.85 25; moving 6 2; loop" \
    >"$KAPRO_VAR/balanca.log" 2>&1 </dev/null &
  echo $! >"$pidf"
  ( while kill -0 $$ 2>/dev/null; do sleep 2; done; kill "$(cat "$pidf")" 2>/dev/null ) >/dev/null 2>&1 </dev/null &
  for _ in $(seq 100); do [ -e "$link" ] && break; sleep 0.05; done
  # COM1 of the map is the simulator's; other entries stay as they are.
  touch "$mapa"
  grep -q '^\[Portas\]' "$mapa" || printf '[Portas]\n' >>"$mapa"
  sed -i -e '/^COM1=/d' -e "/^\[Portas\]/a COM1=$link" "$mapa"
  echo "Balança simulada na COM1 da estação: $link (mapa de portas $mapa)"
}
start_demo_scale
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/kapro-host" "$@" "$conninfo"
fi
export XDG_RUNTIME_DIR=$KAPRO_VAR/xdg
mkdir -p "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR"
pictures=${KAPRO_PICTURES:-$KAPRO_VAR/imagens}
echo "Sem tela: a estação roda sob xvfb-run, conduzida sozinha; as imagens das janelas vão para $pictures"
labels=$KAPRO_SINK_DIR/padrao
mkdir -p "$labels" "$pictures"
marker=$pictures/.inicio
touch "$marker"
status=0
inicio=$(date '+%Y-%m-%d %H:%M:%S')
xvfb-run -a "$bin/kapro-host" --autopilot "$pictures" --boxes 3 "$@" "$conninfo" </dev/null || status=$?
# What the station printed: the demo station prints on "TSPRN", the private spooler's default
# queue, whose printer is the stand-in that keeps each label as a file (and a picture of it).
echo
echo "Etiquetas recebidas pela impressora simulada ($labels):"
find "$labels" -maxdepth 1 -name '*.prn' -newer "$marker" | sort | while read -r f; do
  echo "  $f  (figura: ${f%.prn}.png)"
done
echo "Caixas gravadas em KAPRO_PCP.LOTE_ENTRADA:"
PGHOST=$KAPRO_TEST_PGHOST PGPORT=$KAPRO_PGPORT PGUSER=postgres psql -qAt -F '  ' -d kapro_demo -c \
  "SELECT '  ' || numero_caixa, to_char(peso, 'FM990.000') || ' kg', to_char(data_etiqueta, 'DD/MM/YYYY HH24:MI:SS'),
          CASE WHEN estorno = 1 THEN 'estornada' WHEN reprocessamento = 1 AND cancelado = 1 THEN 'reprocessada'
               WHEN reprocessamento = 1 THEN 'reprocesso' ELSE '' END
     FROM kapro_pcp.lote_entrada WHERE usuario_criacao = '${KAPRO_USER:-OPERADOR}' ORDER BY id_lote_entrada" || true
echo "Imagens das janelas: $pictures"
# The station's own log (beside its settings unless [Registro] Arquivo= says otherwise): this
# run's lines, from the start to the last label.
registro=$(dirname "$KAPRO_CONFIG")/kapro-etiquetas.log
if [ -f "$registro" ]; then
  echo "Registro da estação ($registro), desta execução:"
  awk -v inicio="$inicio" '$1 " " substr($2, 1, 8) >= inicio { print "  " $0 }' "$registro"
fi
exit $status
