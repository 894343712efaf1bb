/*
 * Turns off malloc's fastbins under glibc; elsewhere it does nothing.
 */
#include "platform/AllocatorTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void tuneAllocatorForWorkers() noexcept
{
#if defined(__GLIBC__)
    mallopt (M_MXFAST, 0);
#endif
}
