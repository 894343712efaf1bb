#include "engine/Mp3Header.h"

#include <algorithm>
#include <cstring>

// Inside the namespace: the engine compiles in batches, and FlacHeader.cpp has helpers of these names.
namespace mp3Header
{
namespace
{
constexpr int id3HeaderBytes = 10;
constexpr int frameHeaderBytes = 4;
constexpr int id3v1Bytes = 128;
// Junk (a cut download, a broken tag) may stand before the first frame; FFmpeg
// looks this far for it, and so do we.
constexpr int maxJunkBytes = 64 * 1024;
// The largest frame (Layer II at 384 kbit/s and 32 kHz, padded) and the frames
// that must agree after the first.
constexpr int maxFrameBytes = 1729 + 1152;
constexpr int framesThatMustAgree = 3;
// Tags back to back are rare; this bounds the walk of a hostile file.
constexpr int maxId3Tags = 16;
// The decoder's own delay: FFmpeg's decoder drops the LAME tag's padding less this.
constexpr int decoderDelaySamples = 529;
// Header bits every frame of one stream shares: sync, version, layer and rate.
// (Not the channel mode: a LAME encoder's Info frame says stereo before frames
// of joint stereo.)
constexpr juce::uint32 sameStreamMask = 0xfffe0c00;

unsigned int byteAt (const unsigned char* bytes, juce::int64 index) { return static_cast<unsigned int> (bytes[index]); }

juce::uint32 bigEndian32 (const unsigned char* bytes)
{
    return static_cast<juce::uint32> (byteAt (bytes, 0) << 24 | byteAt (bytes, 1) << 16 | byteAt (bytes, 2) << 8 | byteAt (bytes, 3));
}

struct Frame
{
    bool valid = false;
    bool freeFormat = false;   // bitrate index 0: the size is not in the header
    bool mpeg1 = false;
    bool mono = false;
    int rate = 0;
    int bytes = 0;
    int samples = 0;
};

Frame parseFrame (juce::uint32 header)
{
    static constexpr int rates[3] = { 44100, 48000, 32000 };
    // kbit/s by [MPEG-1?][layer - 1][index]
    static constexpr short kbits[2][3][16] = {
        { { 0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0 },
          { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0 },
          { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0 } },
        { { 0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0 },
          { 0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0 },
          { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0 } }
    };
    Frame frame;
    const auto version = (header >> 19) & 3;     // 0 MPEG-2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1
    const auto layerBits = (header >> 17) & 3;   // 3 Layer I, 2 Layer II, 1 Layer III
    const auto bitrateIndex = (header >> 12) & 15;
    const auto rateIndex = (header >> 10) & 3;
    if ((header & 0xffe00000) != 0xffe00000 || version == 1 || layerBits == 0 || bitrateIndex == 15 || rateIndex == 3)
        return frame;

    const auto layer = static_cast<int> (4 - layerBits);
    frame.mpeg1 = version == 3;
    frame.mono = ((header >> 6) & 3) == 3;
    frame.rate = rates[rateIndex] >> (version == 3 ? 0 : (version == 2 ? 1 : 2));
    frame.samples = layer == 1 ? 384 : (layer == 3 && ! frame.mpeg1 ? 576 : 1152);
    frame.freeFormat = bitrateIndex == 0;
    frame.valid = true;
    if (frame.freeFormat)
        return frame;
    const auto bitsPerSecond = kbits[frame.mpeg1 ? 1 : 0][layer - 1][bitrateIndex] * 1000;
    const auto padding = static_cast<int> ((header >> 9) & 1);
    frame.bytes = layer == 1 ? (12 * bitsPerSecond / frame.rate + padding) * 4
                             : frame.samples / 8 * bitsPerSecond / frame.rate + padding;
    return frame;
}

// The start of the file, read once: the tags are skipped, then this much is kept.
struct Opening
{
    juce::MemoryBlock bytes;
    juce::int64 start = 0;   // file position of bytes[0]
    bool reachesEnd = false;
    juce::int64 fileEnd = 0;
};

juce::int64 skipId3Tags (juce::InputStream& in)
{
    juce::int64 at = 0;
    for (int tags = 0; tags < maxId3Tags; ++tags)
    {
        unsigned char tag[id3HeaderBytes];
        if (! in.setPosition (at) || in.read (tag, id3HeaderBytes) != id3HeaderBytes || std::memcmp (tag, "ID3", 3) != 0)
            break;
        const auto size = (byteAt (tag, 6) & 0x7f) << 21 | (byteAt (tag, 7) & 0x7f) << 14 | (byteAt (tag, 8) & 0x7f) << 7
                          | (byteAt (tag, 9) & 0x7f);
        at += id3HeaderBytes + static_cast<juce::int64> (size) + ((tag[5] & 0x10) != 0 ? id3HeaderBytes : 0);
    }
    return at;
}

Opening readOpening (juce::InputStream& in)
{
    Opening opening;
    opening.fileEnd = in.getTotalLength();
    opening.start = skipId3Tags (in);
    constexpr int wanted = maxJunkBytes + framesThatMustAgree * maxFrameBytes + frameHeaderBytes;
    if (in.setPosition (opening.start))
    {
        in.readIntoMemoryBlock (opening.bytes, wanted);
        opening.reachesEnd = opening.bytes.getSize() < static_cast<size_t> (wanted);
    }
    if (opening.fileEnd < 0)
        opening.fileEnd = opening.start + static_cast<juce::int64> (opening.bytes.getSize());
    return opening;
}

// Whether a run of agreeing frames starts at `at`: enough of them, or all there
// are up to the end of the file (or its ID3v1 tag).
bool startsRun (const Opening& opening, juce::int64 at)
{
    const auto* bytes = static_cast<const unsigned char*> (opening.bytes.getData());
    const auto size = static_cast<juce::int64> (opening.bytes.getSize());
    const auto first = bigEndian32 (bytes + at);
    for (int frames = 0; frames < framesThatMustAgree; ++frames)
    {
        if (opening.reachesEnd && frames > 0)
        {
            const auto left = size - at;
            if (left == 0 || (left == id3v1Bytes && std::memcmp (bytes + at, "TAG", 3) == 0))
                return true;
        }
        if (at + frameHeaderBytes > size)
            return false;
        const auto header = bigEndian32 (bytes + at);
        const auto frame = parseFrame (header);
        if (! frame.valid || frame.freeFormat || (header & sameStreamMask) != (first & sameStreamMask))
            return false;
        at += frame.bytes;
    }
    return true;
}

// A free-format stream right after the tags: a header without a bitrate that
// comes again, and again as far on (frames of one size, give or take a padding byte).
bool startsFreeFormat (const Opening& opening)
{
    const auto* bytes = static_cast<const unsigned char*> (opening.bytes.getData());
    const auto size = static_cast<juce::int64> (opening.bytes.getSize());
    if (size < frameHeaderBytes || ! parseFrame (bigEndian32 (bytes)).freeFormat)
        return false;
    constexpr juce::uint32 sameFreeStreamMask = sameStreamMask | 0xf000;   // the bitrate index stays 0
    const auto matches = [&] (juce::int64 at) {
        return at + frameHeaderBytes <= size && (bigEndian32 (bytes + at) & sameFreeStreamMask) == (bigEndian32 (bytes) & sameFreeStreamMask);
    };
    for (juce::int64 next = frameHeaderBytes; next < 2 * maxFrameBytes; ++next)
        if (matches (next) && (matches (2 * next) || matches (2 * next - 1) || matches (2 * next + 1)))
            return true;
    return false;
}

// What the first frame's tag tells FFmpeg: an Xing or Info frame (a LAME
// encoder's) or a VBRI one (Fraunhofer's) that counts the frames, and the samples
// FFmpeg's decoder drops at the end, from a LAME tag's padding.
struct Tag
{
    bool present = false;   // the first frame is a tag, not audio
    bool countsFrames = false;
    juce::int64 streamBytes = -1;   // the bytes it says the stream holds, this frame on; -1 when it does not say
    juce::int64 trailingPadding = 0;
    juce::int64 leadingSkip = 0;   // the samples FFmpeg's decoder drops at the start, from a LAME tag's delay
};

Tag readTag (const Opening& opening, juce::int64 at, const Frame& frame)
{
    const auto* bytes = static_cast<const unsigned char*> (opening.bytes.getData());
    const auto size = static_cast<juce::int64> (opening.bytes.getSize());
    Tag tag;
    constexpr int vbriOffset = 32, vbriBytesOffset = 10;
    const auto vbri = at + frameHeaderBytes + vbriOffset;
    if (vbri + vbriBytesOffset + 4 <= size && std::memcmp (bytes + vbri, "VBRI", 4) == 0)
    {
        tag.present = tag.countsFrames = true;
        tag.streamBytes = bigEndian32 (bytes + vbri + vbriBytesOffset);
        return tag;
    }
    const auto sideInfoBytes = frame.mpeg1 ? (frame.mono ? 17 : 32) : (frame.mono ? 9 : 17);
    const auto xing = at + frameHeaderBytes + sideInfoBytes;
    if (xing + 8 > size || (std::memcmp (bytes + xing, "Xing", 4) != 0 && std::memcmp (bytes + xing, "Info", 4) != 0))
        return tag;
    tag.present = true;
    const auto flags = bigEndian32 (bytes + xing + 4);
    constexpr juce::uint32 framesFlag = 1, bytesFlag = 2, tableFlag = 4, qualityFlag = 8;
    tag.countsFrames = (flags & framesFlag) != 0;
    if (! tag.countsFrames)
        return tag;
    if ((flags & bytesFlag) != 0 && xing + 16 <= size)
        tag.streamBytes = bigEndian32 (bytes + xing + 12);
    const auto vendor = xing + 8 + 4 + ((flags & bytesFlag) != 0 ? 4 : 0) + ((flags & tableFlag) != 0 ? 100 : 0)
                        + ((flags & qualityFlag) != 0 ? 4 : 0);
    // The vendor's 9 bytes, then revision, low-pass, peak, two gains, flags and bitrate: 21 bytes to the delays.
    constexpr int delaysOffset = 21;
    if (vendor + delaysOffset + 3 > size)
        return tag;
    const auto* name = bytes + vendor;
    if (std::memcmp (name, "LAME", 4) != 0 && std::memcmp (name, "Lavf", 4) != 0 && std::memcmp (name, "Lavc", 4) != 0)
        return tag;
    const auto* delays = name + delaysOffset;
    const auto startDelay = static_cast<juce::int64> (byteAt (delays, 0) << 4 | byteAt (delays, 1) >> 4);
    const auto endPadding = static_cast<juce::int64> ((byteAt (delays, 1) & 0x0f) << 8 | byteAt (delays, 2));
    tag.trailingPadding = std::max<juce::int64> (0, endPadding - decoderDelaySamples);
    tag.leadingSkip = startDelay + decoderDelaySamples;
    return tag;
}

// The samples of every whole frame from `at` on, walked header to header to the
// end of the file or the first thing that is not a frame of the stream: what
// FFmpeg decodes of a file no tag counts (its own guess from the first bitrate is
// wrong for a variable one), at a fraction of the cost of its reading every packet.
juce::int64 countSamples (juce::InputStream& in, juce::int64 at, juce::uint32 first)
{
    constexpr int walkBufferBytes = 64 * 1024;
    juce::BufferedInputStream walk (in, walkBufferBytes);
    const auto fileEnd = in.getTotalLength();
    juce::int64 samples = 0;
    unsigned char bytes[frameHeaderBytes];
    while (walk.setPosition (at) && walk.read (bytes, frameHeaderBytes) == frameHeaderBytes)
    {
        const auto header = bigEndian32 (bytes);
        const auto frame = parseFrame (header);
        if (! frame.valid || frame.freeFormat || (header & sameStreamMask) != (first & sameStreamMask)
            || (fileEnd >= 0 && at + frame.bytes > fileEnd))
            break;
        samples += frame.samples;
        at += frame.bytes;
    }
    return samples;
}
}   // namespace

std::optional<Mp3Header> scan (juce::InputStream& in, juce::String& whyNot)
{
    const auto opening = readOpening (in);
    const auto size = static_cast<juce::int64> (opening.bytes.getSize());
    if (size == 0)
    {
        whyNot = opening.start == 0 ? "it is empty" : "it holds tags but no audio";
        return std::nullopt;
    }
    const auto* bytes = static_cast<const unsigned char*> (opening.bytes.getData());
    for (juce::int64 at = 0; at <= std::min<juce::int64> (maxJunkBytes, size - frameHeaderBytes); ++at)
    {
        if (bytes[at] != 0xff)
            continue;
        if (startsRun (opening, at))
        {
            const auto frame = parseFrame (bigEndian32 (bytes + at));
            Mp3Header header;
            header.sampleRate = frame.rate;
            header.numChannels = frame.mono ? 1u : 2u;
            header.firstFrame = opening.start + at;
            const auto tag = readTag (opening, at, frame);
            header.trailingPadding = tag.trailingPadding;
            // A tag counts the frames the encoder wrote; a file cut short (a
            // download or a copy that stopped) holds fewer, and those are walked.
            const auto cutShort = tag.countsFrames && (tag.streamBytes < 0 || opening.fileEnd - header.firstFrame < tag.streamBytes);
            if (! tag.countsFrames || cutShort)
                header.countedSamples = countSamples (in, header.firstFrame + (tag.present ? frame.bytes : 0),
                                                      bigEndian32 (bytes + at));
            if (cutShort)
                header.countedSamples = std::max<juce::int64> (0, header.countedSamples - tag.leadingSkip);
            return header;
        }
    }
    whyNot = startsFreeFormat (opening) ? "it is a free-format MP3, which this program cannot decode" : "it is damaged or is not an MP3 file";
    return std::nullopt;
}
}   // namespace mp3Header
