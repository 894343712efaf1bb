#pragma once

#include "platform/AppFolders.h"
#include "engine/SamplePadBank.h"

#include <juce_core/juce_core.h>

#include <array>

// The sample-pad file "sample_pads.xml" (root TarnWickHubSamplePads, one Pad
// child with `index` and `path` per loaded pad): brings the pads back at every
// start. Pad volumes, rates and loops belong to sessions, not to this file. A
// path that is not plain text is stored as a file URI of its bytes
// (platform/PathBytes.h).
// Message thread.

// The file each pad should load; a pad the file does not (validly) name holds
// no file (juce::File()).
using SamplePadFiles = std::array<juce::File, SamplePadBank::numPads>;

// What the pad file asks for, trusting nothing in it: a file the guarded reader
// refuses (XmlFileReader.h, default limits: over 1 MiB, nested deeper than 32, a
// DOCTYPE, not UTF-8, ...) or whose root is not exactly TarnWickHubSamplePads asks
// for nothing; such a file is moved aside as "sample_pads.xml.refused-<date and
// time>" with one line on standard error (RefusedFile.h), so the next save does
// not replace it. A child counts only with an index written as one digit 0..7
// and an absolute path of an existing regular file; of several children for one
// pad the last that counts wins.
SamplePadFiles findSamplePadFiles (const juce::File& padsFile);

// Loads each pad the file names, once; pads it does not name are left alone.
// Every failure is silent: the pads are then simply not loaded.
void readSamplePadsFile (SamplePadBank& bank, const juce::File& padsFile = getSamplePadsFile());

// Writes every loaded pad that has a path, in pad order, replacing the file in
// one step (FileReplace.h). False when it could not be written; the previous
// file then stays as it was. Nothing is shown to the user either way.
bool writeSamplePadsFile (const SamplePadBank& bank, const juce::File& padsFile = getSamplePadsFile());
