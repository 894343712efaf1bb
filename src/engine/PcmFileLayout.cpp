/*
 * Reads the structure of a WAV or AIFF stream and works out where its samples lie, how many bytes
 * of them there are and how large a frame is. A scan checks the twelve-byte form header, walks the
 * chunks to the format and sound chunks, then checks the format fields. From these it builds a new
 * header holding just the format and sound chunks, to which the sound bytes can be joined
 * directly. A FormKind carries the differences between the two families through the shared steps,
 * and Found collects what the walk meets. A refused stream gives nullopt and a reason in whyNot,
 * worded to follow a phrase such as "cannot be played:".
 */
#include "engine/PcmFileLayout.h"

#include "engine/AudioFileLimits.h"

#include <cmath>
#include <algorithm>
#include <cstring>

namespace
{
constexpr int formHeaderBytes = 12;   // RIFF/RF64/FORM, size, WAVE/AIFF/AIFC
constexpr int chunkHeaderBytes = 8;   // id, size
// Real files hold a handful of chunks; this bounds the walk of a file made of
// nothing but empty ones.
constexpr int maxChunksWalked = 10000;
// The framework's readers read no further into these chunks: WAV's extensible
// format chunk is 40 bytes, AIFC's common chunk 18 plus its compression type.
constexpr juce::int64 wavFormatBytesKept = 40;
constexpr juce::int64 aiffCommonBytesKept = 22;
// These cover the fixed fields read later without further length checks: WAV's bit depth ends at
// byte 16, AIFF's ten-byte rate starts at byte 8 and ends at byte 18.
constexpr juce::int64 wavMinFormatBytes = 16, aiffMinCommonBytes = 18;
constexpr juce::int64 aiffSoundPrefixBytes = 8;   // offset and block size before the sound
// Doubles as the largest 32-bit size, so wavHeader must keep real sizes below it.
constexpr juce::uint32 unknownSize = 0xffffffffu;

// body is the stream position just after the eight-byte chunk header; size is the declared size,
// not yet checked against the file and without any pad byte.
struct Chunk
{
    juce::String id;
    juce::int64 body = 0;
    juce::int64 size = 0;
};

// Filled in by findChunks. Both optionals hold a value once it has returned true, which is why the
// scans dereference them unchecked after that.
struct Found
{
    std::optional<Chunk> format, sound;
    juce::int64 rf64SoundBytes = -1;   // an RF64 file's sound size, from its ds64 chunk
};

// A short read counts as failure, so callers never use a partly filled buffer.
bool readAt (juce::InputStream& in, juce::int64 at, void* dest, int count)
{
    return in.setPosition (at) && in.read (dest, count) == count;
}

// Characters outside the list are dropped so that an id can be quoted in a message. An id that
// loses one becomes shorter than four characters and so matches no known id; the space is kept
// because "fmt " needs it.
juce::String chunkId (const char* bytes)
{
    return juce::String::fromUTF8 (bytes, 4).retainCharacters (
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ()_-");
}

std::optional<Chunk> readChunk (juce::InputStream& in, juce::int64 at, bool bigEndian)
{
    char bytes[chunkHeaderBytes];
    if (! readAt (in, at, bytes, chunkHeaderBytes))
        return std::nullopt;
    // The size is read unsigned and widened to 64 bits, so a size of 2^31 or more stays positive
    // and adding it to a position does not wrap.
    const auto size = bigEndian ? juce::ByteOrder::bigEndianInt (bytes + 4) : juce::ByteOrder::littleEndianInt (bytes + 4);
    return Chunk { chunkId (bytes), at + chunkHeaderBytes, static_cast<juce::int64> (size) };
}

// An RF64 file keeps its real sound size in ds64; its data chunk says "unknown".
juce::int64 declaredSize (const Chunk& chunk, const Found& found)
{
    return chunk.size == unknownSize && found.rf64SoundBytes >= 0 ? found.rf64SoundBytes : chunk.size;
}

// ds64 starts with two 64-bit sizes, the whole form's and then the sound's, hence the offset of 8.
// Clearing the top bit keeps the result from going negative, since a negative value means no size
// was given.
void noteRf64Size (juce::InputStream& in, const Chunk& chunk, Found& found)
{
    char sizes[16];
    if (chunk.size >= 16 && readAt (in, chunk.body, sizes, 16))
        found.rf64SoundBytes = static_cast<juce::int64> (juce::ByteOrder::littleEndianInt64 (sizes + 8) & 0x7fffffffffffffff);
}

// Walks the chunks up to the format and sound chunks. Every chunk before them
// must lie inside the file, or the ones after it cannot be found.
bool findChunks (juce::InputStream& in, bool bigEndian, const char* formatId, const char* soundId, Found& found,
                 juce::String& whyNot)
{
    const auto total = in.getTotalLength();
    juce::int64 at = formHeaderBytes;
    for (int walked = 0; at + chunkHeaderBytes <= total; ++walked)
    {
        // Reaching the limit and failing to read both end up as nullopt here; the walked count
        // tells them apart when the reason is chosen.
        const auto chunk = walked < maxChunksWalked ? readChunk (in, at, bigEndian) : std::nullopt;
        if (! chunk.has_value())
        {
            whyNot = walked < maxChunksWalked ? "it cannot be read" : "it holds more than " + juce::String (maxChunksWalked) + " chunks";
            return false;
        }
        if (chunk->id == "ds64")
            noteRf64Size (in, *chunk, found);
        if (chunk->id == formatId)
            found.format = chunk;
        if (chunk->id == soundId)
            found.sound = chunk;
        // Returning before the size check lets the chunk that completes the pair run past the end
        // of the file. A recording cut short in its sound can therefore still be laid out, while a
        // format chunk found last is checked by readFormatBytes.
        if (found.format.has_value() && found.sound.has_value())
            return true;

        const auto size = declaredSize (*chunk, found);
        if (chunk->body + size > total)
        {
            whyNot = "its \"" + chunk->id + "\" chunk claims " + juce::File::descriptionOfSizeInBytes (size)
                     + ", more than the file holds";
            return false;
        }
        // Chunks start on even offsets, and the pad byte is not part of the declared size: a body
        // at 20 with size 5 puts the next chunk at 26.
        at = chunk->body + size + (size & 1);
    }
    whyNot = found.format.has_value() ? "it holds no sound" : "it has no format chunk";
    return false;
}

// The format chunk's first bytes (as many as the reader reads), when all of them are in the file.
std::optional<juce::MemoryBlock> readFormatBytes (juce::InputStream& in, const Chunk& chunk, juce::int64 minBytes,
                                                  juce::int64 keptBytes, juce::String& whyNot)
{
    // A WAV format chunk of 18 bytes is kept whole, one of 60 bytes is cut to 40. The whole
    // declared chunk must still lie inside the file.
    const auto kept = juce::jmin (chunk.size, keptBytes);
    juce::MemoryBlock bytes (static_cast<size_t> (std::max<juce::int64> (kept, 0)), true);
    if (chunk.size < minBytes || chunk.body + chunk.size > in.getTotalLength()
        || ! readAt (in, chunk.body, bytes.getData(), static_cast<int> (kept)))
    {
        whyNot = "its format chunk is cut short";
        return std::nullopt;
    }
    return bytes;
}

// What tells the two kinds apart: their form, byte order and chunk names.
struct FormKind
{
    const char* forms[2];
    const char* types[2];
    bool bigEndian;
    const char* formatId;
    const char* soundId;
    juce::int64 minFormatBytes, keptFormatBytes;
    const char* anotherKind;   // why not, when the form is not this kind's
};

// WAV has a single form type, repeated to fill the two slots that isOneOf compares.
const FormKind wavForm { { "RIFF", "RF64" }, { "WAVE", "WAVE" }, false, "fmt ", "data", wavMinFormatBytes, wavFormatBytesKept, "it is not a WAV file" };
const FormKind aiffForm { { "FORM", "FORM" }, { "AIFF", "AIFC" }, true, "COMM", "SSND", aiffMinCommonBytes, aiffCommonBytesKept, "it is not an AIFF file" };

bool isOneOf (const char* id, const char* const (&ids)[2])
{
    return std::memcmp (id, ids[0], 4) == 0 || std::memcmp (id, ids[1], 4) == 0;
}

// The form check, the walk to the format and sound chunks, and the format
// chunk's bytes; `formType` gets the form's type (WAVE, AIFF, AIFC).
std::optional<juce::MemoryBlock> scanForm (juce::InputStream& in, const FormKind& kind, Found& found, char* formType,
                                           juce::String& whyNot)
{
    // Bytes 0 to 3 hold the form id, 4 to 7 its size, 8 to 11 the type. The size is not looked at;
    // the walk goes by the stream's real length.
    char form[formHeaderBytes];
    if (! readAt (in, 0, form, formHeaderBytes) || ! isOneOf (form, kind.forms) || ! isOneOf (form + 8, kind.types))
    {
        whyNot = kind.anotherKind;
        return std::nullopt;
    }
    // Four bare characters with no terminator, so formType must be written out by count and not
    // used as a C string. It stays unset when the form check fails.
    std::memcpy (formType, form + 8, 4);
    if (! findChunks (in, kind.bigEndian, kind.formatId, kind.soundId, found, whyNot))
        return std::nullopt;
    return readFormatBytes (in, *found.format, kind.minFormatBytes, kind.keptFormatBytes, whyNot);
}

// Returns an empty string when the fields are acceptable, otherwise the reason. Floating point is
// accepted at 32 bits alone, integers at 8, 16, 24 or 32.
juce::String checkCommonFields (unsigned int channels, double rateHz, unsigned int bits, bool floatingPoint)
{
    if (const auto problem = audioFileLimits::checkChannelsAndRate (channels, rateHz); problem.isNotEmpty())
        return problem;
    const auto readable = floatingPoint ? bits == 32 : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (! readable)
        return "it declares " + juce::String (bits) + "-bit samples";
    return {};
}

// Ids go out as exactly four bytes, without the terminator that a string write could add.
void append (juce::MemoryOutputStream& out, const char* id) { out.write (id, 4); }

//==============================================================================
juce::String checkWavFormat (const juce::MemoryBlock& format, int& bytesPerFrame)
{
    const auto* bytes = static_cast<const char*> (format.getData());
    const auto tag = juce::ByteOrder::littleEndianShort (bytes);
    const auto channels = static_cast<unsigned int> (juce::ByteOrder::littleEndianShort (bytes + 2));
    const auto rate = static_cast<double> (juce::ByteOrder::littleEndianInt (bytes + 4));
    const auto bits = static_cast<unsigned int> (juce::ByteOrder::littleEndianShort (bytes + 14));
    constexpr juce::uint16 pcm = 1, floatingPoint = 3, extensible = 0xfffe;
    if (tag != pcm && tag != floatingPoint && tag != extensible)
        return "its sound is encoded as WAV format " + juce::String::toHexString (static_cast<int> (tag)) + ", which is not PCM";
    if (tag == extensible && format.getSize() < static_cast<size_t> (wavFormatBytesKept))
        return "its format chunk is cut short";
    bytesPerFrame = static_cast<int> (channels * (bits / 8));
    return checkCommonFields (channels, rate, bits, tag == floatingPoint);
}

juce::MemoryBlock wavHeader (const juce::MemoryBlock& format, juce::int64 soundBytes)
{
    const auto formatBytes = static_cast<juce::int64> (format.getSize());
    // The form size leaves out its own first eight bytes. With 16 format bytes and 1000 of sound
    // it is 4 + 8 + 16 + 8 + 1000 = 1036, behind a header of 44 bytes.
    const auto riffBytes = 4 + chunkHeaderBytes + formatBytes + (formatBytes & 1) + chunkHeaderBytes + soundBytes;
    // The largest size a plain RIFF header may carry is 0xfffffffe, as 0xffffffff is the mark for
    // unknown.
    const bool rf64 = riffBytes > static_cast<juce::int64> (unknownSize) - 1;
    juce::MemoryOutputStream out;
    append (out, rf64 ? "RF64" : "RIFF");
    // Writing -1 gives 0xffffffff, which sends a reader to ds64 for the real size.
    out.writeInt (rf64 ? -1 : static_cast<int> (riffBytes));
    append (out, "WAVE");
    if (rf64)
    {
        append (out, "ds64");
        // Two sizes and a sample count of 8 bytes each, plus a 4-byte table length, make 28.
        out.writeInt (28);
        // riffBytes was added up without the ds64 chunk, which takes 8 + 28 = 36 bytes more.
        out.writeInt64 (riffBytes + 36);
        out.writeInt64 (soundBytes);
        out.writeInt64 (0);   // sample count: unused
        out.writeInt (0);     // no table
    }
    append (out, "fmt ");
    out.writeInt (static_cast<int> (formatBytes));
    out.write (format.getData(), format.getSize());
    if ((formatBytes & 1) != 0)
        out.writeByte (0);
    append (out, "data");
    out.writeInt (rf64 ? -1 : static_cast<int> (soundBytes));
    return out.getMemoryBlock();
}

std::optional<PcmFileLayout> scanWav (juce::InputStream& in, juce::String& whyNot)
{
    Found found;
    char formType[4];
    const auto format = scanForm (in, wavForm, found, formType, whyNot);
    PcmFileLayout layout;
    // The order of the two tests matters: when scanForm fails, its reason stays in whyNot and the
    // missing format bytes are not touched.
    if (! format.has_value() || (whyNot = checkWavFormat (*format, layout.bytesPerFrame)).isNotEmpty())
        return std::nullopt;

    layout.soundStart = found.sound->body;
    // The claim is cut to what the file holds: sound starting at 44 in a file of 1044 bytes and
    // claiming 5000 gives 1000. An unknown size without a ds64 value is cut the same way, to the
    // rest of the file.
    layout.soundBytes = juce::jlimit<juce::int64> (0, in.getTotalLength() - layout.soundStart, declaredSize (*found.sound, found));
    layout.header = wavHeader (*format, layout.soundBytes);
    return layout;
}

//==============================================================================
// The 80-bit extended rate. The framework's reader takes only the top 32 bits
// of the mantissa and rates below 2^30, which every rate the checks let through is.
double aiffRate (const char* extended)
{
    const auto signAndExponent = static_cast<int> (juce::ByteOrder::bigEndianShort (extended));
    const auto mantissa = static_cast<double> (juce::ByteOrder::bigEndianInt64 (extended + 2));
    // The mantissa has its integer bit at the top, bit 63, hence the 63 beside the exponent bias.
    // For 44100 Hz the exponent field is 16398 and the mantissa 44100 * 2^48, so the shift is
    // 16398 - 16383 - 63 = -48.
    const auto magnitude = std::ldexp (mantissa, (signAndExponent & 0x7fff) - 16383 - 63);
    return (signAndExponent & 0x8000) != 0 ? -magnitude : magnitude;
}

juce::String checkAiffCommon (const juce::MemoryBlock& common, int& bytesPerFrame)
{
    const auto* bytes = static_cast<const char*> (common.getData());
    const auto channels = static_cast<unsigned int> (juce::ByteOrder::bigEndianShort (bytes));
    const auto bits = static_cast<unsigned int> (juce::ByteOrder::bigEndianShort (bytes + 6));
    const auto rate = aiffRate (bytes + 8);
    bool floatingPoint = false;
    // A chunk too short to name a compression type is taken as plain integer PCM.
    if (common.getSize() >= static_cast<size_t> (aiffCommonBytesKept))
    {
        const auto compression = chunkId (bytes + 18);
        floatingPoint = compression == "fl32" || compression == "FL32";
        // "twos" and "sowt" are both uncompressed integers and differ in byte order. The type
        // travels on in the rebuilt common chunk.
        if (! floatingPoint && compression != "NONE" && compression != "twos" && compression != "sowt")
            return "its sound is compressed as \"" + compression + "\", which is not PCM";
    }
    bytesPerFrame = static_cast<int> (channels * (bits / 8));
    return checkCommonFields (channels, rate, bits, floatingPoint);
}

juce::MemoryBlock aiffHeader (const juce::MemoryBlock& common, const char* formType, juce::int64 soundBytes)
{
    const auto commonBytes = static_cast<int> (common.getSize());
    const auto soundChunkBytes = static_cast<int> (aiffSoundPrefixBytes + soundBytes);
    juce::MemoryOutputStream out;
    append (out, "FORM");
    // As in RIFF, the first eight bytes are not counted: 18 common bytes and 1000 of sound give 4
    // + 8 + 18 + 8 + 1008 = 1046.
    out.writeIntBigEndian (4 + chunkHeaderBytes + commonBytes + (commonBytes & 1) + chunkHeaderBytes + soundChunkBytes);
    out.write (formType, 4);
    append (out, "COMM");
    out.writeIntBigEndian (commonBytes);
    out.write (common.getData(), common.getSize());
    if ((commonBytes & 1) != 0)
        out.writeByte (0);
    append (out, "SSND");
    out.writeIntBigEndian (soundChunkBytes);
    // Zero whatever the source file had, because soundStart already lies past the source's own
    // offset.
    out.writeIntBigEndian (0);   // offset
    out.writeIntBigEndian (0);   // block size
    return out.getMemoryBlock();
}

std::optional<PcmFileLayout> scanAiff (juce::InputStream& in, juce::String& whyNot)
{
    Found found;
    char formType[4];
    const auto common = scanForm (in, aiffForm, found, formType, whyNot);
    PcmFileLayout layout;
    if (! common.has_value() || (whyNot = checkAiffCommon (*common, layout.bytesPerFrame)).isNotEmpty())
        return std::nullopt;

    char prefix[4];
    const auto& sound = *found.sound;
    // The offset is unsigned in the file and widened, so -1 can only mean that it could not be
    // read.
    const auto offset = readAt (in, sound.body, prefix, 4) ? static_cast<juce::int64> (juce::ByteOrder::bigEndianInt (prefix)) : -1;
    if (sound.size < aiffSoundPrefixBytes || offset < 0 || offset > sound.size - aiffSoundPrefixBytes)
    {
        whyNot = "its sound chunk is damaged";
        return std::nullopt;
    }
    // A body at 54 with size 1018 and offset 10 puts the sound at 72 and leaves 1018 - 8 - 10 =
    // 1000 bytes.
    layout.soundStart = sound.body + aiffSoundPrefixBytes + offset;
    layout.soundBytes = juce::jlimit<juce::int64> (0, in.getTotalLength() - layout.soundStart,
                                                   sound.size - aiffSoundPrefixBytes - offset);
    layout.header = aiffHeader (*common, formType, layout.soundBytes);
    return layout;
}
}   // namespace

// The length is tested first so that an empty or tiny file gets its own reason instead of being
// called another kind of file.
std::optional<PcmFileLayout> pcmFileLayout::scan (juce::InputStream& in, Kind kind, juce::String& whyNot)
{
    if (in.getTotalLength() < formHeaderBytes)
    {
        whyNot = in.getTotalLength() == 0 ? "it is empty" : "it is too short to be audio";
        return std::nullopt;
    }
    return kind == Kind::wav ? scanWav (in, whyNot) : scanAiff (in, whyNot);
}
