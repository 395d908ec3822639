# Sourced by the test scripts that stop, restart or change a whole PostgreSQL cluster: a cluster
# of the test's own in a folder of its own, on a free port, so the tests that ctest runs beside
# it on the shared services never see it. Root runs the server as the postgres user (as
# tools/services.sh does); anyone else runs it as themselves.
#   cluster_inicia DIR   initdb (once) and start; sets PGHOST (its socket folder), PGPORT, PGUSER
#   cluster_para         stop it (fast); cluster_reinicia: stop and start on the same port
#   cluster_remove       stop it and remove its folder (for the test's EXIT trap)
cluster_pgbin=${KAPRO_PGBIN:-/usr/lib/postgresql/15/bin}
cluster_dir=

cluster_como_dono() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# A TCP port nobody listens on now, as the kernel hands them out.
cluster_porta_livre() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

cluster_inicia() { # DIR
  cluster_dir=$1
  mkdir -p "$cluster_dir/run"
  if [ "$(id -u)" = 0 ]; then chown -R postgres: "$cluster_dir"; chmod 0755 "$cluster_dir"; fi
  # The folders above it must let the server's user through (mktemp makes them 0700).
  local d=$cluster_dir
  while [ "$(id -u)" = 0 ] && d=$(dirname "$d") && [ "$d" != / ]; do
    runuser -u postgres -- test -x "$d" || chmod o+x "$d"
  done
  if [ ! -f "$cluster_dir/data/PG_VERSION" ]; then
    cluster_como_dono "$cluster_pgbin/initdb" -D "$cluster_dir/data" -U postgres -E UTF8 --locale=C.UTF-8 \
      --auth-local=trust --auth-host=scram-sha-256 >"$cluster_dir/initdb.log" 2>&1 \
      || { cat "$cluster_dir/initdb.log" >&2; return 1; }
  fi
  [ -n "${cluster_porta:-}" ] || cluster_porta=$(cluster_porta_livre)
  cluster_liga
  export PGHOST=$cluster_dir/run PGPORT=$cluster_porta PGUSER=postgres
}

cluster_liga() {
  # -w waits until the server answers; a busy machine may take long.
  cluster_como_dono "$cluster_pgbin/pg_ctl" -D "$cluster_dir/data" -l "$cluster_dir/log" -w -t 300 \
    -o "-p $cluster_porta -k $cluster_dir/run -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=50" \
    start >/dev/null || { tail -20 "$cluster_dir/log" >&2; return 1; }
}

cluster_para() {
  [ -n "$cluster_dir" ] && [ -f "$cluster_dir/data/postmaster.pid" ] || return 0
  cluster_como_dono "$cluster_pgbin/pg_ctl" -D "$cluster_dir/data" -m fast -w -t 300 stop >/dev/null
}

cluster_reinicia() {
  cluster_para
  cluster_liga
}

cluster_remove() {
  [ -n "$cluster_dir" ] || return 0
  cluster_para 2>/dev/null || true
  rm -rf "$cluster_dir"
  cluster_dir=
}
