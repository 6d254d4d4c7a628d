#!/usr/bin/env bash
# Builds the whole project a second time with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/, the `asan` preset) and runs the whole test suite there, failing at the first report.
# Arguments go to ctest (e.g. -R '^core_'). SANITIZER_BUILD_DIR names another build folder.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${SANITIZER_BUILD_DIR:-$top/build-asan}"
supp="$top/tests/sanitizers"

bash "$top/scripts/install-packages.sh"
start=$SECONDS
cmake --preset asan -S "$top" -B "$build" ${CMAKE_EXTRA_ARGS:-}
cmake --build "$build" --parallel "$(nproc)"
echo "-- sanitizer build: $((SECONDS - start)) s"

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---no-sandbox}"
# Every report ends the program that made it, so its test fails. The programs the tests start (the main
# program through the bus, the helpers) inherit these through the private bus's daemon.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$supp/ubsan.supp${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

cd "$build"
start=$SECONDS
status=0
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@" || status=$?
echo "-- sanitizer suite: $((SECONDS - start)) s"
exit $status
