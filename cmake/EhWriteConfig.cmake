# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT

# Writes the installed Config.xml; run by `cmake --install`, when the prefix
# is known. In: EH_CONFIG_TEMPLATE, EH_CONFIG_OUTPUT, EH_TOOL_PATH,
# EH_TARGET_WIN32 (the build is for Windows).
include("${CMAKE_CURRENT_LIST_DIR}/EhXml.cmake")

if(CMAKE_HOST_WIN32)
    # The form Windows users read and the shipped file uses.
    file(TO_NATIVE_PATH "${EH_TOOL_PATH}" EH_TOOL_PATH)
elseif(EH_TARGET_WIN32)
    # A Windows build installed on Linux runs under Wine, which maps the
    # Unix root to drive Z:.
    string(REPLACE "/" "\\" EH_TOOL_PATH "Z:${EH_TOOL_PATH}")
endif()
eh_xml_escape(EH_NETTRIAGE_PATH "${EH_TOOL_PATH}")
configure_file("${EH_CONFIG_TEMPLATE}" "${EH_CONFIG_OUTPUT}" @ONLY)
message(STATUS "Written: ${EH_CONFIG_OUTPUT}")
