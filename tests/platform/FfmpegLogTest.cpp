// FFmpeg on the terminal: a file or a stream full of damaged frames writes at
// most one line, however many frames are damaged.

#include "engine/AudioFormats.h"
#include "engine/HostileAudioFiles.h"
#include "engine/PlayerRig.h"
#include "platform/FfmpegTestFiles.h"
#include "platform/StreamDecoder.h"

#include "support/ScriptedHttpServer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace
{
// Everything written to the process's stderr while it lives.
class StderrCapture
{
public:
    StderrCapture() : file (test::homeFile ("stderr.txt"))
    {
        // Text already buffered goes out to the old stderr, so it is not counted as captured.
        std::fflush (stderr);
        // A second descriptor for the original stderr, needed because dup2 below closes the one at
        // STDERR_FILENO.
        saved = dup (STDERR_FILENO);
        const auto fd = open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2 (fd, STDERR_FILENO);
        close (fd);
    }

    ~StderrCapture() { restore(); }

    // Ends the capture before reading, so anything written afterwards goes to the original stderr;
    // blank lines are not counted.
    juce::StringArray lines()
    {
        restore();
        juce::StringArray result;
        result.addLines (file.loadFileAsString());
        result.removeEmptyStrings();
        return result;
    }

private:
    void restore()
    {
        // -1 marks stderr as already put back, so the destructor does nothing after lines() has
        // run.
        if (saved < 0)
            return;
        // Flushed while stderr still points at the file; any later, pending text would miss the
        // capture.
        std::fflush (stderr);
        dup2 (saved, STDERR_FILENO);
        close (saved);
        saved = -1;
    }

    juce::File file;
    int saved = -1;
};

// Every `stride`-th byte after the first `keep` bytes turned to noise.
void damage (juce::MemoryBlock& bytes, size_t keep, size_t stride)
{
    auto* data = static_cast<char*> (bytes.getData());
    // With keep 200 and stride 97 the bytes at 200, 297, 394 and so on change; XOR with a nonzero
    // value never leaves a byte as it was.
    for (size_t i = keep; i < bytes.getSize(); i += stride)
        data[i] = static_cast<char> (data[i] ^ 0x5a);
}
}   // namespace

TEST (FfmpegLog, ADamagedFileWritesOneLine)
{
    auto flac = test::frameworkFile ("flac", 2, 4.0);
    damage (flac, 200, 97);
    const auto file = test::homeFile ("damaged.flac");
    ASSERT_TRUE (file.replaceWithData (flac.getData(), flac.getSize()));

    // Starts before the reader is opened, so messages from opening and from decoding both count.
    StderrCapture capture;
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);
    const auto reader = openAudioFileReader (formats, file);
    ASSERT_NE (reader, nullptr);
    const auto audio = test::readAll (*reader);
    const auto lines = capture.lines();
    EXPECT_EQ (lines.size(), 1) << lines.joinIntoString ("\n");
    EXPECT_EQ (audio.getNumSamples(), reader->lengthInSamples);
}

TEST (FfmpegLog, ADamagedStreamWritesAtMostOneLine)
{
    ASSERT_TRUE (StreamDecoder::initialiseNetworking());
    auto mp3 = test::mp3Bytes (440.0, 4.0);
    for (size_t i = 2000; i < mp3.size(); i += 211)
        mp3[i] = static_cast<char> (mp3[i] ^ 0x5a);
    test::ScriptedHttpServer server ({ true, "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nConnection: Close", mp3, 0, {}, test::ScriptedHttpServer::Ending::close });

    StderrCapture capture;
    StreamDecoder::Options options;
    options.url = server.url();
    juce::String whyNot;
    auto decoder = StreamDecoder::open (options, whyNot);
    ASSERT_NE (decoder, nullptr) << whyNot;
    std::vector<float> interleaved (2 * 4096);
    int status = 0, frames = 0;
    // A negative status ends the loop, zero only tries again, and the call limit ends a stream
    // that never reports its end.
    for (int call = 0; call < 100000 && status >= 0; ++call)
        if ((status = decoder->read (interleaved.data(), 4096)) > 0)
            frames += status;
    const auto lines = capture.lines();
    EXPECT_LE (lines.size(), 1) << lines.joinIntoString ("\n");
    // mp3Bytes encodes four seconds at 44100 Hz, 176400 frames, so more than a quarter must come
    // through the damage.
    EXPECT_GT (frames, 44100);
}
