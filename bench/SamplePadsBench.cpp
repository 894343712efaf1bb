// The pads' message-thread work: one idle tick of the sample pad panel, one
// paint of a loaded deck pad button, and the message-thread part of a pad load
// (installing a decoded 10 s stereo sample and refreshing both decks' pads and
// the panel, without the pad-file write). Times in microseconds (1000 us = 1 ms).
#include <benchmark/benchmark.h>

#include "app/HubCore.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/decks/SamplePadPanel.h"
#include "ui/look/RudovEzezareLookAndFeel.h"

namespace
{
struct BenchPads
{
    BenchPads()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        for (auto* deck : { &deck1, &deck2 })
        {
            *deck = std::make_unique<PlayerPanel> (core.engine.deck1Player, "DECK 1", core.deck1Controls, core.delay,
                                                   core.deck1Transport);
            (*deck)->pads = &core.pads;
            (*deck)->setSize (712, 395);
        }
        panel = std::make_unique<SamplePadPanel> (core.pads);
        panel->expanded = true;
        panel->setSize (420, 240);
    }
    ~BenchPads()
    {
        panel.reset();
        deck1.reset();
        deck2.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    RudovEzezareLookAndFeel lookAndFeel;
    HubCore core;
    SamplePadBank& bank = core.engine.samplePads;
    std::unique_ptr<PlayerPanel> deck1, deck2;
    std::unique_ptr<SamplePadPanel> panel;
};

void BM_PadPanelIdleTick (benchmark::State& state)
{
    BenchPads pads;
    for (auto _ : state)
        pads.panel->tick();
}
BENCHMARK (BM_PadPanelIdleTick)->Unit (benchmark::kMicrosecond);

void BM_DeckPadButtonPaint (benchmark::State& state)
{
    BenchPads pads;
    auto& button = pads.deck1->padButtons[0];
    button.setSize (60, 36);
    button.padName = "808.kick";
    juce::Image image (juce::Image::ARGB, 60, 36, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        button.paint (g);
    }
}
BENCHMARK (BM_DeckPadButtonPaint)->Unit (benchmark::kMicrosecond);

// The decode is made outside the timing; the install frees the previous
// sample of the same size, as replacing a pad does.
void BM_PadInstallAndRefresh (benchmark::State& state)
{
    BenchPads pads;
    constexpr int frames = 480000;
    for (auto _ : state)
    {
        state.PauseTiming();
        SamplePadBank::PadSample sample;
        sample.audio.setSize (2, frames);
        sample.audio.clear();
        sample.fileRate = 48000.0;
        sample.file = juce::File ("/bench/ten.seconds.wav");
        state.ResumeTiming();
        juce::String reason;
        pads.bank.installPadSample (3, std::move (sample), reason);
        pads.deck1->refreshPadNames();
        pads.deck2->refreshPadNames();
        pads.panel->refreshPadNames();
    }
}
BENCHMARK (BM_PadInstallAndRefresh)->Unit (benchmark::kMicrosecond);
}   // namespace
