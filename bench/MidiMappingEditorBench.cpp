// The mapping editor's message-thread costs with 300 mappings (250 MIDI, 50
// keys): building every row, the 125 ms tick that finds nothing changed, and
// one save of the document as the mapping file writes it (the synced write
// itself excluded: the disk decides that).
#include <benchmark/benchmark.h>

#include "midi/MappingDocument.h"
#include "ui/midi/MidiMappingEditor.h"

namespace
{
// Reports no ports and opens none: both open calls return an empty pointer, so the mapper is built
// and measured without any hardware.
struct NoDevices final : MidiDeviceAccess
{
    juce::Array<juce::MidiDeviceInfo> listInputs() override { return {}; }
    juce::Array<juce::MidiDeviceInfo> listOutputs() override { return {}; }
    std::unique_ptr<OpenMidiInput> openInput (const juce::MidiDeviceInfo&, juce::MidiInputCallback&) override { return {}; }
    std::unique_ptr<OpenMidiOutput> openOutput (const juce::MidiDeviceInfo&) override { return {}; }
};

struct NoDialogs final : MappingDialogs
{
    void askPresetName (std::function<void (bool, const juce::String&)>) override {}
    void askClearAll (std::function<void (bool)>) override {}
    void askReplace (const juce::File&, std::function<void (bool)>) override {}
    void chooseExportFile (const juce::File&, std::function<void (const juce::File&)>) override {}
    void chooseImportFile (const juce::File&, std::function<void (const juce::File&)>) override {}
    void reveal (const juce::File&) override {}
};

// 300 mappings over 100 targets: knobs, toggles and momentary buttons.
std::unique_ptr<MidiMapper> makeMapper()
{
    // The third argument drops the function it is handed without running it.
    auto mapper = std::make_unique<MidiMapper> (std::make_unique<NoDevices>(), nullptr, [] (std::function<void()>) {});
    // The last two arguments follow the remainder of t by 3: t = 3 sets neither flag, t = 4 the
    // first, t = 5 the second.
    for (int t = 0; t < 100; ++t)
        mapper->registerTarget (
            "target_" + juce::String (t), "Target " + juce::String (t), [] (float) {},
            [] { return 0.5f; }, t % 3 == 1, t % 3 == 2);
    for (int i = 0; i < 250; ++i)
    {
        // No number and channel pair repeats, so each pass adds its own entry: i = 199 gives
        // number 199 on channel 0, i = 249 gives number 49 on channel 1.
        auto& m = mapper->midiMappings[midiMappingKey (i % 200, i / 200)];
        m.number = i % 200;
        m.channel = i / 200;
        // Targets 0 to 49 get three mappings each and 50 to 99 get two.
        m.param = "target_" + juce::String (i % 100);
    }
    for (int k = 0; k < 50; ++k)
        mapper->keyMappings[k + 'a'] = "target_" + juce::String (3 * k + 1);
    return mapper;
}

// The editor is built from *mapper, so mapper must stay declared before it: members are built in
// this order and destroyed in reverse.
struct EditorRig
{
    std::unique_ptr<MidiMapper> mapper = makeMapper();
    MidiMappingEditor editor { *mapper, [] {}, std::make_unique<NoDialogs>() };
    EditorRig()
    {
        // With the timer stopped, a tick runs only where a benchmark calls timerCallback itself.
        editor.stopTimer();
        editor.setSize (760, 514);
    }
};

void BM_MappingEditorRebuildRows (benchmark::State& state)
{
    EditorRig rig;
    for (auto _ : state)
        rig.editor.rebuildRows();
    state.counters["rows"] = (double) rig.editor.rows.size();
}
BENCHMARK (BM_MappingEditorRebuildRows)->Unit (benchmark::kMillisecond);

void BM_MappingEditorTick (benchmark::State& state)
{
    EditorRig rig;
    // Nothing touches the mapper between calls, so the ticks keep meeting the same mappings.
    for (auto _ : state)
        rig.editor.timerCallback();
    benchmark::DoNotOptimize (rig.editor.rebuildPending());
}
BENCHMARK (BM_MappingEditorTick)->Unit (benchmark::kMicrosecond);

void BM_MappingDocumentSave (benchmark::State& state)
{
    const auto mapper = makeMapper();
    for (auto _ : state)
    {
        // Document and stream are made afresh in each pass, so their construction and destruction
        // count towards the time, while the mapper's does not.
        const auto document = makeMappingDocument (*mapper);
        juce::MemoryOutputStream bytes;
        document->writeTo (bytes);
        benchmark::DoNotOptimize (bytes.getDataSize());
    }
}
BENCHMARK (BM_MappingDocumentSave)->Unit (benchmark::kMillisecond);
}   // namespace
