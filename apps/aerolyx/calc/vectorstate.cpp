#include "apps/aerolyx/calc/vectorstate.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace aerolyx {

#if defined(__x86_64__) || defined(__i386__)

namespace {
// Compiled for the processors that have the instruction, and asked for only
// on those: it is never inlined into the baseline code around it.
__attribute__((target("avx"))) void Zero_Upper()
{
    _mm256_zeroupper();
}
} // namespace

void Clear_Upper_Vector_State()
{
    if (__builtin_cpu_supports("avx"))
        Zero_Upper();
}

#else

void Clear_Upper_Vector_State() {}

#endif

} // namespace aerolyx
