#pragma once
// Programmer errors (a broken invariant) go through this one macro; bad data is
// logged and answered with a failure value instead.
#include <cstdio>
#include <cstdlib>

#define ESCAPE_ASSERT(cond)                                                                      \
    do {                                                                                         \
        if (!(cond)) {                                                                           \
            std::fprintf(stderr, "assertion failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                        \
        }                                                                                        \
    } while (0)
