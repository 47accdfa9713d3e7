#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# Builds the benchmark programs (Release) and runs all of them in one go:
# the error dialog against QMessageBox and KMessageDialog with the same
# content (time and instructions), warm, and as the first dialog of fresh
# processes against
# QMessageBox and KMessageDialog over two host windows, the plugin
# load in fresh processes, the Config.xml lookup, and a burst of ShowWindow
# calls without the event loop. Ends with a summary table, each figure
# against its goal; exits non-zero when one is missed.
#
#   scripts/bench.sh [BUILD_DIR]         (default: build-perf)
#
# EH_BENCH_ITERATIONS  timed show/cycle passes of each subject  (default 300)
# EH_BENCH_COLD_RUNS   rounds of fresh processes, first show    (default 30)
# EH_BENCH_LOAD_RUNS   fresh processes per load mode            (default 60)
# EH_BENCH_CG_COUNT    passes counted under callgrind           (default 20)
# EH_BENCH_BURST       ShowWindow calls in a row, no event loop (default 2000)
# Raw outputs and callgrind files are kept in <build>/bench-results/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-perf}")"
iterations="${EH_BENCH_ITERATIONS:-300}"
cold_runs="${EH_BENCH_COLD_RUNS:-30}"
load_runs="${EH_BENCH_LOAD_RUNS:-60}"
cg_count="${EH_BENCH_CG_COUNT:-20}"
burst="${EH_BENCH_BURST:-2000}"
out="$build/bench-results"

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$root" --preset release -B "$build" >/dev/null
fi
build_type="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")"
if [[ "$build_type" != Release ]]; then
    echo "warning: $build is a '$build_type' build; the figures are meant for Release" >&2
fi
cmake --build "$build" -j "$(nproc)" --target bench_dialog bench_cold bench_load bench_lookup >/dev/null
# The KF5 builds of bench_dialog and bench_cold, where KF5 is there.
have_kmd=0
if grep -q '^KF5WidgetsAddons_DIR:PATH=/' "$build/CMakeCache.txt"; then
    cmake --build "$build" -j "$(nproc)" --target bench_dialog_kmd bench_cold_kmd >/dev/null
    have_kmd=1
fi

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# Qt warns on every start without one; the load runs start 60 processes.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    XDG_RUNTIME_DIR="$(mktemp -d)"
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
mkdir -p "$out"
cd "$build"

