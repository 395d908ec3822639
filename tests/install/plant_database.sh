#!/usr/bin/env bash
# A plant's database from nothing, as the README's "Installing at a plant" does it: an
# administrator login that is not a superuser owns a new database, db/load.sh --schema-only
# loads the schema and routines alone, the example's minimal records, kapro-admin registers a
# station (a serial and a network scale, a printer, a bar-code reader) and an operator; the
# station's own loader sees them (kapro-admin list), the operator's login opens a station
# session in kapro-host, and the demo plant and its logins are nowhere in that database.
set -euo pipefail
bin=$1
src=$(cd "$(dirname "$0")/../.." && pwd)
export PGHOST=$KAPRO_TEST_PGHOST PGPORT=$KAPRO_TEST_PGPORT PGUSER=postgres
n=$$
db=kt_planta_$n
adm=kt_adm_$n
op=KT_OP_$n
senha="Ab9!senha de teste $n"
work=$(mktemp -d)
cleanup() {
  psql -q -d postgres -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1 || true
  psql -q -d postgres -c "DROP ROLE IF EXISTS \"$op\"" -c "DROP ROLE IF EXISTS $adm" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FALHOU: $*"; exit 1; }
has() { grep -qF -- "$2" <<<"$1" || { echo "$1"; fail "faltou: $2"; }; }
q() { psql -X -qtA -d "$db" -c "$1"; }

papeis() { psql -X -qtA -d postgres -c "SELECT string_agg(rolname, ',' ORDER BY rolname) FROM pg_roles"; }

# The superuser's part: the administrator login and its database. The station's role exists in
# this cluster (db/roles.sql), as do the demo logins the other tests use.
# Every statement of the administrator is logged, to show that no password reaches the server.
psql -q -d postgres -c "CREATE ROLE $adm LOGIN CREATEROLE" -c "ALTER ROLE $adm SET log_statement = 'all'" \
     -c "CREATE DATABASE $db OWNER $adm" >/dev/null
antes=$(papeis)

# The administrator's part, without superuser rights.
export PGUSER=$adm
out=$("$src/db/load.sh" --schema-only "$db" 2>&1) || { echo "$out"; fail "load.sh --schema-only"; }
has "$out" "sem a demonstração"
[ "$(papeis)" = "$antes" ] || fail "o esquema de uma planta criou papéis: $(papeis)"
[ "$(q "SELECT count(*) FROM kapro_fis.empresa") $(q "SELECT count(*) FROM kapro_rh.funcionario") $(q "SELECT count(*) FROM kapro_ven.produto")" = "0 0 0" ] \
  || fail "o esquema de uma planta trouxe dados da demonstração"
psql -X -q -d "$db" -v empresa=3 -v razao_social="Frigorífico da Planta Ltda" -v sif=4321 -v linha=31 \
     -v linha_descricao="Desossa de dianteiro" -v linha_tipo=D -f "$src/db/planta/exemplo/cadastros_minimos.sql" >/dev/null

# The station's settings folder of this test: its port map names the printer and the reader.
export KAPRO_CONFIG=$work/estacao/kapro-etiquetas.ini
mkdir -p "$work/estacao"
printf '[Portas]\nCOM1=/dev/ttyUSB0\nLPT1=/dev/usb/lp0\nEXPEDICAO=192.168.10.30:9100\n' >"$work/estacao/portas.ini"

admin() { "$bin/kapro-admin" --db "dbname=$db" "$@"; }
out=$(admin station terminal-desossa-1 --company 3 --description "Desossa, mesa 1" --printer expedicao --printer2 LPT1 \
        --dpi 300 --scale "port=COM1,model=TOLEDO,baud=4800,data=7,parity=even,description=Plataforma 300 kg,default" \
        --scale "net=10.0.0.5:4001,model=GENERIC,posicoes_peso=3,tamanho_string=6,numero_decimais=3,description=Mesa" \
        --reader "port=COM2,end=\r" </dev/null 2>&1) || { echo "$out"; fail "kapro-admin station"; }
has "$out" "Estação TERMINAL-DESOSSA-1 cadastrada na empresa 3"
has "$out" "com 2 balança(s)"

# The operator's password: never on the command line, taken from stdin here; a refused form.
status=0
err=$(admin operator "$op" --name X --lines 31 --password "$senha" </dev/null 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "--password foi aceita"
has "$err" "A senha nunca vai na linha de comando"
status=0
err=$(KAPRO_SENHA_OPERADOR= admin operator "$op" --name X --lines 31 </dev/null 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "sem terminal e sem senha, o operador foi criado"
has "$err" "Sem terminal para pedir a senha"
[ "$(psql -X -qtA -d postgres -c "SELECT count(*) FROM pg_roles WHERE rolname = '$op'")" = 0 ] || fail "login criado sem senha"

log=$(dirname "$KAPRO_TEST_PGHOST")/log
log_antes=$( [ -r "$log" ] && wc -c <"$log" || echo 0)
out=$(printf '%s\n' "$senha" | admin operator "${op,,}" --name "Ana Paula Teixeira" \
        --lines 31 --reversal U --reading L --permissions reprint,second-copy --password-file - 2>&1) \
  || { echo "$out"; fail "kapro-admin operator"; }
has "$out" "Operador $op: login criado"
has "$out" "direitos de etiqueta D"
has "$out" "empresas 3; linhas 31 Desossa de dianteiro (D)"
has "$out" "estorno U (leitura L)"
# Only the password's cipher reached the server, even with every statement logged.
if [ -r "$log" ]; then
  novo=$(tail -c +$((log_antes + 1)) "$log")
  grep -qF "$senha" <<<"$novo" && fail "a senha em claro chegou ao registro do servidor"
  grep -qF "SCRAM-SHA-256\$" <<<"$novo" || echo "aviso: o registro do servidor não mostrou os comandos"
fi
[ "$(psql -X -qtA -d postgres -c "SELECT rolinherit::text || rolcanlogin::text || pg_has_role('$op', 'kapro_user', 'MEMBER')::text FROM pg_roles WHERE rolname = '$op'")" = "falsetruetrue" ] \
  || fail "o login $op não é NOINHERIT, com login, membro de kapro_user"
[ "$(q "SELECT imprimir_etiqueta_desossa || '/' || permite_reimpressao_etiquetas || '/' || permite_impressao_2_via || '/' || permite_alterar_lote_imp_eqta FROM kapro_rh.funcionario WHERE username = '$op'")" = "1/1/1/0" ] \
  || fail "direitos do funcionário"

# What the station loads for itself, scale by scale, and where each port leads here.
out=$(admin list TERMINAL-DESOSSA-1 2>&1) || { echo "$out"; fail "kapro-admin list"; }
for esperado in "Estação TERMINAL-DESOSSA-1, empresa 3 (Frigorífico da Planta Ltda)" "descrição: Desossa, mesa 1" \
                "impressora: EXPEDICAO -> rede 192.168.10.30:9100" "impressora 2: LPT1 -> dispositivo /dev/usb/lp0" \
                "resolução: 300 dpi" "leitor de código de barras: COM2 -> dispositivo /dev/ttyS1, 9600 bps, 8 bits de dados, paridade NENHUM" \
                "balanças: 2" "[1] Plataforma 300 kg (a que a estação abre primeiro)" "modelo TOLEDO, rotina M" \
                "serial COM1 -> dispositivo /dev/ttyUSB0" "4800 bps, 7 bits de dados, paridade PAR, 1 bit(s) de parada, fluxo NENHUM" \
                "modelo GENERICA, rotina G (decodificador genérico)" "rede 10.0.0.5:4001" \
                "peso na posição 3 com 6 caractere(s) e 3 decimal(is)" "Mapa de portas desta máquina: $work/estacao/portas.ini"; do
  has "$out" "$esperado"
done
out=$(admin list 2>&1)
has "$out" "TERMINAL-DESOSSA-1  empresa 3  impressora EXPEDICAO / LPT1  2 balança(s)"
# A second registration changes what it names and keeps the rest.
admin station terminal-desossa-1 --company 3 --printer TSPRN >/dev/null
out=$(admin list TERMINAL-DESOSSA-1)
has "$out" "impressora: TSPRN -> destino padrão do CUPS"
has "$out" "balanças: 2"
# A refused registration leaves nothing behind.
status=0
err=$(admin station terminal-2 --company 3 --scale "port=COM1,model=PESAMUITO" 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "modelo desconhecido aceito"
[ "$(q "SELECT count(*) FROM kapro_pcp.parametro_balanca WHERE estacao = 'TERMINAL-2'")" = 0 ] || fail "estação recusada ficou gravada"

# The operator opens a station session through the host, over TCP with its password.
export PGUSER=postgres
out=$(QT_QPA_PLATFORM=offscreen ClientName=TERMINAL-DESOSSA-1 PGPASSWORD=$senha timeout 60 "$bin/kapro-host" --session-only \
      --company 3 "host=127.0.0.1 port=$PGPORT dbname=$db user=$op" </dev/null 2>&1) || { echo "$out"; fail "kapro-host como $op"; }
has "$out" "Usuário: $op"
has "$out" "Empresa: 3 - FRIGORÍFICO DA PLANTA LTDA"

# The demo plant's logins: none of them in this database's records, none may connect to it,
# none may become its operator. They still reach the demo database (the refusal is the rule,
# not a wrong password).
for demo in OPERADOR SUPERVISOR SEMDIREITO SEMESTORNO SEMACESSO; do
  [ "$(q "SELECT (SELECT count(*) FROM kapro_rh.funcionario WHERE upper(username) = '$demo')
               + (SELECT count(*) FROM kapro.usuario_empresa WHERE upper(usuario) = '$demo')
               + (SELECT count(*) FROM kapro_pcp.usuario_linha_producao WHERE upper(usuario) = '$demo')")" = 0 ] \
    || fail "$demo está nos cadastros da planta"
  if psql -X -qtA "host=127.0.0.1 port=$PGPORT dbname=$db user=$demo password=kapro" -c "SELECT 1" >/dev/null 2>"$work/err"; then
    fail "o login de demonstração $demo entrou no banco da planta"
  fi
  grep -qF "permission denied for database" "$work/err" || { cat "$work/err"; fail "$demo recusado por outro motivo"; }
done
psql -X -qtA "host=127.0.0.1 port=$PGPORT dbname=kapro_demo user=OPERADOR password=kapro" -c "SELECT 1" >/dev/null \
  || fail "o login de demonstração não entra no banco da demonstração"
status=0
err=$(KAPRO_SENHA_OPERADOR=kapro PGUSER=$adm admin operator OPERADOR --name X --lines 31 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "um login de demonstração virou operador da planta"
has "$err" "é da demonstração"
echo "banco de planta $db: ok"
