#pragma once

// Files built into the program (generated at build time by cmake/EmbedBinary.cmake).
namespace BinaryResources
{
// The deck emblem: a 1024 x 1024 RGBA PNG.
extern const unsigned char emblemPng[];
extern const int emblemPngSize;
} // namespace BinaryResources
