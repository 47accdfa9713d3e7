#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# Hosts built against the SDK run with whatever core library ships beside
# them. This compares the core library with the ABI recorded in a baseline
# (abidw's XML, committed), over the types and functions of its installed
# headers, and fails on a change that breaks such hosts: a function gone or
# changed, a class of the headers grown, moved or given another virtual
# table. What is only added passes. abidiff's report is printed either way.
#
#   scripts/core-abi.sh check  LIBRARY BASELINE HEADER...
#   scripts/core-abi.sh update LIBRARY BASELINE HEADER...   (writes BASELINE)
#
# LIBRARY must carry its debugging information: abidw reads the types from it.
# ABIDW and ABIDIFF name the programs (default: found on PATH).
set -euo pipefail

usage() {
    echo "usage: core-abi.sh check|update LIBRARY BASELINE HEADER..." >&2
    exit 2
}
[ $# -ge 4 ] || usage
mode=$1 library=$2 baseline=$3
shift 3
case "$mode" in check | update) ;; *) usage ;; esac
abidw=${ABIDW:-abidw}
abidiff=${ABIDIFF:-abidiff}

# The headers as they are installed, in one folder: abidw and abidiff tell
# public types from private ones by the file that declares them.
headers=$(mktemp -d)
trap 'rm -rf "$headers"' EXIT
cp -- "$@" "$headers/"

# Nothing of the machine it was made on goes into the baseline: no paths, no
# build folder.
dump=(--headers-dir "$headers" --drop-private-types --exported-interfaces-only --no-corpus-path
    --no-comp-dir-path --short-locs)

if [ "$mode" = update ]; then
    "$abidw" "${dump[@]}" --out-file "$baseline.new" "$library"
    mv -- "$baseline.new" "$baseline"
    echo "core-abi: wrote $baseline from $library"
    exit 0
fi

[ -f "$baseline" ] || { echo "core-abi: $baseline does not exist" >&2; exit 2; }
current="$headers/current.abi"
"$abidw" "${dump[@]}" --out-file "$current" "$library"
status=0
"$abidiff" --no-added-syms "$baseline" "$current" || status=$?
# abidiff's exit status is a set of bits: 1 error, 2 usage error, 4 a change
# of the ABI (with added symbols left out, one to what the baseline has),
# 8 a change known to be incompatible.
if [ $((status & 3)) -ne 0 ]; then
    echo "core-abi: abidiff failed (exit $status)" >&2
    exit 1
fi
if [ $((status & 12)) -ne 0 ]; then
    echo "core-abi: $(basename "$library") breaks hosts built against $(basename "$baseline") (abidiff exit $status); a deliberate break: see docs/integration.md#the-sdks-abi" >&2
    exit 1
fi
echo "core-abi: $(basename "$library") keeps the ABI of $(basename "$baseline")"
