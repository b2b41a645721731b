#!/usr/bin/env bash
# Benchmarks: the shell's start-up against a plain web view, then the service load test
# when it is there. Expects a finished build (make bench builds first).
set -euo pipefail
cd "$(dirname "$0")/.."

node bench/start_bench.mjs "$@"
if [ -f bench/service_load.sh ]; then
  bash bench/service_load.sh
fi
