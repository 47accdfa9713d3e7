# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT

# Cross build for 64-bit Windows with Debian's MinGW-w64 (the -posix thread
# model, which std::thread and Qt's own build use), run under Wine.
#
#   EH_WINDOWS_QT   the Qt for Windows prefix (scripts/windows-qt.sh prints it)
#
# Qt 5's host programs (moc, rcc, uic) come from that prefix's bin/. A Qt 6
# prefix has none: Qt 6 takes them, and its Linguist package, from the
# machine's own Qt 6 of the same version (QT_HOST_PATH). lrelease is the
# machine's own either way: a .qm file is the same on every system.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(EH_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${EH_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${EH_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${EH_MINGW_TRIPLE}-windres)

if(NOT EH_WINDOWS_QT AND DEFINED ENV{EH_WINDOWS_QT})
    set(EH_WINDOWS_QT "$ENV{EH_WINDOWS_QT}")
endif()
if(NOT EH_WINDOWS_QT)
    message(FATAL_ERROR "EH_WINDOWS_QT names no Qt for Windows (scripts/windows-qt.sh prints one)")
endif()
# try_compile projects see the toolchain file again, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES EH_WINDOWS_QT)

# A user's own prefixes (an unpacked ZIP given as CMAKE_PREFIX_PATH, on the
# command line or in the environment) come first and are find roots of their
# own: under the Qt's root alone they would be looked for inside it. Made
# once per scope: a second read must not take the Qt's prefix for the user's.
if(NOT DEFINED EH_USER_PREFIX_PATH)
    set(EH_USER_PREFIX_PATH ${CMAKE_PREFIX_PATH})
    if(DEFINED ENV{CMAKE_PREFIX_PATH})
        string(REPLACE ":" ";" _eh_env_prefixes "$ENV{CMAKE_PREFIX_PATH}")
        list(APPEND EH_USER_PREFIX_PATH ${_eh_env_prefixes})
    endif()
    list(REMOVE_ITEM EH_USER_PREFIX_PATH "${EH_WINDOWS_QT}")
    list(REMOVE_DUPLICATES EH_USER_PREFIX_PATH)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${EH_MINGW_TRIPLE} "${EH_WINDOWS_QT}" ${EH_USER_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_PREFIX_PATH ${EH_USER_PREFIX_PATH} "${EH_WINDOWS_QT}")

if(EXISTS "${EH_WINDOWS_QT}/lib/cmake/Qt6/Qt6Config.cmake")
    if(NOT QT_HOST_PATH)
        set(QT_HOST_PATH /usr)
    endif()
    if(NOT QT_HOST_PATH_CMAKE_DIR)
        set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
    endif()
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QT_HOST_PATH QT_HOST_PATH_CMAKE_DIR)
elseif(NOT Qt5LinguistTools_DIR)
    # Linguist's CMake package of the machine's Qt 5, outside the find root.
    set(Qt5LinguistTools_DIR /usr/lib/x86_64-linux-gnu/cmake/Qt5LinguistTools)
endif()

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
