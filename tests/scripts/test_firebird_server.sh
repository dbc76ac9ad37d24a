#!/usr/bin/env bash
# Checks of scripts/firebird-server.sh, which the test and benchmark commands source: its
# stop signals only the server it started, and its functions use only the folder made for
# that server. Run as root, as those commands are; each case runs in a subshell of its own,
# so its traps and variables end with it. The script is sourced with a folder of the test's
# own in place of /tmp, so the checks neither see nor touch the folders of other runs on the
# machine, nor other runs theirs.
set -uo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
server_script=$source_dir/scripts/firebird-server.sh
if [ "$(id -u)" -ne 0 ]; then
    echo "Přeskočeno: server Firebird lze spustit jen jako root."
    exit 77
fi

work=$(mktemp -d /tmp/velsora-server-checks.XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
# The servers run as user firebird, inside.
chmod 0711 "$work"
base=$work/tmp
mkdir -m 0755 "$base" || exit 1
# Only a value set here, never one the test inherits, is the script's folder.
unset fb_base
failures=0

# Sources the script under test with the folder base of the calling case.
source_script() {
    # shellcheck disable=SC2034 # read by the script
    fb_base=$base
    # shellcheck source=../../scripts/firebird-server.sh
    . "$server_script"
}

# The test's own reading of /proc/PID/stat field 22, not the script's.
start_time() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=${stat##*) }
    cut -d' ' -f20 <<<"$stat"
}

alive() {
    [ -e "/proc/$1" ] && [ "$(start_time "$1")" = "$2" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status"
}

# Still a Firebird server of that start time, by the test's own reading.
server_alive() {
    alive "$1" "$2" && [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$(readlink -f /usr/sbin/firebird)" ]
}

# The form of the folders the script makes; the test removes no other.
server_folder() {
    [[ $1 == "$base"/velsora-firebird.* && ${1#"$base"/velsora-firebird.} =~ ^[A-Za-z0-9]{6}$ ]] &&
        [ -d "$1" ] && [ ! -L "$1" ]
}

# Ends a process of the test's own, only while it is still that process.
end_own() {
    if alive "$1" "$2"; then
        kill "$1"
    fi
    wait "$1" 2>/dev/null
}

# Notes a failed expectation in the calling case's `ok`.
fail() {
    echo "  $*"
    ok=1
}

# Every command that makes, changes or removes files is replaced by a record of its call
# that ends the case, so a case that reaches one touches nothing, whatever path it names.
stub_file_commands() {
    local command
    for command in chmod chown install ln cp mv rm mkdir setpriv isql-fb; do
        eval "$command() { printf '%s\\n' \"$command \$*\" >>\"$1\"; exit 99; }"
    done
}

# A server that has ended, its PID now held by another process (here one of the test's
# own): the stop must leave that process alone.
case_pid_of_another_process() {
    source_script
    sleep 1000 >/dev/null 2>&1 &
    local ended=$! ended_start
    ended_start=$(start_time "$ended")
    end_own "$ended" "$ended_start"
    sleep 1000 >/dev/null 2>&1 &
    local other=$! other_start
    other_start=$(start_time "$other")
    FB_SERVER_PID=$other FB_SERVER_START_TIME=$ended_start
    fb_end_server 2>"$work/stderr"
    local ok=0
    alive "$other" "$other_start" || fail "the other process was signalled"
    [ -z "$FB_SERVER_PID" ] || fail "FB_SERVER_PID still set"
    end_own "$other" "$other_start"
    return "$ok"
}

# The PID started by the command, with its start time, but not (yet, or any more) the
# server's program: $! is a subshell that executes the next programs in its place.
case_start_time_right_program_other() {
    source_script
    (exec sleep 1000) </dev/null >/dev/null 2>&1 &
    local pid=$! start
    start=$(start_time "$pid")
    FB_SERVER_PID=$pid FB_SERVER_START_TIME=$start
    fb_end_server 2>"$work/stderr"
    local ok=0
    alive "$pid" "$start" || fail "a process of another program was signalled"
    end_own "$pid" "$start"
    return "$ok"
}

# A real server: a recorded start time not its own leaves it running; with its own, the
# stop ends it and removes its folder.
case_real_server() {
    source_script
    fb_start_server </dev/null >"$work/start.log" 2>&1 || {
        cat "$work/start.log"
        echo "  the server did not start"
        return 1
    }
    local pid=$FB_SERVER_PID folder=$fb_folder port=$VELSORA_TEST_FB_PORT start ok=0
    start=$(start_time "$pid")
    [ "${FB_SERVER_START_TIME:-}" = "$start" ] ||
        fail "recorded start time ${FB_SERVER_START_TIME:-} is not the server's $start"
    [ "$(readlink "/proc/$pid/exe")" = "$(readlink -f /usr/sbin/firebird)" ] || fail "PID $pid is not the server"
    FB_SERVER_START_TIME=$((start + 1))
    fb_end_server 2>"$work/stderr"
    alive "$pid" "$start" || fail "a server of another start time was stopped"
    fb_port_open "$port" || fail "the server no longer listens"
    FB_SERVER_PID=$pid FB_SERVER_START_TIME=$start
    fb_stop_server
    if alive "$pid" "$start"; then
        fail "the server still runs"
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null
    fi
    [ ! -e "$folder" ] || fail "its folder $folder stays"
    return "$ok"
}

# mktemp fails: nothing may be made from the empty folder's paths (/root, /lock, /db). The
# case has a folder base of its own, empty, so nothing reaches a stub through the look at
# what other runs left.
case_no_folder_made() {
    local base=$work/empty
    mkdir -m 0755 "$base" || return 1
    source_script
    # shellcheck disable=SC2317 # called by fb_start_server
    mktemp() { return 1; }
    stub_file_commands "$work/calls"
    local root_mode
    root_mode=$(stat -c %a /root)
    fb_start_server </dev/null >/dev/null 2>"$work/stderr"
    local status=$? ok=0
    [ "$status" -eq 1 ] || fail "fb_start_server ended with $status, not 1"
    [ ! -s "$work/calls" ] || fail "it went on to: $(tr '\n' ';' <"$work/calls")"
    [ "$(stat -c %a /root)" = "$root_mode" ] || fail "the mode of /root changed"
    if [ -e /lock ] || [ -e /db ]; then
        fail "/lock or /db made"
    fi
    [ -z "$FB_SERVER_PID" ] || fail "a server started"
    [ -z "$(ls -A "$base")" ] || fail "something was made in $base"
    return "$ok"
}

# A folder base in the environment is not the script's: what lies under it would be removed
# as root. One set in the shell before sourcing is.
case_base_from_environment() {
    local taken ok=0
    # shellcheck disable=SC2016 # expanded by the shell started
    taken=$(fb_base=$base bash -c '. "$1" && printf %s "$fb_base"' run "$server_script")
    [ "$taken" = /tmp ] || fail "from the environment: $taken"
    # shellcheck disable=SC2016
    taken=$(bash -c 'fb_base=$2 && . "$1" && printf %s "$fb_base"' run "$server_script" "$base")
    [ "$taken" = "$base" ] || fail "set before sourcing: $taken"
    return "$ok"
}

# An empty or foreign folder: the functions that use it refuse and touch nothing. The
# foreign one has the form of the folders the command makes, but this shell did not make it.
case_folder_not_made_here() {
    local function=$1 folder=$2 made=${3:-}
    source_script
    stub_file_commands "$work/calls"
    # shellcheck disable=SC2034 # read by the functions under test
    fb_folder=$folder fb_folder_made=$made
    "$function" 0 </dev/null >/dev/null 2>"$work/stderr"
    local ok=0
    [ ! -s "$work/calls" ] || fail "it went on to: $(tr '\n' ';' <"$work/calls")"
    if [ -n "$folder" ] && [ "$folder" != / ] && [ "$folder" != /root ]; then
        [ -z "$(ls -A "$folder")" ] || fail "something was written into $folder"
        [ -d "$folder" ] || fail "$folder was removed"
    fi
    return "$ok"
}

# A run of the script as the test and benchmark commands run it, under set -e, with the
# calling case's folder base: the lines that follow the start come from the case, and so do
# those in $1, before the start. `note` writes the server's PID (or the one given), its start
# time and the folder to $work/run-info, so that the case can check them after the run has
# ended.
run_like_the_commands() {
    {
        echo 'set -euo pipefail'
        declare -f start_time
        cat <<'EOF'
fb_base=$3
. "$1"
info=$2
note() { printf '%s %s %s\n' "${1:-$FB_SERVER_PID}" "$(start_time "${1:-$FB_SERVER_PID}")" "$fb_folder" >"$info"; }
EOF
        printf '%s\n' "${1:-}" 'fb_start_server >/dev/null'
        cat
    } >"$work/run.sh"
    rm -f "$work/run-info"
    bash "$work/run.sh" "$server_script" "$work/run-info" "$base" </dev/null >"$work/run.log" 2>&1
}

# Reads what the run noted into the caller's pid, start and folder.
read_run_info() {
    if ! read -r pid start folder <"$work/run-info" 2>/dev/null ||
        [[ $folder != "$base"/velsora-firebird.* || ! ${folder#"$base"/velsora-firebird.} =~ ^[A-Za-z0-9]{6}$ ]]; then
        cat "$work/run.log"
        echo "  the run noted no server"
        return 1
    fi
}

# What a run left when the script under test did not clean up: its server, while it is still
# that server, and its folder.
tidy_run() {
    if server_alive "$pid" "$start"; then
        kill -KILL "$pid"
    fi
    if server_folder "$folder"; then
        rm -rf -- "$folder"
    fi
}

# The run's own cleanup goes to the end, under set -e, whatever fails on the way, and a hang-up
# ends in it too: the server no longer runs and the folder is gone. The lines that follow the
# start come from the function named.
case_run_cleans_up() {
    local pid start folder ok=0
    run_like_the_commands < <("$1")
    read_run_info || return 1
    server_alive "$pid" "$start" && fail "the server still runs"
    [ ! -e "$folder" ] || fail "its folder $folder stays"
    tidy_run
    return "$ok"
}

# The server ends by itself just before its TERM, which then fails.
term_fails() {
    cat <<'EOF'
note
kill() {
    if [ "$1" = -TERM ]; then
        builtin kill -KILL "$2"
        wait "$2" 2>/dev/null || true
        return 1
    fi
    builtin kill "$@"
}
EOF
}

# The server ended during the run, and the line that says so cannot be written, as on a
# terminal that has hung up.
report_unwritable() {
    cat <<'EOF'
note
builtin kill -KILL "$FB_SERVER_PID"
wait "$FB_SERVER_PID" 2>/dev/null || true
exec 2>/dev/full
EOF
}

# A second Ctrl+C and a hang-up while the cleanup stops the server.
signals_meanwhile() {
    cat <<'EOF'
note
kill() {
    if [ "$1" = -TERM ]; then
        builtin kill -INT $$
        builtin kill -HUP $$
    fi
    builtin kill "$@"
}
EOF
}

hang_up() {
    cat <<'EOF'
note
kill -HUP $$
EOF
}

# The lines of a run, before its start, that send it a stop request (TERM) at the given step
# of the start: counted by the shell's own commands from the first one after the server's
# folder is made, or after the server's process is started. The request comes once that
# server listens, so that nothing but the run's own stop ends it; the server is noted.
stop_request_at() {
    cat <<EOF
stop_after=$1 stop_steps=$2 stop_seen=0
EOF
    cat <<'EOF'
serving() {
    local port
    port=$(sed -n 's/^RemoteServicePort = //p' "$fb_folder/root/firebird.conf")
    for _ in $(seq 1 100); do
        if [ "$(readlink "/proc/$1/exe")" = "$(readlink -f /usr/sbin/firebird)" ] &&
            (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}
stop_request() {
    if [ "$BASHPID" != "$$" ] || [ "$stop_seen" -ge "$stop_steps" ]; then
        return 0
    fi
    case $stop_after in
    folder) [ "$stop_seen" -gt 0 ] || compgen -G "$fb_base/velsora-firebird.*" >/dev/null || return 0 ;;
    server) [ -n "${!:-}" ] || return 0 ;;
    esac
    stop_seen=$((stop_seen + 1))
    [ "$stop_seen" -eq "$stop_steps" ] || return 0
    if [ "$stop_after" = server ]; then
        serving "$!" || return 0
        note "$!"
    fi
    builtin kill -TERM $$
}
set -T
trap stop_request DEBUG
EOF
}

# A stop request while the start makes the server's folder or starts the server: the run
# ends in its stop, which knows both by then, so the server no longer runs and nothing is
# left in the folder base.
case_stop_request_at_start() {
    local pid start folder ok=0 status left base
    base=$(mktemp -d "$work/base.XXXXXX") && chmod 0755 "$base" || return 1
    run_like_the_commands "$(stop_request_at "$1" "$2")" <<<'note'
    status=$?
    [ "$status" -eq 143 ] || fail "the run ended with $status, not 143: $(tr '\n' ';' <"$work/run.log")"
    left=$(ls -A "$base")
    [ -z "$left" ] || fail "left in $base: $left"
    if [ "$1" = server ]; then
        read_run_info || return 1
        server_alive "$pid" "$start" && fail "the server still runs"
        tidy_run
    fi
    for folder in "$base"/velsora-firebird.*; do
        if server_folder "$folder"; then
            rm -rf -- "$folder"
        fi
    done
    return "$ok"
}

# A run killed outright leaves its server running and its folder: the next run stops that
# server and removes the folder, and says so.
case_killed_run() {
    source_script
    local pid start folder ok=0
    run_like_the_commands <<'EOF'
note
kill -KILL $$
EOF
    read_run_info || return 1
    if server_alive "$pid" "$start" && [ -d "$folder/root" ]; then
        fb_clean_leftovers 2>"$work/stderr"
        server_alive "$pid" "$start" && fail "the server of the killed run still runs"
        [ ! -e "$folder" ] || fail "its folder $folder stays"
        grep -qF -- "$folder" "$work/stderr" || fail "nothing said about $folder"
    else
        fail "the killed run left no running server and folder"
    fi
    tidy_run
    return "$ok"
}

# A run still going, as another test command at the same time: a later run leaves its server
# and folder as they are, without a word.
case_run_still_going() {
    source_script
    fb_start_server </dev/null >"$work/start.log" 2>&1 || {
        cat "$work/start.log"
        echo "  the server did not start"
        return 1
    }
    local pid=$FB_SERVER_PID folder=$fb_folder start ok=0
    start=$(start_time "$pid")
    # shellcheck disable=SC2016 # expanded by the other run
    bash -c 'fb_base=$2 && . "$1" && fb_clean_leftovers' other "$server_script" "$base" </dev/null >/dev/null 2>"$work/stderr" ||
        fail "the other run's look at the leftovers ended with $?"
    server_alive "$pid" "$start" || fail "the server of the run still going was stopped"
    [ -d "$folder/root" ] || fail "the folder $folder of the run still going was emptied or removed"
    ! grep -qF -- "$folder" "$work/stderr" || fail "said about $folder: $(grep -F -- "$folder" "$work/stderr")"
    fb_stop_server
    return "$ok"
}

# A folder of the command's form with a record the case writes, naming processes of the
# test's own: LIVE runs, GONE has ended, REUSED is LIVE's PID with another start time. The
# next run removes it and says so, leaves it without a word (its run still goes) or leaves
# it and reports. The folder itself may be another owner's, or a link, and the record a link.
case_leftover() {
    local record=$1 expected=$2 shape=${3:-plain}
    source_script
    sleep 1000 >/dev/null 2>&1 &
    local live=$! live_start gone gone_start
    live_start=$(start_time "$live")
    sleep 1000 >/dev/null 2>&1 &
    gone=$!
    gone_start=$(start_time "$gone")
    end_own "$gone" "$gone_start"
    record=${record//LIVE/$live $live_start}
    record=${record//GONE/$gone $gone_start}
    record=${record//REUSED/$live $((live_start + 1))}

    local folder target=$work/target ok=0
    if [ "$shape" = "folder a link" ]; then
        folder=$(mktemp -u "$base/velsora-firebird.XXXXXX")
        mkdir "$target"
        printf '%b' "$record" >"$target/run"
        ln -s "$target" "$folder" || return 1
    else
        folder=$(mktemp -d "$base/velsora-firebird.XXXXXX") || return 1
        if [ "$shape" = "record a link" ]; then
            printf '%b' "$record" >"$work/record"
            ln -s "$work/record" "$folder/run"
        elif [ -n "$record" ]; then
            printf '%b' "$record" >"$folder/run"
        fi
        if [ "$shape" = "another owner's" ]; then
            chown nobody "$folder"
        fi
    fi

    fb_clean_leftovers 2>"$work/stderr"
    local said
    said=$(grep -F -- "$folder" "$work/stderr")
    case $expected in
    removed)
        [ ! -e "$folder" ] || fail "$folder stays"
        [ -n "$said" ] || fail "nothing said about $folder"
        ;;
    kept)
        [ -e "$folder/run" ] || [ -z "$record" ] || fail "$folder was removed or emptied"
        [ -z "$said" ] || fail "said: $said"
        ;;
    reported)
        [ -e "$folder" ] || fail "$folder was removed"
        [ -L "$folder" ] || [ -z "$record" ] || [ -e "$folder/run" ] || fail "$folder was emptied"
        [ ! -e "$target" ] || [ -e "$target/run" ] || fail "the folder the link names was emptied"
        [ -n "$said" ] || fail "nothing said about $folder"
        ;;
    esac
    alive "$live" "$live_start" || fail "the test's own process was signalled"
    end_own "$live" "$live_start"
    if [ -L "$folder" ]; then
        rm -f -- "$folder"
    elif server_folder "$folder"; then
        rm -rf -- "$folder"
    fi
    rm -rf -- "$target"
    return "$ok"
}

check() {
    local name=$1
    shift
    rm -f "$work/calls" "$work/stderr"
    local output
    output=$("$@" 2>&1)
    local status=$?
    if [ "$status" -eq 0 ]; then
        echo "PASS   : $name"
    else
        echo "FAIL!  : $name (status $status)"
        [ -n "$output" ] && echo "$output"
        [ -s "$work/calls" ] && sed 's/^/  went on to: /' "$work/calls"
        [ -s "$work/stderr" ] && sed 's/^/  stderr: /' "$work/stderr"
        failures=$((failures + 1))
    fi
}

foreign=$(mktemp -d "$base/velsora-firebird.XXXXXX") || exit 1
made=$(mktemp -d "$base/velsora-firebird.XXXXXX") || exit 1

check "a PID now held by another process is not signalled" case_pid_of_another_process
check "a PID of the right start time but another program is not signalled" case_start_time_right_program_other
check "a real server stops, and only with its own start time" case_real_server
check "mktemp failing: nothing is made" case_no_folder_made
check "a folder base from the environment is not taken" case_base_from_environment
for function in fb_stop_server fb_as_firebird; do
    check "$function refuses an empty folder" case_folder_not_made_here "$function" ""
    check "$function refuses /" case_folder_not_made_here "$function" /
    check "$function refuses /root" case_folder_not_made_here "$function" /root
done
for function in fb_stop_server fb_as_firebird fb_write_config; do
    check "$function refuses a folder it did not make" case_folder_not_made_here "$function" "$foreign"
    check "$function refuses a folder other than the one it made" \
        case_folder_not_made_here "$function" "$foreign" "$made"
done
check "the run's cleanup goes to the end when the server's TERM fails" case_run_cleans_up term_fails
check "the run's cleanup goes to the end when its report cannot be written" case_run_cleans_up report_unwritable
check "the run's cleanup goes to the end when a Ctrl+C and a hang-up come meanwhile" \
    case_run_cleans_up signals_meanwhile
check "a hang-up ends in the run's cleanup" case_run_cleans_up hang_up
check "a stop request as the server's folder is made: the folder removed" \
    case_stop_request_at_start folder 1
for step in 1 2 3; do
    check "a stop request at step $step after the server's process starts: the server stopped" \
        case_stop_request_at_start server "$step"
done
check "a killed run's server is stopped and its folder removed by the next run" case_killed_run
check "a run still going is left alone by another" case_run_still_going
check "leftover: run and server ended: removed" case_leftover 'run GONE\nserver GONE\n' removed
check "leftover: run ended before its server started: removed" case_leftover 'run GONE\n' removed
check "leftover: server's PID held by another process: removed, nothing signalled" \
    case_leftover 'run GONE\nserver REUSED\n' removed
check "leftover: run still going, server ended: kept" case_leftover 'run LIVE\nserver GONE\n' kept
check "leftover: run still going, server running: kept" case_leftover 'run LIVE\nserver LIVE\n' kept
check "leftover: server's PID and start time not a Firebird server: reported" \
    case_leftover 'run GONE\nserver LIVE\n' reported
check "leftover: no record: reported" case_leftover '' reported
check "leftover: a record of another form: reported" case_leftover 'run GONE x\n' reported
check "leftover: a record with no run: reported" case_leftover 'server GONE\n' reported
check "leftover: a record that is a link: reported" case_leftover 'run GONE\n' reported "record a link"
check "leftover: a folder of another owner: reported" case_leftover 'run GONE\n' reported "another owner's"
check "leftover: a link in place of the folder: reported" case_leftover 'run GONE\n' reported "folder a link"

if [ "$failures" -ne 0 ]; then
    echo "Selhalo kontrol: $failures."
    exit 1
fi
echo "Všechny kontroly prošly."
