#pragma once

// The C library's allocator set up for a program whose workers free what the
// window made. Freed small blocks otherwise wait in quick lists that the next
// larger allocation of any thread merges all at once: after a worker let go of
// a hundred thousand playlist entries, that merge fell on the message thread
// and took 20-50 ms. Without quick lists each block is merged as it is freed,
// by the thread that frees it; the per-thread caches still serve small blocks.
// Call once, first thing in main(), before any other thread starts.
void tuneAllocatorForWorkers() noexcept;
