#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a fixed number of inputs.
# Usage: scripts/fuzz.sh [runs]   (default 20000; pass a larger number for a longer hunt)
# New inputs collect in build/fuzz/<target>.corpus; tests/fuzz/seeds/<target> is read only.
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-20000}"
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

for target in decoder_fuzz url_pattern_fuzz; do
  corpus="$out/$target.corpus"
  mkdir -p "$corpus"
  echo "fuzz: $target ($runs runs)"
  "$out/$target" -runs="$runs" -max_len=512 "$corpus" "tests/fuzz/seeds/$target" 2>"$out/$target.log" || {
    tail -n 40 "$out/$target.log"
    exit 1
  }
done
echo "fuzz: all targets passed"
