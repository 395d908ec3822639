#!/usr/bin/env bash
# The demo logins' script (db/roles_demo.sql) changes only roles of its own: on a cluster where a
# role named like a demo login already exists and is not one (a plant's user), it refuses with a
# clear error and changes nothing, neither that role's password nor anything else; on the demo's
# cluster it runs again and again. It needs a cluster of its own (it creates and drops roles
# that the shared services' tests log in with).
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
. "$src/tests/support/cluster_privado.sh"
work=$(mktemp -d)
trap 'cluster_remove; rm -rf "$work"' EXIT
cluster_inicia "$work/pg"
fail() { echo "FALHOU: $*"; exit 1; }
q() { psql -X -qtA -d postgres -c "$1"; }
roda() { psql -X -q -v ON_ERROR_STOP=1 -d postgres -f "$src/db/$1" 2>&1; }

roda roles.sql >/dev/null
# A plant's own SUPERVISOR, with its own password.
q "CREATE ROLE \"SUPERVISOR\" LOGIN PASSWORD 'senha da planta'" >/dev/null
antes=$(q "SELECT rolpassword FROM pg_authid WHERE rolname = 'SUPERVISOR'")
papeis=$(q "SELECT string_agg(rolname, ',' ORDER BY rolname) FROM pg_roles")
status=0
out=$(roda roles_demo.sql) || status=$?
echo "$out"
[ "$status" -ne 0 ] || fail "roles_demo.sql aceitou um SUPERVISOR que não é login de demonstração"
grep -qF "papéis com nomes de logins de demonstração que não são de demonstração: SUPERVISOR. Nada foi alterado." <<<"$out" \
  || fail "a recusa não diz quais papéis nem por quê"
[ "$(q "SELECT rolpassword FROM pg_authid WHERE rolname = 'SUPERVISOR'")" = "$antes" ] || fail "a senha do SUPERVISOR da planta mudou"
[ "$(q "SELECT string_agg(rolname, ',' ORDER BY rolname) FROM pg_roles")" = "$papeis" ] || fail "a recusa criou papéis"
echo "ok: recusado sem mudar nada quando SUPERVISOR é da planta"

# The demo's own cluster: created, then run again (passwords and links re-applied).
q 'DROP ROLE "SUPERVISOR"' >/dev/null
roda roles_demo.sql >/dev/null || fail "roles_demo.sql num cluster sem os papéis"
q "ALTER ROLE \"OPERADOR\" PASSWORD 'outra'" >/dev/null
roda roles_demo.sql >/dev/null || fail "roles_demo.sql de novo sobre os seus próprios logins"
[ "$(q "SELECT count(*) FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid JOIN pg_roles r ON r.oid = m.member
         WHERE g.rolname = 'kapro_demonstracao'
           AND r.rolname IN ('OPERADOR', 'SUPERVISOR', 'SEMDIREITO', 'SEMESTORNO', 'SEMACESSO')")" = 5 ] \
  || fail "os logins de demonstração não estão marcados"
PGPASSWORD=kapro psql -X -qtA "host=127.0.0.1 port=$PGPORT dbname=postgres user=OPERADOR" -c 'SELECT 1' >/dev/null \
  || fail "a senha kapro do OPERADOR não foi reaplicada"
echo "ok: os logins de demonstração são criados e reaplicados no cluster da demonstração"

# A demo login that lost its mark is no longer the script's.
q 'REVOKE kapro_demonstracao FROM "SEMACESSO"' >/dev/null
roda roles_demo.sql >/dev/null && fail "roles_demo.sql aceitou um SEMACESSO sem a marca de demonstração"
echo "ok: recusado quando SEMACESSO não tem a marca"
