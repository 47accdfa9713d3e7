#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# Fails, naming file and line, when README.md, CHANGELOG.md or a Markdown
# file under docs/ names a folder of the machine it was written on as a place
# of its own (a home, work or temporary folder: /home/…, /root/…, /work/…,
# /tmp/…, /var/tmp/…, or the checkout itself), or links to a file or heading
# that is not there. Links are checked relative to the file that holds them;
# headings by the anchor names that Markdown renderers give them. A code block
# whose first line is "// FILE, [TAG]" quotes FILE (from the top of the
# checkout) between its two "// [TAG]" lines, and must say the same; "#" in
# place of "//" quotes between two "# [TAG]" lines (CMake, shell).
#
#   scripts/check-docs.sh [SOURCE_DIR]      (default: this checkout)
set -euo pipefail
src=$(cd "${1:-$(dirname "$0")/..}" && pwd)
exec /usr/bin/python3 - "$src" <<'PY'
import os, re, sys

src = sys.argv[1]
files = [os.path.join(src, name) for name in ("README.md", "CHANGELOG.md")]
for folder, _, names in os.walk(os.path.join(src, "docs")):
    files += [os.path.join(folder, n) for n in sorted(names) if n.endswith(".md")]

machine = re.compile(r"(?<![\w.~$}-])(/home/|/root(?=[/\s`'\")]|$)|/work/|/tmp/|/var/tmp/)")
link = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
fence = re.compile(r"^\s*(```|~~~)")

def anchors(path):
    """The anchors of a Markdown file's headings, as renderers make them."""
    seen, result, code = {}, set(), False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if fence.match(line):
                code = not code
                continue
            m = None if code else re.match(r"^#{1,6}\s+(.*?)\s*#*\s*$", line)
            if not m:
                continue
            text = re.sub(r"[`*_]|\[([^\]]*)\]\([^)]*\)", r"\1", m.group(1))
            slug = re.sub(r"[^\w\- ]", "", text.lower()).replace(" ", "-")
            n = seen.get(slug, 0)
            seen[slug] = n + 1
            result.add(slug if n == 0 else f"{slug}-{n}")
    return result

def snippet(name, tag, leader):
    """The lines of `name` between its two "<leader> [tag]" lines, unindented."""
    try:
        with open(os.path.join(src, name), encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError:
        return None
    marks = [i for i, line in enumerate(lines) if line.strip() == f"{leader} [{tag}]"]
    if len(marks) != 2:
        return None
    return [line.strip() for line in lines[marks[0] + 1 : marks[1]] if line.strip()]

quote = re.compile(r"^(//|#) (\S+), \[(\w+)\]$")

problems = []
for path in files:
    if not os.path.exists(path):
        continue
    shown = os.path.relpath(path, src)
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    code = False
    for number, line in enumerate(lines, 1):
        if src + "/" in line or line.rstrip().endswith(src):
            problems.append(f"{shown}:{number}: names this checkout's folder: {line.strip()}")
        elif machine.search(line):
            problems.append(f"{shown}:{number}: names a folder of the build machine: {line.strip()}")
        if fence.match(line):
            code = not code
            m = quote.match(lines[number].strip()) if code and number < len(lines) else None
            if m:
                end = next(i for i in range(number, len(lines)) if fence.match(lines[i]))
                quoted = [l.strip() for l in lines[number + 1 : end] if l.strip()]
                if snippet(m.group(2), m.group(3), m.group(1)) != quoted:
                    problems.append(f"{shown}:{number + 1}: quotes {m.group(2)} [{m.group(3)}], which says otherwise")
        if code:
            continue
        for target in link.findall(re.sub(r"`[^`]*`", "", line)):
            if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                continue  # http:, https:, mailto:
            name, _, anchor = target.partition("#")
            linked = os.path.normpath(os.path.join(os.path.dirname(path), name)) if name else path
            if not os.path.exists(linked):
                problems.append(f"{shown}:{number}: links to {target}, which is not there")
            elif anchor and linked.endswith(".md") and anchor not in anchors(linked):
                problems.append(f"{shown}:{number}: links to {target}, a heading that is not there")

for p in problems:
    print("check-docs: " + p, file=sys.stderr)
if problems:
    sys.exit(1)
print(f"check-docs: {len(files)} files, no machine folder, every link found")
PY
