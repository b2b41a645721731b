#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a fixed number of inputs.
# Usage: scripts/fuzz.sh [runs] [jobs]   (default 20000 runs in one process; with jobs, that
# many processes share the runs and one corpus, for a longer hunt)
# New inputs collect in build/fuzz/<target>.corpus; tests/fuzz/seeds/<target> is read only.
# The request-path target needs the main build first (its generated headers).
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-20000}"
jobs="${2:-1}"
out=build/fuzz
mkdir -p "$out"
cxx="${CXX_FUZZ:-clang++}"
flags=(-std=c++20 -g -O1 -I. -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)

build() {
  local name=$1; shift
  "$cxx" "${flags[@]}" "tests/fuzz/$name.cpp" "$@" -o "$out/$name"
}

build decoder_fuzz src/lib/command_args.cpp src/common/json_args.cpp
build url_pattern_fuzz src/platform/commands/url_pattern.cpp src/platform/commands/acl.cpp config/grants.cpp config/origins.cpp config/permission_sets.cpp

# The whole service is a project of its own, so that its sources build in parallel and again
# only when they change.
cmake -S tests/fuzz/service -B "$out/service" -G Ninja -DCMAKE_C_COMPILER="${CC_FUZZ:-clang}" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCV_SOURCE_DIR="$PWD" -DCV_GENERATED_DIR="$PWD/build/generated/service" >/dev/null
# Quiet unless it fails: then the compiler's words are what matters.
cmake --build "$out/service" >"$out/service-build.log" || { cat "$out/service-build.log"; exit 1; }
cp "$out/service/request_path_fuzz" "$out/request_path_fuzz"

# Its seeds live in one text file, split here into one file each.
seeds="$out/request_path_fuzz.seeds"
rm -rf "$seeds" && mkdir -p "$seeds"
awk -v dir="$seeds" 'BEGIN { n = 0 } /^#/ && !started { next } /^%%$/ { n++; next }
  { started = 1; print > sprintf("%s/seed-%03d", dir, n) }' tests/fuzz/request_path_seeds.txt
# The body fields the handlers read, as a dictionary for the mutator.
grep -rhoE '\(body, "[A-Za-z]+"' service | sed -E 's/.*"([A-Za-z]+)"/"\\"\1\\":"/' | sort -u >"$out/request_path_fuzz.dict"

# run <target> <max input length> <seed folder> [libFuzzer flags]
run() {
  local target=$1 max_len=$2 seed_dir=$3; shift 3
  local corpus="$out/$target.corpus" parallel=()
  mkdir -p "$corpus"
  echo "fuzz: $target ($runs runs)"
  # Several processes write their logs to fuzz-<n>.log in the working folder.
  if [ "$jobs" -gt 1 ]; then parallel=(-jobs="$jobs" -workers="$jobs"); fi
  "$out/$target" -runs="$(((runs + jobs - 1) / jobs))" "${parallel[@]}" -artifact_prefix="$out/" -max_len="$max_len" "$@" "$corpus" "$seed_dir" \
    >"$out/$target.log" 2>&1 || {
    tail -n 60 "$out/$target.log" fuzz-*.log 2>/dev/null
    exit 1
  }
  rm -f fuzz-*.log
}

run decoder_fuzz 512 tests/fuzz/seeds/decoder_fuzz
run url_pattern_fuzz 512 tests/fuzz/seeds/url_pattern_fuzz
run request_path_fuzz 4096 "$seeds" -dict="$out/request_path_fuzz.dict"
echo "fuzz: all targets passed"
