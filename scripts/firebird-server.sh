# Sourced by the test command: starts a Firebird server on 127.0.0.1:3050 in the
# background with a fresh random SYSDBA password, and stops it by its PID on exit.
# Exports VELSORA_TEST_FB_* for the tests.

fb_lock_dir=/tmp/velsora-fbserver-lock
fb_security=/var/lib/firebird/3.0/system/security3.fdb

fb_port_open() {
    (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null
}

fb_as_firebird() {
    FIREBIRD_LOCK=$fb_lock_dir setpriv --reuid=firebird --regid=firebird --init-groups "$@"
}

fb_stop_server() {
    if [ -n "${FB_SERVER_PID:-}" ] && kill -0 "$FB_SERVER_PID" 2>/dev/null; then
        kill -TERM "$FB_SERVER_PID"
        for _ in $(seq 1 50); do
            kill -0 "$FB_SERVER_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$FB_SERVER_PID" 2>/dev/null || true
    fi
    FB_SERVER_PID=
    [ -n "${VELSORA_TEST_FB_DIR:-}" ] && rm -rf "$VELSORA_TEST_FB_DIR" "$VELSORA_TEST_FB_DIR.log"
    return 0
}

fb_start_server() {
    # Debian's firebird.conf binds to the name localhost.
    grep -Eq '^[[:space:]]*127\.0\.0\.1[[:space:]].*\blocalhost\b' /etc/hosts || echo '127.0.0.1 localhost' >>/etc/hosts

    if fb_port_open; then
        # A server left by an earlier run: its password is unknown, so it must go.
        if pgrep -x firebird >/dev/null; then
            echo "Ukončuji dříve spuštěný server Firebird."
            pkill -TERM -x firebird || true
            for _ in $(seq 1 50); do fb_port_open || break; sleep 0.1; done
        fi
        if fb_port_open; then
            echo "Port 3050 je obsazen jiným programem; server Firebird nelze spustit." >&2
            return 1
        fi
    fi

    install -d -o firebird -g firebird -m 0770 "$fb_lock_dir"
    VELSORA_TEST_FB_PASSWORD=$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)
    # With the server stopped the security database opens embedded; no old password needed.
    printf "create or alter user SYSDBA password '%s';\ncommit;\n" "$VELSORA_TEST_FB_PASSWORD" |
        fb_as_firebird isql-fb -q -user SYSDBA "$fb_security" >/dev/null

    VELSORA_TEST_FB_DIR=$(mktemp -d /tmp/velsora-fbtests.XXXXXX)
    chown firebird:firebird "$VELSORA_TEST_FB_DIR"
    chmod 0770 "$VELSORA_TEST_FB_DIR"

    # setpriv executes the server in its own place, so $! is the server's PID.
    FIREBIRD_LOCK=$fb_lock_dir setpriv --reuid=firebird --regid=firebird --init-groups /usr/sbin/firebird \
        </dev/null >"$VELSORA_TEST_FB_DIR.log" 2>&1 &
    FB_SERVER_PID=$!
    trap fb_stop_server EXIT
    for _ in $(seq 1 100); do
        fb_port_open && break
        kill -0 "$FB_SERVER_PID" 2>/dev/null || break
        sleep 0.1
    done
    if ! fb_port_open; then
        echo "Server Firebird se nespustil:" >&2
        cat "$VELSORA_TEST_FB_DIR.log" >&2 || true
        return 1
    fi
    export VELSORA_TEST_FB_HOST=127.0.0.1 VELSORA_TEST_FB_PORT=3050 VELSORA_TEST_FB_USER=SYSDBA
    export VELSORA_TEST_FB_PASSWORD VELSORA_TEST_FB_DIR
    echo "Server Firebird běží na 127.0.0.1:3050 (PID $FB_SERVER_PID)."
}
