/*
 * Runs StreamDecoder against a scripted local HTTP server that sends given bytes and then closes,
 * resets or goes silent, so that beginnings, changes and endings of a stream can be produced on
 * demand. A test sets up a Server, opens its address through openUrl and, where frames matter,
 * drains the decoder through readUntilStatus, which gathers the audio, the format changes and the
 * final status. Upper limits on time are held against blocked time or lateness, not plain elapsed
 * time, so that a busy machine does not fail them. Servers are declared before their decoders and
 * so outlive them.
 */
#include "platform/FfmpegTestFiles.h"
#include "platform/StreamDecoder.h"

#include "engine/PlayerRig.h"
#include "support/Measure.h"
#include "support/ScriptedHttpServer.h"

#include "support/TimeAllowance.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using Server = test::ScriptedHttpServer;
constexpr int sourceRateHz = 44100;
// Long enough that the MP3 coder's own delay and padding stay within 1 %.
constexpr double streamSeconds = 5.0;
// As icecast answers: the end of the stream is the end of the connection.
const std::string audioHead = "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nConnection: Close\r\nicy-name: Loopback FM";

struct Outcome
{
    juce::AudioBuffer<float> audio;   // channel 0 and, for stereo, 1
    // Stays at noData when readUntilStatus runs out of calls, so a stream that never finishes
    // fails a test that expects end or error.
    int status = StreamDecoder::noData;
    int formatChanges = 0;
};

// Reads until the stream reports something other than frames or no data.
Outcome readUntilStatus (StreamDecoder& decoder, int maxCalls = 10000)
{
    Outcome outcome;
    outcome.audio.setSize (2, 0);
    std::vector<float> interleaved (2 * 4096);
    // The cap on calls keeps a decoder that goes on answering "no data" from looping here for
    // good.
    for (int call = 0; call < maxCalls; ++call)
    {
        const auto got = decoder.read (interleaved.data(), 4096);
        // Has to come before the test for negative values: a format change brings no frames but
        // the stream goes on, so it is counted and reading continues.
        if (got == StreamDecoder::formatChanged)
        {
            ++outcome.formatChanges;
            continue;
        }
        if (got < 0)
        {
            outcome.status = got;
            break;
        }
        // Asked after each read, since a format change may have altered the channel count that the
        // interleaving depends on.
        const auto channels = decoder.info().channels;
        const auto start = outcome.audio.getNumSamples();
        // Grows by the frames just read and keeps what is already there; a read of 0 frames leaves
        // the length as it was.
        outcome.audio.setSize (2, start + got, true, true, true);
        // The channel index is capped at the last one present: with stereo, frame 3 comes from
        // samples 6 and 7; with mono, both output channels take sample 3.
        for (int i = 0; i < got; ++i)
            for (int ch = 0; ch < 2; ++ch)
                outcome.audio.setSample (ch, start + i, interleaved[static_cast<size_t> (i * channels + std::min (ch, channels - 1))]);
    }
    return outcome;
}

std::unique_ptr<StreamDecoder> openUrl (const std::string& url, juce::String& whyNot, int connectMs = 5000,
                                        const std::atomic<bool>* abortFlag = nullptr, int readMs = 5000)
{
    // The connect and read deadlines are set separately so that a test can make one short and the
    // other long and see which of them ended the call.
    StreamDecoder::Options options;
    options.url = url;
    options.connectTimeoutMs = connectMs;
    options.readTimeoutMs = readMs;
    options.abortFlag = abortFlag;
    return StreamDecoder::open (options, whyNot);
}

// A 16-bit PCM WAV of the given rate and channels with a second of silence (or
// 64 KiB when the rate is 0).
std::string pcmWav (int rate, int channels)
{
    juce::MemoryOutputStream out;
    const auto blockAlign = 2 * channels;
    // Rate 0 would give an empty data chunk, so a fixed size is used and the zero rate is the only
    // oddity. At 4000 Hz stereo a frame is 4 bytes and a second is 16000.
    const auto dataBytes = rate > 0 ? rate * blockAlign : 65536;
    out.write ("RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes: 44 bytes of header less 8 is 36, plus the
    // data, so 16036 for 16000 bytes of sound.
    out.writeInt (36 + dataBytes);
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1);   // PCM
    out.writeShort (static_cast<short> (channels));
    out.writeInt (rate);
    out.writeInt (rate * blockAlign);
    out.writeShort (static_cast<short> (blockAlign));
    out.writeShort (16);
    out.write ("data", 4);
    out.writeInt (dataBytes);
    out.writeRepeatedByte (0, static_cast<size_t> (dataBytes));
    return std::string (static_cast<const char*> (out.getData()), out.getDataSize());
}

double elapsedMs (juce::int64 sinceMs)
{
    return static_cast<double> (juce::Time::currentTimeMillis() - sinceMs);
}
}   // namespace

