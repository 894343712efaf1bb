/*
 * Checks the lock that a writer holds while it changes shared values and that the audio side only
 * tries to take, first on one thread, then with a reader thread racing 20000 writes.
 */
#include "engine/HandOverLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST (HandOverLock, AudioSideTryFailsWhileTheWriterHoldsIt)
{
    HandOverLock lock;
    {
        HandOverLock::ScopedWrite write (lock);
        HandOverLock::ScopedTryRead read (lock);
        EXPECT_FALSE (read.isLocked());
    }
    HandOverLock::ScopedTryRead read (lock);
    EXPECT_TRUE (read.isLocked());
}

TEST (HandOverLock, ReaderNeverSeesAHalfWrittenSet)
{
    // Two values that must always be equal when the reader holds the lock.
    HandOverLock lock;
    int a = 0, b = 0;
    std::atomic<bool> stop { false };
    std::atomic<int> torn { 0 }, reads { 0 };

    std::thread audio ([&] {
        while (! stop.load())
        {
            HandOverLock::ScopedTryRead read (lock);
            if (read.isLocked())
            {
                if (a != b)
                    ++torn;
                ++reads;
            }
        }
    });

    for (int i = 1; i <= 20000; ++i)
    {
        HandOverLock::ScopedWrite write (lock);
        a = i;
        b = i;
    }
    // Waits for 100 locked reads before stopping, so that zero torn pairs cannot merely mean the
    // reader never got in.
    while (reads.load() < 100)
        std::this_thread::yield();
    stop = true;
    audio.join();
    EXPECT_EQ (torn.load(), 0);
}
