#include "platform/Notices.h"
#include "app/LastSessionCopy.h"

#include "app/RecentSessions.h"
#include "app/SessionDocument.h"

LastSessionCopy::~LastSessionCopy()
{
    flush();
}

void LastSessionCopy::keep (std::unique_ptr<juce::XmlElement> session, std::unique_ptr<juce::XmlElement> mappings)
{
    if (session == nullptr)
        return;
    {
        const std::lock_guard<std::mutex> hold (waitingLock);
        waiting = { std::move (session), std::move (mappings), getLastSessionFile() };
        writing = true;
    }
    // A thread that cannot start leaves the copy waiting for the next flush.
    writer.post ([this] { writeWaitingCopy(); });
}

bool LastSessionCopy::isPending() const
{
    const std::lock_guard<std::mutex> hold (waitingLock);
    return writing;
}

void LastSessionCopy::flush()
{
    writeWaitingCopy();
}

void LastSessionCopy::writeWaitingCopy()
{
    const std::lock_guard<std::mutex> holdWrite (writeLock);
    Copy copy;
    {
        const std::lock_guard<std::mutex> hold (waitingLock);
        std::swap (copy, waiting);
    }
    if (copy.session != nullptr)
    {
        if (beforeEachWrite)
            beforeEachWrite();
        // As every session is written: the pair replaced back to back, the
        // companion never newer than its session.
        SessionSnapshot pair;
        pair.document = std::move (copy.session);
        pair.mappings = std::move (copy.mappings);
        if (const auto written = writeSessionFiles (copy.target, pair); ! written)
            tellNotSaved ("Last session", written.failedFile, written.failure);
    }
    const std::lock_guard<std::mutex> hold (waitingLock);
    writing = waiting.session != nullptr;
}
