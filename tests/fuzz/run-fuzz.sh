#!/usr/bin/env bash
# Builds the invoice reader's fuzz target with clang and libFuzzer in its own folder, then fuzzes
# it for a bounded time from the shared sample documents and the seeds beside this script.
# Usage: run-fuzz.sh <source root> <build folder> <samples folder>
# FUZZ_SECONDS (default 60) bounds the run. Exit 77 (skipped) when clang or its fuzzer runtime is
# missing; 1 on any crash, leak, undefined behaviour, time-out or build failure.
set -uo pipefail

raiz=$1
build=$2
amostras=$3
segundos=${FUZZ_SECONDS:-60}

cxx=$(command -v clang++-14 || command -v clang++ || true)
cc=$(command -v clang-14 || command -v clang || true)
if [ -z "$cxx" ] || [ -z "$cc" ]; then
  echo "clang++ not found: fuzz target skipped (scripts/install-deps installs clang-14)"
  exit 77
fi
mkdir -p "$build"
sonda="$build/sonda"
if ! printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' |
  "$cxx" -x c++ - -fsanitize=fuzzer,address,undefined -o "$sonda" >"$sonda.log" 2>&1; then
  cat "$sonda.log"
  echo "$cxx cannot link -fsanitize=fuzzer: fuzz target skipped (scripts/install-deps installs libclang-rt-14-dev)"
  exit 77
fi

set -e
if [ ! -f "$build/build.ninja" ]; then
  lancador=()
  if command -v ccache >/dev/null; then lancador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
  cmake -S "$raiz/tests/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
    "${lancador[@]}" >"$build/configure.log" || { cat "$build/configure.log"; exit 1; }
fi
# Objects cached alike whatever the build folder's name.
export CCACHE_BASEDIR="$raiz" CCACHE_NOHASHDIR=true
cmake --build "$build" -j "$(nproc)"
set +e

# A fresh corpus each run, so every run is bounded alike, seeded with the shared samples and our
# own small documents (every group the reader reads; inputs that once broke it).
rm -rf "$build/corpus" "$build/sementes" "$build/artefatos"
mkdir -p "$build/corpus" "$build/sementes" "$build/artefatos"
cp "$amostras"/*.xml "$raiz"/tests/fuzz/sementes/* "$build/sementes/"

simbolizador=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:symbolize=1${simbolizador:+:external_symbolizer_path=$simbolizador}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${simbolizador:+:external_symbolizer_path=$simbolizador}"
"$build/nfer_fuzz" -max_total_time="$segundos" -dict="$raiz/tests/fuzz/nfer.dict" -timeout=25 \
  -rss_limit_mb=2048 -error_exitcode=1 -timeout_exitcode=1 -print_final_stats=1 \
  -artifact_prefix="$build/artefatos/" "$build/corpus" "$build/sementes" >"$build/fuzz.log" 2>&1
rc=$?
if [ "$rc" -ne 0 ]; then
  tail -n 150 "$build/fuzz.log"
  echo "fuzz target failed (exit $rc); inputs kept in $build/artefatos:"
  ls -l "$build/artefatos"
  exit 1
fi
grep -E '^(Done|stat::)' "$build/fuzz.log"
echo "fuzz target ran ${segundos}s clean; $(ls "$build/corpus" | wc -l) new inputs"
