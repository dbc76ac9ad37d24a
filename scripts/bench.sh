#!/usr/bin/env bash
# The benchmark command: installs what is missing, builds, creates the heavy database once
# into build/bench/, and runs the benchmark embedded and over TCP to a local Firebird server,
# printing the tables (also kept in build/bench/vysledky.md). Run as root on Debian 12.
#
# It starts a Firebird server of its own on a free port of 127.0.0.1, as the test command
# does (scripts/firebird-server.sh), unless VELSORA_TEST_FB_HOST names a running one; then
# VELSORA_TEST_FB_PORT, VELSORA_TEST_FB_USER, VELSORA_TEST_FB_PASSWORD and VELSORA_TEST_FB_DIR
# (a folder that server may write) must be set too. The machine's own Firebird server, its
# password, its databases and its lock folder stay as they are. VELSORA_BENCH_SCALE (1: a
# million care records), VELSORA_BENCH_SEED and VELSORA_BENCH_RUNS change the data set and
# the number of runs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELSORA_BUILD_DIR:-$root/build}
bench=$build/bench
scale=${VELSORA_BENCH_SCALE:-1}
seed=${VELSORA_BENCH_SEED:-1}
runs=${VELSORA_BENCH_RUNS:-7}
database=$bench/velsora-bench-$scale-$seed.fdb
secret=$bench/heslo-spravce.txt
if [ -n "${VELSORA_TEST_FB_HOST:-}" ]; then
    : "${VELSORA_TEST_FB_PORT:?chybí VELSORA_TEST_FB_PORT}" "${VELSORA_TEST_FB_PASSWORD:?chybí VELSORA_TEST_FB_PASSWORD}"
    : "${VELSORA_TEST_FB_DIR:?chybí VELSORA_TEST_FB_DIR}"
fi

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" velsora velsora-createdb velsora-bench

install -d -m 0700 "$bench"
# The embedded engine (the creation tool, the benchmark, isql) keeps its lock files here, not
# in the machine's /tmp/firebird.
export FIREBIRD_LOCK=$bench/firebird-lock
if [ ! -e "$database" ]; then
    (
        umask 077
        [ -s "$secret" ] || head -c 48 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 12 >"$secret"
    )
    # Made under another name first: an interrupted run leaves no database that looks whole.
    rm -f "$database.part"
    echo "Vytvářím velkou databázi $database (měřítko $scale, semínko $seed)."
    "$build/bin/velsora-createdb" --database "$database.part" --admin-number 1 --admin-password-file "$secret" \
        --heavy --scale "$scale" --seed "$seed"
    mv "$database.part" "$database"
fi

copy=
# Runs to the end whatever fails on the way or arrives meanwhile, as fb_stop_server does.
cleanup() {
    local -
    set +e
    trap '' INT TERM HUP
    [ -n "$copy" ] && rm -f "$copy"
    if declare -F fb_stop_server >/dev/null; then fb_stop_server; fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
if [ -z "${VELSORA_TEST_FB_HOST:-}" ]; then
    # shellcheck source=firebird-server.sh
    . "$root/scripts/firebird-server.sh"
    fb_start_server
    trap cleanup EXIT
fi

# The server opens only files in a folder of its own; it gets a copy.
copy=$VELSORA_TEST_FB_DIR/velsora-bench-$$.fdb
cp "$database" "$copy"
chown firebird:firebird "$copy"

VELSORA_DB_PASSWORD=$VELSORA_TEST_FB_PASSWORD "$build/bin/velsora-bench" --runs "$runs" --password-file "$secret" \
    --database "$database" --tcp-database "$copy" --server "$VELSORA_TEST_FB_HOST" \
    --port "$VELSORA_TEST_FB_PORT" --user "${VELSORA_TEST_FB_USER:-SYSDBA}" </dev/null | tee "$bench/vysledky.md"
