#!/usr/bin/env bash
# The run command: installs what is missing, builds, creates a demo database for the
# embedded engine (once), writes Velsora.ini beside the program (once) and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELSORA_BUILD_DIR:-$root/build}
demo=$build/demo
database=$demo/velsora-demo.fdb
secret=$demo/heslo-spravce.txt
admin=1

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" velsora velsora-createdb

install -d -m 0700 "$demo"
if [ ! -e "$database" ]; then
    umask 077
    head -c 48 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 12 >"$secret"
    "$build/bin/velsora-createdb" --database "$database" --admin-number "$admin" \
        --admin-password-file "$secret" --demo
    echo "Vytvořena ukázková databáze $database."
fi
if [ ! -e "$build/bin/Velsora.ini" ]; then
    # Path LOCAL: the embedded engine opens the file, no server needed.
    "$build/bin/velsora-createdb" --config-only --write-config "$build/bin" --database "$database"
    echo "Zapsáno nastavení $build/bin/Velsora.ini."
fi

echo
# The program may have changed the password since: only the one the database was made
# with is known here.
echo "Přihlášení: číslo $admin. Heslo, se kterým byla ukázková databáze vytvořena:" \
    "$(cat "$secret" 2>/dev/null || echo '(viz '"$secret"')')"
echo "Je uloženo v $secret; stejné heslo dostali i ostatní ukázkoví uživatelé (101-104, 201-203)."
echo "Kdo heslo v programu změnil, přihlásí se novým heslem."
echo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Program potřebuje grafické prostředí (proměnná DISPLAY není nastavena)." >&2
fi
# Without a runtime folder (root's shell has none) Qt greets the user with a warning;
# a private one beside the build does instead.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=$build/runtime
    install -d -m 0700 "$XDG_RUNTIME_DIR"
    chmod 0700 "$XDG_RUNTIME_DIR"
fi
exec "$build/bin/velsora"
