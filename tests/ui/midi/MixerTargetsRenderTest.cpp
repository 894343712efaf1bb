// Ten seconds of the whole engine rendered offline while a seeded stream of
// random control changes drives every registered target: whatever the
// controller does, the output stays finite and the limiter keeps it within ±1.

#include "ui/midi/MixerTargetRig.h"

#include "engine/PlayerRig.h"
#include "support/Measure.h"
#include "support/MainUnderTest.h"

namespace
{
using MixerTargetsRender = test::MainFaceTest;

// Kept out of the stream: the limiter stays on (the ±1 promise is its), and
// DUB IT's gesture schedules delayed steps on the framework's timers that
// this test would leave behind.
bool keptOut (const juce::String& id)
{
    return id == "limiter_on" || id == "d1_dub" || id == "d2_dub";
}

// Every other target on its own control change, channels 1..16 in turn, under Auto.
std::vector<std::pair<int, int>> mapEveryTarget (MainComponent& main)
{
    std::vector<std::pair<int, int>> sources;   // (number, channel)
    for (const auto& [id, target] : main.midiMapper.targets)
    {
        if (keptOut (id))
            continue;
        const auto index = (int) sources.size();
        auto& m = main.midiMapper.midiMappings[midiMappingKey (index % 128, index / 128)];
        m.number = index % 128;
        m.channel = index / 128;
        m.param = id;
        sources.emplace_back (m.number, m.channel);
    }
    return sources;
}

TEST_F (MixerTargetsRender, RandomControlChangesOnEveryTargetStayWithinTheCeiling)
{
    test::MainUnderTest main;
    auto& engine = main.engine;
    engine.prepareToPlay (test::defaultBlock, test::defaultRate);
    engine.limiter.enabled = true;
    const auto tone = test::writeWavFile ("tone.wav", test::toneFile (220.0, 12.0, 0.9f));
    ASSERT_TRUE (engine.deck1Player.loadFile (tone));
    ASSERT_TRUE (engine.deck2Player.loadFile (tone));
    const auto pad = test::writeWavFile ("pad.wav", test::toneFile (880.0, 0.5, 0.9f));
    for (int p = 0; p < SamplePadBank::numPads; ++p)
        ASSERT_TRUE (engine.samplePads.loadPad (p, pad));
    engine.playDeck1();

    const auto sources = mapEveryTarget (main);
    ASSERT_FALSE (sources.empty());
    juce::Random random (55);
    juce::AudioBuffer<float> out (2, test::defaultBlock);
    const auto blocks = (int) (10.0 * test::defaultRate) / test::defaultBlock;
    int badSamples = 0;
    float peak = 0.0f;
    for (int b = 0; b < blocks; ++b)
    {
        for (int event = 0; event < 6; ++event)
        {
            const auto& [number, channel] = sources[(size_t) random.nextInt ((int) sources.size())];
            main.midiMapper.dispatch (number, channel, random.nextInt (128), -1);
        }
        if (b % 32 == 0)
        {
            ASSERT_TRUE (test::runPostedMessages());   // the knobs' queued handlers run, as beside a device
        }
        for (auto* player : { &engine.deck1Player, &engine.deck2Player })
            test::waitForReadAhead (*player);
        engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, test::defaultBlock));
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < test::defaultBlock; ++i)
            {
                const auto s = out.getSample (ch, i);
                if (! std::isfinite (s) || std::abs (s) > 1.0f)
                    ++badSamples;
                else
                    peak = std::max (peak, std::abs (s));
            }
    }
    EXPECT_EQ (badSamples, 0);
    EXPECT_GT (peak, 0.01f);   // the stream did not silence everything
    ASSERT_TRUE (test::runPostedMessages());
}
}   // namespace
