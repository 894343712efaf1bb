// Learn and keys on the message thread: a full repaint of the main component
// in MIDI learn mode with every registered target mapped (highlights and badges
// drawn), one main timer tick in that mode with the areas it asks for painted
// through the component tree as the window would paint them, a rebuild of the learn control map, and one key poll over 100 mapped
// keys (keyboard scripted: half the keys change at each poll, the worst case
// short of every key). Times in microseconds (1000 us = 1 ms).
#include <benchmark/benchmark.h>

#include "midi/MidiMapper.h"
#include "support/RepaintRecorder.h"
#include "ui/look/LearnHighlight.h"
#include "ui/main/MainComponent.h"
#include "support/MainUnderTest.h"

namespace
{
// Every registered target gets a controller of its own, as a fully mapped rig has.
void mapEveryTarget (MidiMapper& mapper)
{
    auto number = 0;
    for (const auto& [id, name] : mapper.getAllTargets())
    {
        MidiMapping m;
        m.number = number % 128;
        m.channel = number / 128;
        m.param = id;
        mapper.midiMappings[midiMappingKey (m.number, m.channel)] = m;
        ++number;
    }
}

// The full-control face at 1440 x 800 in MIDI learn mode, every target mapped,
// for the life of the object.
struct LearningFace
{
    LearningFace()
    {
        main.setSize (1440, 800);
        mapEveryTarget (main.midiMapper);
        switchLearn (true);
    }
    ~LearningFace() { switchLearn (false); }

    void switchLearn (bool on)
    {
        main.header.midiLearnButton.setToggleState (on, juce::dontSendNotification);
        main.header.midiLearnButton.onClick();
    }

    test::MainUnderTest main;
};

void BM_MainRepaintInMidiLearn (benchmark::State& state)
{
    LearningFace face;
    auto& main = face.main;
    juce::Image image (juce::Image::ARGB, main.getWidth(), main.getHeight(), true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        main.paintEntireComponent (g, true);
    }
    state.counters["targets"] = (double) main.midiMapper.targets.size();
}
BENCHMARK (BM_MainRepaintInMidiLearn)->Unit (benchmark::kMicrosecond);
// A fixed count, for instruction counts under callgrind (the first paint also
// loads the font's glyphs and draws the kept pictures).
BENCHMARK (BM_MainRepaintInMidiLearn)->Unit (benchmark::kMicrosecond)->Iterations (30);

// What the window repaints each tick while MIDI learn shows its badges. pixels:
// repainted per tick.
void BM_MainLearnTick (benchmark::State& state)
{
    LearningFace face;
    auto& main = face.main;
    main.stopTimer();
    double pixels = 0.0;
    {
        test::RepaintRecorder window (main);
        window.paintPending();
        for (auto _ : state)
        {
            main.timerCallback();
            pixels += window.paintPending();
        }
    }
    state.counters["pixels"] = benchmark::Counter (pixels, benchmark::Counter::kAvgIterations);
}
BENCHMARK (BM_MainLearnTick)->Unit (benchmark::kMicrosecond);

void BM_LearnMapRebuild (benchmark::State& state)
{
    test::MainUnderTest main;
    for (auto _ : state)
        main.clickLearn.rebuildLearnControlMap();
}
BENCHMARK (BM_LearnMapRebuild)->Unit (benchmark::kMicrosecond);

void BM_KeyPoll100Mappings (benchmark::State& state)
{
    MidiMapper mapper (
        nullptr, [] { return 0.0; }, [] (std::function<void()>) {});
    float sink = 0.0f;
    for (int i = 0; i < 100; ++i)
    {
        const auto id = "key_target_" + juce::String (i);
        mapper.registerTarget (
            id, id, [&sink] (float x) { sink += x; }, [&sink] { return sink; }, i % 2 == 0,
            i % 2 != 0);
        mapper.keyMappings[0x100 + i] = id;
    }
    auto flip = false;
    mapper.keyIsDown = [&flip] (int code) { return ((code & 1) != 0) == flip; };
    mapper.programIsInFront = [] { return true; };
    mapper.textFieldHasFocus = [] { return false; };
    for (auto _ : state)
    {
        flip = ! flip;
        mapper.pollKeys();
    }
    benchmark::DoNotOptimize (sink);
}
BENCHMARK (BM_KeyPoll100Mappings)->Unit (benchmark::kMicrosecond);
}   // namespace
