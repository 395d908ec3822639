#!/usr/bin/env bash
# Private services for the station's tests and demo, per clone:
#   tools/services.sh start   start PostgreSQL 15 (and later the printer and scale stand-ins),
#                             load roles, the template database kapro_modelo and the demo kapro_demo
#   tools/services.sh stop    stop them
#   tools/services.sh env     print the environment lines tests and the demo use
# Idempotent. Runs as root; PostgreSQL runs as the postgres user.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/env.sh"

pgbin=/usr/lib/postgresql/15/bin
as_pg() { runuser -u postgres -- "$@"; }

pg_running() { [ -f "$KAPRO_VAR/pg/data/postmaster.pid" ] && as_pg "$pgbin/pg_ctl" -D "$KAPRO_VAR/pg/data" status >/dev/null 2>&1; }

start_pg() {
  mkdir -p "$KAPRO_VAR/pg/run"
  chown -R postgres: "$KAPRO_VAR/pg"
  chmod 0755 "$KAPRO_VAR"
  if [ ! -f "$KAPRO_VAR/pg/data/PG_VERSION" ]; then
    as_pg "$pgbin/initdb" -D "$KAPRO_VAR/pg/data" -U postgres -E UTF8 --locale=C.UTF-8 \
      --auth-local=trust --auth-host=scram-sha-256 >/dev/null
  fi
  if ! pg_running; then
    as_pg "$pgbin/pg_ctl" -D "$KAPRO_VAR/pg/data" -l "$KAPRO_VAR/pg/log" -w -t 60 \
      -o "-p $KAPRO_PGPORT -k $KAPRO_VAR/pg/run -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" start >/dev/null
  fi
  export PGHOST=$KAPRO_VAR/pg/run PGPORT=$KAPRO_PGPORT PGUSER=postgres
  psql -q -v ON_ERROR_STOP=1 -d postgres -f "$root/db/roles.sql" >/dev/null
  for db in kapro_modelo kapro_demo; do
    psql -q -d postgres -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null
    psql -q -d postgres -c "CREATE DATABASE $db" >/dev/null
    "$root/db/load.sh" "$db" >/dev/null
  done
}

stop_pg() {
  if pg_running; then as_pg "$pgbin/pg_ctl" -D "$KAPRO_VAR/pg/data" -m fast -w stop >/dev/null; fi
}

case "${1:-}" in
  start) start_pg ;;
  stop) stop_pg ;;
  env) kapro_env_lines ;;
  *) echo "uso: $0 start|stop|env" >&2; exit 2 ;;
esac
