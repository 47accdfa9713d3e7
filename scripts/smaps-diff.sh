#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# Resident memory by mapping: what AFTER holds beyond BEFORE, largest first.
# Both are copies of /proc/PID/smaps, e.g. from `bench_cold --child MODE
# --smaps FILE`. Mappings that moved by less than 8 KiB are left out.
#
#   scripts/smaps-diff.sh BEFORE AFTER
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 BEFORE AFTER" >&2
    exit 2
fi

sum_rss() {
    # A mapping's header line starts with its address range; its name is the
    # sixth field (empty for anonymous memory). Rss lines follow the header.
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anon]"; next }
        /^Rss:/ { rss[name] += $2 }
        END { for (n in rss) printf "%s\t%d\n", n, rss[n] }
    ' "$1"
}

rows="$(join -t $'\t' -a 1 -a 2 -e 0 -o 0,1.2,2.2 \
    <(sum_rss "$1" | sort -t $'\t' -k1,1) <(sum_rss "$2" | sort -t $'\t' -k1,1))"
awk -F '\t' '{ d = $3 - $2; if (d >= 8 || d <= -8) printf "%+8d KiB  %s\n", d, $1 }' \
    <<<"$rows" | sort -g -r
awk -F '\t' '{ total += $3 - $2 } END { printf "%+8d KiB  in all\n", total }' <<<"$rows"
