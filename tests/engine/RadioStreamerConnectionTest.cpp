#include "engine/PlayerRig.h"
#include "engine/RadioRig.h"
#include "support/ScriptedHttpServer.h"
#include "support/TimeAllowance.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using Radio = test::ScriptedRadio;

double millisecondsSince (double started) { return juce::Time::getMillisecondCounterHiRes() - started; }

// A stop must cut these short rather than wait them out. Its limits are a
// fraction of them, not a guess at how fast a machine is: a thread woken on a
// busy machine (or a sanitised build) takes a moment, never seconds.
constexpr double retryPauseMs = 3000.0;   // between failed opens
const double connectTimeoutMs = StreamDecoder::Options().connectTimeoutMs;
}   // namespace

// Each connection plays its own number; the decoder reconnects every few
// milliseconds while the reader takes 512-frame blocks. After the reader has moved
// on to a newer connection it must never again hear an older one, nor unwritten frames.
TEST (RadioStreamerConnection, FlushesNeverLetAnOlderConnectionPlayAgain)
{
    test::RadioScript script;
    script.rateHz = 8000;
    script.sample = [] (int connection, long long, int) { return static_cast<float> (connection); };
    script.framesPerConnection = 30000;   // 24000 buffer the 3 s; some connections end before that is played
    script.afterFrames = StreamDecoder::end;
    script.maxFramesPerRead = 1000;
    script.microsecondsPerRead = 150;
    Radio r (script, 8000.0);
    r.radio.start (test::loopbackStation ("scripted://numbers"));

    juce::AudioBuffer<float> block (2, 512);
    float newest = 0.0f;
    int backwards = 0, strangers = 0, played = 0;
    // Four seconds of reading, and on while a starved streamer has not yet made
    // the connections the checks below need (the safety net ends a real fault).
    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto enough = [&] { return r.station.opens() > 20 && newest > 10.0f; };
    while (millisecondsSince (started) < 4000.0 || (! enough() && millisecondsSince (started) < test::safetyNetMs (4000)))
    {
        r.radio.readSamples (block, 0, 512);
        for (int i = 0; i < 512; ++i)
        {
            const auto value = block.getSample (0, i) / RadioStreamer::outputGain;
            if (value == 0.0f)
                continue;
            ++played;
            const auto number = std::round (value);
            strangers += (std::abs (value - number) > 1.0e-4f || number > static_cast<float> (r.station.opens())
                          || block.getSample (1, i) != block.getSample (0, i))
                             ? 1
                             : 0;
            backwards += number < newest ? 1 : 0;
            newest = juce::jmax (newest, number);
        }
        std::this_thread::sleep_for (std::chrono::microseconds (300));
    }
    EXPECT_GT (r.station.opens(), 20);
    EXPECT_GT (newest, 10.0f);
    EXPECT_GT (played, 0);
    EXPECT_EQ (backwards, 0);
    EXPECT_EQ (strangers, 0);
}

TEST (RadioStreamerConnection, UnusableFormatsAreFailedAttempts)
{
    struct Case
    {
        int rateHz, channels;
    };
    for (const auto c : { Case { 0, 2 }, Case { 1, 2 }, Case { 10000000, 2 }, Case { 44100, 0 }, Case { 44100, 9 } })
    {
        SCOPED_TRACE (juce::String (c.rateHz) + " Hz, " + juce::String (c.channels) + " channels");
        test::RadioScript script;
        script.rateHz = c.rateHz;
        script.channels = c.channels;
        Radio r (script);
        r.radio.start (test::loopbackStation ("scripted://bad"));
        EXPECT_TRUE (test::waitFor ([&] { return r.radio.getDisplayText() == "Retrying..."; }, 1000));
        EXPECT_TRUE (r.radio.connectFailed.load());
        EXPECT_FALSE (r.radio.connected.load());
        // The pause is cut short, not waited out. What stop() waited for is
        // counted, not the wall clock, which a busy machine stretches.
        EXPECT_LT (test::blockedMsDuring ([&] { r.radio.stop(); }), retryPauseMs / 2);
    }
}

