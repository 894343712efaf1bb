// The deck's filter controls heard: the engine renders deck 1 playing a noise
// file offline, with a deck panel on the engine's blocks as the main component
// builds it, and the spectrum of what comes out is compared with the same
// noise rendered unfiltered.
#include "ui/decks/DeckPanelRig.h"

#include "engine/AudioEngine.h"
#include "engine/PlayerRig.h"
#include "support/Measure.h"

#include <functional>

namespace
{
using DeckHeard = test::DeckPanelTest;
constexpr int numBlocks = 60;
// Skips the start's fade-in and the filter's first slices.
constexpr int settleFrames = 8 * test::defaultBlock;

// A fresh engine playing the noise on deck 1 from its start, so every render
// hears the same samples; `shape` works the panel before the deck starts.
juce::AudioBuffer<float> renderDeckOne (const juce::File& noise, const std::function<void (PlayerPanel&)>& shape)
{
    auto engine = std::make_unique<AudioEngine>();
    engine->prepareToPlay (test::defaultBlock, test::defaultRate);
    DeckControls controls (0, engine->deck1Player, engine->deck1Filter, engine->deck1Phaser, engine->delay, engine->reverb);
    test::DeckPanelObjects objects (*engine);
    const auto shown = objects.makePanel (engine->deck1Player, "DECK 1", controls);
    auto& panel = *shown;
    EXPECT_TRUE (engine->deck1Player.loadFile (noise));
    shape (panel);
    EXPECT_TRUE (engine->playDeck1());
    juce::AudioBuffer<float> out (2, numBlocks * test::defaultBlock);
    out.clear();
    for (int b = 0; b < numBlocks; ++b)
    {
        test::waitForReadAhead (engine->deck1Player);
        engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&out, b * test::defaultBlock, test::defaultBlock));
    }
    engine->releaseResources();
    return out;
}

float bandDb (const juce::AudioBuffer<float>& out, double hz)
{
    return test::toneDb (out, hz, test::defaultRate, 0, settleFrames, out.getNumSamples() - settleFrames);
}

using test::clickFromCode;
void moveFilter (PlayerPanel& panel, double x) { panel.filterKnob->getSlider().setValue (x, juce::sendNotificationSync); }
}   // namespace

TEST_F (DeckHeard, FilterKnobIsHeardAndOffOrOpenSettingsSoundLikeBypass)
{
    const auto noise = test::writeWavFile ("noise.wav", test::whiteNoise (0.25f, 3 * 44100));
    const auto bypassed = renderDeckOne (noise, [] (PlayerPanel&) {});
    ASSERT_GT (test::rmsDb (bypassed, -1, settleFrames), -40.0f);

    const auto lowPass = renderDeckOne (noise, [] (PlayerPanel& panel) {
        clickFromCode (panel.filterOnButton);
        moveFilter (panel, -0.5);   // about 872 Hz
    });
    const auto bassLoss = bandDb (bypassed, 200.0) - bandDb (lowPass, 200.0);
    const auto trebleLoss = bandDb (bypassed, 5000.0) - bandDb (lowPass, 5000.0);
    EXPECT_GE (trebleLoss - bassLoss, 20.0f) << "treble loss " << trebleLoss << ", bass loss " << bassLoss;
    EXPECT_LT (std::abs (bassLoss), 3.0f);

    struct Bypass
    {
        const char* why;
        std::function<void (PlayerPanel&)> shape;
    };
    const Bypass bypasses[] = {
        { "ON off", [] (PlayerPanel& panel) {
             clickFromCode (panel.filterOnButton);
             moveFilter (panel, -0.5);
             clickFromCode (panel.filterOnButton);
         } },
        { "HP lock at the knob's bottom", [] (PlayerPanel& panel) {
             clickFromCode (panel.filterOnButton);
             moveFilter (panel, -0.5);
             clickFromCode (panel.hpButton);
             moveFilter (panel, -0.9);
             moveFilter (panel, -1.0);
         } },
    };
    for (const auto& b : bypasses)
    {
        SCOPED_TRACE (b.why);
        const auto out = renderDeckOne (noise, b.shape);
        for (const auto hz : { 200.0, 5000.0, 12000.0 })
            EXPECT_NEAR (bandDb (out, hz), bandDb (bypassed, hz), 0.1f) << hz;
    }
}
