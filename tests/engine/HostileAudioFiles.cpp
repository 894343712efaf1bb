/*
 * Builds a list of damaged, truncated and lying audio files in memory, each paired with whether it
 * should be refused, should play, or may do either. Small byte helpers feed the RIFF, AIFF and
 * FLAC builders, and those feed one case function per group of formats. Where a case needs encoded
 * sound, a real encoder makes it first, and the bytes are then cut, patched or joined.
 * hostileAudioFiles() runs the four case functions and returns their entries as one list. Helpers
 * that go through a file on disk read it back into memory, so the entries hold bytes and not
 * paths.
 */
#include "engine/HostileAudioFiles.h"

#include "engine/PlayerRig.h"
#include "platform/FfmpegTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace test
{
namespace
{
using Expect = HostileFile::Expect;
constexpr juce::int64 claimsGigabytes = 1500000000;   // the 1.5 GB a hostile bext chunk claimed

juce::MemoryBlock join (std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock all;
    for (const auto& part : parts)
        all.append (part.getData(), part.getSize());
    return all;
}

// The length comes from strlen, so the closing zero is left out: "RIFF" gives 4 bytes.
juce::MemoryBlock text (const char* bytes) { return juce::MemoryBlock (bytes, std::strlen (bytes)); }

// Takes ints so that bytes above 0x7f can stand in the braces without a narrowing error; the low 8
// bits of each are kept.
juce::MemoryBlock raw (std::initializer_list<int> values)
{
    juce::MemoryOutputStream out;
    for (const auto value : values)
        out.writeByte (static_cast<char> (value));
    return out.getMemoryBlock();
}
juce::MemoryBlock zeros (size_t count) { return juce::MemoryBlock (count, true); }

// The seed fixes the bytes, so a case holds the same noise on each run and a failure can be
// repeated.
juce::MemoryBlock noise (size_t count, int seed)
{
    juce::MemoryBlock bytes (count);
    juce::Random random (seed);
    random.fillBitsRandomly (bytes.getData(), count);
    return bytes;
}

// A count beyond the end gives the whole block, so nothing past it is read.
juce::MemoryBlock cut (const juce::MemoryBlock& bytes, size_t count)
{
    return juce::MemoryBlock (bytes.getData(), juce::jmin (count, bytes.getSize()));
}

// The cast keeps the low 16 bits: 0xffff becomes -1 as a short and is written as ff ff.
juce::MemoryBlock bigEndian16 (int value)
{
    juce::MemoryOutputStream out;
    out.writeShortBigEndian (static_cast<short> (value));
    return out.getMemoryBlock();
}

juce::MemoryBlock littleEndian32 (juce::uint32 value)
{
    juce::MemoryOutputStream out;
    out.writeInt (static_cast<int> (value));
    return out.getMemoryBlock();
}

// 16-bit PCM of a quiet tone, little- or big-endian.
juce::MemoryBlock pcm16 (int frames, int channels, bool bigEndian)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < channels; ++ch)
        {
            // About a quarter of full scale; 0.0627 radians a frame is 440 Hz at 44100 frames a
            // second. The channels carry the same sample.
            const auto sample = static_cast<short> (8000.0 * std::sin (i * 0.0627));
            bigEndian ? out.writeShortBigEndian (sample) : out.writeShort (sample);
        }
    return out.getMemoryBlock();
}

// Lays out an IFF-style file: form, size, type, then each chunk as id, size and body. The body is
// collected first because the outer size comes before it. Only chunk sizes can lie; the outer size
// counts the bytes really written.
juce::MemoryBlock chunkedFile (const char* form, const char* type, const std::vector<ChunkSpec>& chunks, bool bigEndian)
{
    juce::MemoryOutputStream body;
    body.write (type, 4);
    for (const auto& chunk : chunks)
    {
        // A negative declaredSize means the body's true size. Any other value is written as it
        // stands, however few bytes follow. It must fit a 32-bit int, as 1500000000 does.
        const auto size = static_cast<int> (chunk.declaredSize >= 0 ? chunk.declaredSize : static_cast<juce::int64> (chunk.body.getSize()));
        body.write (chunk.id, 4);
        bigEndian ? body.writeIntBigEndian (size) : body.writeInt (size);
        body.write (chunk.body.getData(), chunk.body.getSize());
        // Chunks start on even offsets, so an odd body gets a pad byte, which its size field does
        // not count. The padding follows the real body, not the declared size.
        if ((chunk.body.getSize() & 1) != 0)
            body.writeByte (0);
    }
    juce::MemoryOutputStream out;
    out.write (form, 4);
    // The size leaves out the 8 bytes of form and size themselves. A 16-byte fmt and 8000 bytes of
    // data give 4 + 24 + 8008 = 8036, in a file of 8044 bytes.
    bigEndian ? out.writeIntBigEndian (static_cast<int> (body.getDataSize())) : out.writeInt (static_cast<int> (body.getDataSize()));
    out << body.getMemoryBlock();
    return out.getMemoryBlock();
}

