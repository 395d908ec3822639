#!/usr/bin/env bash
# Private services for the station's tests and demo, per clone:
#   tools/services.sh start       start what is not running: PostgreSQL 15 with the roles (the demo logins
#                                 too), the printer stand-ins (kapro-printer-sink) and a private print
#                                 spooler (cupsd) with raw queues to them. The tests' template database
#                                 kapro_modelo is rebuilt every time (it follows db/); the demo kapro_demo
#                                 is created only when it is missing, so a running station keeps its boxes.
#   tools/services.sh reset-demo  rebuild kapro_demo from db/; refused (status 3) while a session is
#                                 connected to it
#   tools/services.sh stop        stop them
#   tools/services.sh env         print the environment lines tests and the demo use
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
  # The station's role, and the demo logins the demo and the tests use (never at a plant).
  psql -q -v ON_ERROR_STOP=1 -d postgres -f "$root/db/roles.sql" >/dev/null
  psql -q -v ON_ERROR_STOP=1 -d postgres -f "$root/db/roles_demo.sql" >/dev/null
  # The tests copy the template and never use it: it may be rebuilt under them.
  psql -q -d postgres -c "DROP DATABASE IF EXISTS kapro_modelo WITH (FORCE)" >/dev/null
  psql -q -d postgres -c "CREATE DATABASE kapro_modelo" >/dev/null
  "$root/db/load.sh" kapro_modelo >/dev/null
  if [ -z "$(psql -qtA -d postgres -c "SELECT 1 FROM pg_database WHERE datname = 'kapro_demo'")" ]; then
    load_demo
  fi
}

# The demo plant, with the settings meant for a person at the station (db/demo_manual.sql):
# the template the tests copy stays at the plant's defaults.
load_demo() {
  psql -q -d postgres -c "CREATE DATABASE kapro_demo" >/dev/null
  if ! "$root/db/load.sh" kapro_demo >/dev/null ||
     ! psql -X -q -v ON_ERROR_STOP=1 --single-transaction -d kapro_demo -f "$root/db/demo_manual.sql" >/dev/null; then
    # Half a demo would be kept by the next start: leave none.
    psql -q -d postgres -c "DROP DATABASE IF EXISTS kapro_demo" >/dev/null
    return 1
  fi
}

# Who is connected to the demo, one line per session (user, program, since).
demo_sessions() {
  psql -qtA -F ' ' -d postgres -c "SELECT usename, COALESCE(NULLIF(application_name, ''), '-'), to_char(backend_start, 'HH24:MI:SS')
                                     FROM pg_stat_activity WHERE datname = 'kapro_demo' AND pid <> pg_backend_pid()"
}

reset_demo() {
  pg_running || { echo "O PostgreSQL dos serviços não está rodando: tools/services.sh start" >&2; return 1; }
  export PGHOST=$KAPRO_VAR/pg/run PGPORT=$KAPRO_PGPORT PGUSER=postgres
  local sessoes
  sessoes=$(demo_sessions)
  if [ -n "$sessoes" ]; then
    echo "A demonstração (kapro_demo) não foi refeita: há sessões conectadas a ela:" >&2
    sed 's/^/  /' <<<"$sessoes" >&2
    echo "Feche a estação e rode de novo." >&2
    return 3
  fi
  # Without FORCE: a station that connected since the check keeps its database and this fails.
  if ! psql -q -d postgres -c "DROP DATABASE IF EXISTS kapro_demo" >/dev/null 2>&1; then
    echo "A demonstração (kapro_demo) não foi refeita: uma sessão se conectou a ela agora." >&2
    return 3
  fi
  load_demo
  echo "Demonstração refeita: kapro_demo carregada de db/."
}

stop_pg() {
  if pg_running; then as_pg "$pgbin/pg_ctl" -D "$KAPRO_VAR/pg/data" -m fast -w stop >/dev/null; fi
}

# The private print spooler: its own configuration, spool, state, socket ($CUPS_SERVER) and
# port under $KAPRO_VAR/cups; cupsd runs as root and its backends as lp. Raw queues send to the
# printer stand-ins over socket://, since a file: device completes jobs but writes nothing:
#   KAPRO_PADRAO        the default destination ("TSPRN", "PRN") -> sink on $KAPRO_SINK_PORT
#   ETIQUETAS_GENERIC   the destination "GENERIC" finds          -> sink on $KAPRO_SINK_GENERIC_PORT
#   KAPRO_PARADA        a stopped queue
#   KAPRO_SEM_RESPOSTA  a queue whose printer never answers ($KAPRO_SINK_DEAD_PORT): its jobs
#                       stay "processing"
# Each sink stores the labels it receives in $KAPRO_SINK_DIR/<padrao|generic> and takes
# commands on its control port (kapro-printer-sink --ctl PORT ...). A third stand-in reads a
# pseudo-terminal as a serial or parallel label printer (the device road); its path is in
# $KAPRO_SINK_DIR/serial.pty and its labels in $KAPRO_SINK_DIR/serial.
cups=$KAPRO_VAR/cups
sink_bin=${KAPRO_BUILD:-$root/build}/bin/kapro-printer-sink

