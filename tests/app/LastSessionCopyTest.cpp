// The copy behind "Load Last Session": the newest session handed over is the one
// on disk, with its mappings beside it, once flushed or once its keeper is gone.

#include "app/LastSessionCopy.h"
#include "app/RecentSessions.h"
#include "app/SessionDocument.h"

#include <gtest/gtest.h>

namespace
{
std::unique_ptr<juce::XmlElement> document (const char* tag, int number)
{
    auto element = std::make_unique<juce::XmlElement> (tag);
    element->setAttribute ("number", number);
    return element;
}

// The `number` of the document in `file`; -1 when it is missing or unreadable.
int numberIn (const juce::File& file)
{
    const auto root = juce::parseXML (file);
    return root != nullptr ? root->getIntAttribute ("number", -1) : -1;
}

juce::File companion() { return getSessionCompanionFile (getLastSessionFile()); }
}   // namespace

// Copies handed over back to back: the last one is on disk after a flush, its
// mappings beside it, and nothing is left waiting.
TEST (LastSessionCopy, NewestCopyIsOnDiskWithItsMappingsAfterAFlush)
{
    LastSessionCopy copy;
    EXPECT_FALSE (copy.isPending());
    for (int n = 1; n <= 5; ++n)
        copy.keep (document ("TarnWickHubSession", n), document ("TarnWickHubMidi", n));
    copy.flush();
    EXPECT_FALSE (copy.isPending());
    EXPECT_EQ (5, numberIn (getLastSessionFile()));
    EXPECT_EQ (5, numberIn (companion()));
    EXPECT_EQ (juce::String ("last_session_midi.xml"), companion().getFileName());
    EXPECT_FALSE (getLastSessionFile().getSiblingFile ("last_session.twh.tmp").exists());
}

// A save right before quitting: the keeper's end writes what still waits.
TEST (LastSessionCopy, CopyHandedOverJustBeforeTheEndIsWritten)
{
    {
        LastSessionCopy copy;
        copy.keep (document ("TarnWickHubSession", 7), document ("TarnWickHubMidi", 7));
        EXPECT_TRUE (copy.isPending() || getLastSessionFile().existsAsFile());
    }
    EXPECT_EQ (7, numberIn (getLastSessionFile()));
    EXPECT_EQ (7, numberIn (companion()));
}
