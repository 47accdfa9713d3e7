# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT

# The licence texts an installed tree carries beside its files: ours
# (LICENSE, MIT) everywhere; on Windows, where the tree holds Qt's DLLs and
# the compiler's runtime too, those of everything it redistributes, with a
# notice that says which file is under which licence and where Qt's source
# is (cmake/packaging/THIRD-PARTY-NOTICES.txt.in).
#
#   EH_LICENSE_PAGE    all of them in one text, for the installer's page
if(WIN32)
    install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION . RENAME LICENSE.txt)
    # An MSVC build names only ours; windeployqt's DLLs and the compiler's
    # runtime are not listed here yet.
    set(EH_LICENSE_PAGE "${PROJECT_SOURCE_DIR}/LICENSE")
else()
    install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION .)
    return()
endif()
if(NOT MINGW)
    return()
endif()

# Qt's third-party code and its copyright holders, as the Debian package the
# Qt for Windows is built from lists them (scripts/windows-qt.sh).
if(EH_QT_MAJOR STREQUAL "5")
    set(EH_QT_SOURCE_PACKAGE qtbase-opensource-src)
    set(eh_qt_binary_package libqt5core5a)
else()
    set(EH_QT_SOURCE_PACKAGE qt6-base)
    set(eh_qt_binary_package libqt6core6)
endif()
set(EH_QT_COPYRIGHT_FILE "/usr/share/doc/${eh_qt_binary_package}/copyright" CACHE FILEPATH
    "The copyright file of the Debian package of the Qt the Windows packages carry")
set(EH_QT_VERSION "${${EH_QT}_VERSION}")
set(eh_source_version "")
find_program(EH_DPKG_QUERY dpkg-query)
if(EH_DPKG_QUERY)
    execute_process(COMMAND "${EH_DPKG_QUERY}" -W "-f=\${source:Version}" ${eh_qt_binary_package}
        OUTPUT_VARIABLE eh_source_version ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(EH_QT_SOURCE_VERSION "${eh_source_version}" CACHE STRING
    "The version of ${EH_QT_SOURCE_PACKAGE} the Qt the Windows packages carry is built from")
# windows-qt.sh builds the machine's Qt version. For a Qt of another
# version, or one built elsewhere, this machine's notes are not its own:
# give EH_QT_SOURCE_VERSION and EH_QT_COPYRIGHT_FILE of that one.
if(NOT EH_QT_SOURCE_VERSION MATCHES "^${EH_QT_VERSION}[+~-]" OR NOT EXISTS "${EH_QT_COPYRIGHT_FILE}")
    message(FATAL_ERROR "The Windows packages name the source of their Qt ${EH_QT_VERSION}: "
        "EH_QT_SOURCE_VERSION is '${EH_QT_SOURCE_VERSION}' (${EH_QT_SOURCE_PACKAGE}), "
        "EH_QT_COPYRIGHT_FILE '${EH_QT_COPYRIGHT_FILE}'")
endif()

string(CONCAT EH_QT_DLLS "${EH_QT}Core.dll, ${EH_QT}Gui.dll, ${EH_QT}Widgets.dll,\n    "
    "platforms/qwindows.dll, styles/qwindowsvistastyle.dll")
set(eh_licenses "${CMAKE_BINARY_DIR}/licenses")
configure_file("${PROJECT_SOURCE_DIR}/cmake/packaging/THIRD-PARTY-NOTICES.txt.in"
    "${eh_licenses}/THIRD-PARTY-NOTICES.txt" @ONLY)
configure_file("${EH_QT_COPYRIGHT_FILE}" "${eh_licenses}/qtbase-copyright.txt" COPYONLY)
install(FILES "${eh_licenses}/THIRD-PARTY-NOTICES.txt" DESTINATION .)
set(eh_texts LGPL-3.0-only.txt GPL-3.0-only.txt GCC-exception-3.1.txt winpthreads.txt)
list(TRANSFORM eh_texts PREPEND "${PROJECT_SOURCE_DIR}/LICENSES/" OUTPUT_VARIABLE eh_text_files)
install(FILES ${eh_text_files} "${eh_licenses}/qtbase-copyright.txt" DESTINATION LICENSES)

# The installer's licence page: ours, the notice, then each licence text in
# full. The copyright list of Qt's source stays a file of its own: the
# notice names it.
set(EH_LICENSE_PAGE "${eh_licenses}/license-page.txt")
set(eh_rule "\n\n======================================================================\n\n")
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" eh_page)
file(READ "${eh_licenses}/THIRD-PARTY-NOTICES.txt" eh_text)
string(APPEND eh_page "${eh_rule}${eh_text}")
foreach(text IN LISTS eh_texts)
    file(READ "${PROJECT_SOURCE_DIR}/LICENSES/${text}" eh_text)
    string(APPEND eh_page "${eh_rule}LICENSES/${text}\n\n${eh_text}")
endforeach()
file(WRITE "${EH_LICENSE_PAGE}" "${eh_page}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/LICENSE" ${eh_text_files})