cups_running() { [ -f "$cups/state/cupsd.pid" ] && kill -0 "$(cat "$cups/state/cupsd.pid")" 2>/dev/null; }

start_sink() { # name port|pty control-port
  local name=$1 pidf=$KAPRO_SINK_DIR/$1.pid log=$KAPRO_SINK_DIR/$1.log road=(--port "$2")
  if [ -f "$pidf" ] && kill -0 "$(cat "$pidf")" 2>/dev/null; then return; fi
  mkdir -p "$KAPRO_SINK_DIR/$name"
  [ "$2" = pty ] && road=(--pty)
  nohup "$sink_bin" "${road[@]}" --control "$3" --dir "$KAPRO_SINK_DIR/$name" >"$log" 2>&1 </dev/null &
  echo $! >"$pidf"
  for _ in $(seq 100); do
    if grep -q '^pronta' "$log" 2>/dev/null; then
      sed -n 's/^pty //p' "$log" >"$KAPRO_SINK_DIR/$name.pty"
      return
    fi
    kill -0 "$(cat "$pidf")" 2>/dev/null || break
    sleep 0.05
  done
  echo "kapro-printer-sink $name did not start:" >&2; cat "$log" >&2; return 1
}

stop_sink() {
  local pidf=$KAPRO_SINK_DIR/$1.pid
  if [ -f "$pidf" ]; then kill "$(cat "$pidf")" 2>/dev/null || true; rm -f "$pidf"; fi
}

write_cups_config() {
  mkdir -p "$cups"/{etc,spool,cache,state,log,tmp,run}
  cp /etc/cups/raw.types /etc/cups/raw.convs "$cups/etc/" 2>/dev/null || true
  cat >"$cups/etc/cups-files.conf" <<EOF
ServerRoot $cups/etc
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/state
TempDir $cups/tmp
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
Printcap $cups/run/printcap
User lp
Group lp
SystemGroup root
FileDevice No
EOF
  cat >"$cups/etc/cupsd.conf" <<EOF
LogLevel warn
Listen $CUPS_SERVER
Listen 127.0.0.1:$KAPRO_CUPS_PORT
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultShared No
# A job its printer cannot take is aborted, never left to stop the queue for the next label.
ErrorPolicy abort-job
MaxJobs 0
PreserveJobHistory 3600
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow from 127.0.0.1
  Allow from @LOCAL
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
}

start_printers() {
  mkdir -p "$KAPRO_SINK_DIR"
  if [ -x "$sink_bin" ]; then
    start_sink padrao "$KAPRO_SINK_PORT" "$KAPRO_SINK_CONTROL_PORT"
    start_sink generic "$KAPRO_SINK_GENERIC_PORT" "$KAPRO_SINK_GENERIC_CONTROL_PORT"
    start_sink serial pty "$KAPRO_SINK_SERIAL_CONTROL_PORT"
  else
    echo "services: $sink_bin is not built; the spooler's printers have no stand-in" >&2
  fi
  if ! cups_running; then
    write_cups_config
    cupsd -c "$cups/etc/cupsd.conf" -s "$cups/etc/cups-files.conf"
    for _ in $(seq 100); do lpstat -r >/dev/null 2>&1 && break; sleep 0.05; done
  fi
  local raw=(-m raw -o printer-error-policy=abort-job)
  # lpadmin warns that raw queues are deprecated; they are what a label printer needs.
  lpadmin -p KAPRO_PADRAO -E -v "socket://127.0.0.1:$KAPRO_SINK_PORT" "${raw[@]}" 2>/dev/null
  lpadmin -p ETIQUETAS_GENERIC -E -v "socket://127.0.0.1:$KAPRO_SINK_GENERIC_PORT" "${raw[@]}" 2>/dev/null
  lpadmin -p KAPRO_PARADA -E -v "socket://127.0.0.1:$KAPRO_SINK_DEAD_PORT" "${raw[@]}" 2>/dev/null
  cupsdisable KAPRO_PARADA
  lpadmin -p KAPRO_SEM_RESPOSTA -E -v "socket://127.0.0.1:$KAPRO_SINK_DEAD_PORT" "${raw[@]}" 2>/dev/null
  lpadmin -d KAPRO_PADRAO
}

stop_printers() {
  if cups_running; then
    local pid; pid=$(cat "$cups/state/cupsd.pid")
    kill "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  fi
  stop_sink padrao
  stop_sink generic
  stop_sink serial
}

case "${1:-}" in
  start) start_pg; start_printers ;;
  reset-demo) reset_demo ;;
  stop) stop_printers; stop_pg ;;
  env) kapro_env_lines ;;
  *) echo "uso: $0 start|reset-demo|stop|env" >&2; exit 2 ;;
esac
