#!/bin/sh
# Executa cada tests/db/*.sql num banco novo, criado a partir do banco-modelo
# já carregado ($KAPRO_PG_TEMPLATE, padrão kapro_modelo), e apaga o banco no
# fim. Servidor, porta e usuário vêm de PGHOST, PGPORT e PGUSER; o usuário
# precisa poder criar bancos (os testes trocam de usuário com
# SET SESSION AUTHORIZATION, portanto superusuário).
# Sai com código diferente de zero se algum arquivo falhar.
set -u

# Under the test command the private server's place comes in KAPRO_TEST_PG*.
export PGHOST=${PGHOST:-${KAPRO_TEST_PGHOST:-}} PGPORT=${PGPORT:-${KAPRO_TEST_PGPORT:-5432}} PGUSER=${PGUSER:-postgres}
[ -n "$PGHOST" ] || unset PGHOST

modelo=${KAPRO_PG_TEMPLATE:-kapro_modelo}
manutencao=${KAPRO_PG_MAINTENANCE_DB:-postgres}
dir=$(cd "$(dirname "$0")" && pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT

falhas=0
total=0
for arquivo in "$dir"/*.sql; do
    [ -e "$arquivo" ] || continue
    nome=$(basename "$arquivo" .sql)
    banco="kapro_teste_$$_$(echo "$nome" | tr -c 'a-zA-Z0-9_\n' '_')"
    total=$((total + 1))

    if ! psql -X -q -v ON_ERROR_STOP=1 -d "$manutencao" \
              -c "CREATE DATABASE \"$banco\" TEMPLATE \"$modelo\"" >"$log" 2>&1; then
        echo "FALHOU  $nome (não foi possível criar o banco a partir de $modelo)"
        cat "$log"
        falhas=$((falhas + 1))
        continue
    fi

    if psql -X -q -v ON_ERROR_STOP=1 -d "$banco" -f "$arquivo" >"$log" 2>&1; then
        echo "ok      $nome"
    else
        echo "FALHOU  $nome"
        sed 's/^/    /' "$log"
        falhas=$((falhas + 1))
    fi

    psql -X -q -d "$manutencao" -c "DROP DATABASE IF EXISTS \"$banco\" WITH (FORCE)" >/dev/null 2>&1 \
        || echo "aviso: banco $banco não foi apagado"
done

if [ "$total" -eq 0 ]; then
    echo "nenhum arquivo de teste em $dir"
    exit 1
fi
if [ "$falhas" -ne 0 ]; then
    echo "$falhas de $total arquivos falharam"
    exit 1
fi
echo "todos os $total arquivos passaram"
