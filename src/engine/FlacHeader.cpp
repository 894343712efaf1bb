#include "engine/FlacHeader.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int id3HeaderBytes = 10;
constexpr int blockHeaderBytes = 4;
constexpr int streamInfoBytes = 34;
constexpr int frameHeaderBytes = 4;
constexpr int lastBlockFlag = 0x80;
// Real files hold a few metadata blocks; this bounds the walk of a hostile one.
constexpr int maxBlocksWalked = 10000;

bool readFlacBytes (juce::InputStream& in, juce::int64 at, void* dest, int count)
{
    return in.setPosition (at) && in.read (dest, count) == count;
}

unsigned int byteAt (const unsigned char* bytes, int index) { return static_cast<unsigned int> (bytes[index]); }

// Where "fLaC" should be: after an ID3v2 tag, which some taggers put first.
juce::int64 skipId3Tag (juce::InputStream& in)
{
    unsigned char tag[id3HeaderBytes];
    if (! readFlacBytes (in, 0, tag, id3HeaderBytes) || std::memcmp (tag, "ID3", 3) != 0)
        return 0;
    const auto size = (byteAt (tag, 6) & 0x7f) << 21 | (byteAt (tag, 7) & 0x7f) << 14 | (byteAt (tag, 8) & 0x7f) << 7
                      | (byteAt (tag, 9) & 0x7f);
    const auto footer = (tag[5] & 0x10) != 0 ? id3HeaderBytes : 0;
    return id3HeaderBytes + static_cast<juce::int64> (size) + footer;
}

FlacHeader parseStreamInfo (const unsigned char* info)
{
    FlacHeader header;
    header.sampleRate = static_cast<double> (byteAt (info, 10) << 12 | byteAt (info, 11) << 4 | byteAt (info, 12) >> 4);
    header.numChannels = ((byteAt (info, 12) >> 1) & 7) + 1;
    header.bitsPerSample = ((byteAt (info, 12) & 1) << 4 | byteAt (info, 13) >> 4) + 1;
    header.lengthInSamples = static_cast<juce::int64> (byteAt (info, 13) & 0x0f) << 32
                             | static_cast<juce::int64> (byteAt (info, 14) << 24 | byteAt (info, 15) << 16
                                                         | byteAt (info, 16) << 8 | byteAt (info, 17));
    return header;
}

// Walks the metadata blocks after STREAMINFO; the first frame's position, or -1.
juce::int64 findFirstFrame (juce::InputStream& in, juce::int64 at, bool lastBlock, juce::String& whyNot)
{
    const auto total = in.getTotalLength();
    for (int walked = 0; ! lastBlock; ++walked)
    {
        unsigned char block[blockHeaderBytes];
        if (walked == maxBlocksWalked || ! readFlacBytes (in, at, block, blockHeaderBytes))
        {
            whyNot = walked == maxBlocksWalked ? "its metadata never ends" : "its metadata is cut short";
            return -1;
        }
        lastBlock = (block[0] & lastBlockFlag) != 0;
        at += blockHeaderBytes + (byteAt (block, 1) << 16 | byteAt (block, 2) << 8 | byteAt (block, 3));
        if (at > total)
        {
            whyNot = "its metadata runs past the end of the file";
            return -1;
        }
    }
    return at;
}

// The channels a frame header's channel assignment stands for; 0 for a reserved one.
unsigned int frameChannels (unsigned int assignment)
{
    constexpr unsigned int independentLimit = 8, stereoLimit = 11;
    return assignment < independentLimit ? assignment + 1 : (assignment < stereoLimit ? 2u : 0u);
}

juce::String checkFirstFrame (juce::InputStream& in, juce::int64 at, const FlacHeader& header)
{
    unsigned char frame[frameHeaderBytes];
    if (! readFlacBytes (in, at, frame, frameHeaderBytes))
        return "it holds no audio";
    if (frame[0] != 0xff || (frame[1] & 0xfe) != 0xf8)
        return "its first audio frame is damaged";
    const auto channels = frameChannels (byteAt (frame, 3) >> 4);
    if (channels != header.numChannels)
        return "its first audio frame holds " + juce::String (channels) + (channels == 1 ? " channel" : " channels")
               + " where its header says " + juce::String (header.numChannels);
    return {};
}
// The end of a file cut short. The frames at its end are found by their headers
// (which carry a checksum), searched backwards from the end: the last one says
// which sample it starts at, and holds its whole block when its own checksum at
// the end of the file is right.
constexpr int tailBytes = 64 * 1024;
constexpr int frameHeaderMaxBytes = 16;

juce::uint8 crc8 (const unsigned char* bytes, size_t count)
{
    unsigned int crc = 0;
    for (size_t i = 0; i < count; ++i)
    {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80) != 0 ? ((crc << 1) ^ 0x07) & 0xff : (crc << 1) & 0xff;
    }
    return static_cast<juce::uint8> (crc);
}

unsigned int crc16 (const unsigned char* bytes, size_t count)
{
    unsigned int crc = 0;
    for (size_t i = 0; i < count; ++i)
    {
        crc ^= static_cast<unsigned int> (bytes[i]) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) != 0 ? ((crc << 1) ^ 0x8005) & 0xffff : (crc << 1) & 0xffff;
    }
    return crc;
}

struct FrameStart
{
    juce::int64 firstSample = -1;   // -1: no frame header here
    juce::int64 blockSize = 0;
};

