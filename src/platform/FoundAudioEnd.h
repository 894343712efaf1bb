#pragma once

#include <juce_core/juce_core.h>

// What a reader has found out, by reading, about where its file's audio ends
// when that is before the length it gave at its open: a file truncated on disk
// while it plays, or one whose end turns out damaged. Past that end its reads
// give silence; whoever streams the file ends the track there instead of
// playing the silence with its clock still moving.
// The thread that reads the reader.
class FoundAudioEnd
{
public:
    virtual ~FoundAudioEnd() = default;

    // The frames the file has been found to hold, fewer than the reader's
    // lengthInSamples; -1 until a read has met their end.
    virtual juce::int64 audioEndFound() const noexcept = 0;
};
