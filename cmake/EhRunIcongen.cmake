# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT

# Runs icongen at build time (tools/icongen): -DPROGRAM=... -DOUTPUT=...
# -DQT_BIN_DIR=... . A program built for Windows finds Qt's DLLs along PATH;
# the build machine's own (a cross build's) needs nothing.
if(CMAKE_HOST_WIN32)
    set(ENV{PATH} "${QT_BIN_DIR};$ENV{PATH}")
endif()
execute_process(COMMAND "${PROGRAM}" "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "icongen ${OUTPUT}: ${status}")
endif()
