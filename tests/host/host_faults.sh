#!/usr/bin/env bash
# The station under the faults an operator meets, in one session of kapro-host on the real
# library (offscreen): the scale killed and started again, PostgreSQL restarted under the
# station, a blocked product, a station message answered with Enter, the printer stand-in that
# stops answering, killed and started again. The autopilot (--autopilot DIR --faults) drives the
# keys and asks this script for each fault in DIR/pedido.txt; the script does it and answers in
# DIR/feito.txt. Everything runs on services of this test's own: a PostgreSQL cluster in a
# temporary folder on a free port, the scale simulator on a pseudo-terminal, and a printer
# stand-in reached as a network printer (host:port), so the shared services the other tests
# run on are never stopped. After the run: every stored box has its label bytes and every label
# its row, every take-back its reason, no box number used twice.
set -euo pipefail
bin=$1
src=$(cd "$(dirname "$0")/../.." && pwd)
. "$src/tests/support/cluster_privado.sh"
work=$(mktemp -d)
chmod 0755 "$work"
sim_pid= sink_pid= host_pid=
limpa() {
  [ -z "$host_pid" ] || kill "$host_pid" 2>/dev/null || true
  [ -z "$sim_pid" ] || kill -KILL "$sim_pid" 2>/dev/null || true
  if [ -n "$sink_pid" ]; then kill -KILL "$sink_pid" 2>/dev/null || true; fi
  cluster_remove
  rm -rf "$work"
}
trap limpa EXIT
fail() { echo "FALHOU: $*"; exit 1; }
passo() { echo "roteiro: $*"; }

# --- the database: a cluster of this test's own with the roles and the demo plant
cluster_inicia "$work/pg"
psql -X -q -v ON_ERROR_STOP=1 -d postgres -f "$src/db/roles.sql" >/dev/null
psql -X -q -v ON_ERROR_STOP=1 -d postgres -f "$src/db/roles_demo.sql" >/dev/null
db=kapro_falhas
psql -X -q -d postgres -c "CREATE DATABASE $db" >/dev/null
"$src/db/load.sh" "$db" >/dev/null
passo "PostgreSQL próprio na porta $PGPORT, banco $db carregado"

# --- the scale: the demo station's COM1, a pseudo-terminal of the simulator
export KAPRO_CONFIG=$work/estacao/kapro-etiquetas.ini
mkdir -p "$work/estacao"
link=$work/estacao/balanca-com1
liga_balanca() { # gross weight of the box put on again and again
  rm -f "$link"
  "$bin/kapro-scale-sim" --model generic --link "$link" --interval 50 \
    "zero 3; moving 9 2; stable $1 12; moving 4 2; loop" >>"$work/balanca.out" 2>&1 </dev/null &
  sim_pid=$!
  for _ in $(seq 600); do [ -e "$link" ] && return; kill -0 "$sim_pid" 2>/dev/null || break; sleep 0.05; done
  cat "$work/balanca.out"; fail "o simulador de balança não abriu"
}
liga_balanca 19.85
printf '[Portas]\nCOM1=%s\n' "$link" >"$work/estacao/portas.ini"

