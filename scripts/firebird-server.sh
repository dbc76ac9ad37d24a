# Sourced by the test and benchmark commands, run as root: fb_start_server starts a
# Firebird server of their own on a free port of 127.0.0.1 and exports VELSORA_TEST_FB_*
# for the tests; fb_stop_server stops it by its PID and removes its folder.
#
# The machine's own Firebird is left as it is: the private server has its own root folder
# (configuration), its own copy of the security database with a fresh random SYSDBA
# password, its own lock folder and its own port, so the machine's server, its password,
# its databases, its lock folder and /etc/hosts are never touched, whether it runs or not.

fb_installed=$(echo /usr/lib/*/firebird/3.0)
fb_machine_security=/var/lib/firebird/3.0/system/security3.fdb
fb_folder=
FB_SERVER_PID=

fb_port_open() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# True when no socket of the machine, listening or connected, holds the port.
fb_port_free() {
    local hex
    hex=$(printf ':%04X' "$1")
    ! awk -v p="$hex" 'FNR > 1 && substr($2, length($2) - 4) == p { found = 1 } END { exit !found }' \
        /proc/net/tcp /proc/net/tcp6 2>/dev/null
}

# True when the process holds the listening socket of the port: another program listening
# there does not count.
fb_listens() {
    local hex inode fds
    hex=$(printf ':%04X' "$2")
    fds=$(ls -l /proc/"$1"/fd 2>/dev/null) || return 1
    for inode in $(awk -v p="$hex" 'FNR > 1 && $4 == "0A" && substr($2, length($2) - 4) == p { print $10 }' \
        /proc/net/tcp /proc/net/tcp6 2>/dev/null); do
        [[ $fds == *"socket:[$inode]"* ]] && return 0
    done
    return 1
}

# Below the kernel's range for outgoing connections, away from the well-known ports.
fb_pick_port() {
    local port
    for _ in $(seq 1 200); do
        port=$((20000 + RANDOM % 10000))
        if fb_port_free "$port"; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

# Runs a command as user firebird with the private server's root and lock folder.
fb_as_firebird() {
    FIREBIRD=$fb_folder/root FIREBIRD_LOCK=$fb_folder/lock \
        setpriv --reuid=firebird --regid=firebird --init-groups "$@"
}

# Port 0: no server yet, for the password step, whose files the embedded engine alone opens.
fb_write_config() {
    local root=$fb_folder/root
    # Debian's settings, with the port, the address and the security database of our own.
    grep -Ev '^[[:space:]]*(RemoteServicePort|RemoteServiceName|RemoteBindAddress|SecurityDatabase|Providers)[[:space:]]*=' \
        "$fb_installed/firebird.conf" >"$root/firebird.conf.part"
    # Bound to the address, not the name localhost: /etc/hosts need not name it.
    printf '\nRemoteServicePort = %s\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %s\n' \
        "$1" "$root/security3.fdb" >>"$root/firebird.conf.part"
    # By default a file that the embedded engine cannot open goes on to a server on this
    # machine's port 3050, the machine's own: the new password would reach its security
    # database.
    if [ "$1" = 0 ]; then
        printf 'Providers = Engine12\n' >>"$root/firebird.conf.part"
    fi
    mv "$root/firebird.conf.part" "$root/firebird.conf"
}

# Ends the server by its PID: a clean stop takes about two seconds.
fb_end_server() {
    if [ -n "$FB_SERVER_PID" ] && kill -0 "$FB_SERVER_PID" 2>/dev/null; then
        kill -TERM "$FB_SERVER_PID"
        local asked=$SECONDS
        while kill -0 "$FB_SERVER_PID" 2>/dev/null && [ $((SECONDS - asked)) -lt 10 ]; do
            sleep 0.1
        done
        kill -KILL "$FB_SERVER_PID" 2>/dev/null || true
        wait "$FB_SERVER_PID" 2>/dev/null || true
    fi
    FB_SERVER_PID=
}

fb_stop_server() {
    fb_end_server
    if [ -n "$fb_folder" ]; then
        rm -rf "$fb_folder"
        fb_folder=
    fi
    return 0
}

fb_start_server() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "Vlastní server Firebird lze spustit jen jako root." >&2
        return 1
    fi
    trap fb_stop_server EXIT
    # Ctrl+C or a stop request still ends in the EXIT trap.
    trap 'exit 130' INT
    trap 'exit 143' TERM

    fb_folder=$(mktemp -d /tmp/velsora-firebird.XXXXXX)
    chmod 0755 "$fb_folder"
    local root=$fb_folder/root
    install -d -m 0755 "$root"
    local item
    for item in UDF fbtrace.conf firebird.msg include lib plugins plugins.conf; do
        ln -s "$fb_installed/$item" "$root/$item"
    done
    # The character sets' module must be a file of its own here: loaded through a symbolic
    # link it is known by its real path, and every character set but the built-in ones
    # (WIN1250 among them) is then "not installed".
    install -d -m 0755 "$root/intl"
    cp "$fb_installed/intl/libfbintl.so" "$root/intl/"
    ln -s "$fb_installed/intl/fbintl.conf" "$root/intl/fbintl.conf"
    # The machine's aliases name its own security database; ours names the copy.
    printf 'security.db = %s\n{\n\tRemoteAccess = false\n}\n' "$root/security3.fdb" >"$root/databases.conf"
    install -d -o firebird -g firebird -m 0770 "$fb_folder/lock" "$fb_folder/db"
    # The machine's security database is only read here, to copy it; no engine opens it.
    install -o firebird -g firebird -m 0640 "$fb_machine_security" "$root/security3.fdb"
    # The password below goes to the security database that this configuration names: the
    # copy. Without it, it would go to the machine's.
    fb_write_config 0

    VELSORA_TEST_FB_PASSWORD=$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)
    # With no server on the copy yet it opens embedded, so no old password is needed.
    if ! printf "create or alter user SYSDBA password '%s';\ncommit;\n" "$VELSORA_TEST_FB_PASSWORD" |
        (cd / && fb_as_firebird isql-fb -q -bail -user SYSDBA "$root/security3.fdb") >"$fb_folder/isql.log" 2>&1; then
        echo "Heslo SYSDBA vlastního serveru Firebird nelze nastavit:" >&2
        cat "$fb_folder/isql.log" >&2
        return 1
    fi

    local port attempt waited
    for attempt in 1 2 3 4 5; do
        port=$(fb_pick_port) || break
        fb_write_config "$port"
        # setpriv executes the server in its own place, so $! is the server's PID.
        (cd / && exec env FIREBIRD="$root" FIREBIRD_LOCK="$fb_folder/lock" \
            setpriv --reuid=firebird --regid=firebird --init-groups /usr/sbin/firebird) \
            </dev/null >"$fb_folder/server.log" 2>&1 &
        FB_SERVER_PID=$!
        waited=$SECONDS
        while [ $((SECONDS - waited)) -lt 10 ]; do
            fb_listens "$FB_SERVER_PID" "$port" && break
            kill -0 "$FB_SERVER_PID" 2>/dev/null || break
            sleep 0.1
        done
        if fb_listens "$FB_SERVER_PID" "$port" && fb_port_open "$port"; then
            export VELSORA_TEST_FB_HOST=127.0.0.1 VELSORA_TEST_FB_PORT=$port VELSORA_TEST_FB_USER=SYSDBA
            export VELSORA_TEST_FB_PASSWORD VELSORA_TEST_FB_DIR=$fb_folder/db
            echo "Vlastní server Firebird běží na 127.0.0.1:$port (PID $FB_SERVER_PID, složka $fb_folder)."
            return 0
        fi
        # Another program took the port meanwhile, or the server could not start.
        fb_end_server
        echo "Pokus $attempt: server Firebird na portu $port neběží." >&2
    done
    echo "Vlastní server Firebird se nespustil:" >&2
    cat "$fb_folder/server.log" >&2 || true
    return 1
}
