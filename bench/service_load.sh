#!/usr/bin/env bash
# Load on the substitute service over loopback: the health answer and one static module,
# 5 s each with wrk. Prints requests/s and the 99th-percentile latency.
# Usage: bench/service_load.sh [build dir]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

binary="${1:-build}/corvel-service"
duration=5s
threads=4
connections=32

[ -x "$binary" ] || { echo "no $binary: build first (make build)" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is missing (apt-get install wrk)" >&2; exit 1; }

work=$(mktemp -d)
service_pid=""
cleanup() {
  if [ -n "$service_pid" ]; then
    kill -TERM "$service_pid" 2>/dev/null || true
    wait "$service_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The built app when there is one, else a stand-in folder with one module of a typical size.
web=dist
module=$(cd "$web" 2>/dev/null && ls static/*.js 2>/dev/null | head -n 1 || true)
if [ -z "$module" ]; then
  web="$work/web"
  mkdir -p "$web/static"
  echo '<!doctype html><title>bench</title>' >"$web/index.html"
  head -c 60000 /dev/zero | tr '\0' 'x' | sed 's/^/export const filler = "/; s/$/";/' >"$web/static/bench.js"
  module=static/bench.js
fi

mkfifo "$work/out"
"$binary" --listen 127.0.0.1:0 --db :memory: --web "$web" >"$work/out" 2>/dev/null &
service_pid=$!
read -r -t 10 line <"$work/out" || { echo "service did not start" >&2; exit 1; }
origin=${line#listening on }
[ "$origin" != "$line" ] || { echo "unexpected first line: $line" >&2; exit 1; }

run() {
  local label=$1 path=$2 report
  report=$(wrk --latency -t "$threads" -c "$connections" -d "$duration" "$origin$path")
  local rps p99
  rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$report")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$report")
  printf '%-22s %12s req/s   p99 %8s   (%s)\n' "$label" "$rps" "$p99" "$path"
}

echo "corvel-service at $origin, wrk -t$threads -c$connections -d$duration"
run "health" /api/health
run "static module" "/$module"
