#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Counts the bytes any thread of the test process reads from one file while the
// meter lives, so a test can bound what an open or a decode reads (counted, not
// timed): every read(2) of the process passes through here, and those on a
// descriptor open on that file (the same device and inode) are added up.
// One meter at a time.
namespace test
{
class FileReadMeter
{
public:
    explicit FileReadMeter (const juce::File& file);
    ~FileReadMeter();

    FileReadMeter (const FileReadMeter&) = delete;
    FileReadMeter& operator= (const FileReadMeter&) = delete;

    std::int64_t bytes() const noexcept;
};
}   // namespace test