# name=value lines of every program, collected here.
declare -A fig
# collect FILE [PREFIX]
collect() {
    local line
    while IFS= read -r line; do
        [[ "$line" == *=* ]] && fig["${2:-}${line%%=*}"]="${line#*=}"
    done < "$1"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "== machine"
cpu="$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
qt="$(pkg-config --modversion Qt5Core 2>/dev/null || echo unknown)"
echo "nproc $(nproc), CPU $cpu, Qt $qt, platform $QT_QPA_PLATFORM"

# Ours against one peer at a time, taking turns: a heavier third subject in
# the rotation leaves the caches and the heap colder for whoever follows it.
echo "== show and cycle against QMessageBox with literal texts, $iterations passes each (ours, lit)"
./bench_dialog --iterations "$iterations" --peers lit | tee "$out/dialog.txt"
collect "$out/dialog.txt"
echo "== show and cycle against QMessageBox with its catalog, $iterations passes each (ours, box)"
./bench_dialog --iterations "$iterations" --peers box | tee "$out/dialog-box.txt"
collect "$out/dialog-box.txt" boxrun.
if ((have_kmd)); then
    # KF5 in a process of its own.
    echo "== show and cycle against KMessageDialog, $iterations passes each (ours, kmd)"
    ./bench_dialog_kmd --iterations "$iterations" --peers kmd | tee "$out/dialog-kmd.txt"
    collect "$out/dialog-kmd.txt" kmdrun.
fi

echo "== first show in fresh processes, $cold_runs rounds per host (ours, box, lit, kmd taking turns; lazy, loaded, empty)"
./bench_cold --runs "$cold_runs" | tee "$out/cold.txt"
collect "$out/cold.txt"

echo "== plugin load, $load_runs processes per mode"
./bench_load --runs "$load_runs" | tee "$out/load.txt"
collect "$out/load.txt"

echo "== Config.xml lookup"
./bench_lookup | tee "$out/lookup.txt"
collect "$out/lookup.txt"

# What a host's worker pays to record an error: checkValid with its trace
# line formatted (and discarded), alone and beside a second recording thread.
echo "== checkValid, 200 batches of 1000 calls"
./bench_dialog --record 200 | tee "$out/record.txt"
collect "$out/record.txt"

# A 10 MB message: the dialog shows a bounded prefix of it.
echo "== 10 MB message, ShowWindow to first paint"
./bench_dialog --huge 5 | tee "$out/huge.txt"
collect "$out/huge.txt"

# A host that reports error after error before it returns to its event loop;
# then the same with the loop running between the calls.
echo "== $burst ShowWindow calls in a row, without and with the event loop between them"
./bench_dialog --burst "$burst" | tee "$out/burst.txt"
collect "$out/burst.txt"
./bench_dialog --burst "$burst" --pump | tee "$out/burst-pumped.txt"
collect "$out/burst-pumped.txt"

have_valgrind=0
if command -v valgrind >/dev/null 2>&1; then
    have_valgrind=1
    echo "== instructions under callgrind, $cg_count passes each"
    for kind in show cycle; do
        for subject in ours lit; do
            valgrind --tool=callgrind --collect-atstart=no \
                --callgrind-out-file="$out/callgrind.$kind-$subject.out" \
                ./bench_dialog --callgrind "$kind" --subject "$subject" --count "$cg_count" \
                > /dev/null 2> "$out/callgrind.$kind-$subject.log"
            total="$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$out/callgrind.$kind-$subject.log")"
            fig["instr.$kind.$subject"]="$(awk -v t="$total" -v n="$cg_count" 'BEGIN { printf "%.0f", t / n }')"
            echo "instr.$kind.$subject=${fig[instr.$kind.$subject]}"
        done
        fig["instr.$kind.ratio"]="$(awk -v a="${fig[instr.$kind.ours]}" -v b="${fig[instr.$kind.lit]}" \
            'BEGIN { printf "%.4f", a / b }')"
    done
    echo "== instructions of the first show in a fresh process, under callgrind"
    cold_subjects=(ours box lit lazy)
    [[ "${fig[cold.kmd.available]:-0}" == 1 ]] && cold_subjects+=(kmd)
    for subject in "${cold_subjects[@]}"; do
        program=./bench_cold
        [[ $subject == kmd ]] && program=./bench_cold_kmd # the one linked to KF5
        valgrind --tool=callgrind --collect-atstart=no \
            --callgrind-out-file="$out/callgrind.cold-$subject.out" \
            "$program" --child "$subject" --callgrind \
            > /dev/null 2> "$out/callgrind.cold-$subject.log"
        fig["instr.cold.$subject"]="$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$out/callgrind.cold-$subject.log")"
        echo "instr.cold.$subject=${fig[instr.cold.$subject]}"
    done
    fig["instr.cold.ratio"]="$(awk -v a="${fig[instr.cold.ours]}" -v b="${fig[instr.cold.box]}" \
        'BEGIN { printf "%.4f", a / b }')"
    # The parse does not depend on how busy the machine is; its time does.
    valgrind --tool=callgrind --collect-atstart=no \
        --toggle-collect='ErrorHandleUIService::getNetTriagePath()' \
        --callgrind-out-file="$out/callgrind.lookup-large.out" \
        ./bench_lookup --count-large 3 > /dev/null 2> "$out/callgrind.lookup-large.log"
    total="$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$out/callgrind.lookup-large.log")"
    fig["instr.lookup.large"]="$(awk -v t="$total" 'BEGIN { printf "%.0f", t / 3 }')"
    echo "instr.lookup.large=${fig[instr.lookup.large]}"