// A frame header at `at` of the same stream as the first frame (same blocking,
// rate and sample size codes and channels, however they are coded: left and
// side, mid and side...), its checksum right.
FrameStart readFrameHeader (const unsigned char* bytes, size_t size, size_t at, const unsigned char* first,
                            unsigned int fixedBlockSize)
{
    const auto* h = bytes + at;
    if (at + 6 > size || h[0] != 0xff || h[1] != first[1] || (h[2] & 0x0f) != (first[2] & 0x0f)
        || (h[3] & 0x0f) != (first[3] & 0x0f) || frameChannels (h[3] >> 4u) != frameChannels (first[3] >> 4u))
        return {};
    // The frame or sample number, coded as UTF-8 codes its characters (up to 36 bits).
    size_t length = 1;
    auto lead = static_cast<unsigned int> (h[4]);
    juce::int64 number = lead;
    if ((lead & 0x80) != 0)
    {
        while (length < 7 && (lead & (0x80u >> length)) != 0)
            ++length;
        if (length == 1 || (length == 7 && lead != 0xfe))
            return {};
        number = lead & (0x7fu >> length);
        for (size_t i = 1; i < length; ++i)
        {
            if (at + 4 + i >= size || (h[4 + i] & 0xc0) != 0x80)
                return {};
            number = number << 6 | (h[4 + i] & 0x3f);
        }
    }
    auto end = 4 + length;
    const auto blockCode = static_cast<unsigned int> (h[2] >> 4);
    juce::int64 blockSize = 0;
    if (blockCode == 1)
        blockSize = 192;
    else if (blockCode >= 2 && blockCode <= 5)
        blockSize = 576 << (blockCode - 2);
    else if (blockCode >= 8)
        blockSize = 256 << (blockCode - 8);
    else if (blockCode == 6 || blockCode == 7)
    {
        const auto extra = blockCode == 6 ? 1u : 2u;
        if (at + end + extra > size)
            return {};
        blockSize = (extra == 1 ? h[end] : (h[end] << 8 | h[end + 1])) + 1;
        end += extra;
    }
    else
        return {};
    const auto rateCode = static_cast<unsigned int> (h[2] & 0x0f);
    end += rateCode == 12 ? 1 : (rateCode == 13 || rateCode == 14 ? 2 : 0);
    if (at + end + 1 > size || crc8 (h, end) != h[end])
        return {};
    const bool variable = (h[1] & 1) != 0;
    return { variable ? number : number * fixedBlockSize, blockSize };
}

// The samples the frames of a file hold up to its end, or -1 when no frame
// header stands in its last stretch.
juce::int64 soundInFrames (juce::InputStream& in, juce::int64 firstFrame, unsigned int fixedBlockSize)
{
    const auto total = in.getTotalLength();
    unsigned char first[frameHeaderMaxBytes];
    if (total <= firstFrame || ! readFlacBytes (in, firstFrame, first, 4))
        return -1;
    const auto tailStart = std::max (firstFrame, total - tailBytes);
    juce::MemoryBlock tail;
    if (! in.setPosition (tailStart) || in.readIntoMemoryBlock (tail, total - tailStart) != static_cast<size_t> (total - tailStart))
        return -1;
    const auto* bytes = static_cast<const unsigned char*> (tail.getData());
    for (auto at = tail.getSize(); at-- > 0;)
    {
        const auto frame = readFrameHeader (bytes, tail.getSize(), at, first, fixedBlockSize);
        if (frame.firstSample < 0)
            continue;
        const auto frameBytes = tail.getSize() - at;
        const bool whole = frameBytes > 2 && crc16 (bytes + at, frameBytes - 2) == (byteAt (bytes, static_cast<int> (tail.getSize() - 2)) << 8 | byteAt (bytes, static_cast<int> (tail.getSize() - 1)));
        return frame.firstSample + (whole ? frame.blockSize : 0);
    }
    return -1;
}
}   // namespace

std::optional<FlacHeader> flacHeader::scan (juce::InputStream& in, juce::String& whyNot)
{
    const auto start = skipId3Tag (in);
    unsigned char opening[4 + blockHeaderBytes + streamInfoBytes];
    if (! readFlacBytes (in, start, opening, 4) || std::memcmp (opening, "fLaC", 4) != 0)
    {
        whyNot = in.getTotalLength() == 0 ? "it is empty" : "it is not a FLAC file";
        return std::nullopt;
    }
    if (! readFlacBytes (in, start + 4, opening + 4, static_cast<int> (sizeof (opening)) - 4))
    {
        whyNot = "its header is cut short";
        return std::nullopt;
    }
    const auto* block = opening + 4;
    const auto streamInfoLength = byteAt (block, 1) << 16 | byteAt (block, 2) << 8 | byteAt (block, 3);
    if ((block[0] & 0x7f) != 0 || streamInfoLength != streamInfoBytes)
    {
        whyNot = "its header is damaged";
        return std::nullopt;
    }

    auto header = parseStreamInfo (block + blockHeaderBytes);
    const auto firstFrame = findFirstFrame (in, start + static_cast<juce::int64> (sizeof (opening)),
                                            (block[0] & lastBlockFlag) != 0, whyNot);
    if (firstFrame < 0 || (whyNot = checkFirstFrame (in, firstFrame, header)).isNotEmpty())
        return std::nullopt;
    // A file cut short (a broken download) plays to its last frame and ends there,
    // rather than going silent for the rest of what its header promised. A
    // streaming encoder, which cannot go back to the header once the stream has
    // ended, leaves its length 0 ("unknown", as the format allows): its frames
    // tell it too.
    const auto fixedBlockSize = byteAt (block + blockHeaderBytes, 0) << 8 | byteAt (block + blockHeaderBytes, 1);
    if (const auto sound = soundInFrames (in, firstFrame, fixedBlockSize);
        sound >= 0 && (sound < header.lengthInSamples || header.lengthInSamples == 0))
        header.lengthInSamples = sound;
    return header;
}
