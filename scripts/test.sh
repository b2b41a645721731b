#!/usr/bin/env bash
# Every test: native (CTest, under a virtual display for the window tests), the fuzz
# targets for a fixed number of runs, the web unit tests and the end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."

export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
export NO_AT_BRIDGE=1

echo "== layers"
bash scripts/check_layers.sh

echo "== native tests"
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" ctest --test-dir build --output-on-failure -j "$(nproc)"

if [ -x scripts/fuzz.sh ]; then
  echo "== fuzz targets"
  bash scripts/fuzz.sh
fi

echo "== type check (pages with browser types; tests, benchmarks and configs with Node's)"
npx vue-tsc --noEmit -p tsconfig.json
npx vue-tsc --noEmit -p tsconfig.node.json

echo "== web unit tests"
npx vitest run --passWithNoTests

echo "== end-to-end tests"
npx vitest run --config vitest.e2e.config.ts