// Writes the 80-bit extended float that AIFF uses for its sample rate: sign and 15-bit exponent in
// 2 bytes, then a 64-bit mantissa whose leading 1 is stored.
void writeExtended (juce::MemoryOutputStream& out, double value)
{
    // Written as a negation so that NaN lands here too, with zero and negative values; ten zero
    // bytes are the number 0.
    if (! (value > 0.0))
    {
        out << zeros (10);
        return;
    }
    int exponent = 0;
    const auto fraction = std::frexp (value, &exponent);   // value = fraction * 2^exponent, fraction in [0.5, 1)
    // The format wants a mantissa in [1, 2), twice what frexp gives, hence the - 1. For 44100 the
    // exponent is 16, so 16398 (0x400e) is written, and the mantissa starts with ac 44.
    out.writeShortBigEndian (static_cast<short> (16383 + exponent - 1));
    // The scaled fraction lies in [2^63, 2^64), too large for a signed 64-bit integer, so it is
    // converted to unsigned first and only then reinterpreted.
    out.writeInt64BigEndian (static_cast<juce::int64> (static_cast<juce::uint64> (std::ldexp (fraction, 64))));
}

//==============================================================================
// FLAC surgery on files the framework's writer made.
size_t flacFramesStart (const juce::MemoryBlock& flac)
{
    // Finds the first audio frame by stepping over the metadata blocks after the 4-byte magic.
    // Each has a 4-byte header: a last-block flag with the type, then a 24-bit big-endian length.
    // A 34-byte STREAMINFO at 4 leads to 42. The result is not held to the file's size, so the
    // lengths must be true.
    const auto* bytes = static_cast<const juce::uint8*> (flac.getData());
    size_t at = 4;
    for (bool last = false; ! last && at + 4 <= flac.getSize();)
    {
        last = (bytes[at] & 0x80) != 0;
        at += 4 + (static_cast<size_t> (bytes[at + 1]) << 16 | static_cast<size_t> (bytes[at + 2]) << 8 | bytes[at + 3]);
    }
    return at;
}

// STREAMINFO's fields sit at fixed bit positions from byte 8 of the file.
juce::MemoryBlock withStreamInfo (juce::MemoryBlock flac, int channels, int rateHz, juce::int64 frames)
{
    // Skips the magic and the block header, 4 bytes each. The block came by value, so the caller's
    // bytes stay as they were. A negative rate or frame count, or a channel count below 1, leaves
    // that field alone.
    auto* info = static_cast<juce::uint8*> (flac.getData()) + 8;
    if (rateHz >= 0)
    {
        // The rate takes 20 bits: two whole bytes and the upper half of the third. 44100 is
        // 0x0ac44, stored as 0a, c4 and a high nibble of 4.
        info[10] = static_cast<juce::uint8> (rateHz >> 12);
        info[11] = static_cast<juce::uint8> (rateHz >> 4);
        info[12] = static_cast<juce::uint8> ((info[12] & 0x0f) | ((rateHz & 0x0f) << 4));
    }
    // Three bits hold the channel count less one, so 7 is stored as 6. The mask keeps the rate's
    // low nibble above them and the first bit of the sample size below.
    if (channels > 0)
        info[12] = static_cast<juce::uint8> ((info[12] & 0xf1) | ((channels - 1) << 1));
    if (frames >= 0)
    {
        // The frame count has 36 bits, the top four in the low nibble here; the high nibble
        // belongs to the sample size. 2^36 - 1 sets them all.
        info[13] = static_cast<juce::uint8> ((info[13] & 0xf0) | ((frames >> 32) & 0x0f));
        for (int i = 0; i < 4; ++i)
            info[14 + i] = static_cast<juce::uint8> (frames >> (24 - 8 * i));
    }
    return flac;
}

