#!/usr/bin/env bash
# Checks of scripts/firebird-server.sh, which the test and benchmark commands source: its
# stop signals only the server it started, and its functions use only the folder made for
# that server. Run as root, as those commands are; each case runs in a subshell of its own,
# so its traps and variables end with it.
set -uo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
server_script=$source_dir/scripts/firebird-server.sh
if [ "$(id -u)" -ne 0 ]; then
    echo "Přeskočeno: server Firebird lze spustit jen jako root."
    exit 77
fi

work=$(mktemp -d /tmp/velsora-server-checks.XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0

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
    # shellcheck source=../../scripts/firebird-server.sh
    . "$server_script"
    sleep 1000 >/dev/null 2>&1 &
    local ended=$! ended_start
    ended_start=$(start_time "$ended")
    kill "$ended"
    wait "$ended" 2>/dev/null
    sleep 1000 >/dev/null 2>&1 &
    local other=$! other_start
    other_start=$(start_time "$other")
    FB_SERVER_PID=$other FB_SERVER_START_TIME=$ended_start
    fb_end_server 2>"$work/stderr"
    local ok=0
    alive "$other" "$other_start" || fail "the other process was signalled"
    [ -z "$FB_SERVER_PID" ] || fail "FB_SERVER_PID still set"
    kill "$other" 2>/dev/null
    wait "$other" 2>/dev/null
    return "$ok"
}

# The PID started by the command, with its start time, but not (yet, or any more) the
# server's program: $! is a subshell that executes the next programs in its place.
case_start_time_right_program_other() {
    # shellcheck source=../../scripts/firebird-server.sh
    . "$server_script"
    (exec sleep 1000) </dev/null >/dev/null 2>&1 &
    local pid=$! start
    start=$(start_time "$pid")
    FB_SERVER_PID=$pid FB_SERVER_START_TIME=$start
    fb_end_server 2>"$work/stderr"
    local ok=0
    alive "$pid" "$start" || fail "a process of another program was signalled"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return "$ok"
}

# A real server: a recorded start time not its own leaves it running; with its own, the
# stop ends it and removes its folder.
case_real_server() {
    # shellcheck source=../../scripts/firebird-server.sh
    . "$server_script"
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

# mktemp fails: nothing may be made from the empty folder's paths (/root, /lock, /db).
case_no_folder_made() {
    # shellcheck source=../../scripts/firebird-server.sh
    . "$server_script"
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
    return "$ok"
}

# An empty or foreign folder: the functions that use it refuse and touch nothing. The
# foreign one has the form of the folders the command makes, but this shell did not make it.
case_folder_not_made_here() {
    local function=$1 folder=$2 made=${3:-}
    # shellcheck source=../../scripts/firebird-server.sh
    . "$server_script"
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

foreign=$(mktemp -d /tmp/velsora-firebird.XXXXXX) || exit 1
made=$(mktemp -d /tmp/velsora-firebird.XXXXXX) || exit 1
trap 'rm -rf "$work" "$foreign" "$made"' EXIT

check "a PID now held by another process is not signalled" case_pid_of_another_process
check "a PID of the right start time but another program is not signalled" case_start_time_right_program_other
check "a real server stops, and only with its own start time" case_real_server
check "mktemp failing: nothing is made" case_no_folder_made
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

if [ "$failures" -ne 0 ]; then
    echo "Selhalo kontrol: $failures."
    exit 1
fi
echo "Všechny kontroly prošly."
