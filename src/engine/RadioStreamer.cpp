#include "engine/RadioStreamer.h"


RadioStreamer::RadioStreamer()
    : juce::Thread ("RadioStream"),
      decoderFactory (streamDecoderFactory()),
      ringLeft (static_cast<size_t> (ringCapacity)),
      ringRight (static_cast<size_t> (ringCapacity))
{
    const StationTable builtIn;
    const auto& first = builtIn.stationAt (0);
    streamUrl = first.streamUrl;
    stationName = first.name;
    supportPage = first.supportPage;
}

RadioStreamer::~RadioStreamer()
{
    stop();
}

void RadioStreamer::setDecoderFactory (RadioDecoderFactory factory)
{
    jassert (! isThreadRunning());
    decoderFactory = std::move (factory);
}

void RadioStreamer::start (const Station& station)
{
    stop();
    {
        const juce::ScopedLock hold (textLock);
        streamUrl = station.streamUrl;
        stationName = station.name;
        supportPage = station.supportPage;
        icyName = {};
        displayText = "Connecting...";
    }
    stopRequested = false;
    bufferedSinceStart = false;
    silenceSeconds = 0.0f;
    wakeUp.reset();   // a wake-up meant for the previous run must not cut this one's pauses
    startThread (juce::Thread::Priority::normal);
}

// Never kills the thread: the abort flag ends any wait inside the decoder layer
// within about 100 ms, and a killed thread could die holding FFmpeg's or the heap's lock.
void RadioStreamer::stop()
{
    if (! isThreadRunning() && ! connected.load() && ! buffered.load())
        return;
    stopRequested = true;
    signalThreadShouldExit();
    wakeUp.signal();
    waitForThreadToExit (-1);

    connected = false;
    connectFailed = false;
    buffered = false;
    bufferedSinceStart = false;
    silenceSeconds = 0.0f;
    level = 0.0f;
    requestFlush();   // the thread has ended: this thread stands in for it
}

juce::String RadioStreamer::getDisplayText() const
{
    const juce::ScopedLock hold (textLock);
    return displayText;
}

juce::String RadioStreamer::getIcyName() const
{
    const juce::ScopedLock hold (textLock);
    return icyName;
}

juce::String RadioStreamer::getStationName() const
{
    const juce::ScopedLock hold (textLock);
    return stationName;
}

juce::String RadioStreamer::getSupportPage() const
{
    const juce::ScopedLock hold (textLock);
    return supportPage;
}

RadioHealth RadioStreamer::health() const noexcept
{
    return { connected.load(), buffered.load(), connectFailed.load(), silenceSeconds.load() };
}

void RadioStreamer::setDisplayText (const juce::String& text)
{
    const juce::ScopedLock hold (textLock);
    displayText = text.substring (0, maxTextLength);
}

// The server's name from its "icy-name:" header (any letter case), then the
// current title; the name replaces a waiting status at once.
void RadioStreamer::readIcyHeaders (const RadioDecoder& decoder)
{
    for (const auto& header : decoder.responseHeaders())
        if (header.startsWithIgnoreCase ("icy-name:"))
        {
            const juce::ScopedLock hold (textLock);
            icyName = header.substring (9).trim().substring (0, maxTextLength);
        }
    parseStreamTitle (decoder.metadataText());
    showNameIfWaiting (true);
}

void RadioStreamer::parseStreamTitle (const juce::String& metadata)
{
    static const juce::String opening ("StreamTitle='");
    const auto start = metadata.indexOf (opening);
    if (start < 0)
        return;
    const auto from = start + opening.length();
    const auto end = metadata.indexOf (from, "';");
    if (end < from)
        return;
    const auto title = metadata.substring (from, end).trim();
    if (title.isNotEmpty())
        setDisplayText (title);
}

void RadioStreamer::showNameIfWaiting (bool alsoWhileConnecting)
{
    const juce::ScopedLock hold (textLock);
    if (displayText == "Buffering..." || (alsoWhileConnecting && displayText == "Connecting..."))
        displayText = icyName.isNotEmpty() ? icyName : stationName;
}

bool RadioStreamer::mustEnd() const noexcept
{
    return threadShouldExit() || stopRequested.load();
}

// Waits, leaving early when the thread must end; false when it must.
bool RadioStreamer::pause (int milliseconds)
{
    wakeUp.wait (milliseconds);
    return ! mustEnd();
}
