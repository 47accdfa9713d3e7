#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# The docs check must pass on the checkout's own README.md and docs/, and
# fail, naming the line, on a copy of them with one planted fault each: a
# folder of the build machine written as the document's own place, a link
# to a file or a heading that is not there, or a quote of the example host
# that the example no longer says.
#
#   check_docs_selftest.sh SOURCE_DIR
set -uo pipefail
src=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
check="$src/scripts/check-docs.sh"
failed=0

"$check" "$src" || { echo "check_docs_selftest: the checkout itself does not pass" >&2; exit 1; }

# name  file  line appended  what the check must say
rows=(
    "checkout|README.md|Built in @COPY@/build-perf.|names this checkout's folder"
    "temporary folder|docs/performance.md|    cmake -B /tmp/tmp.Xr4kq2/build|names a folder of the build machine"
    "home folder|docs/windows.md|See /home/builder/src/ErrorHandleUIPlugin/docs.|names a folder of the build machine"
    "root's home|docs/reliability.md|Logs in /root/eh-logs.|names a folder of the build machine"
    "work folder|README.md|cmake -S /work/src -B /work/src/build|names a folder of the build machine"
    "missing file|README.md|See [the notes](docs/no-such-notes.md).|links to docs/no-such-notes.md, which is not there"
    "missing file from docs|docs/windows.md|Back to [the README](README.md).|links to README.md, which is not there"
    "missing heading|README.md|See [below](#no-such-heading).|a heading that is not there"
    "missing heading elsewhere|docs/reliability.md|See [there](windows.md#no-such-heading).|a heading that is not there"
)
for row in "${rows[@]}"; do
    IFS='|' read -r name file line says <<<"$row"
    copy="$tmp/copy"
    rm -rf "$copy"
    mkdir -p "$copy"
    tar -C "$src" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$copy" -xf -
    printf '\n%s\n' "${line//@COPY@/$copy}" >>"$copy/$file"
    out=$("$check" "$copy" 2>&1)
    status=$?
    if ((status == 0)); then
        echo "check_docs_selftest: $name: the check passed: $out" >&2
        failed=1
    elif ! grep -qF "$file:$(wc -l <"$copy/$file"):" <<<"$out" || ! grep -qF "$says" <<<"$out"; then
        echo "check_docs_selftest: $name: the check failed without naming the line: $out" >&2
        failed=1
    else
        echo "check_docs_selftest: $name: fails as it should"
    fi
done
# The README quotes the example: a change to the example alone is found.
copy="$tmp/copy"
rm -rf "$copy"
mkdir -p "$copy"
tar -C "$src" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$copy" -xf -
sed -i 's|^\(    plugin->Release();\)|\1 plugin = nullptr;|' "$copy/examples/host/main.cpp"
out=$("$check" "$copy" 2>&1)
if [ $? -eq 0 ] || ! grep -qF "quotes examples/host/main.cpp [release], which says otherwise" <<<"$out"; then
    echo "check_docs_selftest: a changed example: not found: $out" >&2
    failed=1
else
    echo "check_docs_selftest: a changed example: fails as it should"
fi
# The README quotes the example's CMake project too.
rm -rf "$copy"
mkdir -p "$copy"
tar -C "$src" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$copy" -xf -
sed -i 's|^find_package(ErrorHandleUIPlugin 1.0 REQUIRED)$|find_package(ErrorHandleUIPlugin 2.0 REQUIRED)|' \
    "$copy/examples/host/CMakeLists.txt"
out=$("$check" "$copy" 2>&1)
if [ $? -eq 0 ] || ! grep -qF "README.md" <<<"$out" ||
    ! grep -qF "quotes examples/host/CMakeLists.txt [sdk], which says otherwise" <<<"$out"; then
    echo "check_docs_selftest: a changed example project: not found: $out" >&2
    failed=1
else
    echo "check_docs_selftest: a changed example project: fails as it should"
fi
exit $failed
