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
// The welcome screen's artwork: a 1600 x 1000 RGB PNG.
extern const unsigned char welcomeLogoPng[];
extern const int welcomeLogoPngSize;
// The picture inside the welcome screen's "FULL CONTROL" choice: a 726 x 570 RGB PNG.
extern const unsigned char fullControlPng[];
extern const int fullControlPngSize;
}   // namespace BinaryResources