juce::int64 flacLength (const juce::MemoryBlock& flac)
{
    const auto* info = static_cast<const juce::uint8*> (flac.getData()) + 8;
    // The low 32 bits pass through an unsigned type, so a set top bit is not spread over the upper
    // half when widened.
    return static_cast<juce::int64> (info[13] & 0x0f) << 32
           | static_cast<juce::int64> (static_cast<juce::uint32> (info[14] << 24 | info[15] << 16 | info[16] << 8 | info[17]));
}

// A stereo file whose second half is the frames of a mono file: the header and the
// first frames say two channels, the later frames one.
juce::MemoryBlock flacWithMonoTail()
{
    const auto stereo = frameworkFile ("flac", 2, 0.5);
    const auto mono = frameworkFile ("flac", 1, 0.5);
    const auto monoStart = flacFramesStart (mono);
    // The header promises both halves together; with the stereo length alone, the mono frames
    // would lie beyond the stated end.
    auto joined = withStreamInfo (stereo, -1, -1, flacLength (stereo) + flacLength (mono));
    // Only the mono file's frames are added. Its magic and metadata stay behind, so nothing
    // announces the change of channels but the frames themselves.
    joined.append (static_cast<const char*> (mono.getData()) + monoStart, mono.getSize() - monoStart);
    return joined;
}

juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// An Ogg Vorbis tone made by the ffmpeg command line (the framework's Vorbis
// writer leaks a setup block for some channel counts).
juce::MemoryBlock oggTone (int channels, double seconds)
{
    // The channel count in the name keeps the six-channel and mono tones of a chained file apart.
    const auto file = homeFile ("tone-" + juce::String (channels) + ".ogg");
    const auto made = runFfmpeg ({ "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + juce::String (seconds),
                                   "-ac", juce::String (channels), "-c:a", "libvorbis", file.getFullPathName() });
    // A failed run marks the test as failed but does not stop it, so the cases go on with whatever
    // bytes there are.
    EXPECT_TRUE (made);
    auto bytes = fileBytes (file);
    file.deleteFile();
    return bytes;
}

// A chained Ogg file: a six-channel stream, then a mono one.
juce::MemoryBlock chainedOgg()
{
    // Ogg allows complete streams to follow one another in a file, so plain joining is enough. The
    // channel count drops from 6 to 1 partway through.
    return join ({ oggTone (6, 0.5), oggTone (1, 0.5) });
}

//==============================================================================
std::vector<HostileFile> wavCases()
{
    const auto format = wavFormatChunk (1, 2, 44100, 16);
    const auto sound = pcm16 (2000, 2, false);
    // The sound chunk for the cut cases starts at byte 44: a cut at 20 ends just before the
    // format's fields, and a cut at half of 8044 bytes leaves 3978 bytes of sound.
    const auto valid = riffFile ({ { "fmt ", format }, { "data", sound } });
    // Where a false size stands decides the outcome: the 1.5 GB claim is refused ahead of the data
    // chunk but plays after it. A cue chunk with a true size and a false count plays as well.
    return {
        { "WAV: a bext chunk claims 1.5 GB before the sound", "bext.wav",
          riffFile ({ { "bext", zeros (9000), claimsGigabytes }, { "fmt ", format }, { "data", sound } }), Expect::refused },
        { "WAV: a LIST chunk claims more than the file holds", "list.wav",
          riffFile ({ { "fmt ", format }, { "LIST", text ("INFOISFT"), 1 << 30 }, { "data", sound } }), Expect::refused },
        { "WAV: a cue chunk claims more than the file holds", "cue.wav",
          riffFile ({ { "fmt ", format }, { "cue ", littleEndian32 (1000000), 0x7ffffff0 }, { "data", sound } }), Expect::refused },
        { "WAV: a bext chunk after the sound claims 1.5 GB", "bext-after.wav",
          riffFile ({ { "fmt ", format }, { "data", sound }, { "bext", zeros (64), claimsGigabytes } }), Expect::plays },
        { "WAV: a cue chunk counts a million points in 4 bytes", "cue-count.wav",
          riffFile ({ { "fmt ", format }, { "cue ", littleEndian32 (1000000) }, { "data", sound } }), Expect::plays },
        { "WAV: cut inside its header", "cut-header.wav", cut (valid, 20), Expect::refused },
        { "WAV: cut inside its sound", "cut-sound.wav", cut (valid, valid.getSize() / 2), Expect::plays },
        { "WAV: no sound bytes", "no-sound.wav", riffFile ({ { "fmt ", format }, { "data", {} } }), Expect::refused },
        { "WAV: 0 channels", "no-channels.wav", riffFile ({ { "fmt ", wavFormatChunk (1, 0, 44100, 16) }, { "data", sound } }), Expect::refused },
        { "WAV: rate 0", "rate-0.wav", riffFile ({ { "fmt ", wavFormatChunk (1, 2, 0, 16) }, { "data", sound } }), Expect::refused },
        { "WAV: rate 2^31", "rate-2-31.wav", riffFile ({ { "fmt ", wavFormatChunk (1, 2, 0x80000000u, 16) }, { "data", sound } }), Expect::refused },
        { "WAV: its magic, then noise", "noise.wav", join ({ text ("RIFF"), littleEndian32 (4096), text ("WAVE"), noise (4096, 1) }), Expect::either },
        { "WAV: empty", "empty.wav", {}, Expect::refused },
    };
}

