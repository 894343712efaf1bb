#include "platform/StreamDecoder.h"

#include "engine/PlayerRig.h"
#include "support/IcecastServer.h"
#include "support/Measure.h"
#include "support/TimeAllowance.h"

#include <gtest/gtest.h>

namespace
{
constexpr int rateHz = 44100;

struct Listening
{
    juce::AudioBuffer<float> audio { 1, 0 };
    int status = StreamDecoder::noData;
    double seconds = 0.0;
};

// Reads channel 0 for `seconds` of wall time (or until a status, or until `enough`
// says so, asked about ten times a second, or until `framesWanted` frames have
// arrived), keeping what arrived.
Listening listen (StreamDecoder& decoder, double seconds, const std::function<bool()>& enough = {},
                  size_t framesWanted = 0)
{
    Listening result;
    std::vector<float> interleaved (8 * 4096);
    const auto started = juce::Time::getMillisecondCounterHiRes();
    auto askedAt = started;
    std::vector<float> kept;
    while ((juce::Time::getMillisecondCounterHiRes() - started) < seconds * 1000.0
           && (framesWanted == 0 || kept.size() < framesWanted))
    {
        if (enough && juce::Time::getMillisecondCounterHiRes() - askedAt >= 100.0)
        {
            askedAt = juce::Time::getMillisecondCounterHiRes();
            if (enough())
                break;
        }
        const auto got = decoder.read (interleaved.data(), 4096);
        if (got < 0 && got != StreamDecoder::formatChanged)
        {
            result.status = got;
            break;
        }
        for (int i = 0; i < got; ++i)
            kept.push_back (interleaved[static_cast<size_t> (i * decoder.info().channels)]);
    }
    result.seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
    result.audio.setSize (1, static_cast<int> (kept.size()));
    if (! kept.empty())
        result.audio.copyFrom (0, 0, kept.data(), static_cast<int> (kept.size()));
    return result;
}

std::unique_ptr<StreamDecoder> openTimed (const std::string& url, double& openSeconds, juce::String& whyNot,
                                          const juce::File& caFile = {})
{
    StreamDecoder::Options options;
    options.url = url;
    options.caFile = caFile;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    auto decoder = StreamDecoder::open (options, whyNot);
    openSeconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
    return decoder;
}

// Sets the mount's title on the server and listens until the stream carries it
// (icecast sends it with the next metadata block), for at most ten seconds.
juce::String titleHeardAfterSetting (test::IcecastServer& server, const char* mount, StreamDecoder& decoder,
                                     const juce::String& title)
{
    if (! server.setTitle (mount, title))
        return "(the server refused the title)";
    const auto until = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (test::safetyNetMs (10000));
    while (juce::Time::getMillisecondCounter() < until && ! decoder.metadataText().contains (title))
        listen (decoder, 0.1);
    return decoder.metadataText();
}
}   // namespace

TEST (StreamDecoderIcecast, StationPlaysTheSourceToneWithItsNameAndUtf8Titles)
{
    TWH_REQUIRE_ICECAST();
    test::IcecastServer server;
    ASSERT_EQ (server.whyNotRunning(), "");
    test::FfmpegSource source (server, "/utf8.mp3");
    ASSERT_TRUE (server.waitForMount ("/utf8.mp3"));

    double openSeconds = 0;
    juce::String whyNot;
    auto decoder = openTimed (server.url ("/utf8.mp3"), openSeconds, whyNot);
    ASSERT_NE (decoder, nullptr) << whyNot;
    EXPECT_LT (openSeconds, test::safetyNetMs (2000) / 1000.0);   // a stalled open waits far longer
    EXPECT_EQ (decoder->info().sampleRate, rateHz);
    EXPECT_EQ (decoder->info().channels, 2);
    EXPECT_TRUE (decoder->responseHeaders().contains ("icy-name: Loopback FM")) << decoder->responseHeaders().joinIntoString ("|");

    // First the burst icecast sends on connecting, then the stream as the source
    // sends it, for ten seconds of it. What is heard is compared with what the
    // source sent meanwhile, not with the clock: ffmpeg starved beside stress-ng
    // falls behind real time (0.71 of it over ten seconds has been seen) and
    // catches up later. The margin is for what is still on its way at either end;
    // a stream read twice or half lost is far outside it.
    listen (*decoder, 2.0);
    const auto sentBefore = source.sentSeconds();
    const auto heard = listen (*decoder, test::safetyNetMs (8000) / 1000.0,
                               [&] { return source.sentSeconds() - sentBefore >= 10.0; });
    const auto sent = source.sentSeconds() - sentBefore;
    EXPECT_EQ (heard.status, StreamDecoder::noData);
    ASSERT_GE (sent, 10.0) << "the source fell silent";
    EXPECT_NEAR (heard.audio.getNumSamples() / (sent * rateHz), 1.0, 0.25) << sent << " s sent";
    EXPECT_NEAR (test::measureFrequencyHz (heard.audio, 0, heard.audio.getNumSamples(), rateHz), 1000.0, 2.0);
    EXPECT_NEAR (test::toneDb (heard.audio, 1000.0, rateHz, 0), test::FfmpegSource::levelDb, 1.0);

    const auto title = juce::String::fromUTF8 ("Dub \xe2\x99\xaa Caf\xc3\xa9");
    EXPECT_EQ (titleHeardAfterSetting (server, "/utf8.mp3", *decoder, title), "StreamTitle='" + title + "';");
}

