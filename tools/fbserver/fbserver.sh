#!/usr/bin/env bash
# Throw-away Firebird server for the tests: fbserver.sh start|stop <dir>.
set -euo pipefail
action="$1"; dir="$2"
mkdir -p "$dir"
case "$action" in
    start) : > "$dir/env" ;;
    stop) ;;
esac
