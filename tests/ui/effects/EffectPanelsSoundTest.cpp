// The crossover and limiter panels driving the real engine, rendered offline:
// what a performer hears after a click.
#include "engine/TestEngine.h"
#include "support/Measure.h"
#include "support/OfflineRender.h"
#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/MasterLimiterPanel.h"
#include "ui/effects/PanelGestures.h"
#include "ui/look/LookProbe.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Deck 1 plays a 1 kHz tone (in the MID band) and a 10 kHz tone (HIGH) at once.
class TwoToneEngine final : public test::TestEngine
{
public:
    // Two tones far apart in frequency let a single render show both what a band switch cut and
    // what it left alone.
    test::TestTone low { 1000.0, 0.25f, 0.25f }, high { 10000.0, 0.25f, 0.25f };

protected:
    // The second tone is rendered into scratch and added to the bus, so that both are heard. The
    // scratch buffer is only wrapped here, not allocated, and n must not exceed its 8192 samples.
    void renderDeck1Source (juce::AudioBuffer<float>& bus, int n) noexcept override
    {
        juce::AudioBuffer<float> part (scratch.getArrayOfWritePointers(), 2, n);
        low.render (bus, n, sampleRate);
        high.render (part, n, sampleRate);
        for (int ch = 0; ch < 2; ++ch)
            bus.addFrom (ch, 0, part, ch, 0, n);
    }

private:
    juce::AudioBuffer<float> scratch { 2, 8192 };
};

constexpr int second = 48000;

class EffectPanelsSound : public test::LookTest
{
protected:
    // Builds a new engine, so it can be called again within a test. The filter mode is set before
    // prepareToPlay, and the panel comes last because it needs the controls, which need the
    // engine.
    void prepare (bool linearPhase)
    {
        crossover.reset();   // before the controls it listens to and the engine they write
        crossoverControls.reset();
        engine = std::make_unique<TwoToneEngine>();
        master = std::make_unique<MasterControls> (*engine);
        engine->crossover.firMode = linearPhase;
        engine->limiter.enabled = false;   // the tones' own levels, untouched
        engine->prepareToPlay (test::defaultBlock, test::defaultRate);
        crossoverControls = std::make_unique<CrossoverControls> (engine->crossover);
        crossover = std::make_unique<CrossoverPanel> (*crossoverControls);
    }

    // Half a second to settle, then half a second measured.
    juce::AudioBuffer<float> render() { return test::renderSource (*engine, second / test::defaultBlock); }
    static float level (const juce::AudioBuffer<float>& out, double hz)
    {
        return test::toneDb (out, hz, test::defaultRate, 0, second / 2, second / 2);
    }

    // Takes things down against the order in which they depend on each other: panels first, then
    // the controls they refer to, the engine last.
    void TearDown() override
    {
        crossover.reset();
        crossoverControls.reset();
        limiterPanel.reset();
        master.reset();
        engine.reset();
        LookTest::TearDown();
    }

    std::unique_ptr<TwoToneEngine> engine;
    std::unique_ptr<MasterControls> master;
    std::unique_ptr<CrossoverControls> crossoverControls;
    std::unique_ptr<CrossoverPanel> crossover;
    std::unique_ptr<MasterLimiterPanel> limiterPanel;
};
}   // namespace

// Band 2 is MID and holds the 1 kHz tone, band 3 is HIGH and holds the 10 kHz one. Levels are
// compared with an open render in the same filter mode.
TEST_F (EffectPanelsSound, KillAndSoloFromThePanelCutTheirBandsInBothFilterModes)
{
    for (const auto linearPhase : { true, false })
    {
        SCOPED_TRACE (linearPhase ? "linear phase" : "standard");
        prepare (linearPhase);
        const auto open = render();
        const auto mid0 = level (open, 1000.0), high0 = level (open, 10000.0);
        // Both tones have to be clearly there at the start, or a drop of 40 dB below them would
        // prove nothing.
        ASSERT_GT (mid0, -20.0f);
        ASSERT_GT (high0, -20.0f);

        test::clickAndWait (crossover->bands[2].killButton);   // KILL MID
        auto out = render();
        EXPECT_LT (level (out, 1000.0), mid0 - 40.0f);
        EXPECT_NEAR (level (out, 10000.0), high0, 0.5f);

        // KILL is a toggle. It is taken back first, so that the drop in MID measured next comes
        // from SOLO alone.
        test::clickAndWait (crossover->bands[2].killButton);   // MID back
        test::clickAndWait (crossover->bands[3].soloButton);   // SOLO HIGH
        out = render();
        EXPECT_LT (level (out, 1000.0), mid0 - 30.0f);
        EXPECT_NEAR (level (out, 10000.0), high0, 0.5f);

        test::clickAndWait (crossover->bands[3].soloButton);
        // Linking is set after SOLO is off again, so the loss of both tones can only come from the
        // linked KILL.
        crossoverControls->setLinkAdjacent (true);
        test::clickAndWait (crossover->bands[3].killButton);   // linked: HIGH takes MID along
        out = render();
        EXPECT_LT (level (out, 1000.0), mid0 - 40.0f);
        EXPECT_LT (level (out, 10000.0), high0 - 40.0f);
    }
}

TEST_F (EffectPanelsSound, MasterAtHalfLowersTheOutputBySixDecibels)
{
    prepare (false);
    limiterPanel = std::make_unique<MasterLimiterPanel> (*engine, *master);
    const auto unity = level (render(), 1000.0);
    // A gain of 0.5 is 20 log10 (0.5) = -6.02 dB. The limiter is off, so it cannot change the
    // difference.
    limiterPanel->masterKnob.setValue (0.5, juce::sendNotificationSync);
    const auto half = level (render(), 1000.0);
    EXPECT_NEAR (half - unity, -6.02f, 0.1f);
}

TEST_F (EffectPanelsSound, HardPresetHoldsATonePushedSixDecibelsOverFullScale)
{
    prepare (false);
    // Has to come after prepare, which switches the limiter off.
    engine->limiter.enabled = true;
    limiterPanel = std::make_unique<MasterLimiterPanel> (*engine, *master);
    test::clickAndWait (limiterPanel->hardButton);
    engine->low = { 1000.0, 2.0f, 2.0f };   // +6 dBFS
    engine->high = {};
    const auto out = render();
    // The first quarter second is skipped, so the limiter has time to settle. The peak then has to
    // lie between 0.7 and 0.794, about -3.1 to -2 dB.
    EXPECT_GT (test::peakDb (out, -1, second / 4), test::gainToDb (0.7f));   // limited, not silenced
    EXPECT_LE (test::peakDb (out, -1, second / 4), test::gainToDb (0.794f));
}
