; SPDX-FileCopyrightText: 2026 Quillfen
; SPDX-License-Identifier: MIT

; Included by the installer script CPack writes (CPACK_NSIS_DEFINES).
;
; Config.xml names the installed diagnostic tool; only the installer knows the
; folder. FileWrite writes the ANSI code page, which cannot hold every letter
; of a folder name: the file is UTF-16 with a byte order mark, declared so.
; The uninstaller deletes it with the files of the package, whose shipped
; Config.xml it replaces.
;
;   EH_CONFIG_XML  the file, relative to $INSTDIR
;   EH_TOOL_EXE    the tool, relative to $INSTDIR

; $0 in, $0 out: the text as XML character data.
Function EhXmlEscape
  Push $1
  Push $2
  Push $3
  StrCpy $1 ""
  StrCpy $2 0
  next_char:
    StrCpy $3 $0 1 $2
    StrCmp $3 "" escaped
    IntOp $2 $2 + 1
    StrCmp $3 "&" 0 +3
      StrCpy $1 "$1&amp;"
      Goto next_char
    StrCmp $3 "<" 0 +3
      StrCpy $1 "$1&lt;"
      Goto next_char
    StrCmp $3 ">" 0 +3
      StrCpy $1 "$1&gt;"
      Goto next_char
    StrCmp $3 '"' 0 +3
      StrCpy $1 "$1&quot;"
      Goto next_char
    StrCmp $3 "'" 0 +3
      StrCpy $1 "$1&apos;"
      Goto next_char
    StrCpy $1 "$1$3"
    Goto next_char
  escaped:
  StrCpy $0 $1
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

!macro EhWriteConfigXml
  Push $0
  Push $9
  StrCpy $0 "$INSTDIR\${EH_TOOL_EXE}"
  Call EhXmlEscape
  ClearErrors
  FileOpen $9 "$INSTDIR\${EH_CONFIG_XML}" w
  IfErrors 0 +2
    Abort "Cannot write $INSTDIR\${EH_CONFIG_XML}"
  FileWriteUTF16LE /BOM $9 '<?xml version="1.0" encoding="UTF-16"?>$\r$\n'
  FileWriteUTF16LE $9 '<!-- Written by the installer: the diagnostic tool it installed. -->$\r$\n'
  FileWriteUTF16LE $9 '<Config>$\r$\n    <NetTriagePath>$0</NetTriagePath>$\r$\n</Config>$\r$\n'
  FileClose $9
  Pop $9
  Pop $0
!macroend
