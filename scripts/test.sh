#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a Firebird server of its own on
# a free port of 127.0.0.1 (scripts/firebird-server.sh) and runs every test with CTest. Run as
# root on Debian 12. The machine's own Firebird server, its password, its databases and
# /etc/hosts stay as they are.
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
# Show that the TCP cases really ran against the server; a skipped one is a failure here.
# Their rows' names begin with "tcp" or end in " tcp".
log=$build/Testing/Temporary/LastTest.log
tcp_passed=$(grep -c -E '^PASS +: .*\((tcp[^()]*|[^()]* tcp)\)' "$log" || true)
tcp_skipped=$(grep -c -E '^SKIP +: .*\((tcp[^()]*|[^()]* tcp)\)' "$log" || true)
echo "Případy přes TCP proti serveru $VELSORA_TEST_FB_HOST:$VELSORA_TEST_FB_PORT: prošlo $tcp_passed, přeskočeno $tcp_skipped."
if [ "$tcp_passed" -eq 0 ] || [ "$tcp_skipped" -ne 0 ]; then
    echo "Testy přes TCP neproběhly proti běžícímu serveru." >&2
    status=1
fi
echo "Testy trvaly $(( $(date +%s) - started )) s (včetně instalace a sestavení)."
exit $status
