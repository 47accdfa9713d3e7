#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT
# The thread suite (tst_threads: a host's workers recording, asking for the
# service and calling in while the GUI thread shows) under ThreadSanitizer, in
# build-tsan/: the tsan workflow of CMakePresets.json. A data race in our own
# code fails the run; Qt's libraries, not built for the sanitizer, are
# suppressed (tests/sanitizer/tsan.supp, which also says why each option of
# the preset's TSAN_OPTIONS is there). tsan_tls_block checks the runtime's
# options against the way it once died on its own.
#
#   scripts/tsan.sh      (the same as `cmake --workflow --preset tsan`)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
exec cmake --workflow --preset tsan
