#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# Fails when docs/packages.md gives other sizes for the Windows packages of
# BUILD_DIR than the files have: the installer's and the ZIP's size, and
# the ZIP's unpacked, each in MiB to a tenth (cut, not rounded, as
# scripts/package-windows.sh prints them). A figure within 2 % of the file's
# passes: a small change of the code must not send everyone to the docs,
# a lost or added DLL must. Prints the sizes it read.
#
#   scripts/check-figures.sh BUILD_DIR    (after scripts/package-windows.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: check-figures.sh BUILD_DIR}" && pwd)
name=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
exec /usr/bin/python3 - "$root/docs/packages.md" "$build" "$name" <<'PY'
import os, re, sys, zipfile

doc, build, name = sys.argv[1:]
text = open(doc, encoding="utf-8").read()

def mib(size):
    tenths = size * 10 // 1048576
    return f"{tenths // 10}.{tenths % 10}"

installer = os.path.join(build, name + ".exe")
archive = os.path.join(build, name + ".zip")
with zipfile.ZipFile(archive) as z:
    unpacked = sum(i.file_size for i in z.infolist())
made = {
    f"`{name}.exe` ({{}} MiB)": [mib(os.path.getsize(installer))],
    f"`{name}.zip` ({{}} MiB, {{}} MiB unpacked)": [mib(os.path.getsize(archive)), mib(unpacked)],
}
problems = []
for form, sizes in made.items():
    pattern = re.escape(form).replace(re.escape("{}"), r"([0-9.]+)")
    found = re.search(pattern, text)
    said = form.format(*sizes)
    if not found:
        problems.append(f"docs/packages.md has no {said}")
    elif any(abs(float(a) - float(b)) > 0.02 * float(b) for a, b in zip(found.groups(), sizes)):
        problems.append(f"docs/packages.md says {found.group(0)}; the build made {said}")
    else:
        print(f"check-figures: {said}, as docs/packages.md says")
for p in problems:
    print("check-figures: " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