TEST (StreamDecoder, ScriptedStationPlaysWithItsNameAndCleanTitleThenEndsWithoutAnotherRequest)
{
    // The title holds a Latin-1 é and a control character, to be heard back as UTF-8 without the
    // control. The literal is split after \x01 because the D of "Dub" would otherwise be read as
    // another hex digit.
    Server server ({ true, audioHead + "\r\nicy-metaint: 8192", test::mp3Bytes (1000.0, streamSeconds), 8192,
                     "StreamTitle='Caf\xe9 \x01"
                     "Dub';",
                     Server::Ending::close });
    juce::String whyNot;
    auto decoder = openUrl (server.url(), whyNot);
    ASSERT_NE (decoder, nullptr) << whyNot;
    EXPECT_EQ (decoder->info().sampleRate, sourceRateHz);
    EXPECT_EQ (decoder->info().channels, 2);
    EXPECT_TRUE (decoder->responseHeaders().contains ("icy-name: Loopback FM"));
    EXPECT_NE (server.lastRequest().find ("Icy-MetaData: 1"), std::string::npos);

    const auto outcome = readUntilStatus (*decoder);
    EXPECT_EQ (outcome.status, StreamDecoder::end);
    EXPECT_NEAR (outcome.audio.getNumSamples(), streamSeconds * sourceRateHz, 0.01 * streamSeconds * sourceRateHz);
    // Measured over one second starting half a second in, away from the coder's delay at the start
    // and its padding at the end.
    EXPECT_NEAR (test::measureFrequencyHz (outcome.audio, sourceRateHz / 2, sourceRateHz, sourceRateHz), 1000.0, 2.0);
    // Looks at the second channel, so a decoder that fills only the first fails; -6.02 dB is an
    // amplitude of one half.
    EXPECT_NEAR (test::toneDb (outcome.audio, 1000.0, sourceRateHz, 1, sourceRateHz / 2, sourceRateHz), -6.02, 1.0);
    EXPECT_EQ (decoder->metadataText(), juce::String::fromUTF8 ("StreamTitle='Caf\xc3\xa9 Dub';"));

    float sink[8];
    EXPECT_EQ (decoder->read (sink, 4), StreamDecoder::end);   // ended stays ended
    // A null buffer or a request for no frames gives 0 even after the end, not the end status.
    EXPECT_EQ (decoder->read (nullptr, 4), 0);
    EXPECT_EQ (decoder->read (sink, 0), 0);
    // Still one request after further reads: the decoder does not reconnect by itself when a
    // stream ends.
    EXPECT_EQ (server.requests(), 1);
}

TEST (StreamDecoder, SmallReadsGetEveryDecodedFrameInOrder)
{
    const auto mp3 = test::mp3Bytes (1000.0, 1.5);
    struct Run
    {
        int maxFrames;
        std::vector<float> samples;
    };
    // With 100 frames a call, one MP3 frame takes at least twelve reads, so what is left over must
    // be kept between calls without loss or repetition.
    Run runs[] = { { 4096, {} }, { 100, {} } };   // an MP3 frame holds 1152
    for (auto& run : runs)
    {
        Server server ({ true, audioHead, mp3, 0, {}, Server::Ending::close });
        juce::String whyNot;
        auto decoder = openUrl (server.url(), whyNot);
        ASSERT_NE (decoder, nullptr) << whyNot;
        std::vector<float> interleaved (2 * static_cast<size_t> (run.maxFrames));
        // Zero means no data yet and keeps the loop going; a negative status ends it, and the max
        // below then makes the inserted range empty.
        for (int got = 0; got >= 0;)
        {
            got = decoder->read (interleaved.data(), run.maxFrames);
            EXPECT_LE (got, run.maxFrames);
            run.samples.insert (run.samples.end(), interleaved.begin(), interleaved.begin() + 2 * std::max (0, got));
        }
    }
    // More than a second of stereo has to arrive, or two equally empty runs would pass the
    // comparison below.
    EXPECT_GT (runs[0].samples.size(), 2u * sourceRateHz);
    EXPECT_EQ (runs[0].samples, runs[1].samples);
}

