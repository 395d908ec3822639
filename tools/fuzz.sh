#!/usr/bin/env bash
# Builds the fuzz targets of the scale decoding and the label preview with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for a while.
#
#   tools/fuzz.sh [--seconds N] [target...]     (default: 60 seconds each, every target)
#   tools/fuzz.sh --build-only                  build every target (the test command does)
#   tools/fuzz.sh --no-build [--seconds N] [target...]   run targets already built (the ctests)
#
# Targets: fuzz_decodificadores (the station's decoders and weighing state), fuzz_tbalanca
# (the generic decoder and its TCP frames), fuzz_pacotes (the packet reader), fuzz_previa (the
# label preview's ZPL reader and drawing, on any bytes). Each keeps its
# corpus in <build>/fuzz/corpus/<target>, so longer runs build on shorter ones; a failing input
# is left as <build>/fuzz/crash-* and the script fails.
# Exits 77 (skipped) when clang 14 (or $KAPRO_CLANGXX) or its libFuzzer runtime is not installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=60
targets=()
build=yes run=yes
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --build-only) run=no; shift ;;
    --no-build) build=no; shift ;;
    -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_decodificadores fuzz_tbalanca fuzz_pacotes fuzz_previa)

clangxx=$(command -v "${KAPRO_CLANGXX:-clang++-14}" || true)
runtime=$(ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a 2>/dev/null | head -1 || true)
if [ -z "$clangxx" ] || [ -z "$runtime" ]; then
  echo "fuzz: clang-14 with libclang-rt-14-dev is not installed; skipped" >&2
  exit 77
fi

dir=${KAPRO_BUILD:-$root/build}/fuzz
if [ $build = yes ]; then
  (
    # Builds on this machine take turns.
    exec 9>"/tmp/kapro-build.lock"
    flock 9
    if [ ! -f "$dir/build.ninja" ]; then
      cmake -S "$root/fuzz" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER="$clangxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}" >/dev/null
  )
fi
[ $run = yes ] || exit 0
for t in "${targets[@]}"; do
  if [ ! -x "$dir/$t" ]; then
    echo "fuzz: $t is not built; tools/fuzz.sh --build-only builds it (the test command does)" >&2
    exit 1
  fi
done

status=0
for t in "${targets[@]}"; do
  corpus=$dir/corpus/$t
  mkdir -p "$corpus"
  [ -d "$root/fuzz/seeds/$t" ] && cp -n "$root/fuzz/seeds/$t"/* "$corpus"/ 2>/dev/null || true
  echo "fuzz: $t for ${seconds}s"
  if ! (cd "$dir" && "./$t" -max_total_time="$seconds" -timeout=10 -max_len=4096 -print_final_stats=1 \
        "$corpus" 2>"$dir/$t.log"); then
    echo "fuzz: $t FAILED (log: $dir/$t.log)" >&2
    tail -30 "$dir/$t.log" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units' "$dir/$t.log" | sed "s/^/fuzz: $t /" || true
  fi
done
exit $status
