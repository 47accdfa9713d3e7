# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT

# eh_xml_escape(<out> <text>): <text> made safe as XML character data or an
# attribute value. Used where the build writes a path into Config.xml, so an
# install prefix holding "&" or "<" still gives a well-formed file.
function(eh_xml_escape out text)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    string(REPLACE "\"" "&quot;" text "${text}")
    string(REPLACE "'" "&apos;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
