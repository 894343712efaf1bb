#include "engine/FlacHeader.h"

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
} // namespace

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

    const auto header = parseStreamInfo (block + blockHeaderBytes);
    const auto firstFrame = findFirstFrame (in, start + static_cast<juce::int64> (sizeof (opening)),
                                            (block[0] & lastBlockFlag) != 0, whyNot);
    if (firstFrame < 0 || (whyNot = checkFirstFrame (in, firstFrame, header)).isNotEmpty())
        return std::nullopt;
    return header;
}
