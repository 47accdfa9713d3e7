#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
"""Reads what Windows shows of a PE file: its subsystem, its version resource
and the sizes of its first icon group.

    pe_resources.py FILE...

prints one line per item, "FILE<TAB>key<TAB>value":

    subsystem        Windows GUI | Windows CUI | ...
    fixed-version    FILEVERSION of VS_FIXEDFILEINFO, a.b.c.d
    <string>         each value of the StringFileInfo table (FileVersion, ...)
    string-table     the key of each StringFileInfo table: language and code
                     page in hex, e.g. 040904B0
    translation      each language and code page pair of VarFileInfo's
                     Translation, in the same form
    icons            the pixel sizes of the first RT_GROUP_ICON, e.g. 16 24 32
    error            what could not be read

Exits 1 when a file is no PE file.
"""
import struct
import sys

RT_GROUP_ICON = 14
RT_VERSION = 16
SUBSYSTEMS = {1: "native", 2: "Windows GUI", 3: "Windows CUI", 9: "Windows CE GUI",
              10: "EFI application"}


class PeFile:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        sections, = struct.unpack_from("<H", data, pe + 6)
        optional_size, = struct.unpack_from("<H", data, pe + 20)
        optional = pe + 24
        magic, = struct.unpack_from("<H", data, optional)
        self.subsystem, = struct.unpack_from("<H", data, optional + 68)
        directories = optional + (112 if magic == 0x20B else 96)
        self.rsrc_rva, self.rsrc_size = struct.unpack_from("<II", data, directories + 2 * 8)
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            vsize, va, raw_size, raw = struct.unpack_from("<IIII", data, table + 40 * i + 8)
            self.sections.append((va, max(vsize, raw_size), raw))

    def offset(self, rva):
        for va, size, raw in self.sections:
            if va <= rva < va + size:
                return raw + rva - va
        raise ValueError("RVA 0x%x is in no section" % rva)

    def resources(self):
        """{(type, id): bytes}, the first language of each."""
        found = {}
        if not self.rsrc_rva:
            return found
        base = self.offset(self.rsrc_rva)

        def entries(directory):
            named, ids = struct.unpack_from("<HH", self.data, base + directory + 12)
            for i in range(named + ids):
                name, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)
                yield name, target

        for type_id, types in entries(0):
            for name_id, names in entries(types & 0x7FFFFFFF):
                target = names
                while target & 0x80000000:
                    target = next(entries(target & 0x7FFFFFFF))[1]
                rva, size = struct.unpack_from("<II", self.data, base + target)
                start = self.offset(rva)
                found.setdefault((type_id, name_id), self.data[start:start + size])
        return found


def align4(n):
    return (n + 3) & ~3


def version_block(data, pos):
    """(key, value bytes, value is text, children, end) of the block at pos."""
    length, value_length, kind = struct.unpack_from("<HHH", data, pos)
    end = pos + length
    key_end = pos + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[pos + 6:key_end].decode("utf-16-le")
    value_pos = align4(key_end + 2)
    value_bytes = value_length * 2 if kind == 1 else value_length
    value = data[value_pos:value_pos + value_bytes]
    children = []
    child = align4(value_pos + value_bytes)
    while child < end:
        block = version_block(data, child)
        children.append(block)
        child = align4(block[4])
    return key, value, kind == 1, children, end


def read_version(data, out):
    key, value, _, children, _ = version_block(data, 0)
    if key != "VS_VERSION_INFO":
        raise ValueError("version resource keyed %r" % key)
    if len(value) >= 16:
        signature, _, ms, ls = struct.unpack_from("<IIII", value, 0)
        if signature == 0xFEEF04BD:
            out("fixed-version", "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF))
    for child_key, _, _, tables, _ in children:
        if child_key == "VarFileInfo":
            for var_key, pairs, _, _, _ in tables:
                if var_key != "Translation":
                    continue
                for i in range(0, len(pairs) - 3, 4):
                    language, code_page = struct.unpack_from("<HH", pairs, i)
                    out("translation", "%04X%04X" % (language, code_page))
        if child_key != "StringFileInfo":
            continue
        for table_key, _, _, strings, _ in tables:
            out("string-table", table_key.upper())
            for name, text, _, _, _ in strings:
                out(name, text.decode("utf-16-le").rstrip("\0"))


def main(files):
    status = 0
    for path in files:
        def out(key, value):
            print("%s\t%s\t%s" % (path, key, value))
        try:
            with open(path, "rb") as f:
                pe = PeFile(f.read())
        except (OSError, ValueError, struct.error) as e:
            out("error", e)
            status = 1
            continue
        out("subsystem", SUBSYSTEMS.get(pe.subsystem, str(pe.subsystem)))
        try:
            resources = pe.resources()
            versions = [v for (t, _), v in sorted(resources.items()) if t == RT_VERSION]
            if versions:
                read_version(versions[0], out)
            groups = [v for (t, _), v in sorted(resources.items()) if t == RT_GROUP_ICON]
            if groups:
                count, = struct.unpack_from("<H", groups[0], 4)
                sizes = [groups[0][6 + 14 * i] or 256 for i in range(count)]
                out("icons", " ".join(str(s) for s in sorted(sizes)))
        except (ValueError, struct.error, UnicodeDecodeError) as e:
            out("error", e)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
