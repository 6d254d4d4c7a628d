#!/usr/bin/env bash
# Builds Auction Orv and runs the whole test suite headless; each test runs on a private D-Bus session bus.
# ORV_ASAN=1: then the whole suite once more on a build with AddressSanitizer and UBSan in build-asan
# (scripts/test-sanitizers.sh).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
start=$SECONDS
source "$top/scripts/setup.sh"
echo "-- build: $((SECONDS - start)) s"
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---no-sandbox}"
cd "$BUILD_DIR"
if [ "${ORV_ASAN:-0}" != 1 ]; then
  exec ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
fi
start=$SECONDS
ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
echo "-- suite: $((SECONDS - start)) s"
exec bash "$top/scripts/test-sanitizers.sh" "$@"
