#!/bin/sh
# Carrega a base da estação num banco já criado:
#   db/load.sh NOME_DO_BANCO
# Executa db/schema/*.sql e depois db/demo/*.sql, em ordem de nome, cada
# arquivo numa transação; para no primeiro erro. Servidor, porta e usuário
# vêm de PGHOST, PGPORT e PGUSER. Os papéis (db/roles.sql) são do cluster e
# devem ter sido criados antes.
set -eu

if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "uso: $0 NOME_DO_BANCO" >&2
    exit 2
fi
banco=$1
dir=$(cd "$(dirname "$0")" && pwd)

for arquivo in "$dir"/schema/*.sql "$dir"/demo/*.sql; do
    [ -e "$arquivo" ] || continue
    if ! psql -X -q -v ON_ERROR_STOP=1 --single-transaction \
              -d "$banco" -f "$arquivo"; then
        echo "ERRO: falha ao carregar $arquivo no banco $banco" >&2
        exit 1
    fi
done
echo "Base carregada em $banco."