TEST (StreamDecoderIcecast, MonoStationOnTheLatinMountGivesOneChannelAndItsTitle)
{
    TWH_REQUIRE_ICECAST();
    test::IcecastServer server;
    ASSERT_EQ (server.whyNotRunning(), "");
    test::FfmpegSource source (server, "/latin.mp3", 1);
    ASSERT_TRUE (server.waitForMount ("/latin.mp3"));

    double openSeconds = 0;
    juce::String whyNot;
    auto decoder = openTimed (server.url ("/latin.mp3"), openSeconds, whyNot);
    ASSERT_NE (decoder, nullptr) << whyNot;
    EXPECT_EQ (decoder->info().sampleRate, rateHz);
    EXPECT_EQ (decoder->info().channels, 1);
    // A second of it, however long a starved source takes to send it.
    const auto heard = listen (*decoder, test::safetyNetMs (2000) / 1000.0, {}, rateHz);
    ASSERT_GE (heard.audio.getNumSamples(), rateHz);
    EXPECT_NEAR (test::toneDb (heard.audio, 1000.0, rateHz, 0), test::FfmpegSource::levelDb, 1.0);

    // Icecast sends this mount's titles as Latin-1 bytes.
    const auto title = juce::String::fromUTF8 ("Caf\xc3\xa9");
    EXPECT_EQ (titleHeardAfterSetting (server, "/latin.mp3", *decoder, title), "StreamTitle='" + title + "';");
}

TEST (StreamDecoderIcecast, ServerKilledMidStreamEndsTheStreamWithinTheReadTimeOut)
{
    TWH_REQUIRE_ICECAST();
    test::IcecastServer server;
    ASSERT_EQ (server.whyNotRunning(), "");
    test::FfmpegSource source (server, "/utf8.mp3");
    ASSERT_TRUE (server.waitForMount ("/utf8.mp3"));
    double openSeconds = 0;
    juce::String whyNot;
    auto decoder = openTimed (server.url ("/utf8.mp3"), openSeconds, whyNot);
    ASSERT_NE (decoder, nullptr) << whyNot;
    listen (*decoder, 0.5);

    server.kill();
    const auto after = listen (*decoder, 12.0);
    EXPECT_TRUE (after.status == StreamDecoder::error || after.status == StreamDecoder::end) << after.status;
    EXPECT_LT (after.seconds, 10.5);
}

TEST (StreamDecoderIcecast, HttpsPlaysLikeHttpWithATrustedCertificateAndFailsWithoutIt)
{
    TWH_REQUIRE_ICECAST();
    test::IcecastServer server (true);
    ASSERT_EQ (server.whyNotRunning(), "");
    test::FfmpegSource source (server, "/utf8.mp3");
    ASSERT_TRUE (server.waitForMount ("/utf8.mp3"));

    double openSeconds = 0;
    juce::String whyNot;
    EXPECT_EQ (openTimed (server.httpsUrl ("/utf8.mp3"), openSeconds, whyNot), nullptr);
    EXPECT_TRUE (whyNot.startsWith ("cannot open the stream")) << whyNot;
    EXPECT_TRUE (whyNot.containsIgnoreCase ("certificate")) << whyNot;

    auto decoder = openTimed (server.httpsUrl ("/utf8.mp3"), openSeconds, whyNot, server.certificate());
    ASSERT_NE (decoder, nullptr) << whyNot;
    EXPECT_LT (openSeconds, test::safetyNetMs (2000) / 1000.0);   // a stalled open waits far longer
    EXPECT_EQ (decoder->info().sampleRate, rateHz);
    EXPECT_EQ (decoder->info().channels, 2);
    EXPECT_TRUE (decoder->responseHeaders().contains ("icy-name: Loopback FM"));
    const auto heard = listen (*decoder, test::safetyNetMs (4000) / 1000.0, {}, 2 * rateHz);
    EXPECT_EQ (heard.status, StreamDecoder::noData);
    // The first frames of a stream joined mid-way lack the frames they were built on.
    const auto settled = rateHz / 4;
    const auto length = heard.audio.getNumSamples() - settled;
    ASSERT_GT (length, rateHz);
    EXPECT_NEAR (test::measureFrequencyHz (heard.audio, settled, length, rateHz), 1000.0, 2.0);
    EXPECT_NEAR (test::toneDb (heard.audio, 1000.0, rateHz, 0, settled, length), test::FfmpegSource::levelDb, 1.0);
}
