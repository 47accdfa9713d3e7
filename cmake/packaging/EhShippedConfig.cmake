# CPack, before it packs the staged tree: the packages carry the shipped
# Config.xml. The one `cmake --install` wrote names NetTriage in the staging
# folder, a path of the build machine.
if(CPACK_TEMPORARY_INSTALL_DIRECTORY)
    set(eh_stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
else()
    set(eh_stage "${CPACK_TEMPORARY_DIRECTORY}")
endif()
if(NOT EXISTS "${eh_stage}/${CPACK_EH_CONFIG_FILE}")
    message(FATAL_ERROR "CPack staged no ${CPACK_EH_CONFIG_FILE} in ${eh_stage}")
endif()
file(COPY_FILE "${CPACK_EH_SHIPPED_CONFIG}" "${eh_stage}/${CPACK_EH_CONFIG_FILE}")