TEST (StreamDecoder, MetadataIsKeptWholeUpToTheLongestBlockAndAbsentWithoutAnInterval)
{
    // The block's length byte counts units of 16 bytes, so 255 * 16 = 4080 is the most it can
    // carry. StreamTitle='  takes 13 bytes and '; takes 2, which leaves 4065 for the x's.
    const std::string title = "StreamTitle='" + std::string (4080 - 15, 'x') + "';";
    Server withTitle ({ true, audioHead + "\r\nicy-metaint: 16000", test::mp3Bytes (1000.0, 1.5), 16000, title,
                        Server::Ending::close });
    juce::String whyNot;
    auto decoder = openUrl (withTitle.url(), whyNot);
    ASSERT_NE (decoder, nullptr) << whyNot;
    readUntilStatus (*decoder);
    EXPECT_EQ (decoder->metadataText(), juce::String (title));

    Server plain ({ true, audioHead, test::mp3Bytes (1000.0, 1.5), 0, {}, Server::Ending::close });
    auto plainDecoder = openUrl (plain.url(), whyNot);
    ASSERT_NE (plainDecoder, nullptr) << whyNot;
    const auto outcome = readUntilStatus (*plainDecoder);
    EXPECT_EQ (outcome.status, StreamDecoder::end);
    EXPECT_GT (outcome.audio.getNumSamples(), sourceRateHz);
    EXPECT_EQ (plainDecoder->metadataText(), juce::String());
}

TEST (StreamDecoder, BrokenConnectionsEndInErrorOrAbortInTime)
{
    const auto mp3 = test::mp3Bytes (1000.0, 1.5);
    juce::String whyNot;
    {
        SCOPED_TRACE ("reset mid-stream");
        // Half the audio and then a reset must read as error, not end, so that a caller can tell a
        // broken connection from a finished stream.
        Server server ({ true, audioHead, mp3.substr (0, mp3.size() / 2), 0, {}, Server::Ending::reset });
        auto decoder = openUrl (server.url(), whyNot);
        ASSERT_NE (decoder, nullptr) << whyNot;
        EXPECT_EQ (readUntilStatus (*decoder).status, StreamDecoder::error);
    }
    // The deadlines are told apart by the time the reader spent blocked, which a
    // busy machine does not stretch (time spent decoding or waiting for a core is
    // not counted), and by deadlines far apart: the other two are 30 s.
    {
        SCOPED_TRACE ("silent mid-stream: error at the read deadline");
        Server server ({ true, audioHead, mp3, 0, {}, Server::Ending::hang });
        auto decoder = openUrl (server.url(), whyNot, 30000, nullptr, 400);
        ASSERT_NE (decoder, nullptr) << whyNot;
        // The server sends the whole stream at once: the only wait is the last one.
        int status = 0;
        const auto blockedMs = test::blockedMsDuring ([&] { status = readUntilStatus (*decoder).status; });
        EXPECT_EQ (status, StreamDecoder::error);
        EXPECT_LT (blockedMs, test::allowanceMs (2000));
    }
    {
        SCOPED_TRACE ("no answer: open fails at the connect deadline");
        // The connection is made but no answer comes, so the connect deadline has to cover the
        // wait for the response head as well.
        Server server ({ false, {}, {}, 0, {}, Server::Ending::hang });
        const auto started = juce::Time::currentTimeMillis();
        std::unique_ptr<StreamDecoder> decoder;
        const auto blockedMs = test::blockedMsDuring ([&] { decoder = openUrl (server.url(), whyNot, 500, nullptr, 30000); });
        EXPECT_EQ (decoder, nullptr);
        // Plain elapsed time will do for a lower limit, as a busy machine can only lengthen it; 50
        // ms of leeway is left below the 500 ms deadline.
        EXPECT_GE (elapsedMs (started), 450.0);
        EXPECT_LT (blockedMs, test::allowanceMs (1500));
        EXPECT_TRUE (whyNot.contains ("timed out")) << whyNot;
    }
}

TEST (StreamDecoder, AbortEndsOpeningAndReadingWithin200Ms)
{
    std::atomic<bool> abortFlag { false };
    juce::String whyNot;
    // Sets the flag after 300 ms, and then notes when. The wait of the caller
    // is measured from there to its return, less the time the caller spent
    // waiting for a core during the call: a busy machine may keep a woken
    // thread from running for a while, which is not the decoder's lateness.
    struct Abort
    {
        const test::ThreadMoment start = test::ThreadMoment::now();   // the caller's
        double setAtMs = 0.0;                                         // on the same clock as the moments
        std::thread thread;                                           // last: it starts once the rest is set

        explicit Abort (std::atomic<bool>& flag)
            : thread ([this, &flag] {
                  std::this_thread::sleep_for (std::chrono::milliseconds (300));
                  flag = true;
                  setAtMs = test::ThreadMoment::now().wallMs;
              })
        {
        }

        double lateMs()   // on the caller's thread, once it has returned
        {
            // Taken before the join, so that waiting for the thread does not count as lateness.
            // The join must still come before setAtMs is read, because that field is not atomic
            // and the thread writes it.
            const auto returned = test::ThreadMoment::now();
            thread.join();
            // If the flag was set 300 ms after the start and the call returned at 380 ms, 50 ms of
            // it spent waiting for a core, the result is (380 - 50) - 300 = 30 ms.
            return test::lessRunDelayMs (start, returned) - (setAtMs - start.wallMs);
        }
    };
    // While waiting for the answer, and while probing an answer with no audio yet.
    for (const bool answers : { false, true })
    {
        SCOPED_TRACE (answers);
        // The previous pass left the flag set, which would abort this open before it had waited
        // for anything.
        abortFlag = false;
        Server server ({ answers, audioHead, {}, 0, {}, Server::Ending::hang });
        Abort abort (abortFlag);
        EXPECT_EQ (openUrl (server.url(), whyNot, 10000, &abortFlag), nullptr);
        EXPECT_LT (abort.lateMs(), test::allowanceMs (200));
        EXPECT_EQ (whyNot, "aborted");
    }
    abortFlag = false;
    {
        const auto mp3 = test::mp3Bytes (1000.0, 1.5);
        Server server ({ true, audioHead, mp3, 0, {}, Server::Ending::hang });
        // Opened before the Abort is made, so the 300 ms run while reading. The audio runs out and
        // the server goes silent, which leaves a read waiting with its own deadline 10 s away.
        auto decoder = openUrl (server.url(), whyNot, 5000, &abortFlag, 10000);
        ASSERT_NE (decoder, nullptr) << whyNot;
        Abort abort (abortFlag);
        EXPECT_EQ (readUntilStatus (*decoder).status, StreamDecoder::aborted);
        EXPECT_LT (abort.lateMs(), test::allowanceMs (200));
    }
}

