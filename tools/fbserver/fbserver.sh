#!/usr/bin/env bash
# Throw-away Firebird server for the tests: fbserver.sh start|stop <dir>.
#
# start: runs the SuperServer of Debian's firebird3.0-server with a
# configuration, security database, lock and temporary folders of its own
# under <dir>, listening on a free port of 127.0.0.1 only, with the schema
# owner's login and a password made up for this run; then writes <dir>/env,
# the export lines the tests read (VELTA_TEST_FB_SERVER, _USER, _PASSWORD).
# stop: ends that server. Nothing outside <dir> is configured or started.
set -euo pipefail

action="${1:-}"
dir="${2:-}"
if [ -z "$action" ] || [ -z "$dir" ]; then
    echo "usage: fbserver.sh start|stop <dir>" >&2
    exit 2
fi
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"

LOGIN=DRVKOVA8
SERVER_BIN=/usr/sbin/firebird
pidfile="$dir/server.pid"

say() { printf 'fbserver: %s\n' "$*" >&2; }

firebird_lib_dir() {
    local d
    for d in /usr/lib/*/firebird/3.0 /usr/lib/firebird/3.0 /usr/lib64/firebird/3.0; do
        if [ -f "$d/plugins/libEngine12.so" ]; then
            echo "$d"
            return 0
        fi
    done
    return 1
}

isql_bin() {
    command -v isql-fb || command -v isql-fb3 || command -v isql
}

# The engine, for isql run against the private root (embedded access).
private_env() {
    env FIREBIRD="$dir/root" FIREBIRD_LOCK="$dir/lock" FIREBIRD_TMP="$dir/tmp" "$@"
}

port_in_use() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

stop_server() {
    [ -f "$pidfile" ] || return 0
    local pid
    pid="$(cat "$pidfile")"
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -TERM "$pid" 2>/dev/null || true
        local i
        for i in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.2
        done
        if kill -0 "$pid" 2>/dev/null; then
            say "server $pid did not stop, killing it"
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
    rm -f "$pidfile"
}

write_config() {
    local port="$1" lib="$2"
    rm -rf "$dir/root" "$dir/lock" "$dir/tmp"
    mkdir -p "$dir/root" "$dir/lock" "$dir/tmp"
    ln -s "$lib/plugins" "$dir/root/plugins"
    # A copy, not a link: the engine does not find the character sets of a
    # module it reached through a symbolic link.
    mkdir "$dir/root/intl"
    cp "$lib/intl/libfbintl.so" "$dir/root/intl/"
    ln -s "$lib/firebird.msg" "$dir/root/firebird.msg"
    cp "$lib/plugins.conf" "$dir/root/plugins.conf"
    cat > "$dir/root/firebird.conf" <<CONF
# Written by tools/fbserver/fbserver.sh for one test run.
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/root/security3.fdb
AuthServer = Srp256, Srp
UserManager = Srp
ServerMode = Super
DatabaseAccess = Full
CONF
    echo "security.db = $dir/root/security3.fdb" > "$dir/root/databases.conf"
}

make_security_database() {
    local password="$1" isql
    isql="$(isql_bin)"
    private_env "$isql" -q -b > "$dir/isql.out" 2>&1 <<SQL
CREATE DATABASE '$dir/root/security3.fdb' USER 'SYSDBA';
CREATE USER $LOGIN PASSWORD '$password' USING PLUGIN Srp;
GRANT CREATE DATABASE TO USER $LOGIN;
COMMIT;
SQL
}

# Creates and drops a database through the server: the port answers, the
# login works and the schema owner may create databases.
check_server() {
    local port="$1" password="$2" isql
    isql="$(isql_bin)"
    rm -f "$dir/check.fdb"
    env -u FIREBIRD "$isql" -q -b >> "$dir/isql.out" 2>&1 <<SQL
CREATE DATABASE '127.0.0.1/$port:$dir/check.fdb' USER '$LOGIN' PASSWORD '$password'
  PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;
DROP DATABASE;
SQL
}

start_server() {
    local lib port password attempt pid i
    if [ ! -x "$SERVER_BIN" ]; then
        say "$SERVER_BIN not found: install firebird3.0-server (./dev setup)"
        return 1
    fi
    lib="$(firebird_lib_dir)" || { say "Firebird 3 libraries not found"; return 1; }
    stop_server
    password="$(head -c 16 /dev/urandom | od -An -tx1 | tr -d ' \n')"

    for attempt in 1 2 3 4 5; do
        port=$((20000 + RANDOM % 25000))
        port_in_use "$port" && continue
        write_config "$port" "$lib"
        if ! make_security_database "$password"; then
            say "could not create the security database:"
            cat "$dir/isql.out" >&2
            return 1
        fi
        # Started directly (not through a function) so that $! is the
        # server itself: env execs it.
        env FIREBIRD="$dir/root" FIREBIRD_LOCK="$dir/lock" FIREBIRD_TMP="$dir/tmp" \
            "$SERVER_BIN" > "$dir/server.out" 2>&1 < /dev/null &
        pid=$!
        echo "$pid" > "$pidfile"
        for i in $(seq 75); do
            kill -0 "$pid" 2>/dev/null || break
            port_in_use "$port" && break
            sleep 0.2
        done
        if kill -0 "$pid" 2>/dev/null && port_in_use "$port" && check_server "$port" "$password"; then
            umask 077
            cat > "$dir/env" <<ENV
export VELTA_TEST_FB_SERVER=127.0.0.1/$port
export VELTA_TEST_FB_USER=$LOGIN
export VELTA_TEST_FB_PASSWORD=$password
ENV
            say "server $pid on 127.0.0.1/$port"
            return 0
        fi
        say "attempt $attempt on port $port failed"
        stop_server
    done
    say "could not start the test server; last output:"
    cat "$dir/server.out" "$dir/isql.out" >&2 2>/dev/null || true
    return 1
}

case "$action" in
    start)
        rm -f "$dir/env"
        if ! start_server; then
            stop_server
            exit 1
        fi
        ;;
    stop)
        stop_server
        rm -f "$dir/env"
        ;;
    *)
        echo "usage: fbserver.sh start|stop <dir>" >&2
        exit 2
        ;;
esac