else
    echo "== valgrind not found: no instruction counts"
fi

# row <figure> <ours> <reference> <result> <goal text> <result> <op> <limit>
rows=()
failed=0
row() {
    local verdict
    if awk -v v="$6" -v l="$8" -v op="$7" 'BEGIN { exit !((op == "<") ? v < l : v <= l) }'; then
        verdict=met
    else
        verdict=MISSED
        failed=1
    fi
    rows+=("$(printf '%-28s %14s %14s %11s  %-16s %s' "$1" "$2" "$3" "$4" "$5" "$verdict")")
}
f2() { awk -v v="$1" 'BEGIN { printf "%.3f", v }'; }
signed() { awk -v v="$1" 'BEGIN { printf "%+.3f", v }'; }
mi() { awk -v v="$1" 'BEGIN { printf "%.2fM", v / 1e6 }'; }
# A figure that may be absent (no KMessageDialog in the build): "-" then.
opt() { if [[ -n "$2" ]]; then "$1" "$2"; else echo -; fi; }

mib() { awk -v k="$1" 'BEGIN { print k / 1024 }'; }
# The first show against the faster of QMessageBox (literal texts) and
# KMessageDialog, on each host.
for host in painted bare; do
    c="cold.$host"
    peer="${fig[$c.peer]}"
    row "first show, $host (ms)" "$(f2 "${fig[$c.ours.median_ms]}")" \
        "$peer $(f2 "${fig[$c.peer.median_ms]}")" "$(f2 "${fig[$c.ratio]}")" "ratio <= 0.6" \
        "${fig[$c.ratio]}" "<=" 0.6
    row "load + first show, $host" "$(f2 "${fig[$c.lazy.median_ms]}")" \
        "$peer $(f2 "${fig[$c.peer.median_ms]}")" "$(f2 "${fig[$c.lazy.ratio]}")" "ratio <= 0.8" \
        "${fig[$c.lazy.ratio]}" "<=" 0.8
done
# Held over the host that has drawn text already; over the bare one every
# subject also loads the fonts (shown below, no goal).
row "first show peak RSS (MiB)" "$(f2 "$(mib "${fig[cold.painted.ours.rss_kib]}")")" \
    "$(f2 "$(mib "${fig[cold.painted.empty.rss_kib]}")")" "$(signed "${fig[cold.painted.rss_diff_mib]}")" \
    "diff <= 1 MiB" "${fig[cold.painted.rss_diff_mib]}" "<=" 1
# Warm, against the cheaper QMessageBox (literal texts, icon decoded once)
# and KMessageDialog in the same form.
for kind in show cycle; do
    row "$kind time (ms)" "$(f2 "${fig[$kind.ours.median_ms]}")" "lit $(f2 "${fig[$kind.lit.median_ms]}")" \
        "$(f2 "${fig[$kind.lit.ratio]}")" "ratio <= 0.3" "${fig[$kind.lit.ratio]}" "<=" 0.3
done
unmeasured=()
for kind in show cycle; do
    if [[ -n "${fig[kmdrun.$kind.kmd.ratio]:-}" ]]; then
        row "$kind time vs kmd (ms)" "$(f2 "${fig[kmdrun.$kind.ours.median_ms]}")" \
            "kmd $(f2 "${fig[kmdrun.$kind.kmd.median_ms]}")" "$(f2 "${fig[kmdrun.$kind.kmd.ratio]}")" \
            "ratio <= 0.5" "${fig[kmdrun.$kind.kmd.ratio]}" "<=" 0.5
    else
        unmeasured+=("$(printf '%-28s %14s %14s %11s  %-16s %s' "$kind time vs kmd (ms)" \
            "$(f2 "${fig[$kind.ours.median_ms]}")" - - "ratio <= 0.5" "not measured")")
    fi
