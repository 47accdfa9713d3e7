# Windows: what an installed application folder needs besides our own
# files: the MSVC runtime and the Qt DLLs with the platform plugin.
if(NOT WIN32)
    return()
endif()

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
