#include "platform/FileReplace.h"
#include "platform/XmlFileReader.h"
#include "platform/XmlPreScan.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

// Files are read off the audio thread, once per start, load or preset recall,
// so the reader is measured in milliseconds for the largest file the default
// limit allows: 1 MiB shaped like "settings.xml" (the root's attributes, and
// children that a keep-others write carries along). The pre-scan is measured
// alone too: it should cost a small share of the framework's parse it guards.
namespace
{
juce::XmlElement settingsShapedDocument()
{
    const auto setAttributes = [] (juce::XmlElement& element, int i) {
        element.setAttribute ("audioOutputDevice", "system " + juce::String (i));
        element.setAttribute ("audioSampleRate", 48000.0);
        element.setAttribute ("audioBufferSize", 256);
        element.setAttribute ("uiTheme", "Custom");
        element.setAttribute ("customPalette", "bg:ff111111;panel:ff1a1a1a;accent:ffe08040;text:ffe0e0e0;");
        element.setAttribute ("knobRingAmber", 1);
        element.setAttribute ("waveformMonoColour", -2064320);
        element.setAttribute ("compactBg", -15329770);
    };
    juce::XmlElement root ("TarnWickHubSettings");
    setAttributes (root, 0);
    constexpr int bytesPerChild = 272;   // as the framework's writer lays one out, a little over
    for (int i = 1; i < 1024 * 1024 / bytesPerChild; ++i)
        setAttributes (*root.createNewChildElement ("Kept"), i);
    return root;
}

struct SettingsFixture
{
    SettingsFixture()
    {
        folder.getFile().createDirectory();
        replaceFileWithXml (file, settingsShapedDocument());
        file.loadFileAsData (bytes);
    }

    const juce::TemporaryFile folder;
    const juce::File file = folder.getFile().getChildFile ("settings.xml");
    juce::MemoryBlock bytes;
};

void reportBytes (benchmark::State& state, const SettingsFixture& fixture)
{
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (fixture.bytes.getSize()));
    state.counters["fileBytes"] = static_cast<double> (fixture.bytes.getSize());
}

// The whole road: open, read, pre-scan, parse.
void XmlReadSettingsShaped1MiB (benchmark::State& state)
{
    const SettingsFixture fixture;
    for (auto _ : state)
    {
        auto result = readXmlFile (fixture.file);
        if (result.root == nullptr)
            state.SkipWithError (result.reason.toRawUTF8());
        benchmark::DoNotOptimize (result);
    }
    reportBytes (state, fixture);
}
BENCHMARK (XmlReadSettingsShaped1MiB)->Unit (benchmark::kMillisecond);

void XmlPreScanSettingsShaped1MiB (benchmark::State& state)
{
    const SettingsFixture fixture;
    for (auto _ : state)
    {
        const auto* hazard = xmlPreScan::findHazard (static_cast<const char*> (fixture.bytes.getData()),
                                                     fixture.bytes.getSize(), XmlLimits {}.maxDepth);
        benchmark::DoNotOptimize (hazard);
    }
    reportBytes (state, fixture);
}
BENCHMARK (XmlPreScanSettingsShaped1MiB)->Unit (benchmark::kMillisecond);

// The framework's parse alone, from the same bytes: what the pre-scan is set against.
void XmlFrameworkParseSettingsShaped1MiB (benchmark::State& state)
{
    const SettingsFixture fixture;
    for (auto _ : state)
    {
        juce::XmlDocument document (juce::String::fromUTF8 (static_cast<const char*> (fixture.bytes.getData()),
                                                            static_cast<int> (fixture.bytes.getSize())));
        auto root = document.getDocumentElement();
        benchmark::DoNotOptimize (root);
    }
    reportBytes (state, fixture);
}
BENCHMARK (XmlFrameworkParseSettingsShaped1MiB)->Unit (benchmark::kMillisecond);
}   // namespace
