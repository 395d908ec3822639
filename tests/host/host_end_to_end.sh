#!/usr/bin/env bash
# The station as an operator meets it: kapro-host on the real library and a fresh copy of the
# demo database, offscreen, from the login to the unlocked station, a demo product and its order,
# a box weighed on the simulated scale and confirmed, and back to LibExit.
set -euo pipefail
bin=$1
export PGHOST=$KAPRO_TEST_PGHOST PGPORT=$KAPRO_TEST_PGPORT PGUSER=postgres
db=kt_host_$$
pictures=$(mktemp -d)
sim_pid=
trap 'psql -q -d postgres -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1; [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null; rm -rf "$pictures"' EXIT
psql -q -d postgres -c "CREATE DATABASE $db TEMPLATE kapro_modelo" >/dev/null

# The demo station's serial scale (COM1): kapro-scale-sim on a pseudo-terminal that the
# station's port map names, with a box of 19.850 kg put on and taken off again and again.
start_scale() {
  export KAPRO_CONFIG=$pictures/estacao/kapro-etiquetas.ini
  mkdir -p "$pictures/estacao"
  local link=$pictures/estacao/balanca-com1
  "$bin/kapro-scale-sim" --model generic --link "$link" --interval 50 \
    "zero 3; moving 9 2; stable 19.85 12; moving 4 2; loop" >"$pictures/balanca.out" 2>&1 </dev/null &
  sim_pid=$!
  for _ in $(seq 100); do [ -e "$link" ] && break; sleep 0.05; done
  [ -e "$link" ] || { echo "FALHOU: o simulador de balança não abriu"; exit 1; }
  printf '[Portas]\nCOM1=%s\n' "$link" >"$pictures/estacao/portas.ini"
}
start_scale

fail() { echo "FALHOU: $*"; exit 1; }
# Modal, as the plant's host calls it, and modeless, where the host's own loop keeps it alive.
for mode in "" --modeless; do
  status=0
  out=$(QT_QPA_PLATFORM=offscreen ClientName=BALANCA-DEMO PGPASSWORD=kapro timeout 120 \
        "$bin/kapro-host" $mode --autopilot "$pictures" "host=127.0.0.1 port=$PGPORT dbname=$db user=OPERADOR" \
        </dev/null 2>&1) || status=$?
  echo "$out"
  [ "$status" -eq 0 ] || fail "kapro-host $mode saiu com $status"
  for expected in "Linhas *BDE* restantes: 0" "Usuário: OPERADOR" "Piloto: estação aberta; produto bloqueado" \
                  "Piloto: F1 liberou a estação" "Piloto: produto 1001 digitado" \
                  "Piloto: produto 1001 na ordem 1001 - Desossa traseiro - picanha e contrafilé" \
                  "Piloto: PICANHA BOVINA RESFRIADA A VÁCUO, lote 1" \
                  "Piloto: balança ofereceu 19.850 kg bruto, tara 1.050 kg, líquido 18.800 kg" \
                  "Piloto: pesagem confirmada: 1 etiqueta(s), bruto 19.850 kg, tara 1.050 kg, líquido 18.800 kg, 10 peça(s)" \
                  "Piloto: caixa da pré-etiqueta: produto 1012 (FILÉ MIGNON BOVINO PORCIONADO), 3 peça(s)" \
                  "Piloto: pesagem da pré-etiqueta confirmada:" \
                  "Piloto: concluído"; do
    grep -qF "$expected" <<<"$out" || fail "kapro-host $mode: faltou: $expected"
  done
done
for picture in login estacao_bloqueada estacao_liberada estacao_produto estacao_peso estacao_confirmada \
               estacao_pre_etiqueta estacao_leitura_confirmada; do
  [ -s "$pictures/$picture.png" ] || fail "imagem $picture.png não foi salva"
done
# The session rows were taken over and the port the login stored is the station's.
[ "$(psql -qtA -d "$db" -c "SELECT count(*) FROM kapro.kapro_session_dados")" = 0 ] || fail "linhas de sessão ficaram"
[ "$(psql -qtA -d "$db" -c "SELECT porta_impressora_1 FROM kapro_pcp.parametro_balanca WHERE estacao = 'BALANCA-DEMO'")" = TSPRN ] \
  || fail "porta da impressora"
# Failures before the login window are told by their cause, in Portuguese, with libpq's text.
falha() { # expected message, connection text, password
  local out status=0
  out=$(QT_QPA_PLATFORM=offscreen ClientName=BALANCA-DEMO PGPASSWORD=$3 timeout 60 "$bin/kapro-host" "$2" </dev/null 2>&1) || status=$?
  [ "$status" -eq 1 ] || fail "kapro-host ($1) saiu com $status: $out"
  grep -qF "$1" <<<"$out" || fail "esperava \"$1\", veio: $out"
}
falha "Senha incorreta para o usuário OPERADOR." "host=127.0.0.1 port=$PGPORT dbname=$db user=OPERADOR" errada
falha "O banco de dados informado não existe no servidor." "host=127.0.0.1 port=$PGPORT dbname=nao_existe user=OPERADOR" kapro
falha "O usuário SEMACESSO não está habilitado para a estação de etiquetas." "host=127.0.0.1 port=$PGPORT dbname=$db user=SEMACESSO" kapro
falha "Não foi possível falar com o servidor do banco de dados." "host=127.0.0.1 port=1 dbname=$db user=OPERADOR" kapro
echo ok
