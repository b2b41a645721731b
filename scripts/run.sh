#!/usr/bin/env bash
# Starts the local companion service and, when there is a display, the shell against it.
set -euo pipefail
cd "$(dirname "$0")/.."

listen="${CV_LISTEN:-127.0.0.1:5173}"
service_args=(--listen "$listen" --web dist)
if [ -n "${CV_ADMIN_PASSWORD_FILE:-}" ]; then service_args+=(--admin-password-file "$CV_ADMIN_PASSWORD_FILE"); fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting the companion service alone. Open http://${listen}/ in a browser."
  exec build/corvel-service "${service_args[@]}"
fi

build/corvel-service "${service_args[@]}" &
service=$!
trap 'kill "$service" 2>/dev/null; wait "$service" 2>/dev/null || true' EXIT
export CV_WEB_URL="${CV_WEB_URL:-http://${listen}}"
build/corvel-lab