std::vector<HostileFile> aiffCases()
{
    const auto common = aiffCommonChunk (2, 2000, 16, 44100.0);
    // SSND opens with two 4-byte fields, offset and block size, both zero here. That is why the
    // case without sound still has 8 bytes in this chunk.
    const auto sound = join ({ zeros (8), pcm16 (2000, 2, true) });
    const auto valid = aiffFile ({ { "COMM", common }, { "SSND", sound } });
    std::vector<ChunkSpec> markers;
    // Each chunk has a true size of 202 bytes but counts 65535 markers, so the 40 together claim
    // 2621400.
    for (int i = 0; i < 40; ++i)
        markers.push_back ({ "MARK", join ({ bigEndian16 (0xffff), zeros (200) }) });
    auto manyMarkers = markers;
    // COMM goes first and SSND last, so the marker chunks all lie between the format and the
    // sound.
    manyMarkers.insert (manyMarkers.begin(), { "COMM", common });
    manyMarkers.push_back ({ "SSND", sound });
    // In the tiny file the 16 bytes of SSND are its two fields and 4 mono frames of 16 bits,
    // matching its COMM. The header cut at 30 ends 10 bytes into the 18 of COMM.
    return {
        { "AIFF: 40 MARK chunks of 65535 markers", "markers.aiff", aiffFile (manyMarkers), Expect::plays },
        { "AIFF: a tiny file whose MARK claims 65535 markers", "tiny-mark.aiff",
          aiffFile ({ { "MARK", bigEndian16 (0xffff) }, { "COMM", aiffCommonChunk (1, 4, 16, 44100.0) }, { "SSND", zeros (16) } }), Expect::plays },
        { "AIFF: a COMT chunk claims more than the file holds", "comt.aiff",
          aiffFile ({ { "COMM", common }, { "COMT", bigEndian16 (0xffff), 1 << 30 }, { "SSND", sound } }), Expect::refused },
        { "AIFF: cut inside its header", "cut-header.aiff", cut (valid, 30), Expect::refused },
        { "AIFF: cut inside its sound", "cut-sound.aiff", cut (valid, valid.getSize() / 2), Expect::plays },
        { "AIFF: no sound bytes", "no-sound.aiff", aiffFile ({ { "COMM", common }, { "SSND", zeros (8) } }), Expect::refused },
        { "AIFF: 0 channels", "no-channels.aiff", aiffFile ({ { "COMM", aiffCommonChunk (0, 2000, 16, 44100.0) }, { "SSND", sound } }), Expect::refused },
        { "AIFF: rate 0", "rate-0.aiff", aiffFile ({ { "COMM", aiffCommonChunk (2, 2000, 16, 0.0) }, { "SSND", sound } }), Expect::refused },
        { "AIFF: rate 2^31", "rate-2-31.aiff", aiffFile ({ { "COMM", aiffCommonChunk (2, 2000, 16, 2147483648.0) }, { "SSND", sound } }), Expect::refused },
        { "AIFF: its magic, then noise", "noise.aiff", join ({ text ("FORM"), raw ({ 0, 0, 0x10, 0x04 }), text ("AIFF"), noise (4096, 2) }), Expect::either },
        { "AIFF: empty", "empty.aiff", {}, Expect::refused },
    };
}

