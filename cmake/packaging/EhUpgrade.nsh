; SPDX-FileCopyrightText: 2026 Quillfen
; SPDX-License-Identifier: MIT

; Included by the installer script CPack writes (CPACK_NSIS_DEFINES).
;
; An upgrade in place. A copy of the package installed before, of any version,
; is uninstalled first by its own uninstaller, wherever it is: none of its
; files are left that this version does not ship, there is one Add/Remove
; Programs entry, and the Config.xml this installer writes is the only one.
; CPack's own CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL runs the old
; uninstaller in place too, but nothing removes that uninstaller and its
; folder afterwards, so a copy in another folder would stay behind.
;
;   EH_UNINSTALL_KEY   the Add/Remove Programs key, below SHCTX
;   EH_LOCATION_KEY    the key whose default value is the installed folder

!include "FileFunc.nsh"

; In the install section, before the files: SHCTX is the context of this
; install (all users for an administrator), as it was for the earlier one.
!macro EhRemoveInstalledCopy
  Push $0
  Push $1
  ReadRegStr $0 SHCTX "${EH_UNINSTALL_KEY}" "UninstallString"
  ReadRegStr $1 SHCTX "${EH_LOCATION_KEY}" ""
  StrCmp $0 "" eh_no_installed_copy
  StrCmp $1 "" eh_no_installed_copy
  IfFileExists "$1\Uninstall.exe" 0 eh_no_installed_copy
    DetailPrint "Removing the installed copy in $1"
    ClearErrors
    ; _?= runs it in place and waits for it; it cannot delete itself then.
    ExecWait '"$1\Uninstall.exe" /S _?=$1'
    IfErrors 0 +2
      Abort "Cannot remove the copy installed in $1"
    Delete "$1\Uninstall.exe"
    RMDir "$1"
  eh_no_installed_copy:
  Pop $1
  Pop $0
!macroend

; After the files: the size Add/Remove Programs shows, in KiB.
!macro EhWriteEstimatedSize
  Push $0
  Push $1
  Push $2
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${EH_UNINSTALL_KEY}" "EstimatedSize" "$0"
  Pop $2
  Pop $1
  Pop $0
!macroend
