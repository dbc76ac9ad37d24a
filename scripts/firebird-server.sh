# Sourced by the test and benchmark commands, run as root: fb_start_server starts a
# Firebird server of their own on a free port of 127.0.0.1 and exports VELSORA_TEST_FB_*
# for the tests; fb_stop_server stops it by its PID, only while that is still the server it
# started, and removes its folder, only the one it made. The folder's record lets a later
# run stop the server and remove the folder of a run that was killed outright.
#
# The machine's own Firebird is left as it is: the private server has its own root folder
# (configuration), its own copy of the security database with a fresh random SYSDBA
# password, its own lock folder and its own port, so the machine's server, its password,
# its databases, its lock folder and /etc/hosts are never touched, whether it runs or not.

# The folder under which the server's folder is made and leftovers are looked for. A caller
# may set it before sourcing, as the script's own checks do to keep their folders apart from
# other runs'; a value from the environment is not taken, as what lies under it is removed
# as root.
if [ -z "${fb_base:-}" ] || [[ ${fb_base@a} == *x* ]]; then
    fb_base=/tmp
fi
fb_installed=$(echo /usr/lib/*/firebird/3.0)
fb_machine_security=/var/lib/firebird/3.0/system/security3.fdb
# As the kernel names the program of a running process: with no symbolic link in the path.
fb_server_program=$(readlink -f /usr/sbin/firebird)
fb_folder=
# The folder as fb_start_server made it: fb_folder is used only while it is this one.
fb_folder_made=
FB_SERVER_PID=
# The server's start time (clock ticks after boot): with the PID it names the process, as a
# PID alone does not once the process has ended and its number is given to another.
FB_SERVER_START_TIME=
# The shell that started the server, by PID and start time, as its folder's record names it.
fb_run_pid=
fb_run_start_time=
fb_held_traps=
fb_held_signal=

# True while fb_folder is the folder this shell made for its server. An empty one would
# turn the paths below into /root, /lock and /db at the filesystem's root.
fb_folder_ours() {
    if [ -z "$fb_folder" ]; then
        echo "Složka vlastního serveru Firebird není známa; nic v ní nedělám." >&2
        return 1
    fi
    if [ "$fb_folder" != "$fb_folder_made" ] || [[ $fb_folder != "$fb_base"/velsora-firebird.* ]] ||
        [ ! -d "$fb_folder" ] || [ -L "$fb_folder" ]; then
        echo "Složka $fb_folder není ta, kterou tento příkaz vytvořil pro svůj server Firebird; nepoužívám ji." >&2
        return 1
    fi
}

# Field 22 of /proc/PID/stat; the name in field 2 may hold spaces and parentheses.
fb_start_time() {
    local stat fields
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    read -r -a fields <<<"${stat##*) }"
    [ -n "${fields[19]:-}" ] || return 1
    echo "${fields[19]}"
}

# True while the PID is still the process of that start time and has not ended: one that
# has ended keeps both until its parent reaps it.
fb_process_alive() {
    local stat fields
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    read -r -a fields <<<"${stat##*) }"
    [ -n "$2" ] && [ "${fields[19]:-}" = "$2" ] && [ "${fields[0]}" != Z ] && [ "${fields[0]}" != X ]
}

# True while the PID is still a server of that start time: the same start time and the
# server's program (an upgrade meanwhile shows it as deleted). A process that has ended
# has no program left, so a server waiting to be reaped does not count either.
fb_is_server() {
    local exe
    [ -n "$1" ] && [ -n "$2" ] || return 1
    [ "$(fb_start_time "$1")" = "$2" ] || return 1
    exe=$(readlink "/proc/$1/exe" 2>/dev/null) || return 1
    [ "$exe" = "$fb_server_program" ] || [ "$exe" = "$fb_server_program (deleted)" ]
}

# True while the PID is still the server this shell started.
fb_server_running() {
    fb_is_server "$FB_SERVER_PID" "$FB_SERVER_START_TIME"
}

# Asks the server to stop, and kills it only if it is still that server after the wait: a
# clean stop takes about two seconds.
fb_signal_server() {
    local asked=$SECONDS
    kill -TERM "$1" 2>/dev/null || true
    while fb_is_server "$1" "$2" && [ $((SECONDS - asked)) -lt 10 ]; do
        sleep 0.1
    done
    if fb_is_server "$1" "$2"; then
        kill -KILL "$1" 2>/dev/null || true
    fi
}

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
    fb_folder_ours || return 1
    FIREBIRD=$fb_folder/root FIREBIRD_LOCK=$fb_folder/lock \
        setpriv --reuid=firebird --regid=firebird --init-groups "$@"
}

# Port 0: no server yet, for the password step, whose files the embedded engine alone opens.
fb_write_config() {
    fb_folder_ours || return 1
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

# Ends the server by its PID, only while that is still the server started here. A server
# that ended by itself is not looked for again: its PID may belong to another process by now.
fb_end_server() {
    if fb_server_running; then
        fb_signal_server "$FB_SERVER_PID" "$FB_SERVER_START_TIME"
        wait "$FB_SERVER_PID" 2>/dev/null || true
    elif [ -n "$FB_SERVER_PID" ]; then
        echo "Server Firebird s PID $FB_SERVER_PID už neběží; nic neukončuji." >&2
    fi
    FB_SERVER_PID=
    FB_SERVER_START_TIME=
    return 0
}

# Runs to the end whatever fails on the way, under the callers' set -e too: it is their
# EXIT trap, and a step that fails there (a report line on a terminal that has hung up, a
# server that ended just before its signal) or a second Ctrl+C or hang-up meanwhile would
# leave the server or the folder behind.
fb_stop_server() {
    local - traps
    set +e
    traps=$(trap -p INT TERM HUP)
    trap '' INT TERM HUP
    fb_end_server
    if [ -n "$fb_folder$fb_folder_made" ]; then
        # Removed meanwhile by someone else: nothing left to do.
        if [ -e "$fb_folder" ] || [ -L "$fb_folder" ] || [ "$fb_folder" != "$fb_folder_made" ]; then
            if fb_folder_ours; then
                rm -rf "$fb_folder" || true
            fi
        fi
        fb_folder=
        fb_folder_made=
    fi
    trap - INT TERM HUP
    eval "$traps"
    return 0
}

# The folder's record, for a later run to tell what this one left if it was killed outright
# (SIGKILL runs no trap): the PID and start time of this shell, whose EXIT trap would have
# cleaned up, and of its server once started.
fb_write_record() {
    fb_folder_ours || return 1
    {
        printf 'run %s %s\n' "$fb_run_pid" "$fb_run_start_time"
        if [ -n "$FB_SERVER_PID" ] && [ -n "$FB_SERVER_START_TIME" ]; then
            printf 'server %s %s\n' "$FB_SERVER_PID" "$FB_SERVER_START_TIME"
        fi
    } >"$fb_folder/run.part" && mv -f "$fb_folder/run.part" "$fb_folder/run"
}

# Reads a record into the caller's run_pid, run_start, server_pid and server_start: only a
# file of root's, not a link, in the form fb_write_record writes.
fb_read_record() {
    local key pid start rest
    run_pid='' run_start='' server_pid='' server_start=''
    [ -f "$1" ] && [ ! -L "$1" ] && [ "$(stat -c %u -- "$1" 2>/dev/null)" = 0 ] || return 1
    while read -r key pid start rest; do
        [[ $pid =~ ^[1-9][0-9]*$ && $start =~ ^[0-9]+$ && -z $rest ]] || return 1
        case $key in
        run)
            [ -z "$run_pid" ] || return 1
            run_pid=$pid run_start=$start
            ;;
        server)
            [ -z "$server_pid" ] || return 1
            server_pid=$pid server_start=$start
            ;;
        *) return 1 ;;
        esac
    done <"$1"
    [ -n "$run_pid" ]
}

# A run killed outright leaves its server running and its folder, with a copy of the
# machine's security database, behind. Such a folder is removed, its server stopped first,
# only when its record shows the run that made it gone and the server, if anything still
# runs under its PID, the Firebird server of the recorded start time. The folder of a run
# still going (another test command at the same time) is left as it is, without a word;
# anything else is left and reported.
fb_clean_leftovers() {
    local dir run_pid run_start server_pid server_start
    for dir in "$fb_base"/velsora-firebird.*; do
        [ -e "$dir" ] || [ -L "$dir" ] || continue
        if [[ ! ${dir#"$fb_base"/velsora-firebird.} =~ ^[A-Za-z0-9]{6}$ ]] || [ -L "$dir" ] || [ ! -d "$dir" ] ||
            [ "$(stat -c %u -- "$dir" 2>/dev/null)" != 0 ]; then
            echo "Nechávám $dir, jak je: není to složka, jakou tento příkaz vytváří pro svůj server Firebird." >&2
            continue
        fi
        if ! fb_read_record "$dir/run"; then
            echo "Nechávám $dir, jak je: nemá čitelný záznam o běhu, který ji vytvořil." >&2
            continue
        fi
        if fb_process_alive "$run_pid" "$run_start"; then
            continue
        fi
        if fb_is_server "$server_pid" "$server_start"; then
            echo "Složka $dir zůstala po ukončeném běhu (PID $run_pid): zastavuji jeho server Firebird (PID $server_pid) a odstraňuji ji." >&2
            fb_signal_server "$server_pid" "$server_start"
        elif [ -n "$server_pid" ] && fb_process_alive "$server_pid" "$server_start"; then
            echo "Nechávám $dir, jak je: proces s PID $server_pid a časem spuštění ze záznamu není server Firebird." >&2
            continue
        else
            echo "Složka $dir zůstala po ukončeném běhu (PID $run_pid), jehož server už neběží: odstraňuji ji." >&2
        fi
        # A run cleaning up at the same time may be removing it too.
        rm -rf -- "$dir" 2>/dev/null
        if [ -e "$dir" ]; then
            echo "Složku $dir se nepodařilo odstranit." >&2
        fi
    done
}

# A Ctrl+C, a stop request or a hang-up between the server's start and its PID and start
# time being known would end the run in a stop that does not know the server, leaving it
# running. Such a signal is held until then and raised again at once, to the traps the
# caller had. Held rather than ignored: the server, started meanwhile, would inherit
# signals ignored, and the signal would be lost.
fb_hold_signals() {
    fb_held_traps=$(trap -p INT TERM HUP)
    fb_held_signal=
    trap 'fb_held_signal=${fb_held_signal:-INT}' INT
    trap 'fb_held_signal=${fb_held_signal:-TERM}' TERM
    trap 'fb_held_signal=${fb_held_signal:-HUP}' HUP
}

fb_release_signals() {
    trap - INT TERM HUP
    eval "$fb_held_traps"
    if [ -n "$fb_held_signal" ]; then
        kill -s "$fb_held_signal" "$BASHPID"
    fi
}

fb_start_server() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "Vlastní server Firebird lze spustit jen jako root." >&2
        return 1
    fi
    trap fb_stop_server EXIT
    # Ctrl+C, a stop request or a terminal that hangs up still ends in the EXIT trap.
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP

    fb_clean_leftovers || true
    # Until fb_folder_made names it, the stop would not remove the folder.
    fb_hold_signals
    fb_folder=$(mktemp -d "$fb_base/velsora-firebird.XXXXXX") || fb_folder=
    fb_folder_made=$fb_folder
    fb_release_signals
    if [ -z "$fb_folder" ] || ! fb_folder_ours; then
        echo "Složku pro vlastní server Firebird nelze vytvořit." >&2
        return 1
    fi
    fb_run_pid=$BASHPID
    fb_run_start_time=$(fb_start_time "$fb_run_pid") || fb_run_start_time=
    if [ -z "$fb_run_start_time" ] || ! fb_write_record; then
        echo "Záznam o běhu nelze zapsat do složky $fb_folder." >&2
        return 1
    fi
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

    local port attempt waited recorded
    for attempt in 1 2 3 4 5; do
        port=$(fb_pick_port) || break
        fb_write_config "$port"
        # The subshell, env and setpriv each execute the next in their own place, so $! is
        # the server's PID, and its start time, taken at once, stays the server's; its
        # program is the server's only after the last step.
        fb_hold_signals
        (cd / && exec env FIREBIRD="$root" FIREBIRD_LOCK="$fb_folder/lock" \
            setpriv --reuid=firebird --regid=firebird --init-groups "$fb_server_program") \
            </dev/null >"$fb_folder/server.log" 2>&1 &
        FB_SERVER_PID=$!
        FB_SERVER_START_TIME=$(fb_start_time "$FB_SERVER_PID") || FB_SERVER_START_TIME=
        recorded=0
        fb_write_record || recorded=1
        fb_release_signals
        [ "$recorded" -eq 0 ] || return 1
        waited=$SECONDS
        while [ $((SECONDS - waited)) -lt 10 ]; do
            fb_listens "$FB_SERVER_PID" "$port" && break
            if [ -z "$FB_SERVER_START_TIME" ] ||
                [ "$(fb_start_time "$FB_SERVER_PID")" != "$FB_SERVER_START_TIME" ]; then
                break
            fi
            sleep 0.1
        done
        if fb_server_running && fb_listens "$FB_SERVER_PID" "$port" && fb_port_open "$port"; then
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
