# Sourced by the scripts: where this clone keeps its private services.
KAPRO_ROOT=${KAPRO_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
# Under /tmp so the postgres user can reach it wherever the clone lives.
KAPRO_VAR=${KAPRO_VAR:-/tmp/kapro-$(printf '%s' "$KAPRO_ROOT" | md5sum | cut -c1-8)}
KAPRO_PGPORT=${KAPRO_PGPORT:-55432}
export KAPRO_ROOT KAPRO_VAR KAPRO_PGPORT
# What tests read to reach the services.
export KAPRO_TEST_PGHOST=$KAPRO_VAR/pg/run KAPRO_TEST_PGPORT=$KAPRO_PGPORT
kapro_env_lines() {
  echo "KAPRO_TEST_PGHOST=$KAPRO_TEST_PGHOST"
  echo "KAPRO_TEST_PGPORT=$KAPRO_TEST_PGPORT"
}
