// The learn menu and the learn audit on the full main component: building the
// MIDI learn menu over the whole registry (filled up to its full 232 targets
// with stand-ins where the registry is not complete yet), and one audit's
// walk and report (everything but the file write). Times in microseconds.
#include <benchmark/benchmark.h>

#include "ui/main/MainComponent.h"
#include "support/MainUnderTest.h"

namespace
{
constexpr int fullRegistry = 232;

void fillRegistry (MidiMapper& mapper)
{
    for (int i = 0; (int) mapper.targets.size() < fullRegistry; ++i)
        mapper.registerTarget (
            "zz_standin_" + juce::String (i), "Stand-in " + juce::String (i), [] (float) {},
            [] { return 0.0f; }, i % 2 == 0, false);
}

void BM_LearnMenuBuild (benchmark::State& state)
{
    test::MainUnderTest main;
    fillRegistry (main.midiMapper);
    for (int cc = 0; cc < 64; ++cc)   // a controller's worth of mappings, so labels are made
    {
        MidiMapping mapping;
        mapping.channel = 0;
        mapping.number = cc;
        mapping.param = std::next (main.midiMapper.targets.begin(), cc * 3)->first;
        main.midiMapper.midiMappings[midiMappingKey (cc, 0)] = mapping;
    }
    for (auto _ : state)
    {
        std::vector<juce::String> ids;
        benchmark::DoNotOptimize (main.learnMenus.buildMidiLearnMenu (ids));
    }
}
BENCHMARK (BM_LearnMenuBuild)->Unit (benchmark::kMicrosecond);

void BM_LearnAuditWalkAndReport (benchmark::State& state)
{
    test::MainUnderTest main;
    fillRegistry (main.midiMapper);
    for (auto _ : state)
    {
        main.clickLearn.rebuildLearnControlMap();
        LearnAudit audit ([&main] (juce::Component* c) { return main.clickLearn.resolveControlParamId (c); },
                          { &main.header.midiLearnButton, &main.header.keyAssignButton });
        audit.collect (main);
        benchmark::DoNotOptimize (audit.makeReport (main.midiMapper.getAllTargets(), juce::Time::getCurrentTime()));
    }
}
BENCHMARK (BM_LearnAuditWalkAndReport)->Unit (benchmark::kMicrosecond);
}   // namespace