TEST (RadioStreamerConnection, EmptyAddressFailsAtOnceWithoutOpening)
{
    Radio r ({});
    r.radio.start (test::loopbackStation (""));
    EXPECT_TRUE (test::waitFor ([&] { return r.radio.connectFailed.load(); }, 200));
    EXPECT_EQ (r.radio.getDisplayText(), "Retrying...");
    EXPECT_EQ (r.station.opens(), 0);
}

TEST (RadioStreamerConnection, EndAndErrorReconnectFromAnEmptyRing)
{
    for (const auto ending : { StreamDecoder::end, StreamDecoder::error })
    {
        test::RadioScript script;
        script.framesPerConnection = 150000;
        script.afterFrames = ending;
        Radio r (script);
        r.radio.start (test::loopbackStation ("scripted://ending"));
        EXPECT_TRUE (test::waitFor ([&] { return r.station.opens() >= 3; }, 3000)) << ending;
        EXPECT_FALSE (r.radio.connectFailed.load());
    }
}

// Both tests hold the stream back at the change, so the flush is seen whatever
// the machine's load: the decoder flushes before it reads, and two held reads
// after the change prove a whole pass saw it. The reader keeps reading meanwhile,
// as a device would: the flush frees the ring only once the reader has taken it.
TEST (RadioStreamerConnection, DeviceRateChangeKeepsThePitch)
{
    test::ReadGate gate;
    test::RadioScript script;
    script.rateHz = 44100;
    script.sample = test::sine (1000.0, 44100.0, 0.5f);
    script.gate = &gate;
    Radio r (script);
    r.radio.start (test::loopbackStation ("scripted://tone"));
    auto heard = test::readBuffered (r.radio, 48000, 5000);
    ASSERT_EQ (heard.getNumSamples(), 48000);
    EXPECT_NEAR (test::measureFrequencyHz (heard, 0, 48000, 48000.0), 1000.0, 2.0);

    gate.open = false;
    r.radio.setDeviceSampleRate (44100.0);
    const auto heldBefore = gate.heldReads.load();   // read after the change: no held read before it counts
    juce::AudioBuffer<float> block (2, 512);
    ASSERT_TRUE (test::waitFor ([&] { r.radio.readSamples (block, 0, 512); return gate.heldReads.load() >= heldBefore + 2; }, 2000));
    EXPECT_FALSE (r.radio.buffered.load());   // what was buffered at the old rate is gone
    gate.open = true;
    heard = test::readBuffered (r.radio, 44100, 5000);
    ASSERT_EQ (heard.getNumSamples(), 44100);
    EXPECT_NEAR (test::measureFrequencyHz (heard, 0, 44100, 44100.0), 1000.0, 2.0);
}

TEST (RadioStreamerConnection, StreamFormatChangeKeepsThePitch)
{
    // 10 s of 700 Hz at 44.1 kHz, then 1000 Hz at 22.05 kHz: hearing 700 Hz after
    // the change means the old format was not flushed, any other pitch that the
    // new rate was not adopted.
    constexpr long long changeAt = 441000;
    test::ReadGate gate;
    test::RadioScript script;
    script.rateHz = 44100;
    script.formatChangeAt = changeAt;
    script.changedRateHz = 22050;
    script.gate = &gate;
    script.gateClosesAtFormatChange = true;
    script.sample = [] (int, long long frame, int) {
        const auto cycles = frame < changeAt ? 700.0 * static_cast<double> (frame) / 44100.0
                                             : 1000.0 * static_cast<double> (frame - changeAt) / 22050.0;
        return 0.5f * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * cycles));
    };
    Radio r (script);
    r.radio.start (test::loopbackStation ("scripted://change"));
    juce::AudioBuffer<float> block (2, 512);
    ASSERT_TRUE (test::waitFor ([&] { r.radio.readSamples (block, 0, 512); return gate.heldReads.load() >= 2; }, 2000));
    EXPECT_FALSE (r.radio.buffered.load());
    gate.open = true;
    const auto heard = test::readBuffered (r.radio, 48000, 5000);
    ASSERT_EQ (heard.getNumSamples(), 48000);
    EXPECT_NEAR (test::measureFrequencyHz (heard, 0, 48000, 48000.0), 1000.0, 2.0);
    EXPECT_EQ (r.station.opens(), 1);
}

