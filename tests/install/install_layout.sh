#!/usr/bin/env bash
# cmake --install into a scratch root (DESTDIR): programs in bin, the station library and the
# platform libraries in lib/kapro, the database scripts, the desktop launcher and its icon, the
# station's sample settings; every installed program and library finds what it links; and the
# installed host loads the installed station library on a copy of the demo database.
set -euo pipefail
build=$1
prefix=/opt/kapro-teste
root=$(mktemp -d)
db=kt_instalado_$$
trap 'rm -rf "$root"; [ -z "${PGPORT:-}" ] || psql -q -d postgres -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1 || true' EXIT
fail() { echo "FALHOU: $*"; exit 1; }

DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$root.log" 2>&1 || { cat "$root.log"; rm -f "$root.log"; fail "cmake --install"; }
rm -f "$root.log"
p=$root$prefix
libdir=$(cd "$p" && ls -d lib*/kapro | head -1)
[ -n "$libdir" ] || fail "sem lib*/kapro em $prefix"

for f in bin/kapro-host bin/kapro-admin bin/kapro-scale-sim bin/kapro-printer-sink bin/kapro-zpl-preview \
         share/kapro/db/load.sh; do
  [ -x "$p/$f" ] || fail "$f não está instalado como executável"
done
for f in "$libdir/libkapro_etiquetas.so" "$libdir/libkapro_platform.so" "$libdir/libkapro_platform_ui.so" \
         share/kapro/db/roles.sql share/kapro/db/roles_demo.sql share/kapro/db/planta/10_conexao.sql \
         share/kapro/db/planta/exemplo/cadastros_minimos.sql share/kapro/db/schema/87_routines_kapro_admin.sql \
         share/applications/kapro-etiquetas.desktop share/icons/hicolor/scalable/apps/kapro-etiquetas.svg \
         share/kapro/estacao/kapro-etiquetas.ini share/kapro/estacao/portas.ini; do
  [ -s "$p/$f" ] || fail "$f não está instalado"
done
# Every schema and demo script of the source, and nothing of the build tree or the tests.
for f in "$(dirname "$0")"/../../db/schema/*.sql "$(dirname "$0")"/../../db/demo/*.sql; do
  rel=${f#*/db/}
  cmp -s "$f" "$p/share/kapro/db/$rel" || fail "db/$rel difere ou falta"
done
if find "$p" \( -name 'test_*' -o -name '*.a' -o -name 'CMakeFiles' \) | grep -q .; then
  find "$p" \( -name 'test_*' -o -name '*.a' -o -name 'CMakeFiles' \)
  fail "instalou arquivos de teste ou de construção"
fi

# The installed files find each other by relative run paths, never the build tree.
for f in "$p"/bin/kapro-* "$p/$libdir"/*.so; do
  if ldd "$f" | grep -q 'not found'; then ldd "$f"; fail "$(basename "$f"): biblioteca não encontrada"; fi
  if ldd "$f" | grep -qF "$build"; then ldd "$f" | grep -F "$build"; fail "$(basename "$f") usa a árvore de construção"; fi
done

# The launcher starts the installed host with the plant's connection service.
desktop=$p/share/applications/kapro-etiquetas.desktop
grep -qx "Exec=$prefix/bin/kapro-host service=kapro" "$desktop" || fail "Exec do lançador: $(grep '^Exec' "$desktop")"
grep -qx 'Icon=kapro-etiquetas' "$desktop" || fail "Icon do lançador"
grep -qx 'Type=Application' "$desktop" || fail "Type do lançador"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail "lançador inválido"; fi

out=$("$p/bin/kapro-admin" help) || fail "kapro-admin help saiu com erro"
grep -qF "operator LOGIN" <<<"$out" || fail "kapro-admin help: $out"

# The installed host, moved away from the build tree, loads its library from lib/kapro.
if [ -n "${KAPRO_TEST_PGHOST:-}" ]; then
  export PGHOST=$KAPRO_TEST_PGHOST PGPORT=$KAPRO_TEST_PGPORT PGUSER=postgres
  psql -q -d postgres -c "CREATE DATABASE $db TEMPLATE kapro_modelo" >/dev/null
  status=0
  out=$(QT_QPA_PLATFORM=offscreen ClientName=BALANCA-DEMO PGPASSWORD=kapro timeout 60 \
        "$p/bin/kapro-host" --session-only "host=127.0.0.1 port=$PGPORT dbname=$db user=OPERADOR" </dev/null 2>&1) || status=$?
  [ "$status" -eq 0 ] || { echo "$out"; fail "kapro-host instalado saiu com $status"; }
  grep -qF "DBSync concluído. Linhas *BDE* restantes: 0" <<<"$out" || { echo "$out"; fail "kapro-host instalado não carregou a biblioteca"; }
fi
echo "instalação em $prefix: ok ($libdir)"
