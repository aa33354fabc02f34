#pragma once
// Heap allocations made by this process, counted by the replaced global
// operator new (counting_allocator.cpp, linked into every benchmark program).
#include <cstdint>

namespace escape::bench {

// Allocations since the program started (every form of operator new).
std::uint64_t AllocationCount();

// Allocations made while the scope is open.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace escape::bench
