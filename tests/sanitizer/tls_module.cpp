// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// A library with thread-local data, loaded with dlopen as the plugin is:
// each thread's block of it comes from malloc.
#include <cstdint>

namespace {
thread_local std::int64_t t_pair[2];
}

extern "C" __attribute__((visibility("default"))) std::int64_t* tls_module_data()
{
    return t_pair;
}
