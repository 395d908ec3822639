#!/usr/bin/env bash
# The station library exports the host contract with C linkage, and nothing of its inner code.
set -euo pipefail
lib=$1
defined=$(nm -D --defined-only "$lib" | awk '$2 == "T" {print $3}' | sort)
for f in DBSync Ex_F_ImpressaoEtiquetasLogin LibExit; do
  grep -qx "$f" <<<"$defined" || { echo "missing export: $f"; exit 1; }
done
# Only the contract and the session report may be visible functions.
extra=$(grep -vxE 'DBSync|Ex_F_ImpressaoEtiquetasLogin|LibExit|KaproResumoSessao|_init|_fini' <<<"$defined" || true)
if [ -n "$extra" ]; then
  echo "unexpected exported functions:"; echo "$extra" | head -20; exit 1
fi
echo "$defined"
