#include "platform/Notices.h"
#include "controls/SamplePadsFile.h"

#include "platform/FileReplace.h"
#include "platform/RefusedFile.h"
#include "platform/XmlFileReader.h"
#include "platform/PathBytes.h"

#include <filesystem>
#include <system_error>

namespace
{
constexpr const char* rootTag = "TarnWickHubSamplePads";
constexpr const char* padTag = "Pad";

// The pad a child names: one digit 0..7, nothing else ("abc" is no pad 0).
int padIndexOf (const juce::XmlElement& child)
{
    const auto text = child.getStringAttribute ("index");
    if (text.length() != 1 || text[0] < '0' || text[0] >= '0' + SamplePadBank::numPads)
        return -1;
    return text[0] - '0';
}

// The file a child names: an absolute path of an existing regular file (never
// resolved against the working folder; folders, devices and pipes refused).
juce::File padFileOf (const juce::XmlElement& child)
{
    const auto path = pathFromStoredText (child.getStringAttribute ("path"));
    if (! juce::File::isAbsolutePath (path) || path.startsWithChar ('~'))
        return {};
    std::error_code error;
    if (! std::filesystem::is_regular_file (path.toStdString(), error))
        return {};
    return fileAtPath (path);
}
}   // namespace

SamplePadFiles findSamplePadFiles (const juce::File& padsFile)
{
    SamplePadFiles files;
    // Eight paths fit in a few kilobytes: the default limits are ample.
    auto read = readXmlFile (padsFile);
    if (read.outcome == XmlReadResult::Outcome::parsed && read.root->getTagName() != rootTag)
        read = { XmlReadResult::Outcome::refused, nullptr, "its root element is not " + juce::String (rootTag) };
    if (read.outcome == XmlReadResult::Outcome::refused)
        keepRefusedFile (padsFile, "sample-pad file", read.reason);   // the next pad save must not replace it
    const auto document = std::move (read.root);
    if (document == nullptr)
        return files;

    for (const auto* child : document->getChildIterator())
    {
        const auto index = padIndexOf (*child);
        const auto file = padFileOf (*child);
        if (index >= 0 && file != juce::File())
            files[static_cast<size_t> (index)] = file;
    }
    return files;
}

void readSamplePadsFile (SamplePadBank& bank, const juce::File& padsFile)
{
    try
    {
        const auto files = findSamplePadFiles (padsFile);
        for (int pad = 0; pad < SamplePadBank::numPads; ++pad)
            if (files[static_cast<size_t> (pad)] != juce::File())
                bank.loadPad (pad, files[static_cast<size_t> (pad)]);   // a pad that fails stays as it was
    }
    catch (const std::exception&)
    {
        // Start-up goes on without the pads that did not come back.
    }
}

bool writeSamplePadsFile (const SamplePadBank& bank, const juce::File& padsFile)
{
    juce::XmlElement root (rootTag);
    for (int index = 0; index < SamplePadBank::numPads; ++index)
    {
        const auto& pad = bank.pads[static_cast<size_t> (index)];
        if (! pad.loaded.load() || pad.path.isEmpty())
            continue;
        auto* child = root.createNewChildElement (padTag);
        child->setAttribute ("index", index);
        child->setAttribute ("path", storedPathText (pad.path));
    }
    const auto written = replaceFileWithXml (padsFile, root);
    if (! written)
        tellNotSaved ("Sample pads", padsFile, written.failure);
    return written;
}
