#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# Exits 0 when FILE is a PNG of WIDTH x HEIGHT pixels; says what it found.
#
#   scripts/check-png.sh FILE WIDTH HEIGHT
set -euo pipefail
file=$1 width=$2 height=$3
[ -s "$file" ] || { echo "check-png: $file is missing or empty" >&2; exit 1; }
# The signature, then IHDR's width and height as big-endian 32-bit numbers.
signature=$(od -An -tx1 -N8 "$file" | tr -d ' \n')
[ "$signature" = 89504e470d0a1a0a ] || { echo "check-png: $file is not a PNG" >&2; exit 1; }
read -r w h < <(od -An -tu1 -j16 -N8 "$file" \
    | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
if [ "$w" != "$width" ] || [ "$h" != "$height" ]; then
    echo "check-png: $file is ${w} x ${h}, not ${width} x ${height}" >&2
    exit 1
fi
echo "check-png: $file is a ${w} x ${h} PNG"