# --- the printer: a stand-in on a free port, named by host:port as the station's printer
mkdir -p "$work/etiquetas"
sink_port=0
liga_impressora() {
  : >"$work/impressora.out"
  "$bin/kapro-printer-sink" --port "$sink_port" --dir "$work/etiquetas" >"$work/impressora.out" 2>&1 </dev/null &
  sink_pid=$!
  for _ in $(seq 600); do
    grep -q '^pronta' "$work/impressora.out" 2>/dev/null && break
    kill -0 "$sink_pid" 2>/dev/null || break
    sleep 0.05
  done
  local addr; addr=$(sed -n 's/^tcp //p' "$work/impressora.out")
  [ -n "$addr" ] || { cat "$work/impressora.out"; return 1; }
  sink_port=${addr##*:}
}
liga_impressora || fail "a impressora simulada não abriu"
psql -X -qtA -d "$db" -c "UPDATE kapro_pcp.parametro_balanca SET porta_impressora_1 = '127.0.0.1:$sink_port'
                           WHERE estacao = 'BALANCA-DEMO'" >/dev/null
passo "balança em $link, impressora em 127.0.0.1:$sink_port"
# The demo's own boxes (high ids, away from the sequence's) and take-backs came before this run.
psql -X -q -d "$db" -c "CREATE TABLE public.roteiro_antes AS SELECT id_lote_entrada FROM kapro_pcp.lote_entrada" \
     -c "CREATE TABLE public.roteiro_devolvidas_antes AS SELECT id_lote_entrada_cancelado FROM kapro_pcp.lote_entrada_cancelado" >/dev/null

# --- what the autopilot asks for
pilot=$work/piloto
mkdir -p "$pilot"
responde() { printf '%s\n' "$1" >"$pilot/feito.txt.novo"; mv "$pilot/feito.txt.novo" "$pilot/feito.txt"; }
atende() { # "N ação"
  local acao=${1#* }
  case $acao in
    balanca-para)
      kill -KILL "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; sim_pid=
      passo "balança morta (kill -KILL)" ;;
    balanca-religa)
      liga_balanca 21.35
      passo "balança religada no mesmo caminho, com 21,350 kg" ;;
    banco-reinicia)
      cluster_reinicia
      passo "PostgreSQL reiniciado sob a estação" ;;
    impressora-congela)
      kill -STOP "$sink_pid" 2>/dev/null || true
      passo "impressora congelada (não responde; kill -STOP)" ;;
    impressora-religa)
      kill -KILL "$sink_pid" 2>/dev/null || true; wait "$sink_pid" 2>/dev/null || true; sink_pid=
      # The same port: the station's printer is named by it. A port just let go may take a
      # moment to be free again.
      local ok=
      for _ in $(seq 200); do liga_impressora 2>/dev/null && { ok=1; break; }; sleep 0.1; done
      [ -n "$ok" ] || fail "a impressora simulada não voltou na porta $sink_port"
      passo "impressora morta (kill -KILL) e religada na porta $sink_port" ;;
    *) fail "pedido desconhecido do piloto: $1" ;;
  esac
  responde "$1"
}

QT_QPA_PLATFORM=offscreen ClientName=BALANCA-DEMO PGPASSWORD=kapro KAPRO_PILOTO_LIMITE_S=300 \
  "$bin/kapro-host" --autopilot "$pilot" --faults "host=127.0.0.1 port=$PGPORT dbname=$db user=OPERADOR" \
  </dev/null >"$work/host.out" 2>&1 &
host_pid=$!
atendido=
# The requests come as the station gets there; the script answers each one once.
while kill -0 "$host_pid" 2>/dev/null; do
  if [ -f "$pilot/pedido.txt" ]; then
    pedido=$(cat "$pilot/pedido.txt")
    if [ -n "$pedido" ] && [ "$pedido" != "$atendido" ]; then
      atende "$pedido"
      atendido=$pedido
    fi
  fi
  sleep 0.1
done
status=0
wait "$host_pid" || status=$?
host_pid=
cat "$work/host.out"
echo
case $status in
  0) passo "kapro-host concluiu o roteiro sem falhas" ;;
  4) passo "kapro-host concluiu o roteiro com verificações que falharam (acima: \"Piloto: FALHOU\")" ;;
  *) passo "kapro-host saiu com $status sem concluir o roteiro" ;;
esac

