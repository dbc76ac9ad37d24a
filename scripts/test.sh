#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a Firebird server on
# 127.0.0.1:3050 and runs every test with CTest. Run as root on Debian 12.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELSORA_BUILD_DIR:-$root/build}
started=$(date +%s)

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

# shellcheck source=firebird-server.sh
. "$root/scripts/firebird-server.sh"
fb_start_server

status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600 </dev/null || status=$?
echo "Testy trvaly $(( $(date +%s) - started )) s (včetně instalace a sestavení)."
exit $status
