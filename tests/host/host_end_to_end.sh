#!/usr/bin/env bash
# The station as an operator meets it: kapro-host on the real library and a fresh copy of the
# demo database, offscreen, from the login to the unlocked station, a demo product and its order,
# boxes weighed on the simulated scale and confirmed, their labels at the printer stand-in and
# their rows in KAPRO_PCP.LOTE_ENTRADA, the first box reprocessed, and back to LibExit. The
# modal run prints through the spooler (the station's "TSPRN", the private cupsd's default
# queue), the modeless one straight to a network printer (host:port, raw TCP).
set -euo pipefail
bin=$1
export PGHOST=$KAPRO_TEST_PGHOST PGPORT=$KAPRO_TEST_PGPORT PGUSER=postgres
db=kt_host_$$
pictures=$(mktemp -d)
sim_pid=
sink_pid=
trap 'psql -q -d postgres -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1; [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null; [ -z "$sink_pid" ] || kill "$sink_pid" 2>/dev/null; rm -rf "$pictures"' EXIT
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

# The network printer: a printer stand-in of this test on a free port.
start_sink() {
  mkdir -p "$pictures/rede"
  "$bin/kapro-printer-sink" --port 0 --dir "$pictures/rede" >"$pictures/rede.out" 2>&1 </dev/null &
  sink_pid=$!
  for _ in $(seq 100); do grep -q '^pronta' "$pictures/rede.out" 2>/dev/null && break; sleep 0.05; done
  sink_addr=$(sed -n 's/^tcp //p' "$pictures/rede.out")
  [ -n "$sink_addr" ] || fail "o receptor de etiquetas não abriu"
}
start_sink
[ -n "${KAPRO_SINK_DIR:-}" ] && [ -n "${CUPS_SERVER:-}" ] || fail "sem KAPRO_SINK_DIR/CUPS_SERVER: rode pelos serviços de teste"
spool_dir=$KAPRO_SINK_DIR/padrao

# Every label the sink received since `since` (a marker file) in `dir`, in order.
labels_since() { find "$1" -maxdepth 1 -name '*.prn' -newer "$2" | sort; }