# --- after the run: labels, rows and take-backs agree
q() { psql -X -qtA -d "$db" -c "$1"; }
erros=0
verifica() { # ok? text
  if [ "$1" = 0 ]; then echo "ok: $2"; else echo "FALHOU: $2"; erros=$((erros + 1)); fi
}
# The box number each label at the printer carries (one label a file).
declare -A etiqueta_de=()
repetidas=0
for f in "$work"/etiquetas/*.prn; do
  [ -e "$f" ] || continue
  texto=$(iconv -f UTF-8 -t UTF-8 "$f" 2>/dev/null || iconv -f WINDOWS-1252 -t UTF-8 "$f")
  caixa=$(sed -n 's/.*Caixa: \([0-9A-Z]*\).*/\1/p' <<<"$texto" | head -1)
  [ -n "$caixa" ] || { echo "etiqueta sem número de caixa: $f"; erros=$((erros + 1)); continue; }
  if [ -n "${etiqueta_de[$caixa]:-}" ]; then
    echo "a caixa $caixa saiu em duas etiquetas: ${etiqueta_de[$caixa]} e $(basename "$f")"; repetidas=$((repetidas + 1))
  fi
  etiqueta_de[$caixa]=$(basename "$f")
done
mapfile -t gravadas < <(q "SELECT numero_caixa FROM kapro_pcp.lote_entrada WHERE id_lote_entrada NOT IN (SELECT id_lote_entrada FROM public.roteiro_antes) ORDER BY id_lote_entrada")
[ "${#gravadas[@]}" -gt 0 ] || { echo "nenhuma caixa gravada"; erros=$((erros + 1)); }
sem_etiqueta=0
for c in "${gravadas[@]}"; do
  [ -n "${etiqueta_de[$c]:-}" ] || { echo "caixa $c gravada sem etiqueta na impressora"; sem_etiqueta=$((sem_etiqueta + 1)); }
done
verifica "$sem_etiqueta" "cada uma das ${#gravadas[@]} caixas gravadas tem a sua etiqueta na impressora"
sem_linha=0
for c in "${!etiqueta_de[@]}"; do
  printf '%s\n' "${gravadas[@]}" | grep -qx "$c" || { echo "etiqueta da caixa $c (${etiqueta_de[$c]}) sem linha em LOTE_ENTRADA"; sem_linha=$((sem_linha + 1)); }
done
verifica "$sem_linha" "cada uma das ${#etiqueta_de[@]} etiquetas tem a sua linha em LOTE_ENTRADA"
verifica "$repetidas" "nenhuma caixa saiu em duas etiquetas"
nova_devolucao="id_lote_entrada_cancelado NOT IN (SELECT id_lote_entrada_cancelado FROM public.roteiro_devolvidas_antes)"
devolvidas=$(q "SELECT count(*) FROM kapro_pcp.lote_entrada_cancelado WHERE $nova_devolucao")
sem_motivo=$(q "SELECT count(*) FROM kapro_pcp.lote_entrada_cancelado WHERE $nova_devolucao AND motivo !~ '^0[1-6]-'")
q "SELECT '  devolvida: caixa ' || COALESCE(numero_caixa, '?') || ', ' || motivo FROM kapro_pcp.lote_entrada_cancelado
    WHERE $nova_devolucao ORDER BY 1"
verifica "$sem_motivo" "cada uma das $devolvidas devolução(ões) tem o seu motivo numerado"
[ "$devolvidas" -ge 1 ] && d=0 || d=1
verifica "$d" "a etiqueta que a impressora parada não recebeu foi devolvida"
duplicadas=$(q "SELECT count(*) FROM (SELECT numero_caixa FROM (
                  SELECT numero_caixa FROM kapro_pcp.lote_entrada
                  UNION ALL SELECT numero_caixa FROM kapro_pcp.lote_entrada_cancelado) t
                GROUP BY numero_caixa HAVING count(*) > 1) d")
verifica "$duplicadas" "nenhum número de caixa usado duas vezes (gravadas e devolvidas)"

if [ "$status" != 0 ] || [ "$erros" != 0 ]; then
  echo
  grep -E '^Piloto: (FALHOU|falhou|a etapa)' "$work/host.out" || true
  fail "kapro-host saiu com $status; $erros verificação(ões) do banco e da impressora falharam"
fi
echo ok
