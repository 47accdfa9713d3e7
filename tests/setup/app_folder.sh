#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# A configuration's folder of a multi-config build (as Visual Studio's lay it
# out) is a whole application folder: the programs, core, the plugin with its
# data files and a Config.xml that names this folder's tool; and the demo host
# runs from it as a user starts it, from elsewhere and without the test
# environment's plugin path.
#
#   tests/setup/app_folder.sh APP_DIR
set -euo pipefail

app=$1
missing=0
for file in ErrorHandleDemoHost NetTriage libcore.so \
    plugins/ErrorHandleUIPlugin/libErrorHandleUIPlugin.so \
    plugins/ErrorHandleUIPlugin/Config.xml plugins/ErrorHandleUIPlugin/warning.png \
    plugins/ErrorHandleUIPlugin/translations/ErrorHandleUIPlugin_en.qm; do
    if [[ ! -f "$app/$file" ]]; then
        echo "app_folder: $app/$file is missing" >&2
        missing=1
    fi
done
if ! grep -qF "<NetTriagePath>$app/NetTriage</NetTriagePath>" \
    "$app/plugins/ErrorHandleUIPlugin/Config.xml"; then
    echo "app_folder: $app/plugins/ErrorHandleUIPlugin/Config.xml does not name $app/NetTriage" >&2
    missing=1
fi
((missing == 0))

(cd / && env -u CORE_PLUGIN_LIBRARY_PATH QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='*.debug=false' \
    "$app/ErrorHandleDemoHost" --press cancel 691 2>/dev/null)
echo "app_folder: the demo host runs from $app"