TEST (StreamDecoder, WhatIsNoUsableAudioStreamFailsToOpenWithAReason)
{
    const std::string wavHead = "HTTP/1.0 200 OK\r\nContent-Type: audio/wav";
    struct Case
    {
        const char* what;
        std::string head;
        std::string body;
        const char* reason;
    };
    // The reason is matched as a prefix. The two "unsupported" cases are well-formed WAVs whose
    // rate or channel count is refused; the others fail earlier, as a stream that cannot be
    // opened.
    const Case cases[] = {
        { "rate 0", wavHead, pcmWav (0, 2), "cannot open the stream" },
        { "rate 4000", wavHead, pcmWav (4000, 2), "unsupported stream format" },
        { "10 channels", wavHead, pcmWav (44100, 10), "unsupported stream format" },
        { "web page", "HTTP/1.0 200 OK\r\nContent-Type: text/html",
          "<!DOCTYPE html><html><head><title>Stream</title></head><body>" + std::string (20000, 'p') + "</body></html>", "cannot open the stream" },
        { "not found", "HTTP/1.0 404 Not Found\r\nContent-Type: text/plain", "no such mount", "cannot open the stream: Server returned 404" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Server server ({ true, c.head, c.body, 0, {}, Server::Ending::close });
        juce::String whyNot;
        EXPECT_EQ (openUrl (server.url(), whyNot), nullptr);
        EXPECT_TRUE (whyNot.startsWith (c.reason)) << whyNot;
    }
}

TEST (StreamDecoder, AddressesOtherThanHttpAreRefusedWithoutTraffic)
{
    Server server ({ true, audioHead, test::mp3Bytes (1000.0, 0.5), 0, {}, Server::Ending::close });
    // The refused addresses that carry this port lead to a server that is really listening, so a
    // request made in spite of the refusal would show in the count below.
    const auto hostPort = "127.0.0.1:" + std::to_string (server.port());
    for (const std::string& url : { std::string(), std::string ("stream.mp3"), std::string ("/stream"),
                                    "ftp://" + hostPort + "/s", std::string ("file:///etc/passwd"), std::string ("http://"),
                                    "tcp://" + hostPort, "http:///" + hostPort })
    {
        SCOPED_TRACE (url);
        juce::String whyNot;
        EXPECT_EQ (openUrl (url, whyNot), nullptr);
        EXPECT_TRUE (whyNot.isNotEmpty());
    }
    EXPECT_EQ (server.requests(), 0);
}

TEST (StreamDecoder, RateAndChannelChangeMidStreamIsReported)
{
    // Two MP3 streams joined end to end: 44100 Hz stereo, then 22050 Hz mono. The decoder has to
    // carry on across the seam, and info() must describe the second part afterwards.
    Server server ({ true, audioHead, test::mp3Bytes (1000.0, 1.5) + test::mp3Bytes (500.0, 1.5, 22050, 1), 0, {}, Server::Ending::close });
    juce::String whyNot;
    auto decoder = openUrl (server.url(), whyNot);
    ASSERT_NE (decoder, nullptr) << whyNot;
    const auto outcome = readUntilStatus (*decoder);
    EXPECT_EQ (outcome.status, StreamDecoder::end);
    EXPECT_GE (outcome.formatChanges, 1);   // the decoder may take rate and channels in two steps
    EXPECT_EQ (decoder->info().sampleRate, 22050);
    EXPECT_EQ (decoder->info().channels, 1);
}
