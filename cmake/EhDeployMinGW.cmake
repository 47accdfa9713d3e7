# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT

# Run by `cmake --install` of a MinGW-w64 build, after every other rule: copies
# into the application folder each DLL that the installed binaries import,
# directly or through each other, and that is not part of Windows, as their
# import tables name them. The deployed Qt plugins are walked as well.
#
# In: EH_DEPLOY_EXECUTABLES, EH_DEPLOY_LIBRARIES, EH_DEPLOY_MODULES (relative
# to the prefix), EH_DEPLOY_DIRECTORIES (where the DLLs are found: Qt's bin,
# MinGW's runtime), EH_DEPLOY_LOOKUP_DIR (a scratch folder of the build),
# EH_SYSTEM_DLLS (cmake/windows-system-dlls.txt),
# EH_OBJDUMP, EH_STRIP.
set(eh_app "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
get_filename_component(eh_app_real "${eh_app}" REALPATH)

set(eh_args)
foreach(kind EXECUTABLES LIBRARIES MODULES)
    set(eh_files)
    foreach(file IN LISTS EH_DEPLOY_${kind})
        if(NOT EXISTS "${eh_app}/${file}")
            message(FATAL_ERROR "deploy: ${eh_app}/${file} was not installed")
        endif()
        list(APPEND eh_files "${eh_app}/${file}")
    endforeach()
    list(APPEND eh_args ${kind} ${eh_files})
endforeach()

file(STRINGS "${EH_SYSTEM_DLLS}" eh_system_lines REGEX "^[^#]")
set(eh_system)
foreach(line IN LISTS eh_system_lines)
    list(APPEND eh_system "^(${line})$")
endforeach()

# CMake looks a dependency up by its lower-case name, which a case-sensitive
# build host does not find for Qt5Core.dll: the DLLs of the source folders
# are looked up through lower-case links to them.
set(eh_twice)
string(RANDOM LENGTH 8 eh_random)
set(eh_lookup "${EH_DEPLOY_LOOKUP_DIR}.${eh_random}")
file(REMOVE_RECURSE "${eh_lookup}")
file(MAKE_DIRECTORY "${eh_lookup}")
foreach(dir IN LISTS EH_DEPLOY_DIRECTORIES)
    file(GLOB eh_dlls "${dir}/*.dll" "${dir}/*.DLL")
    foreach(dll IN LISTS eh_dlls)
        get_filename_component(eh_name "${dll}" NAME)
        string(TOLOWER "${eh_name}" eh_lower)
        get_filename_component(eh_real "${dll}" REALPATH)
        if(NOT EXISTS "${eh_lookup}/${eh_lower}")
            file(CREATE_LINK "${eh_real}" "${eh_lookup}/${eh_lower}" SYMBOLIC)
        else()
            # Which of two the program would get is not ours to guess; it
            # matters only when something imports it.
            get_filename_component(eh_first "${eh_lookup}/${eh_lower}" REALPATH)
            if(NOT eh_first STREQUAL eh_real)
                list(APPEND eh_twice "${eh_lower}")
                set(eh_twice_${eh_lower} "${eh_first}, ${eh_real}")
            endif()
        endif()
    endforeach()
endforeach()

# Read the PE files with MinGW's objdump, on any build host.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM "windows+pe")
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL "objdump")
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${EH_OBJDUMP}")
file(GET_RUNTIME_DEPENDENCIES
    ${eh_args}
    # The application folder last: core.dll is found there, a DLL of Qt or
    # MinGW at its source even when an older copy was installed before.
    DIRECTORIES "${eh_lookup}" "${eh_app}"
    PRE_EXCLUDE_REGEXES ${eh_system}
    RESOLVED_DEPENDENCIES_VAR eh_resolved
    UNRESOLVED_DEPENDENCIES_VAR eh_unresolved
    CONFLICTING_DEPENDENCIES_PREFIX eh_conflict)

if(eh_unresolved)
    list(JOIN eh_unresolved ", " eh_names)
    message(FATAL_ERROR "deploy: imported, not part of Windows and found nowhere: ${eh_names}")
endif()
foreach(name IN LISTS eh_conflict_FILENAMES)
    list(JOIN eh_conflict_${name} ", " eh_where)
    message(FATAL_ERROR "deploy: ${name} is found in more than one place: ${eh_where}")
endforeach()
foreach(dll IN LISTS eh_resolved)
    get_filename_component(eh_name "${dll}" NAME)
    # list(FIND): an install script runs without the project's policies.
    list(FIND eh_twice "${eh_name}" eh_index)
    if(NOT eh_index EQUAL -1)
        message(FATAL_ERROR "deploy: ${eh_name} is found in more than one place: ${eh_twice_${eh_name}}")
    endif()
endforeach()

foreach(dll IN LISTS eh_resolved)
    get_filename_component(eh_dir "${dll}" DIRECTORY)
    get_filename_component(eh_dir_real "${eh_dir}" REALPATH)
    if(eh_dir_real STREQUAL eh_app_real)
        continue()
    endif()
    # The file keeps its own name (Qt5Core.dll), which Windows matches
    # whatever case the import table has.
    get_filename_component(eh_real "${dll}" REALPATH)
    get_filename_component(eh_name "${eh_real}" NAME)
    file(INSTALL "${eh_real}" DESTINATION "${CMAKE_INSTALL_PREFIX}" TYPE PROGRAM
         RENAME "${eh_name}")
    # Debian's MinGW runtime keeps its debugging sections (libstdc++-6.dll:
    # 23 MB); the copy is stripped of them, never the source.
    if(EH_STRIP)
        execute_process(COMMAND "${EH_STRIP}" --strip-debug "${eh_app}/${eh_name}"
                        RESULT_VARIABLE eh_strip_result)
        if(NOT eh_strip_result EQUAL 0)
            message(FATAL_ERROR "deploy: ${EH_STRIP} failed on ${eh_app}/${eh_name}")
        endif()
    endif()
endforeach()
file(REMOVE_RECURSE "${eh_lookup}")
