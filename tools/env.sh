# Sourced by the scripts: where this clone keeps its private services.
KAPRO_ROOT=${KAPRO_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
# Under /tmp so the postgres user can reach it wherever the clone lives.
KAPRO_VAR=${KAPRO_VAR:-/tmp/kapro-$(printf '%s' "$KAPRO_ROOT" | md5sum | cut -c1-8)}
KAPRO_PGPORT=${KAPRO_PGPORT:-55432}
export KAPRO_ROOT KAPRO_VAR KAPRO_PGPORT
# What tests read to reach the services.
export KAPRO_TEST_PGHOST=$KAPRO_VAR/pg/run KAPRO_TEST_PGPORT=$KAPRO_PGPORT
# The private print spooler and its printer stand-ins, on ports derived from the database's so
# that clones with different KAPRO_PGPORT never meet: each service has a band of its own, 100
# ports wide, so clones whose database ports differ by less than 100 never share a port.
# CUPS_SERVER sends every CUPS client of this shell (the station included) to the private spooler.
export KAPRO_CUPS_PORT=$((KAPRO_PGPORT + 1000))
export KAPRO_SINK_PORT=$((KAPRO_PGPORT + 2100))         # the default queue's printer
export KAPRO_SINK_GENERIC_PORT=$((KAPRO_PGPORT + 2200)) # the "GENERIC" queue's printer
export KAPRO_SINK_DEAD_PORT=$((KAPRO_PGPORT + 2300))    # nobody listens here
export KAPRO_SINK_CONTROL_PORT=$((KAPRO_PGPORT + 3100))
export KAPRO_SINK_GENERIC_CONTROL_PORT=$((KAPRO_PGPORT + 3200))
export KAPRO_SINK_SERIAL_CONTROL_PORT=$((KAPRO_PGPORT + 3300)) # the device printer (a pseudo-terminal)
export KAPRO_SINK_DIR=$KAPRO_VAR/sink
export CUPS_SERVER=$KAPRO_VAR/cups/run/cups.sock
kapro_env_lines() {
  local v
  for v in KAPRO_TEST_PGHOST KAPRO_TEST_PGPORT CUPS_SERVER KAPRO_CUPS_PORT KAPRO_SINK_DIR KAPRO_SINK_PORT \
           KAPRO_SINK_GENERIC_PORT KAPRO_SINK_DEAD_PORT KAPRO_SINK_CONTROL_PORT KAPRO_SINK_GENERIC_CONTROL_PORT \
           KAPRO_SINK_SERIAL_CONTROL_PORT; do
    echo "$v=${!v}"
  done
}
