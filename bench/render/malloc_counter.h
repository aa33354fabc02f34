#pragma once
// Every heap allocation of the process, C's included: malloc and its kin are
// replaced in this program (malloc_counter.cpp), so what SDL, FreeType or
// libpng allocate inside their own calls is counted too. Together with the
// operator new counter (C++ allocations: ours) it splits a count into ours
// and the C libraries'.
#include <cstdint>

namespace escape::bench {

// malloc, calloc, realloc (of a new block), aligned forms, since the program started.
std::uint64_t MallocCount();

// While on, every allocation writes its call stack to standard error (for
// finding what allocates in a frame that should not).
void TraceAllocations(bool on);

}  // namespace escape::bench