# A stored box and its label agree: box number, product, net weight, lot and date.
check_box() { # box label-file
  local row
  row=$(psql -qtA -F'|' -d "$db" -c "SELECT p.codigo_produto, to_char(l.peso, 'FM990.000'), pl.numero_lote,
          to_char(l.data_producao, 'DD/MM/YYYY'), l.usuario_criacao
     FROM kapro_pcp.lote_entrada l JOIN kapro_ven.produto p ON p.sequencial_produto = l.sequencial_produto
     LEFT JOIN kapro_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote
    WHERE l.numero_caixa = '$1'")
  [ -n "$row" ] || fail "caixa $1 sem linha em LOTE_ENTRADA"
  IFS='|' read -r produto peso lote data usuario <<<"$row"
  [ "$usuario" = OPERADOR ] || fail "caixa $1 gravada por $usuario"
  # The label's bytes are in the code page it declares: UTF-8 after ^CI28 (the box layouts of
  # the demo plant), Windows-1252 without ^CI (the plain layout of the portioned products).
  local texto
  if grep -qaF "^CI28" "$2"; then
    texto=$(iconv -f UTF-8 -t UTF-8 "$2" 2>/dev/null) || fail "etiqueta da caixa $1 ($2) declara UTF-8 e não é"
  else
    texto=$(iconv -f WINDOWS-1252 -t UTF-8 "$2")
  fi
  grep -qF "Caixa: $1" <<<"$texto" || fail "etiqueta da caixa $1 ($2) sem \"Caixa: $1\""
  if ! grep -qF "^CI28" <<<"$texto"; then
    grep -qF "Peso liq.: $peso kg" <<<"$texto" || fail "etiqueta da caixa $1 ($2) sem o peso $peso"
    echo "caixa $1: produto $produto, líquido $peso kg — etiqueta $(basename "$2")"
    return
  fi
  for esperado in "Frigorífico Vale do Taquari" "Código: $produto" "Peso líquido: ${peso/./,} kg" "Produção: $data"; do
    grep -qF "$esperado" <<<"$texto" || fail "etiqueta da caixa $1 ($2) sem \"$esperado\""
  done
  # The bar code carries the net weight (3103), the production date (11) and the box (21).
  local kg=${peso/./}; kg=$(printf '%06d' "$((10#$kg))")
  grep -qF "3103$kg" <<<"$texto" || fail "código de barras da caixa $1 sem o peso $peso"
  grep -qF "21$1" <<<"$texto" || fail "código de barras sem a caixa $1"
  echo "caixa $1: produto $produto, líquido $peso kg, lote $lote, $data — etiqueta $(basename "$2")"
}

# Modal, as the plant's host calls it, and modeless, where the host's own loop keeps it alive.
for mode in "" --modeless; do
  status=0
  marker=$pictures/antes$mode
  touch "$marker"; sleep 1
  if [ -z "$mode" ]; then
    road=$spool_dir
    psql -qtA -d "$db" -c "UPDATE kapro_pcp.parametro_balanca SET porta_impressora_1 = 'TSPRN' WHERE estacao = 'BALANCA-DEMO'" >/dev/null
    bruto=19.850 liquido=18.800
  else
    # A network printer, and the product weighed at its standard weight, which the operator
    # may use: the road of several labels for one weighing.
    road=$pictures/rede
    psql -qtA -d "$db" -c "UPDATE kapro_pcp.parametro_balanca SET porta_impressora_1 = '$sink_addr' WHERE estacao = 'BALANCA-DEMO';
      UPDATE kapro_rh.funcionario SET utiliza_peso_padrao = 1 WHERE username = 'OPERADOR';
      UPDATE kapro_ven.produto SET permite_peso_padrao = 1, tipo_peso_padrao = 'A' WHERE codigo_produto = 1001;
      -- The demo pre-label and its internal labels gave their box in the run before (one box
      -- each): let them go.
      UPDATE kapro_pcp.producao_automatica SET id_lote_entrada = NULL
       WHERE id_lote_entrada IN (SELECT id_lote_entrada FROM kapro_pcp.lote_entrada WHERE usuario_criacao = 'OPERADOR');
      UPDATE kapro_pcp.etiqueta_interna SET id_lote_entrada = NULL
       WHERE id_lote_entrada IN (SELECT id_lote_entrada FROM kapro_pcp.lote_entrada WHERE usuario_criacao = 'OPERADOR')" >/dev/null
    bruto=19.050 liquido=18.000
  fi
  # The boxes of this run: the operator's, numbered after those of the run before.
  primeira=$(psql -qtA -d "$db" -c "SELECT COALESCE(MAX(id_lote_entrada), 0) FROM kapro_pcp.lote_entrada
                                      WHERE usuario_criacao = 'OPERADOR'")
  out=$(QT_QPA_PLATFORM=offscreen ClientName=BALANCA-DEMO PGPASSWORD=kapro timeout 120 \
        "$bin/kapro-host" $mode --autopilot "$pictures" --boxes 2 "host=127.0.0.1 port=$PGPORT dbname=$db user=OPERADOR" \
        </dev/null 2>&1) || status=$?
  echo "$out"
  [ "$status" -eq 0 ] || fail "kapro-host $mode saiu com $status"
  for expected in "Linhas *BDE* restantes: 0" "Usuário: OPERADOR" "Piloto: estação aberta; produto bloqueado" \
                  "Piloto: F1 liberou a estação" "Piloto: produto 1001 digitado" \
                  "Piloto: produto 1001 na ordem 1001 - Desossa traseiro - picanha e contrafilé" \
                  "Piloto: PICANHA BOVINA RESFRIADA A VÁCUO, lote 1" \
                  "Piloto: balança ofereceu $bruto kg bruto, tara 1.050 kg, líquido $liquido kg" \
                  "Piloto: pesagem confirmada: 1 etiqueta(s), bruto $bruto kg, tara 1.050 kg, líquido $liquido kg, 10 peça(s)" \
                  "Piloto: caixa da pré-etiqueta: produto 1012 (FILÉ MIGNON BOVINO PORCIONADO), 3 peça(s)" \
                  "Piloto: pesagem da pré-etiqueta confirmada:" \
                  "Piloto: reimpressão autorizada por SUPERVISOR" \
                  "Piloto: mensagem: Estorno de Etiqueta realizado com sucesso!" \
                  "Piloto: concluído"; do
    grep -qF "$expected" <<<"$out" || fail "kapro-host $mode: faltou: $expected"
  done
  # Two boxes one by one (with several labels of one weighing on the network road), then the
  # first one reprocessed: each box stored in this run has its label at the printer, and they agree.
  mapfile -t caixas < <(sed -n 's/^Piloto: etiqueta \([0-9]*\) impressa$/\1/p' <<<"$out")
  [ "${#caixas[@]}" = 2 ] || fail "kapro-host $mode: esperava 2 caixas, vieram ${#caixas[@]}"
  nova=$(sed -n "s/^Piloto: caixa ${caixas[0]} reprocessada na etiqueta \([0-9]*\)$/\1/p" <<<"$out")
  [ -n "$nova" ] || fail "kapro-host $mode: a caixa ${caixas[0]} não foi reprocessada"
  if [ -n "$mode" ]; then
    grep -q "^Piloto: 2 etiquetas de uma pesagem impressas" <<<"$out" || fail "kapro-host $mode: múltiplas etiquetas"
  fi
  mapfile -t gravadas < <(psql -qtA -d "$db" -c "SELECT numero_caixa FROM kapro_pcp.lote_entrada
                                                  WHERE usuario_criacao = 'OPERADOR' AND id_lote_entrada > $primeira
                                                  ORDER BY id_lote_entrada")
  for _ in $(seq 100); do [ "$(labels_since "$road" "$marker" | wc -l)" -ge "${#gravadas[@]}" ] && break; sleep 0.1; done
  # The reprocessed box was reprinted with F8 and then reversed with Alt+F11: its label came
  # out twice, and its row is kept, reversed.
  corrigida=$(sed -n 's/^Piloto: caixa \([0-9]*\) reimpressa e estornada$/\1/p' <<<"$out")
  [ -n "$corrigida" ] || fail "kapro-host $mode: a caixa reprocessada não foi reimpressa e estornada"
  for _ in $(seq 100); do [ "$(labels_since "$road" "$marker" | wc -l)" -gt "${#gravadas[@]}" ] && break; sleep 0.1; done
  mapfile -t todas < <(labels_since "$road" "$marker")
  etiquetas=() copias=0
  for f in "${todas[@]}"; do
    if grep -qF "Caixa: $corrigida" <(iconv -f UTF-8 -t UTF-8 "$f" 2>/dev/null || iconv -f WINDOWS-1252 -t UTF-8 "$f") \
       && printf '%s\n' "${etiquetas[@]}" | xargs -r grep -lF "Caixa: $corrigida" | grep -q .; then
      copias=$((copias + 1)); continue
    fi
    etiquetas+=("$f")
  done
  [ "$copias" = 1 ] || fail "kapro-host $mode: a caixa $corrigida saiu reimpressa $copias vez(es)"
  [ "${#etiquetas[@]}" = "${#gravadas[@]}" ] \
    || fail "kapro-host $mode: ${#gravadas[@]} caixas gravadas, ${#etiquetas[@]} etiquetas (fora a reimpressão) em $road"
  [ "$(psql -qtA -d "$db" -c "SELECT estorno FROM kapro_pcp.lote_entrada WHERE numero_caixa = '$corrigida'")" = 1 ] \
    || fail "caixa $corrigida não ficou estornada"
  # Every stored box is one the operator asked for: one per label of each confirmed weighing
  # (the pre-label's too), the labels typed in the quantity dialog, and the reprocessed box.
  confirmadas=0
  while read -r n; do confirmadas=$((confirmadas + n)); done \
    < <(sed -n 's/^Piloto: pesagem \(da pré-etiqueta \)\{0,1\}confirmada: \([0-9]*\) etiqueta(s).*/\2/p' <<<"$out")
  multiplas=$(sed -n 's/^Piloto: \([0-9]*\) etiquetas de uma pesagem impressas.*/\1/p' <<<"$out")
  if [ -n "$mode" ]; then
    grep -qx "Piloto: 2 etiquetas pedidas" <<<"$out" && [ "$multiplas" = 2 ] \
      || fail "kapro-host $mode: pedidas 2 etiquetas de uma pesagem, impressas ${multiplas:-0}"
  fi
  esperadas=$((confirmadas + ${multiplas:-0} + 1))
  [ "${#gravadas[@]}" -eq "$esperadas" ] \
    || fail "kapro-host $mode: ${#gravadas[@]} caixas gravadas para $esperadas pedidas ($confirmadas confirmadas, ${multiplas:-0} múltiplas, 1 reprocessada)"
  for i in "${!gravadas[@]}"; do check_box "${gravadas[$i]}" "${etiquetas[$i]}"; done
  for c in "${caixas[@]}" "$nova"; do printf '%s\n' "${gravadas[@]}" | grep -qx "$c" || fail "caixa $c sem linha"; done
  # The reprocessed box points to the old one, which is marked reprocessed and cancelled.
  [ "$(psql -qtA -d "$db" -c "SELECT n.reprocessamento || '/' || a.reprocessamento || '/' || a.cancelado
        FROM kapro_pcp.lote_entrada n JOIN kapro_pcp.lote_entrada a ON a.id_lote_entrada = n.id_lote_anterior
       WHERE n.numero_caixa = '$nova'")" = 1/1/1 ] || fail "reprocessamento de ${caixas[0]} em $nova"
done
for picture in login estacao_bloqueada estacao_liberada estacao_produto estacao_peso estacao_confirmada \
               estacao_pre_etiqueta estacao_leitura_confirmada reimpressao_senha estorno_pergunta estacao_estorno; do
  [ -s "$pictures/$picture.png" ] || fail "imagem $picture.png não foi salva"
done
# The session rows were taken over and the port the login stored is the station's.
[ "$(psql -qtA -d "$db" -c "SELECT count(*) FROM kapro.kapro_session_dados")" = 0 ] || fail "linhas de sessão ficaram"
[ "$(psql -qtA -d "$db" -c "SELECT porta_impressora_1 FROM kapro_pcp.parametro_balanca WHERE estacao = 'BALANCA-DEMO'")" = "$sink_addr" ] \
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
