# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT

# Windows: what an installed application folder needs besides our own
# files, so that it runs on a machine with nothing else on it: the Qt DLLs,
# the platform and style plugins and the compiler's runtime.
if(NOT WIN32)
    return()
endif()

if(MSVC)
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION .)
    include(InstallRequiredSystemLibraries)

    find_program(EH_WINDEPLOYQT windeployqt HINTS "${EH_QT_BIN_DIR}")
    if(NOT EH_WINDEPLOYQT)
        message(STATUS "windeployqt not found: an installed tree needs Qt's bin folder on PATH")
        return()
    endif()

    # Runs after every other install rule (this file is included last), on the
    # installed binaries; the plugin's Qt DLLs go beside the programs too, since
    # that is where the Windows loader looks.
    install(CODE "
        execute_process(
            COMMAND \"${EH_WINDEPLOYQT}\" --no-compiler-runtime --no-translations
                    --dir \"\${CMAKE_INSTALL_PREFIX}\"
                    \"\${CMAKE_INSTALL_PREFIX}/ErrorHandleDemoHost.exe\"
                    \"\${CMAKE_INSTALL_PREFIX}/NetTriage.exe\"
                    \"\${CMAKE_INSTALL_PREFIX}/${EH_INSTALL_PLUGIN_DIR}/ErrorHandleUIPlugin.dll\"
            RESULT_VARIABLE eh_windeployqt_result)
        if(NOT eh_windeployqt_result EQUAL 0)
            message(FATAL_ERROR \"windeployqt failed: \${eh_windeployqt_result}\")
        endif()
    ")
    return()
endif()

# MinGW-w64 (the cross build of the windows-mingw preset). Qt's plugins that
# a desktop program loads: the windows platform, without which nothing
# starts, and the style Qt picks on Windows Vista and later.
set(EH_DEPLOY_MODULES)
foreach(plugin QWindowsIntegrationPlugin QWindowsVistaStylePlugin)
    if(NOT TARGET ${EH_QT}::${plugin})
        message(FATAL_ERROR "The Qt in ${EH_QT_BIN_DIR}/.. has no ${plugin}")
    endif()
    get_target_property(location ${EH_QT}::${plugin} IMPORTED_LOCATION_RELEASE)
    if(NOT location)
        get_target_property(location ${EH_QT}::${plugin} IMPORTED_LOCATION)
    endif()
    get_target_property(type ${EH_QT}::${plugin} QT_PLUGIN_TYPE)
    get_filename_component(name "${location}" NAME)
    install(FILES "${location}" DESTINATION "${type}")
    list(APPEND EH_DEPLOY_MODULES "${type}/${name}")
endforeach()

# Without it Qt takes the folder above the one that holds Qt5Core.dll as its
# prefix and looks for plugins in its plugins\ folder: outside the tree.
# Only installed: the build folder is an application folder too, whose
# programs find Qt's plugins where Qt is.
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/deploy/qt.conf" "[Paths]\nPrefix = .\nPlugins = .\n")
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/deploy/qt.conf" DESTINATION .)

# Where the DLLs come from: Qt's bin, and MinGW's runtime beside the
# compiler's libstdc++ and in the target's lib folder (libwinpthread).
execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE EH_MINGW_STDCXX OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(EH_MINGW_RUNTIME_DIR "${EH_MINGW_STDCXX}" DIRECTORY)
execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libwinpthread-1.dll
                OUTPUT_VARIABLE EH_MINGW_WINPTHREAD OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(EH_MINGW_WINPTHREAD_DIR "${EH_MINGW_WINPTHREAD}" DIRECTORY)
if(NOT EXISTS "${EH_MINGW_STDCXX}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where libstdc++-6.dll is")
endif()

string(REGEX REPLACE "g\\+\\+(-posix)?$" "" EH_MINGW_PREFIX "${CMAKE_CXX_COMPILER}")
find_program(EH_MINGW_OBJDUMP NAMES "${EH_MINGW_PREFIX}objdump" x86_64-w64-mingw32-objdump)
find_program(EH_MINGW_STRIP NAMES "${EH_MINGW_PREFIX}strip" x86_64-w64-mingw32-strip)
if(NOT EH_MINGW_OBJDUMP)
    message(FATAL_ERROR "No objdump for PE files (x86_64-w64-mingw32-objdump, binutils-mingw-w64-x86-64)")
endif()

install(CODE "
    set(EH_DEPLOY_EXECUTABLES \"ErrorHandleDemoHost.exe;NetTriage.exe\")
    set(EH_DEPLOY_LIBRARIES \"core.dll\")
    set(EH_DEPLOY_MODULES \"${EH_INSTALL_PLUGIN_DIR}/ErrorHandleUIPlugin.dll;${EH_DEPLOY_MODULES}\")
    set(EH_DEPLOY_DIRECTORIES \"${EH_QT_BIN_DIR};${EH_MINGW_RUNTIME_DIR};${EH_MINGW_WINPTHREAD_DIR}\")
    set(EH_DEPLOY_LOOKUP_DIR \"${CMAKE_BINARY_DIR}/deploy-lookup\")
    set(EH_SYSTEM_DLLS \"${CMAKE_CURRENT_LIST_DIR}/windows-system-dlls.txt\")
    set(EH_OBJDUMP \"${EH_MINGW_OBJDUMP}\")
    set(EH_STRIP \"${EH_MINGW_STRIP}\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/EhDeployMinGW.cmake\")
")
