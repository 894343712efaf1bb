/*
 * Plays a real icecast mount, fed by an ffmpeg source, through a RadioStreamer and checks pitch,
 * level and display text. Each test starts the server, then the source, and waits for the mount
 * before the streamer connects, so the first connection finds a stream. LoopbackRadio holds the
 * streamer and the checks both tests share.
 */
#include "engine/PlayerRig.h"
#include "engine/RadioRig.h"
#include "support/IcecastServer.h"
#include "support/Measure.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
constexpr double icecastDeviceRate = 48000.0;

struct LoopbackRadio
{
    LoopbackRadio()
    {
        // With an unusable device rate the decoder connects but buffers nothing, so the rate is
        // set before start().
        radio.setDeviceSampleRate (icecastDeviceRate);
        radio.decoderReady = StreamDecoder::initialiseNetworking();
    }

    bool showsWithin (const juce::String& text, int timeoutMs)
    {
        return test::waitFor ([&] { return radio.getDisplayText() == text; }, timeoutMs);
    }

    // 2.5 s of what deck 1 plays, taken at once: 3 s are buffered, so no underrun.
    // The first half second is icecast's burst, which starts mid-frame: the decoder
    // needs a moment to lock on, so it is not measured.
    void expectSourceTone()
    {
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE (test::waitFor ([&] { return radio.buffered.load(); }, 10000));
        const auto burst = static_cast<int> (icecastDeviceRate / 2), measured = 2 * static_cast<int> (icecastDeviceRate);
        // 24000 + 96000 = 120000 frames, fewer than the 144000 that make up the buffered 3 s.
        const auto heard = test::readBuffered (radio, burst + measured, 1000);
        ASSERT_EQ (heard.getNumSamples(), burst + measured);
        EXPECT_NEAR (test::measureFrequencyHz (heard, burst, measured, icecastDeviceRate), 1000.0, 2.0);
        // The streamer multiplies samples by its gain, which in decibels is an addition to the
        // source's level.
        EXPECT_NEAR (test::toneDb (heard, 1000.0, icecastDeviceRate, 0, burst, measured),
                     test::FfmpegSource::levelDb + test::gainToDb (RadioStreamer::outputGain), 0.5f);
    }

    RadioStreamer radio;
};
}   // namespace

TEST (RadioStreamerIcecast, PlaysTheStationWithItsNameAndTitleAndRetriesWhenTheServerDies)
{
    TWH_REQUIRE_ICECAST();
    test::IcecastServer server;
    ASSERT_EQ (server.whyNotRunning(), "");
    test::FfmpegSource source (server, "/utf8.mp3");
    ASSERT_TRUE (server.waitForMount ("/utf8.mp3"));

    LoopbackRadio r;
    ASSERT_TRUE (r.radio.decoderReady.load());
    r.radio.start (test::loopbackStation (server.url ("/utf8.mp3")));
    EXPECT_TRUE (r.showsWithin ("Loopback FM", 5000)) << r.radio.getDisplayText();
    r.expectSourceTone();

    // The escaped bytes form one character, so a title decoded byte by byte would not match.
    const auto title = juce::String::fromUTF8 ("Dub \xe2\x99\xaa");
    ASSERT_TRUE (server.setTitle ("/utf8.mp3", title));
    EXPECT_TRUE (r.showsWithin (title, 15000)) << r.radio.getDisplayText();

    server.kill();
    EXPECT_TRUE (r.showsWithin ("Retrying...", 11000)) << r.radio.getDisplayText();
    EXPECT_TRUE (r.radio.connectFailed.load());
}

TEST (RadioStreamerIcecast, ReconnectsWhenTheSourceComesBackAndShowsLatinTitles)
{
    TWH_REQUIRE_ICECAST();
    test::IcecastServer server;
    ASSERT_EQ (server.whyNotRunning(), "");
    // The optional lets the test end this source and later build another on the same mount, while
    // server and radio live on.
    std::optional<test::FfmpegSource> source (std::in_place, server, "/latin.mp3", 1);
    ASSERT_TRUE (server.waitForMount ("/latin.mp3"));

    LoopbackRadio r;
    r.radio.start (test::loopbackStation (server.url ("/latin.mp3")));
    ASSERT_TRUE (test::waitFor ([&] { return r.radio.buffered.load(); }, 10000));
    const auto title = juce::String::fromUTF8 ("Caf\xc3\xa9");
    ASSERT_TRUE (server.setTitle ("/latin.mp3", title));
    EXPECT_TRUE (r.showsWithin (title, 15000)) << r.radio.getDisplayText();

    source.reset();   // the source goes away: the stream ends and the mount is gone
    // Nothing has read from the radio yet, so buffered falls because the stream ended and not
    // because playback drained it.
    EXPECT_TRUE (test::waitFor ([&] { return ! r.radio.buffered.load(); }, 12000));
    source.emplace (server, "/latin.mp3", 1);
    ASSERT_TRUE (server.waitForMount ("/latin.mp3"));
    EXPECT_TRUE (test::waitFor ([&] { return r.radio.buffered.load(); }, 15000)) << r.radio.getDisplayText();
    r.expectSourceTone();
}
