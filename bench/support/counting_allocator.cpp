// Replaces the global operator new and delete with malloc and free plus a
// counter, so a benchmark can tell how many heap allocations an operation made.
#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/support/alloc_counter.h"

namespace {
// Constant-initialised, so allocations made by other static constructors are counted too. Relaxed
// order is enough because the count guards no other memory.
std::atomic<std::uint64_t> g_allocations{0};

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for failure below and throw.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    auto a = static_cast<std::size_t>(align);
    // Zero would survive the rounding below as zero, so it becomes one full alignment unit.
    if (size == 0) size = a;
    // With a = 16, size 20 gives 35 / 16 * 16 = 32, and 32 stays 32.
    size = (size + a - 1) / a * a;  // aligned_alloc wants a multiple of the alignment
    if (void* p = std::aligned_alloc(a, size)) return p;
    throw std::bad_alloc();
}
}  // namespace

// A running total over all threads that frees never lower; AllocationScope subtracts two readings
// of it.
std::uint64_t escape::bench::AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Allocate reports failure by throwing, which would end the program if it left a noexcept
// function. The failed attempt is still counted.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }

// Memory from malloc and aligned_alloc alike goes back through free, so every form below can
// ignore its size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
