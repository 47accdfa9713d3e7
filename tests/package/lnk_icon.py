#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
"""Prints the icon a Windows shortcut (.lnk) names: "ICON_PATH,INDEX", or
nothing when it names none (the shell then takes the target's first icon).

    lnk_icon.py FILE.lnk
"""
import struct
import sys

HAS_TARGET_ID_LIST = 0x01
HAS_LINK_INFO = 0x02
IS_UNICODE = 0x80
# The string data that may come before the icon location, in file order.
STRINGS_BEFORE_ICON = (0x04, 0x08, 0x10, 0x20)  # name, relative path, working dir, arguments
HAS_ICON_LOCATION = 0x40


def main(path):
    with open(path, "rb") as f:
        data = f.read()
    header_size, = struct.unpack_from("<I", data, 0)
    if header_size != 0x4C:
        sys.exit("lnk_icon: %s is no shell link" % path)
    flags, = struct.unpack_from("<I", data, 0x14)
    icon_index, = struct.unpack_from("<i", data, 0x38)
    if not flags & HAS_ICON_LOCATION:
        return
    pos = header_size
    if flags & HAS_TARGET_ID_LIST:
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    if flags & HAS_LINK_INFO:
        pos += struct.unpack_from("<I", data, pos)[0]
    width = 2 if flags & IS_UNICODE else 1

    def string():
        nonlocal pos
        count, = struct.unpack_from("<H", data, pos)
        text = data[pos + 2:pos + 2 + count * width]
        pos += 2 + count * width
        return text.decode("utf-16-le" if width == 2 else "mbcs" if sys.platform == "win32" else "latin-1")

    for flag in STRINGS_BEFORE_ICON:
        if flags & flag:
            string()
    print("%s,%d" % (string().rstrip("\0"), icon_index))


if __name__ == "__main__":
    main(sys.argv[1])
