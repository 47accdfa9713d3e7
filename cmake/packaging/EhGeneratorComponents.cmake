# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT

# Read by cpack once per generator: the installer takes the application
# folder alone (the components without a name of their own), the ZIP
# everything, the sdk component with it.
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_EH_BUILD_DIR};${CPACK_PACKAGE_NAME};Unspecified;/")
endif()
