// The meters the hostile-file tests bound an open with: they must see what
// other threads do, and only what they are asked to watch.

#include "support/AllocationGuard.h"
#include "support/FileReadMeter.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <thread>
#include <vector>

TEST (HeapBytesMeter, SeesTheHighestPointOfEveryThread)
{
    constexpr std::size_t megabyte = 1 << 20;
    test::HeapBytesMeter heap;
    std::thread other ([] {
        std::vector<char> held (48 * megabyte, 1);   // held, then freed, on another thread
        EXPECT_EQ (held[12345], 1);
    });
    other.join();
    std::vector<char> small (4 * megabyte, 1);
    // Counted from what the process held when the meter started: another
    // thread (the sanitiser's, the framework's) may free a few kilobytes it held
    // then, so the 48 MB show as a little less; the 4 MB of this thread alone
    // are far below.
    EXPECT_GE (heap.peakBytes(), 47 * megabyte);
    // The peak, not the sum (52 MB); the suite's own threads (the watchdog, the
    // framework's) may hold a little at that moment too.
    EXPECT_LT (heap.peakBytes(), 51 * megabyte);
}

TEST (FileReadMeter, CountsEveryThreadsReadsOfItsFileOnly)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto watched = folder.getChildFile ("watched.bin"), other = folder.getChildFile ("other.bin");
    juce::MemoryBlock bytes (100000, true);
    ASSERT_TRUE (watched.replaceWithData (bytes.getData(), bytes.getSize()));
    ASSERT_TRUE (other.replaceWithData (bytes.getData(), bytes.getSize()));

    test::FileReadMeter reads (watched);
    std::thread reader ([&] {
        juce::MemoryBlock into;
        watched.loadFileAsData (into);
        other.loadFileAsData (into);
    });
    reader.join();
    juce::FileInputStream again (watched);
    char head[1000];
    EXPECT_EQ (again.read (head, sizeof (head)), 1000);
    EXPECT_EQ (reads.bytes(), 101000);
}
