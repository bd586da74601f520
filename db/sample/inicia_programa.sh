#!/usr/bin/env bash
# Starts velta2014 on the sample exercise the way the suite's main module
# does: the launch token and a user code on the command line, the demo
# folder as the program's folder (KOVA.INI, MORPA2014.INI, parVELTA.ini).
#
#   inicia_programa.sh <build-dir> <demo-dir>
#
# With a display the main window opens. Without one it says how to see it;
# VELTA_DEMO=xvfb runs the program under a virtual X server (xvfb-run),
# keeps a screenshot of the screen after a few seconds in
# VELTA_DEMO_CAPTURA (default <demo-dir>/main_window.png) and ends it.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 <build-dir> <demo-dir>" >&2
    exit 2
fi
BUILD="$1"
DEMO="$2"
PROGRAMA="$BUILD/src/app/velta2014"
if [ ! -x "$PROGRAMA" ]; then
    echo "velta2014 is not built yet: $PROGRAMA (./dev build)" >&2
    exit 1
fi

export VELTA_PASTA_PROGRAMA="$DEMO/"
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-$BUILD/fblock/demo}"
mkdir -p "$FIREBIRD_LOCK"
# The program compares the token with the same setting.
ARGUMENTOS=("${VELTA_TOKEN_LANCAMENTO:-kv}" "${VELTA_DEMO_USUARIO:-DEMO}")

captura() {
    local arquivo="$1" espera="${VELTA_DEMO_ESPERA:-6}"
    if ! command -v xvfb-run >/dev/null || ! command -v import >/dev/null; then
        echo "xvfb-run and import (imagemagick) are needed: ./dev setup" >&2
        return 1
    fi
    mkdir -p "$(dirname "$arquivo")"
    echo "==> velta2014 under Xvfb; screenshot in $arquivo"
    # xvfb-run gives the program and the capture the same virtual screen.
    xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
        "$1" "$2" "$3" >"$6" 2>&1 &
        programa=$!
        sleep "$4"
        import -window root "$5"
        # TERM ends the program as closing its window does; KILL only
        # if it is still there after a grace period.
        kill "$programa" 2>/dev/null || true
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$programa" 2>/dev/null || break
            sleep 0.5
        done
        kill -KILL "$programa" 2>/dev/null || true
        wait "$programa" 2>/dev/null || true
    ' captura "$PROGRAMA" "${ARGUMENTOS[@]}" "$espera" "$arquivo" "$DEMO/velta2014.log"
}

if [ "${VELTA_DEMO:-}" = "xvfb" ]; then
    captura "${VELTA_DEMO_CAPTURA:-$DEMO/main_window.png}"
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "==> velta2014 ${ARGUMENTOS[0]} ${ARGUMENTOS[1]}"
    exec "$PROGRAMA" "${ARGUMENTOS[@]}"
else
    echo "==> no display to show the main window on. Either:"
    echo "    - run ./dev demo in a desktop session, or"
    echo "    - VELTA_DEMO=xvfb ./dev demo: runs it under Xvfb and keeps a screenshot"
    echo "      in $DEMO/main_window.png (VELTA_DEMO_CAPTURA=<file.png> to choose another)."
fi
