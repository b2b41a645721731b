#!/usr/bin/env bash
# The end-to-end suite against the shell and the service built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/. The suite's other programs and the pages come from
# build/ and dist/, so a normal build comes first (`make test-asan` does both). Every sanitizer
# report fails the run and is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
export NO_AT_BRIDGE=1

out=build-asan
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCV_SANITIZE=ON >/dev/null
cmake --build "$out" -j "${JOBS:-$(nproc)}" --target corvel-lab corvel-service relic_seed

# One commented file holds every suppression; each sanitizer is given the lines of its kinds.
suppressions=tests/sanitizers/suppressions.supp
work="$out/sanitizers"
reports="$work/reports"
rm -rf "$work"
mkdir -p "$reports"
kinds() { grep -E "^($1):" "$suppressions" >"$work/$2.supp" || true; }
kinds 'leak' lsan
kinds 'interceptor_name|interceptor_via_fun|interceptor_via_lib|odr_violation' asan
kinds 'alignment|bool|bounds|enum|float-cast-overflow|function|null|nonnull-attribute|returns-nonnull-attribute|object-size|pointer-overflow|shift-base|shift-exponent|signed-integer-overflow|unreachable|vla-bound|vptr' ubsan

# An address or leak report goes to reports/asan.<pid>. Undefined behaviour ends the process at
# once (the build does not recover from it), so the test that met it fails; GCC's combined
# runtime prints that report on the program's standard error rather than in reports/.
export ASAN_OPTIONS="log_path=$PWD/$reports/asan:suppressions=$PWD/$work/asan.supp:detect_leaks=1:halt_on_error=1:print_suppressions=0"
export LSAN_OPTIONS="suppressions=$PWD/$work/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="log_path=$PWD/$reports/ubsan:suppressions=$PWD/$work/ubsan.supp:print_stacktrace=1:halt_on_error=1"
export CV_SHELL_BINARY="$PWD/$out/corvel-lab"
export CV_SERVICE_BINARY="$PWD/$out/corvel-service"

status=0
npx vitest run --config vitest.e2e.config.ts "$@" || status=$?
if compgen -G "$reports/*" >/dev/null; then
  for report in "$reports"/*; do
    echo "== sanitizer report $report"
    cat "$report"
  done
  exit 1
fi
exit "$status"
