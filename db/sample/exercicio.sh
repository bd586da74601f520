#!/usr/bin/env bash
# Prints the script of the sample exercise of one year, to be run after
# db/accounting.sql: the year's funding sources (fontes_<year>.sql), then
# the exercise (exercicio.sql) with @ANO@ replaced by the year and
# @ANTERIOR@ by the year before it. The exercise is the same municipality
# and the same events every year; what a year has of its own is its
# funding-source catalogue and the court's code lists in grenda/.
#
#   exercicio.sh <year>
#
# build_demo.sh builds the demo databases from it, and the tests load the
# same text into their fixture databases.
set -euo pipefail

if [ $# -ne 1 ] || ! [[ "$1" =~ ^[0-9]{4}$ ]]; then
    echo "usage: $0 <year>" >&2
    exit 2
fi
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ANO="$1"
FONTES="$HERE/fontes_$ANO.sql"
if [ ! -f "$FONTES" ]; then
    anos="$(cd "$HERE" && ls fontes_*.sql | sed 's/fontes_\(.*\)\.sql/\1/' | tr '\n' ' ')"
    echo "no sample exercise for $ANO (years: ${anos% })" >&2
    exit 2
fi
cat "$FONTES"
echo
sed -e "s/@ANO@/$ANO/g" -e "s/@ANTERIOR@/$((ANO - 1))/g" "$HERE/exercicio.sql"
