// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

// The way scripts/tsan.sh's ThreadSanitizer once died on its own: a thread's
// block of a loaded library's thread-local data that starts 16 bytes past a
// 4 KiB boundary, after a malloc chunk whose bytes read as a block header of
// older glibc with a size of -2^32. A runtime that trusts such a header
// clears the shadow of that range and aborts ("ThreadSanitizer failed to
// allocate 0xfffffffbfffff000 ... bytes"). Exits 0 when the block was laid
// there and the run went on, 1 when it could not be laid there.
//
//   tls_block LIBRARY
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using DataFunction = std::int64_t* (*)();

bool touchAfterPlantedHeader(DataFunction data)
{
    // Chunks of 16 bytes, as the block is, until one starts a 4 KiB page;
    // the thread's next one of that size follows it.
    std::vector<void*> chunks;
    std::uintptr_t* header = nullptr;
    for (int i = 0; i < 100000 && !header; ++i) {
        void* chunk = std::malloc(16);
        chunks.push_back(chunk);
        if (reinterpret_cast<std::uintptr_t>(chunk) % 4096 == 0)
            header = static_cast<std::uintptr_t*>(chunk);
    }
    if (!header)
        return false;
    header[0] = 0xffffffff00000000u; // the size such a header would give
    header[1] = reinterpret_cast<std::uintptr_t>(std::malloc(48)); // its start
    const auto block = reinterpret_cast<std::uintptr_t>(data());
    std::printf(
        "block at %#zx, after the chunk at %p\n", std::size_t(block), static_cast<void*>(header));
    const bool planted = block == reinterpret_cast<std::uintptr_t>(header) + 16;
    data()[0] = 1; // still alive: the runtime took the block as it is
    std::free(reinterpret_cast<void*>(header[1]));
    for (void* chunk : chunks)
        std::free(chunk);
    return planted;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tls_block LIBRARY\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "tls_block: %s\n", dlerror());
        return 2;
    }
    const auto data = reinterpret_cast<DataFunction>(dlsym(library, "tls_module_data"));
    if (!data) {
        std::fprintf(stderr, "tls_block: %s\n", dlerror());
        return 2;
    }
    bool planted = false;
    std::thread worker([&] { planted = touchAfterPlantedHeader(data); });
    worker.join();
    if (!planted) {
        std::fprintf(stderr, "tls_block: the block did not land after the planted chunk\n");
        return 1;
    }
    std::printf("tls_block: the run went on past the planted header\n");
    return 0;
}
