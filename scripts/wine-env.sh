# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT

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
#   eh_wine_desktop           the prefix's desktop process, started now and
#                             kept until the prefix's server ends
#   eh_xvfb_start [ARGS...]   an X server of its own (Xvfb, 1280x1024x24, no
#                             TCP, ARGS added) on the display it picked
#                             itself; exports DISPLAY; stopped when the
#                             script exits, also on failure (an EXIT trap set
#                             before is kept and runs first)
#   eh_xvfb_stop              stops that server now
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

# The X server binds its display itself and writes the number it got to
# -displayfd once it accepts clients: two runs starting at the same moment
# never pick the same one, as a guess from the servers' lock files would.
eh_xvfb_start() {
    local dir display=""
    if [ -n "${EH_XVFB_PID:-}" ]; then
        echo "eh_xvfb_start: this script's X server is running already ($DISPLAY)" >&2
        return 1
    fi
    dir=$(mktemp -d)
    mkfifo "$dir/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "$@" \
        3>"$dir/display" </dev/null >"$dir/log" 2>&1 &
    EH_XVFB_PID=$!
    # EOF when the server ends without a display.
    read -r -t 30 display <"$dir/display" || true
    if [ -z "$display" ] || ! kill -0 "$EH_XVFB_PID" 2>/dev/null; then
        echo "eh_xvfb_start: Xvfb did not start:" >&2
        sed 's/^/    /' "$dir/log" >&2
        kill "$EH_XVFB_PID" 2>/dev/null || true
        rm -rf "$dir"
        unset EH_XVFB_PID
        return 1
    fi
    rm -rf "$dir"
    export DISPLAY=:$display
    # After the caller's own EXIT trap, which stays and sees the exit status.
    local previous
    previous=$(trap -p EXIT)
    eval "set -- ${previous:-x x '' x}"
    # shellcheck disable=SC2064
    trap "$3
eh_xvfb_stop" EXIT
}

eh_xvfb_stop() {
    [ -n "${EH_XVFB_PID:-}" ] || return 0
    kill "$EH_XVFB_PID" 2>/dev/null || true
    wait "$EH_XVFB_PID" 2>/dev/null || true
    unset EH_XVFB_PID
}

# Left to itself, the desktop process (explorer.exe /desktop) is started by
# the first program that makes a window, with that program's standard
# handles, which a reader of its output then waits on; and it ends when the
# last window of the moment closes, so that a program making its first
# window just then finds no desktop ("CreateWindow() ... failed"). Started
# here, it serves every program until the server ends.
eh_wine_desktop() {
    local pid
    wine explorer.exe /desktop </dev/null >/dev/null 2>&1 &
    for _ in $(seq 1 100); do
        for pid in $(pgrep -f 'explorer\.exe /desktop'); do
            if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
                return 0
            fi
        done
        sleep 0.1
    done
    echo "eh_wine_desktop: no desktop process came up in $WINEPREFIX" >&2
    return 1
}
