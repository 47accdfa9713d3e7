# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT

# The Windows packages, made by CPack in the build folder:
#   cpack -G NSIS   ErrorHandleUIPlugin-<version>-qt<major>-win64.exe, the installer
#   cpack -G ZIP    ErrorHandleUIPlugin-<version>-qt<major>-win64.zip, the same
#                   tree for integrators who ship the plugin in their own installer
# Both hold what `cmake --install` puts into the application folder, the
# licence texts among it (EhLicenses.cmake). The installer carries the
# shipped Config.xml (data/Config.xml) and writes the real one when it knows
# the folder (packaging/EhConfigXml.nsh); the ZIP carries none, and its demo
# host names the NetTriage beside it at its first start
# (packaging/EhShippedConfig.cmake). The ZIP also carries the sdk component
# (include/, lib/) that an integrator builds against; users of the
# installer have no use for it.
#
# A host loads only a plugin built for its own Qt major, so each major has
# packages of its own, with the major in every name a user or an integrator
# sees: the files, the ZIP's folder, the Add/Remove Programs entry and the
# Start-menu entry. The Qt 5 installer keeps the folder and registry key of
# the first packages, which were Qt 5 only, so that it replaces one of them;
# the Qt 6 one has its own and installs beside it.
set(EH_PACKAGE_QT "Qt ${EH_QT_MAJOR}")
if(EH_QT_MAJOR STREQUAL "5")
    set(EH_PACKAGE_ID "${PROJECT_NAME}")
else()
    set(EH_PACKAGE_ID "${PROJECT_NAME}-Qt${EH_QT_MAJOR}")
endif()

set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${EH_VENDOR}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "The error-report plugin of the dial-up connection manager for ${EH_PACKAGE_QT} hosts, with a demo host")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-qt${EH_QT_MAJOR}-${CPACK_SYSTEM_NAME}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${EH_PACKAGE_ID}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${EH_PACKAGE_ID}")
set(CPACK_GENERATOR "NSIS;ZIP")
set(CPACK_STRIP_FILES ON)
# Values reach the NSIS script as written here ($PROGRAMFILES64, backslashes).
set(CPACK_VERBATIM_VARIABLES ON)

set(CPACK_EH_SHIPPED_CONFIG "${PROJECT_SOURCE_DIR}/data/Config.xml")
set(CPACK_EH_CONFIG_FILE "${EH_INSTALL_PLUGIN_DIR}/Config.xml")
set(CPACK_EH_BUILD_DIR "${CMAKE_BINARY_DIR}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/packaging/EhGeneratorComponents.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/packaging/EhShippedConfig.cmake")

# The installer. 64-bit: the programs are, and so is $PROGRAMFILES64 then.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "${PROJECT_NAME} ${PROJECT_VERSION} (${EH_PACKAGE_QT})")
set(CPACK_NSIS_DISPLAY_NAME "${PROJECT_NAME} ${PROJECT_VERSION} (${EH_PACKAGE_QT})")
# The licence page shows every licence of what the installer carries; the
# same texts are installed beside the files.
set(CPACK_RESOURCE_FILE_LICENSE "${EH_LICENSE_PAGE}")
# The icon the programs carry, on the installer and the uninstaller too.
set(CPACK_NSIS_MUI_ICON "${EH_WINDOWS_ICON}")
set(CPACK_NSIS_MUI_UNIICON "${EH_WINDOWS_ICON}")
# The Start-menu entry names its icon (the demo host's own); Add/Remove
# Programs shows the same one.
set(EH_START_MENU_ENTRY "ErrorHandle Demo Host (${EH_PACKAGE_QT})")
set(CPACK_NSIS_CREATE_ICONS_EXTRA
"  CreateShortCut \"$SMPROGRAMS\\$STARTMENU_FOLDER\\${EH_START_MENU_ENTRY}.lnk\" \"$INSTDIR\\ErrorHandleDemoHost.exe\" \"\" \"$INSTDIR\\ErrorHandleDemoHost.exe\" 0")
set(CPACK_NSIS_DELETE_ICONS_EXTRA
"  Delete \"$SMPROGRAMS\\$MUI_TEMP\\${EH_START_MENU_ENTRY}.lnk\"")
set(CPACK_NSIS_INSTALLED_ICON_NAME "ErrorHandleDemoHost.exe")
string(REPLACE "/" "\\" eh_config_file "${CPACK_EH_CONFIG_FILE}")
# The version resource of the installer, which the uninstaller it writes
# carries too: the project's version, in four numbers where Windows wants
# them, and the Qt major the package is for. And our line at the foot of
# its pages, in place of NSIS's own (CPACK_NSIS_BRANDING_TEXT always trims
# it, which makensis allows only on Windows).
set(eh_version_parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH}
    ${PROJECT_VERSION_TWEAK} 0 0 0 0)
list(SUBLIST eh_version_parts 0 4 eh_version_parts)
list(JOIN eh_version_parts "." eh_version4)
set(EH_INSTALLER_DESCRIPTION "${PROJECT_NAME} ${PROJECT_VERSION} for ${EH_PACKAGE_QT} hosts: setup and uninstall")
set(CPACK_NSIS_DEFINES
"  Target amd64-unicode
  VIProductVersion \"${eh_version4}\"
  VIFileVersion \"${eh_version4}\"
  VIAddVersionKey /LANG=1033 \"ProductName\" \"${PROJECT_NAME}\"
  VIAddVersionKey /LANG=1033 \"ProductVersion\" \"${PROJECT_VERSION}\"
  VIAddVersionKey /LANG=1033 \"FileVersion\" \"${PROJECT_VERSION}\"
  VIAddVersionKey /LANG=1033 \"FileDescription\" \"${EH_INSTALLER_DESCRIPTION}\"
  VIAddVersionKey /LANG=1033 \"CompanyName\" \"${EH_VENDOR}\"
  VIAddVersionKey /LANG=1033 \"LegalCopyright\" \"${EH_COPYRIGHT}\"
  BrandingText \"${EH_VENDOR} ${PROJECT_NAME} ${PROJECT_VERSION} for ${EH_PACKAGE_QT}\"
  !define EH_CONFIG_XML \"${eh_config_file}\"
  !define EH_TOOL_EXE \"NetTriage.exe\"
  !define EH_UNINSTALL_KEY \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\"
  !define EH_VENDOR_KEY \"Software\\${CPACK_PACKAGE_VENDOR}\"
  !define EH_LOCATION_KEY \"Software\\${CPACK_PACKAGE_VENDOR}\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\"
  !include \"${CMAKE_CURRENT_LIST_DIR}/packaging/EhConfigXml.nsh\"
  !include \"${CMAKE_CURRENT_LIST_DIR}/packaging/EhUpgrade.nsh\"
  !include \"${CMAKE_CURRENT_LIST_DIR}/packaging/EhUninstall.nsh\"")
# An upgrade first removes the copy installed before (packaging/EhUpgrade.nsh).
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "  !insertmacro EhRemoveInstalledCopy")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "  !insertmacro EhWriteConfigXml
  !insertmacro EhWriteEstimatedSize")

include(CPack)
