#!/usr/bin/env bash
# Keeps the folders of src/ in their layers: each folder includes only itself and the folders
# below it, and the code below the windows includes no widget header.
#   check_layers.sh SRC [QT_INCLUDE_DIR]   checks a tree; lists each include out of place
#   check_layers.sh --self-test SRC [QT]   proves the check fails on planted violations
set -uo pipefail

allowed_for() {
  case "$1" in
    shell) echo "shell station forms corrections labels weighing common platform" ;;
    station) echo "station forms corrections labels weighing common platform" ;;
    forms) echo "forms common platform" ;;
    corrections) echo "corrections labels weighing common platform" ;;
    labels) echo "labels weighing common platform" ;;
    weighing) echo "weighing common platform" ;;
    common) echo "common platform" ;;
    platform) echo "platform" ;;
    *) echo "" ;;
  esac
}
# Folders whose code must build without the widget libraries.
sem_janelas="common weighing labels corrections platform/db platform/env platform/io"

qt_dir() {
  local d=${1:-}
  [ -n "$d" ] && [ -d "$d/QtWidgets" ] && { echo "$d"; return; }
  for d in /usr/include/*/qt6 /usr/include/qt6; do [ -d "$d/QtWidgets" ] && { echo "$d"; return; }; done
}

check() {
  local src=$1 qt; qt=$(qt_dir "${2:-}")
  local widgets=""
  if [ -n "$qt" ]; then
    for m in QtWidgets QtPrintSupport QtMultimedia QtMultimediaWidgets; do
      [ -d "$qt/$m" ] && widgets+="$m $(cd "$qt/$m" && ls | sed "s|^|$m/|" | tr '\n' ' ')$(ls "$qt/$m" | tr '\n' ' ')"
    done
  fi
  local table=""
  for f in shell station forms corrections labels weighing common platform; do table+="$f=$(allowed_for "$f" | tr ' ' ',');"; done
  (cd "$src" && find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort) |
  awk -v src="$src" -v table="$table" -v widgets="$widgets" -v semjanelas="$sem_janelas" '
    BEGIN {
      n = split(table, rows, ";"); for (i = 1; i <= n; i++) if (rows[i] != "") { split(rows[i], kv, "="); allowed[kv[1]] = "," kv[2] "," }
      n = split(widgets, w, " "); for (i = 1; i <= n; i++) widget[w[i]] = 1
      n = split(semjanelas, sj, " ")
      failures = 0; files = 0
    }
    {
      rel = $0; files++
      folder = rel; sub(/\/.*/, "", folder)
      if (!(folder in allowed)) next
      dir = rel; sub(/\/[^\/]*$/, "", dir)
      plain = 0
      for (k = 1; k <= n; k++) if (dir == sj[k] || index(dir, sj[k] "/") == 1) plain = 1
      lowplat = (dir ~ /^platform\/(db|env|io)/)
      file = src "/" rel
      while ((getline line < file) > 0) {
        if (line !~ /^[ \t]*#[ \t]*include/) continue
        if (match(line, /"[^"]*"/)) {
          inc = substr(line, RSTART + 1, RLENGTH - 2)
          if (inc !~ /\//) continue
          if ((getline dummy < (src "/" dir "/" inc)) >= 0) { close(src "/" dir "/" inc); continue }
          target = inc; sub(/\/.*/, "", target)
          if ((target in allowed) && index(allowed[folder], "," target ",") == 0) {
            print rel ": includes \"" inc "\" (" folder " may include: " substr(allowed[folder], 2, length(allowed[folder]) - 2) ")"; failures++
          }
          if (lowplat && inc ~ /^platform\/ui\//) { print rel ": includes \"" inc "\" (the widget-free platform never includes platform/ui)"; failures++ }
        } else if (plain && match(line, /<[^>]*>/)) {
          inc = substr(line, RSTART + 1, RLENGTH - 2)
          if (inc in widget) { print rel ": includes <" inc "> (no widget header below the windows)"; failures++ }
        }
      }
      close(file)
    }
    END {
      if (failures == 0) print "layers kept: " files " files checked"
      exit failures > 0
    }'
}

self_test() {
  local src=$1 qt=${2:-} tmp status=0
  tmp=$(mktemp -d); trap 'rm -rf "$tmp"' RETURN
  plant() { # folder, include line, what it shows
    rm -rf "$tmp/src"; cp -r "$src" "$tmp/src"
    mkdir -p "$tmp/src/$1"
    printf '%s\n' "$2" > "$tmp/src/$1/Plantado.cpp"
    if check "$tmp/src" "$qt" >/dev/null; then echo "NOT caught: $3"; status=1; else echo "caught: $3"; fi
  }
  plant weighing '#include "station/TF_ImpressaoEtiquetas.h"' "a scale file including the station window"
  plant labels '#include "forms/JanelaBase.h"' "a label file including a base window"
  plant common '#include <QWidget>' "a widget header below the windows"
  plant platform/db '#include "platform/ui/Dialogs.h"' "the database layer including the dialogs seam"
  plant forms '#include "station/TF_ImpressaoEtiquetasLogin.h"' "a base window including a station window"
  return $status
}

if [ "${1:-}" = "--self-test" ]; then shift; self_test "$@"; else check "$@"; fi