std::vector<HostileFile> flacCases()
{
    const auto mono = frameworkFile ("flac", 1, 0.5);
    const auto stereo = frameworkFile ("flac", 2, 0.5);
    const auto firstFrame = flacFramesStart (stereo);
    // The 34-byte body of a genuine STREAMINFO, so that the runaway case has a valid first block
    // and only its second one lies.
    const juce::MemoryBlock streamInfo (static_cast<const char*> (stereo.getData()) + 8, 34);
    // The runaway block sets the last-block flag and claims 0xffffff bytes, 16777215, with 64
    // behind it. The cut at 20 ends inside STREAMINFO, while the cut in the frames keeps all
    // metadata and half of the rest.
    return {
        { "FLAC: the header says 7 channels, the frames hold 1", "seven.flac", withStreamInfo (mono, 7, -1, -1), Expect::refused },
        { "FLAC: later frames hold 1 channel where the header says 2", "mono-tail.flac", flacWithMonoTail(), Expect::plays },
        { "FLAC: the header claims 2^36 - 1 frames", "long.flac", withStreamInfo (stereo, -1, -1, (juce::int64 (1) << 36) - 1), Expect::plays },
        { "FLAC: rate 0", "rate-0.flac", withStreamInfo (stereo, -1, 0, -1), Expect::refused },
        { "FLAC: cut inside its header", "cut-header.flac", cut (stereo, 20), Expect::refused },
        { "FLAC: cut inside its frames", "cut-frames.flac", cut (stereo, firstFrame + (stereo.getSize() - firstFrame) / 2), Expect::plays },
        { "FLAC: a metadata block claims more than the file holds", "runaway.flac",
          join ({ text ("fLaC"), raw ({ 0x00, 0x00, 0x00, 0x22 }), streamInfo, raw ({ 0x84, 0xff, 0xff, 0xff }), zeros (64) }),
          Expect::refused },
        { "FLAC: its magic, then noise", "noise.flac", join ({ text ("fLaC"), noise (4096, 3) }), Expect::either },
        { "FLAC: empty", "empty.flac", {}, Expect::refused },
    };
}

std::vector<HostileFile> compressedCases()
{
    const auto ogg = oggTone (2, 0.5);
    const auto mp3 = std::string (mp3Bytes (440.0, 0.5));
    const juce::MemoryBlock mp3Block (mp3.data(), mp3.size());
    const auto m4a = fileBytes (encodeFile (writeWavFile ("m4a-source.wav", toneFile (440.0, 0.5)), "source.m4a", { "-c:a", "aac" }));
    const auto asfGuid = raw ({ 0x30, 0x26, 0xb2, 0x75, 0x8e, 0x66, 0xcf, 0x11, 0xa6, 0xd9, 0x00, 0xaa, 0x00, 0x62, 0xce, 0x6c });
    // Cases marked either leave open whether the file opens, as noise or half a file may still
    // hold something decodable. The ID3 size has 7 bits in each byte, so four of 0x7f claim
    // 268435455 bytes.
    return {
        { "Ogg: a six-channel stream chained to a mono one", "chained.ogg", chainedOgg(), Expect::plays },
        { "Ogg: cut inside its first page", "cut-header.ogg", cut (ogg, 40), Expect::refused },
        { "Ogg: cut halfway", "cut-half.ogg", cut (ogg, ogg.getSize() / 2), Expect::either },
        { "Ogg: its magic, then noise", "noise.ogg", join ({ text ("OggS"), noise (4096, 4) }), Expect::either },
        { "Ogg: empty", "empty.ogg", {}, Expect::refused },
        { "MP3: cut inside its first frame", "cut-frame.mp3", cut (mp3Block, 100), Expect::either },
        { "MP3: cut halfway", "cut-half.mp3", cut (mp3Block, mp3Block.getSize() / 2), Expect::plays },
        { "MP3: an ID3 tag claims more than the file holds", "id3.mp3", join ({ text ("ID3"), raw ({ 4, 0, 0, 0x7f, 0x7f, 0x7f, 0x7f }), mp3Block }), Expect::either },
        { "MP3: a frame sync, then noise", "noise.mp3", join ({ raw ({ 0xff, 0xfb, 0x90, 0x64 }), noise (4096, 5) }), Expect::either },
        { "MP3: empty", "empty.mp3", {}, Expect::refused },
        { "MP3: 64 KB of random bytes", "random.mp3", noise (65536, 8), Expect::refused },
        { "MP3: MPEG-2 intensity-stereo frames fuzzing found", "intensity.mp3",
          fileBytes (juce::File (TWH_TEST_SOURCE_DIR).getChildFile ("fuzz/corpus/Mp3/intensity-stereo-mpeg2.mp3")), Expect::either },
        { "M4A: its magic, then noise", "noise.m4a", join ({ raw ({ 0, 0, 0, 0x18 }), text ("ftypM4A "), noise (4096, 6) }), Expect::either },
        { "M4A: cut halfway", "cut-half.m4a", cut (m4a, m4a.getSize() / 2), Expect::either },
        { "WMA: its magic, then noise", "noise.wma", join ({ asfGuid, noise (4096, 7) }), Expect::either },
    };
}
}   // namespace

