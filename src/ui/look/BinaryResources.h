#pragma once

// Files built into the program (generated at build time by cmake/EmbedBinary.cmake).
namespace BinaryResources
{
// The deck emblem: a 1024 x 1024 RGBA PNG.
extern const unsigned char emblemPng[];
extern const int emblemPngSize;
// The logo: a 1000 x 400 RGBA PNG, the mark at the left, the wordmark at the right.
extern const unsigned char logoPng[];
extern const int logoPngSize;
} // namespace BinaryResources
