# Sourced by the scripts that run the Windows build under Wine.
#
#   eh_wine_prefix DIR        a Wine prefix of its own in DIR, made on first use
#   eh_wine_setenv NAME VALUE a variable of that prefix's user environment
#   eh_wine_path UNIX_PATH    prints the path as Windows programs see it
#   eh_wine_dll_path APP_DIR  WINEPATH: APP_DIR, Qt's bin (EH_WINDOWS_QT) and
#                             the folders of MinGW's runtime DLLs
#   eh_wine_bare_prefix DIR   a new prefix in DIR, made anew on every call, as
#                             a Windows machine with nothing else on it: no
#                             WINEPATH, no Qt settings, no drive Z:
#   eh_wine_c_path UNIX_PATH  prints a path under the prefix's drive_c as C:\…
#   eh_wine_ui_fonts          the machine's sans serif for Windows' UI fonts
#   eh_wine_dpi DPI           the system DPI (LogPixels: 96, 120, 144…)
#
# WINEDEBUG is quiet unless the caller set it.

export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers: nothing here needs .NET or a browser engine.
# No menu entries or file associations in the user's desktop from what a
# program installs.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}

eh_wine_prefix() {
    export WINEPREFIX=$1
    export WINEARCH=win64
    if [ ! -f "$WINEPREFIX/.eh-ready" ]; then
        rm -rf --one-file-system "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.eh-ready"
    fi
}

eh_wine_setenv() {
    wine reg add 'HKCU\Environment' /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1
    wineserver -w
}

eh_wine_path() {
    # Wine maps the Unix root to drive Z:.
    printf 'Z:%s' "${1//\//\\}"
}

eh_wine_dll_path() {
    local runtime
    runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
    export WINEPATH="$(eh_wine_path "$1");$(eh_wine_path "$EH_WINDOWS_QT/bin");$(eh_wine_path "$runtime");$(eh_wine_path /usr/x86_64-w64-mingw32/lib)"
}

eh_wine_bare_prefix() {
    unset WINEPATH
    export WINEPREFIX=$1
    export WINEARCH=win64
    rm -rf --one-file-system "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    # Drive Z: is the build machine's root, where Qt, MinGW's runtime and
    # the build are: without it only what the package brings is there.
    rm -f "$WINEPREFIX/dosdevices/z:"
}

eh_wine_c_path() {
    local rest=${1#"$WINEPREFIX/drive_c"}
    printf 'C:%s' "${rest//\//\\}"
}

# Wine has none of Windows' UI fonts; the sans serif of the machine stands
# in for them, as Segoe UI or Tahoma would on Windows.
eh_wine_ui_fonts() {
    local face
    for face in "Segoe UI" Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "MS Sans Serif"; do
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ \
            /d "DejaVu Sans" /f >/dev/null 2>&1
    done
    wineserver -w
}

# Where Windows keeps the system DPI; read by the next program started.
eh_wine_dpi() {
    local key
    for key in 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
        'HKCU\Control Panel\Desktop'; do
        wine reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    done
    wineserver -w
}