TEST (RadioStreamerConnection, UnusableDeviceRateMakesTheDecoderWait)
{
    for (const auto rate : { 0.0, -48000.0, std::nan (""), 1.0e9 })
    {
        Radio r ({}, rate);
        r.radio.start (test::loopbackStation ("scripted://waiting"));
        ASSERT_TRUE (test::waitFor ([&] { return r.radio.connected.load(); }, 1000));
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        EXPECT_FALSE (r.radio.buffered.load()) << rate;
        r.radio.setDeviceSampleRate (48000.0);
        EXPECT_TRUE (test::waitFor ([&] { return r.radio.buffered.load(); }, 2000)) << rate;
    }
}

TEST (RadioStreamerConnection, StatusTextsNameAndTitle)
{
    struct Case
    {
        const char* what;
        juce::StringArray headers;
        juce::String metadata;
        juce::String shown;
    };
    const auto longTitle = juce::String::repeatedString ("x", 4000);
    const Case cases[] = {
        { "name in any case, trimmed", { "ICY-Name:   Loopback FM  " }, {}, "Loopback FM" },
        { "blank name: the station's own", { "icy-name:    " }, {}, "Loopback Station" },
        { "no name: the station's own", { "icy-genre: dub" }, {}, "Loopback Station" },
        { "the title wins", { "icy-name: Loopback FM" }, "StreamTitle='  Dub Track ';StreamUrl='';", "Dub Track" },
        { "unclosed title changes nothing", { "icy-name: Loopback FM" }, "StreamTitle='Dub Track", "Loopback FM" },
        { "empty title changes nothing", { "icy-name: Loopback FM" }, "StreamTitle='';", "Loopback FM" },
        { "a 4 KB title shows 256 characters", {}, "StreamTitle='" + longTitle + "';", longTitle.substring (0, 256) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::RadioScript script;
        script.headers = c.headers;
        script.metadata = c.metadata;
        script.microsecondsPerRead = 20000;     // slow, as a real stream arrives
        script.framesPerConnection = 143999;    // a frame short of the 3 s: never buffered, however late the check
        std::atomic<bool> holdOpens { true };   // "Connecting..." stays up until checked
        script.holdOpens = &holdOpens;
        Radio r (script);
        r.radio.start (test::loopbackStation ("scripted://texts"));
        EXPECT_EQ (r.radio.getDisplayText(), "Connecting...");
        holdOpens = false;
        ASSERT_TRUE (test::waitFor ([&] { return r.radio.connected.load(); }, 1000));
        // The title comes with the first reads, a moment after the connection.
        EXPECT_TRUE (test::waitFor ([&] { return r.radio.getDisplayText() == c.shown; }, 1000))
            << r.radio.getDisplayText();
        // ...and stays: the metadata keeps coming with every read.
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        EXPECT_EQ (r.radio.getDisplayText(), c.shown);
        EXPECT_FALSE (r.radio.buffered.load());
        EXPECT_EQ (r.radio.getStationName(), "Loopback Station");
    }
}

TEST (RadioStreamerConnection, StopIsQuickWhileConnectingToAServerThatNeverAnswers)
{
    ASSERT_TRUE (StreamDecoder::initialiseNetworking());
    test::ScriptedHttpServer server ({ false, {}, {}, 0, {}, test::ScriptedHttpServer::Ending::hang });
    double started = 0.0;
    {
        RadioStreamer radio;
        radio.decoderReady = true;
        radio.start (test::loopbackStation (server.url()));
        ASSERT_TRUE (test::waitFor ([&] { return server.requests() > 0; }, 2000));
        EXPECT_LT (test::blockedMsDuring ([&] { radio.stop(); }), connectTimeoutMs / 4);
        EXPECT_FALSE (radio.isRunning());
        EXPECT_EQ (radio.getDisplayText(), "Connecting...");

        radio.stop();   // idle: nothing happens
        radio.start (test::loopbackStation (server.url()));
        ASSERT_TRUE (test::waitFor ([&] { return server.requests() > 1; }, 2000));
        started = juce::Time::getMillisecondCounterHiRes();
    }   // destroyed while connecting
    EXPECT_LT (millisecondsSince (started), connectTimeoutMs / 4);
}

TEST (RadioStreamerConnection, StartingAgainRestartsFromConnecting)
{
    std::atomic<bool> holdOpens { false };   // declared first: the streamer reads it at every open
    test::RadioScript script;
    script.headers = { "icy-name: Loopback FM" };
    script.holdOpens = &holdOpens;
    Radio r (script);
    r.radio.start (test::loopbackStation ("scripted://again"));
    ASSERT_TRUE (test::waitFor ([&] { return r.radio.buffered.load(); }, 2000));
    r.station.script.headers = {};
    r.station.script.failOpen = true;
    holdOpens = true;   // else the failed open can say "Retrying..." before the checks below
    r.radio.start (test::loopbackStation ("scripted://again", "Second"));
    EXPECT_FALSE (r.radio.buffered.load());
    EXPECT_FALSE (r.radio.connectFailed.load());
    EXPECT_EQ (r.radio.getDisplayText(), "Connecting...");
    EXPECT_EQ (r.radio.getStationName(), "Second");
    holdOpens = false;
    EXPECT_TRUE (test::waitFor ([&] { return r.radio.getDisplayText() == "Retrying..."; }, 1000));
    EXPECT_EQ (r.station.opens(), 2);
}

// Silence counts from the station's last sound: not before it first played, and
// on through a reconnect that does not come back.
TEST (RadioStreamerConnection, SilenceCountsFromTheLastSoundThroughAReconnect)
{
    test::RadioScript script;
    script.framesPerConnection = 4 * 48000;   // 4 s of sound, then the stream ends
    script.afterFrames = StreamDecoder::end;
    script.microsecondsPerRead = 20000;   // paced, so the 4 s play for about a second
    script.millisecondsToOpen = 300;
    script.workingOpens = 1;   // the reconnect after the end fails, and fails again
    Radio r (script);
    r.radio.start (test::loopbackStation ("scripted://ending"));
    juce::AudioBuffer<float> block (2, 512);
    for (int i = 0; i < 10; ++i)
        r.radio.readSamples (block, 0, 512);   // still connecting
    EXPECT_EQ (r.radio.silenceSeconds.load(), 0.0f);

    ASSERT_TRUE (test::waitFor ([&] { return r.radio.buffered.load(); }, 3000));
    // Played until the stream ended; the reconnect failed.
    ASSERT_TRUE (test::waitFor ([&] { r.radio.readSamples (block, 0, 512); return r.radio.connectFailed.load(); }, 5000));
    const auto before = r.radio.silenceSeconds.load();
    EXPECT_GT (before, 0.0f);
    for (int i = 0; i < 94; ++i)   // 1.003 s
        r.radio.readSamples (block, 0, 512);
    EXPECT_NEAR (r.radio.silenceSeconds.load() - before, 94 * 512 / 48000.0, 1.0e-3);
    EXPECT_FALSE (r.radio.buffered.load());
}
