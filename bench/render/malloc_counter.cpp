// Replaces the C allocation functions with glibc's own plus a counter. The
// program's definitions take precedence over the C library's for every
// caller, shared libraries included.
#include "bench/render/malloc_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

#include <execinfo.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<std::uint64_t> g_mallocs{0};
std::atomic<bool> g_trace{false};
thread_local bool t_tracing = false;

void Count() {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    if (!g_trace.load(std::memory_order_relaxed) || t_tracing) return;
    t_tracing = true;
    void* frames[32];
    int n = backtrace(frames, 32);
    static const char kLine[] = "--- allocation\n";
    (void)!write(2, kLine, sizeof kLine - 1);
    backtrace_symbols_fd(frames, n, 2);
    t_tracing = false;
}
}  // namespace

std::uint64_t escape::bench::MallocCount() { return g_mallocs.load(std::memory_order_relaxed); }

void escape::bench::TraceAllocations(bool on) {
    if (on) {
        // The first call loads the unwinder, which allocates: done before tracing starts.
        void* frames[2];
        backtrace(frames, 2);
    }
    g_trace.store(on, std::memory_order_relaxed);
}

extern "C" {

void* malloc(size_t size) {
    Count();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size) {
    // Growing a block in place is no allocation a frame should make either.
    Count();
    return __libc_realloc(p, size);
}

void free(void* p) { __libc_free(p); }

void* memalign(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p && size) return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"
