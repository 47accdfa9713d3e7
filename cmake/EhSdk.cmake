# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT

# The CMake package of the sdk component: find_package(ErrorHandleUIPlugin)
# in a host's project gives
#   ErrorHandleUIPlugin::interfaces   the host interfaces (header-only)
#   ErrorHandleUIPlugin::core         the core library
# and looks for the Qt major the plugin was built with, which the host must
# use too.
include(CMakePackageConfigHelpers)

install(EXPORT ErrorHandleUIPluginTargets
    NAMESPACE ErrorHandleUIPlugin::
    DESTINATION "${EH_INSTALL_CMAKE_DIR}"
    COMPONENT sdk)

configure_package_config_file(
    "${CMAKE_CURRENT_LIST_DIR}/ErrorHandleUIPluginConfig.cmake.in"
    "${CMAKE_BINARY_DIR}/sdk/ErrorHandleUIPluginConfig.cmake"
    INSTALL_DESTINATION "${EH_INSTALL_CMAKE_DIR}"
    PATH_VARS EH_INSTALL_PLUGIN_DIR)
# A plugin of another release may change what a host sees: the same major
# only.
write_basic_package_version_file(
    "${CMAKE_BINARY_DIR}/sdk/ErrorHandleUIPluginConfigVersion.cmake"
    COMPATIBILITY SameMajorVersion)
install(FILES
    "${CMAKE_BINARY_DIR}/sdk/ErrorHandleUIPluginConfig.cmake"
    "${CMAKE_BINARY_DIR}/sdk/ErrorHandleUIPluginConfigVersion.cmake"
    DESTINATION "${EH_INSTALL_CMAKE_DIR}"
    COMPONENT sdk)
