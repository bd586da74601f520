#!/usr/bin/env bash
# Prints the graph of the project's libraries as Markdown (a table and a dot
# graph): every library of src/, engine or screens, whether it reaches Qt
# Widgets and what it links. It configures the project in a scratch folder
# (nothing is compiled) and prints what the configuration wrote:
#
#   tools/grafo_bibliotecas.sh > docs/bibliotecas.md
#
# The configuration itself stops when an engine library reaches Qt Widgets;
# the script then prints CMake's message and fails.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT

if ! cmake -S "$ROOT" -B "$SCRATCH" -G Ninja >"$SCRATCH/configure.log" 2>&1; then
    cat "$SCRATCH/configure.log" >&2
    exit 1
fi
cat "$SCRATCH/bibliotecas.md"
