#!/usr/bin/env bash
# Benchmarks: the shell's start-up and command round trip against a plain web view, the relic
# search per keystroke, then the service load tests (transport, per-user streams) and text
# recognition. Expects a finished build (make bench builds first). Arguments go to vitest, e.g.
# `bench/run.sh start` for the start-up benchmark alone.
set -euo pipefail
cd "$(dirname "$0")/.."

npx vitest run --config bench/vitest.config.ts "$@"
bash bench/service_load.sh
build/transport_bench
build/user_streams_bench
build/riven_ocr_bench
