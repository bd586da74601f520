#!/usr/bin/env bash
# Builds the sample exercise of a year (2023 unless told) into
# <build-dir>/demo, or <build-dir>/demo<year> for another year:
#
#   build_demo.sh <build-dir> [year]
#
#   demo/KOVA.INI, parVELTA.ini, MORPA2014.INI   the suite's program folder
#   demo/KOVA_8/ARQ<year>/KOVA<year>.FDB         accounting database
#   demo/KOVA_8/ARQ<year>/VELTAPARAM.ini         the generator's settings
#   demo/KOVA_8/GRENDA/TCE_PCASP.FDB             PCASP reference database
#   demo/KOVA_8/GRENDA/VELTA_*.XML               the court's code lists
#   demo/saida/                                  where the SAGRES files go
#
# The accounting database is the script exercicio.sh prints for the year.
# It builds and stops; `./dev demo [year]` then starts the program on it
# (inicia_programa.sh).
#
# The trial balance of every month is computed by the module's own
# calculation (tools/balancete_run), found through BALANCETE_RUN or else in
# <build-dir>/tools/balancete_run/, of the entity and consolidated alike, as
# the trial-balance screen shows and checks either.
#
# The databases belong to the schema owner DRVKOVA8, the login the module
# uses. Nothing is rebuilt while the scripts are unchanged; a changed script
# rebuilds everything in a scratch folder that replaces the old demo only
# when it is complete.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 <build-dir> [year]" >&2
    exit 2
fi
ANO="${2:-2023}"

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
DB_DIR="$(dirname "$HERE")"
mkdir -p "$1"
BUILD="$(cd "$1" && pwd)"
DEMO="$BUILD/demo"
[ "$ANO" = 2023 ] || DEMO="$BUILD/demo$ANO"
OWNER="DRVKOVA8"

ISQL="$(command -v isql-fb || command -v isql || true)"
if [ -z "$ISQL" ]; then
    echo "isql-fb not found: install firebird3.0-utils (./dev setup)" >&2
    exit 1
fi
# A lock folder of our own, so that the embedded engine never needs the
# system's.
export FIREBIRD_LOCK="${FIREBIRD_LOCK:-$BUILD/fblock/demo}"
mkdir -p "$FIREBIRD_LOCK"

BALANCETE_RUN="${BALANCETE_RUN:-$BUILD/tools/balancete_run/balancete_run}"
if [ ! -x "$BALANCETE_RUN" ]; then
    echo "balancete_run not found at $BALANCETE_RUN: build the project first (./dev build)" >&2
    exit 1
fi

# The year's script, refused here for a year without a sample.
SCRIPT_ANO="$(mktemp)"
trap 'rm -f "$SCRIPT_ANO"' EXIT
"$HERE/exercicio.sh" "$ANO" > "$SCRIPT_ANO"

sources=("$BALANCETE_RUN" "$DB_DIR/accounting.sql" "$DB_DIR/pcasp.sql" "$SCRIPT_ANO" "$HERE/build_demo.sh"
         "$HERE"/grenda/*.XML "$HERE"/ini/*)
stamp="$( (echo "$ANO"; cat "${sources[@]}") | sha1sum | cut -d' ' -f1)"

# Runs one script into one database; any message on stderr is a failure.
run_script() {
    local database="$1" script="$2" errors rc=0
    errors="$("$ISQL" -q -b -ch UTF8 -user "$OWNER" "$database" -i "$script" 2>&1 >/dev/null)" || rc=$?
    if [ $rc -ne 0 ] || [ -n "$errors" ]; then
        echo "error in $(basename "$script"):" >&2
        echo "$errors" >&2
        return 1
    fi
}

create_database() {
    local database="$1"
    echo "create database '$database' user '$OWNER' default character set WIN1252;" | "$ISQL" -q
}

build() {
    local target="$1"
    rm -rf "$target"
    mkdir -p "$target/KOVA_8/ARQ$ANO" "$target/KOVA_8/GRENDA" "$target/saida"

    local kova="$target/KOVA_8/ARQ$ANO/KOVA$ANO.FDB"
    local pcasp="$target/KOVA_8/GRENDA/TCE_PCASP.FDB"
    create_database "$kova"
    run_script "$kova" "$DB_DIR/accounting.sql"
    run_script "$kova" "$SCRIPT_ANO"
    "$BALANCETE_RUN" "$kova" --usuario "$OWNER" --escopo ambos >/dev/null
    create_database "$pcasp"
    run_script "$pcasp" "$DB_DIR/pcasp.sql"

    cp "$HERE"/grenda/*.XML "$target/KOVA_8/GRENDA/"
    local ini
    for ini in KOVA.INI parVELTA.ini MORPA2014.INI; do
        sed -e "s|@DEMO@|$DEMO|g" -e "s|@ANO@|$ANO|g" "$HERE/ini/$ini" > "$target/$ini"
    done
    sed "s|@DEMO@|$DEMO|g" "$HERE/ini/VELTAPARAM.ini" > "$target/KOVA_8/ARQ$ANO/VELTAPARAM.ini"
    echo "$stamp" > "$target/.stamp"
}

if [ "$(cat "$DEMO/.stamp" 2>/dev/null || true)" != "$stamp" ]; then
    echo "==> building the sample exercise $ANO in $DEMO"
    scratch="$DEMO.building"
    trap 'rm -rf "$scratch" "$SCRIPT_ANO"' EXIT
    build "$scratch"
    rm -rf "$DEMO"
    mv "$scratch" "$DEMO"
fi
rm -f "$SCRIPT_ANO"
trap - EXIT

echo "==> sample exercise $ANO"
echo "    suite ini:            $DEMO/KOVA.INI"
echo "    accounting database:  $DEMO/KOVA_8/ARQ$ANO/KOVA$ANO.FDB"
echo "    reference database:   $DEMO/KOVA_8/GRENDA/TCE_PCASP.FDB"
echo "    court code lists:     $DEMO/KOVA_8/GRENDA/"
echo "    SAGRES files go to:   $DEMO/saida/"
echo "SELECT TRIM(CLNT1) AS ENTIDADE, MEXER AS EXERCICIO, EST AS UF FROM CADCLI;" |
    "$ISQL" -q -ch UTF8 -user "$OWNER" "$DEMO/KOVA_8/ARQ$ANO/KOVA$ANO.FDB"
