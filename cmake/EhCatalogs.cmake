# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT

# eh_add_catalogs(<target> DESTINATION <folder> [INSTALL_DESTINATION <folder>] TS <files>...)
#
# Compiles Qt Linguist sources with the chosen Qt major's lrelease into
# <folder> (which may hold $<CONFIG>, so that every configuration of a
# multi-config generator gets its own application folder), builds them with
# <target> (an ALL target made here) and installs them to INSTALL_DESTINATION,
# when one is given.
# Sets <target>_QM_FILES to the compiled files.
function(eh_add_catalogs target)
    cmake_parse_arguments(ARG "" "DESTINATION;INSTALL_DESTINATION" "TS" ${ARGN})
    set(qm_files)
    foreach(ts IN LISTS ARG_TS)
        get_filename_component(name "${ts}" NAME_WE)
        set(qm "${ARG_DESTINATION}/${name}.qm")
        add_custom_command(OUTPUT "${qm}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${ARG_DESTINATION}"
            COMMAND ${EH_QT}::lrelease -silent "${ts}" -qm "${qm}"
            DEPENDS "${ts}"
            VERBATIM)
        list(APPEND qm_files "${qm}")
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${qm_files})
    if(ARG_INSTALL_DESTINATION)
        install(FILES ${qm_files} DESTINATION "${ARG_INSTALL_DESTINATION}")
    endif()
    set(${target}_QM_FILES ${qm_files} PARENT_SCOPE)
endfunction()
