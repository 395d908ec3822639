#!/bin/sh
# Carrega a base da estação num banco já criado:
#   db/load.sh NOME_DO_BANCO                 esquema, rotinas e a planta de demonstração
#   db/load.sh --schema-only NOME_DO_BANCO   só esquema e rotinas: o banco de uma planta
# Executa db/schema/*.sql e depois db/demo/*.sql (com --schema-only,
# db/planta/*.sql no lugar da demonstração), em ordem de nome, cada arquivo
# numa transação; para no primeiro erro. Servidor, porta e usuário vêm de
# PGHOST, PGPORT e PGUSER; o usuário é o dono do banco (ou um superusuário),
# e os objetos carregados ficam dele. O papel da estação (db/roles.sql) é do
# cluster e deve ter sido criado antes; os logins da demonstração
# (db/roles_demo.sql) só fazem falta à demonstração.
#
# O banco de uma planta não recebe nenhum dado nem login de demonstração, e
# PUBLIC perde nele o direito de conexão: só se conectam o dono, os
# superusuários e os operadores que o kapro-admin cadastra.
set -eu

uso() {
    echo "uso: $0 [--schema-only] NOME_DO_BANCO" >&2
    exit 2
}

somente_esquema=0
if [ "${1:-}" = "--schema-only" ]; then
    somente_esquema=1
    shift
fi
if [ $# -ne 1 ] || [ -z "$1" ]; then
    uso
fi
case "$1" in -*) uso ;; esac
banco=$1
dir=$(cd "$(dirname "$0")" && pwd)

if [ "$somente_esquema" -eq 1 ]; then
    depois="$dir/planta"
else
    depois="$dir/demo"
fi

for arquivo in "$dir"/schema/*.sql "$depois"/*.sql; do
    [ -e "$arquivo" ] || continue
    if ! psql -X -q -v ON_ERROR_STOP=1 --single-transaction \
              -d "$banco" -f "$arquivo"; then
        echo "ERRO: falha ao carregar $arquivo no banco $banco" >&2
        exit 1
    fi
done
if [ "$somente_esquema" -eq 1 ]; then
    echo "Esquema e rotinas carregados em $banco (sem a demonstração)."
else
    echo "Base carregada em $banco."
fi