// The two forms share one layout and differ in byte order: RIFF sizes are little-endian, AIFF
// sizes big-endian.
juce::MemoryBlock riffFile (const std::vector<ChunkSpec>& chunks) { return chunkedFile ("RIFF", "WAVE", chunks, false); }
juce::MemoryBlock aiffFile (const std::vector<ChunkSpec>& chunks) { return chunkedFile ("FORM", "AIFF", chunks, true); }

// Writes the 16-byte fmt body without checking its values, so that a case can ask for 0 channels
// or rate 0.
juce::MemoryBlock wavFormatChunk (int tag, int channels, juce::uint32 rateHz, int bits)
{
    juce::MemoryOutputStream out;
    out.writeShort (static_cast<short> (tag));
    out.writeShort (static_cast<short> (channels));
    out.writeInt (static_cast<int> (rateHz));
    // Bytes per second, 176400 for 16-bit stereo at 44100. The product is unsigned so that it may
    // wrap: a rate of 2^31 times 4 gives 0.
    out.writeInt (static_cast<int> (rateHz * static_cast<juce::uint32> (channels * bits / 8)));
    out.writeShort (static_cast<short> (channels * bits / 8));
    out.writeShort (static_cast<short> (bits));
    return out.getMemoryBlock();
}

// The 18-byte COMM body. The frame count is taken as given and not compared with the sound, so
// callers keep the two in step.
juce::MemoryBlock aiffCommonChunk (int channels, juce::uint32 frames, int bits, double rateHz)
{
    juce::MemoryOutputStream out;
    out.writeShortBigEndian (static_cast<short> (channels));
    out.writeIntBigEndian (static_cast<int> (frames));
    out.writeShortBigEndian (static_cast<short> (bits));
    writeExtended (out, rateHz);
    return out.getMemoryBlock();
}

juce::MemoryBlock frameworkFile (const juce::String& kind, int channels, double seconds, double rateHz)
{
    juce::AudioBuffer<float> audio (channels, static_cast<int> (seconds * rateHz));
    // Each channel has its own multiple of the base frequency, so the channels differ from one
    // another.
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (ch, i, 0.25f * std::sin (static_cast<float> (i) * 0.0627f * static_cast<float> (ch + 1)));
    const auto file = writeAudioFile (kind, audio, rateHz);
    auto bytes = fileBytes (file);
    file.deleteFile();
    return bytes;
}

std::vector<HostileFile> hostileAudioFiles()
{
    std::vector<HostileFile> all;
    // The groups are taken by value because the elements of an initializer list are const; only
    // from a copy can the entries be moved. Every call builds all the files again, encoder runs
    // included.
    for (auto group : { wavCases(), aiffCases(), flacCases(), compressedCases() })
        for (auto& file : group)
            all.push_back (std::move (file));
    return all;
}
}   // namespace test
