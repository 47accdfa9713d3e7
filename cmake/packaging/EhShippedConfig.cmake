# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT

# CPack, before it packs the staged tree. The Config.xml `cmake --install`
# wrote names NetTriage in the staging folder, a path of the build machine.
# The installer carries the shipped one and writes the real one when it
# knows the folder (EhConfigXml.nsh). The ZIP carries none: where it is
# unpacked is known to no one before, and its demo host names the NetTriage
# beside it at its first start (tools/DemoHost/ToolConfig.h); an
# integrator's own installer writes the file.
if(CPACK_TEMPORARY_INSTALL_DIRECTORY)
    set(eh_stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
else()
    set(eh_stage "${CPACK_TEMPORARY_DIRECTORY}")
endif()
if(NOT EXISTS "${eh_stage}/${CPACK_EH_CONFIG_FILE}")
    message(FATAL_ERROR "CPack staged no ${CPACK_EH_CONFIG_FILE} in ${eh_stage}")
endif()
if(CPACK_GENERATOR STREQUAL "ZIP")
    file(REMOVE "${eh_stage}/${CPACK_EH_CONFIG_FILE}")
else()
    file(COPY_FILE "${CPACK_EH_SHIPPED_CONFIG}" "${eh_stage}/${CPACK_EH_CONFIG_FILE}")
endif()