done
if ((have_valgrind)); then
    row "show instructions" "$(mi "${fig[instr.show.ours]}")" "lit $(mi "${fig[instr.show.lit]}")" \
        "$(f2 "${fig[instr.show.ratio]}")" "ratio <= 0.3" "${fig[instr.show.ratio]}" "<=" 0.3
    row "cycle instructions" "$(mi "${fig[instr.cycle.ours]}")" "lit $(mi "${fig[instr.cycle.lit]}")" \
        "$(f2 "${fig[instr.cycle.ratio]}")" "ratio <= 0.3" "${fig[instr.cycle.ratio]}" "<=" 0.3
fi
row "load time (ms, process)" "$(f2 "${fig[load.load.median_ms]}")" \
    "$(f2 "${fig[load.none.median_ms]}")" "$(signed "${fig[load.diff_ms]}")" "diff < 2 ms" \
    "${fig[load.diff_ms]}" "<" 2
row "load peak RSS (MiB)" "$(f2 "$(awk -v k="${fig[load.load.rss_kib]}" 'BEGIN { print k / 1024 }')")" \
    "$(f2 "$(awk -v k="${fig[load.none.rss_kib]}" 'BEGIN { print k / 1024 }')")" \
    "$(signed "${fig[load.rss_diff_mib]}")" "diff < 1 MiB" "${fig[load.rss_diff_mib]}" "<" 1
row "lookup 1 MiB file (ms)" "$(f2 "${fig[lookup.large.median_ms]}")" "-" \
    "$(f2 "${fig[lookup.large.median_ms]}")" "< 20 ms" "${fig[lookup.large.median_ms]}" "<" 20

# The 10 MB message.
row "10 MB message (ms)" "$(f2 "${fig[huge.10mb.median_ms]}")" "-" \
    "$(f2 "${fig[huge.10mb.median_ms]}")" "< 50 ms" "${fig[huge.10mb.median_ms]}" "<" 50

# The burst: one run, its total (1 ms a call: 2 s for 2000) and the replaced
# dialogs still alive.
row "$burst shows, no loop (ms)" "$(f2 "${fig[burst.total_ms]}")" "-" \
    "$(f2 "${fig[burst.total_ms]}")" "<= $burst ms" "${fig[burst.total_ms]}" "<=" "$burst"
row "replaced dialogs alive" "${fig[burst.closed_alive_peak]} peak" "-" \
    "${fig[burst.closed_alive_end]} at end" "peak <= 1" "${fig[burst.closed_alive_peak]}" "<=" 1

