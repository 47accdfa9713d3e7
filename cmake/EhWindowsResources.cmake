# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT

# The Windows resources of the programs and DLLs we build: a version
# resource on each, from the project's one version, with the Qt major in
# its description, and the icon on the programs a user starts.
#
#   eh_windows_resources(<target> DESCRIPTION <text> [ICON])
#
# The .rc file is cmake/windows/VersionInfo.rc.in filled in by configure_file,
# then given the target's file name. ICON embeds EH_WINDOWS_ICON, the .ico
# that tools/icongen renders at build time (target eh_windows_icon). Does
# nothing on other systems.
if(WIN32)
    enable_language(RC)
endif()

# Where the build puts the icon; tools/icongen makes it.
set(EH_WINDOWS_ICON "${CMAKE_BINARY_DIR}/icons/ErrorHandle.ico")

function(eh_windows_resources target)
    if(NOT WIN32)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 1 ARG "ICON" "DESCRIPTION" "")
    if(NOT ARG_DESCRIPTION)
        message(FATAL_ERROR "eh_windows_resources(${target}): no DESCRIPTION")
    endif()

    set(EH_RC_TARGET "${target}")
    # The files of the two majors' packages differ in what they load; the
    # description says which (Explorer shows it).
    set(EH_RC_DESCRIPTION "${ARG_DESCRIPTION} (Qt ${EH_QT_MAJOR})")
    set(parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH}
              ${PROJECT_VERSION_TWEAK})
    list(LENGTH parts count)
    while(count LESS 4)
        list(APPEND parts 0)
        math(EXPR count "${count} + 1")
    endwhile()
    list(JOIN parts "," EH_RC_VERSION_COMMAS)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set(EH_RC_FILE_TYPE VFT_APP)
    else()
        set(EH_RC_FILE_TYPE VFT_DLL)
    endif()
    set(EH_RC_ICON "")
    if(ARG_ICON)
        set(EH_RC_ICON "1 ICON \"${EH_WINDOWS_ICON}\"\n")
    endif()

    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/windows/VersionInfo.rc.in" "${rc}.in" @ONLY)
    file(GENERATE OUTPUT "${rc}" INPUT "${rc}.in")
    target_sources(${target} PRIVATE "${rc}")
    if(ARG_ICON)
        set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${EH_WINDOWS_ICON}")
        add_dependencies(${target} eh_windows_icon)
    endif()
endfunction()
