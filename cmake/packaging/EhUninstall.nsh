; SPDX-FileCopyrightText: 2026 Quillfen
; SPDX-License-Identifier: MIT

; Included by the installer script CPack writes (CPACK_NSIS_DEFINES).
;
; CPack's uninstaller deletes the keys the installer wrote below the
; vendor's key, not the vendor's key itself, which Windows made to hold
; them. It goes too once the uninstall is done, when nothing else is under
; it; a package of the other Qt major installed beside this one keeps it.
;
;   EH_VENDOR_KEY   Software\<vendor>, below SHCTX

Function un.onUninstSuccess
  DeleteRegKey /ifempty SHCTX "${EH_VENDOR_KEY}"
FunctionEnd
