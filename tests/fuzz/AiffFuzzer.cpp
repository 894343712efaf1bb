// libFuzzer target for the safe open of AIFF files: any bytes, as a file on
// disk may hold them, opened and read as a deck reads them (AudioFileFuzz.h).

#include "fuzz/AudioFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    return fuzz::fuzzAudioFile (SafeAudioFormat::Kind::aiff, data, size);
}