echo
echo "== summary (medians; reference: QMessageBox with literal texts and its icon decoded"
echo "   once (lit), KMessageDialog in the same form (kmd), for the first show the faster"
echo "   of the two, or the program loading nothing)"
printf '%-28s %14s %14s %11s  %-16s %s\n' figure ours reference result goal verdict
printf '%s\n' "${rows[@]}"
((${#unmeasured[@]})) && printf '%s  (no bench_dialog_kmd in this build)\n' "${unmeasured[@]}"
[[ "${fig[cold.kmd.available]:-0}" == 1 ]] || echo "KMessageDialog: missing from this build (KF5WidgetsAddons, Qt 5 only); first-show peers: lit only"
printf '%-28s %14s %14s %11s  %-16s %s\n' "lookup typical file (ms)" \
    "$(f2 "${fig[lookup.typical.median_ms]}")" - - "(no goal)" ""
for host in painted bare; do
    c="cold.$host"
    printf '%-28s %14s %14s %11s  %-16s %s\n' "first show, $host, pair ratio" - - \
        "$(f2 "${fig[$c.pair_ratio.median]}")" "(median of pairs)" ""
    printf '%-28s %14s %14s %11s  %-16s %s\n' "first show, $host, all (ms)" \
        "box $(f2 "${fig[$c.box.median_ms]}")" "lit $(f2 "${fig[$c.lit.median_ms]}")" \
        "kmd $(opt f2 "${fig[$c.kmd.median_ms]:-}")" "(ours/box $(f2 "${fig[$c.box_ratio]}"))" ""
    printf '%-28s %14s %14s %11s  %-16s %s\n' "first show RSS, $host (MiB)" \
        "$(f2 "$(mib "${fig[$c.ours.rss_kib]}")")" "$(f2 "$(mib "${fig[$c.empty.rss_kib]}")")" \
        "$(signed "${fig[$c.rss_diff_mib]}")" "(over empty host)" ""
    printf '%-28s %14s %14s %11s  %-16s %s\n' "first show alone, $host RSS" \
        "$(f2 "$(mib "${fig[$c.ours.rss_kib]}")")" "$(f2 "$(mib "${fig[$c.loaded.rss_kib]}")")" \
        "$(signed "${fig[$c.show_rss_diff_mib]}")" "(over loaded)" ""
    printf '%-28s %14s %14s %11s  %-16s %s\n' "peer RSS, $host (MiB)" \
        "box $(signed "${fig[$c.box.rss_diff_mib]}")" "lit $(signed "${fig[$c.lit.rss_diff_mib]}")" \
        "kmd $(opt signed "${fig[$c.kmd.rss_diff_mib]:-}")" "(over empty host)" ""
done
if ((have_valgrind)); then
    printf '%-28s %14s %14s %11s  %-16s %s\n' "first show instructions" \
        "$(mi "${fig[instr.cold.ours]}")" "$(mi "${fig[instr.cold.box]}")" \
        "$(f2 "${fig[instr.cold.ratio]}")" "(no goal)" ""
    printf '%-28s %14s\n' "load + first show instr." "$(mi "${fig[instr.cold.lazy]}")"
    printf '%-28s %14s %14s\n' "first show instr., lit/kmd" "$(mi "${fig[instr.cold.lit]}")" \
        "$(opt mi "${fig[instr.cold.kmd]:-}")"
fi
for kind in show cycle; do
    printf '%-28s %14s %14s %11s  %-16s %s\n' "$kind time vs box (ms)" \
        "$(f2 "${fig[boxrun.$kind.ours.median_ms]}")" "box $(f2 "${fig[boxrun.$kind.box.median_ms]}")" \
        "$(f2 "${fig[boxrun.$kind.box.ratio]}")" "(catalog box)" ""
done
printf '%-28s %14s\n' "lookup 1 MiB, fastest (ms)" "$(f2 "${fig[lookup.large.min_ms]}")"
if ((have_valgrind)); then
    printf '%-28s %14s\n' "lookup 1 MiB instructions" "$(mi "${fig[instr.lookup.large]}")"
fi
printf '%-28s %14s %14s %11s  %-16s %s\n' "$burst shows, loop between" \
    "$(f2 "${fig[burst.pumped.total_ms]}")" - "${fig[burst.pumped.closed_alive_peak]} peak" \
    "(no goal)" ""
printf '%-28s %14s %14s\n' "burst, first/last tenth (ms)" "$(f2 "${fig[burst.first_tenth_ms]}")" \
    "$(f2 "${fig[burst.last_tenth_ms]}")"
printf '%-28s %14s %14s %11s  %-16s %s\n' "checkValid (ns a call)" "${fig[record.alone_ns]}" \
    "with worker" "${fig[record.contended_ns]}" "(no goal)" ""
printf '%-28s %14s\n' "load CPU time diff (ms)" "$(signed "${fig[load.cpu_diff_ms]}")"
printf '%-28s %14s\n' "in-process load (ms)" "$(f2 "${fig[load.inproc.median_ms]}")"
echo "raw outputs: $out"
exit "$failed"
