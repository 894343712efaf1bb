// The full scene for a long time with a performer at the controls: nothing on
// the audio thread allocates, no sample is NaN or above the limiter's ceiling.

#include "support/AllocationGuard.h"
#include "support/FullScene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

namespace
{
juce::File sceneFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("scene");
    folder.createDirectory();
    return folder;
}

// One random move a performer might make: a switch, or a knob anywhere in its range.
void randomMove (test::FullScene& scene, std::mt19937& random)
{
    auto& e = *scene.engine;
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const auto x = unit (random);
    switch (random() % 12)
    {
        case 0: e.masterGain = 0.5f + 0.5f * x; break;
        case 1: e.deck1Player.pitchPercent = -18.0f + 36.0f * x; break;
        case 2: e.deck2Filter.setCutoff (20.0f + 19980.0f * x * x); break;
        case 3: e.delay.setFeedback (1.15f * x); break;
        case 4: e.delay.setDelayMs (1.0f + 1999.0f * x); break;
        case 5: e.reverb.setRoomSize (x); break;
        case 6: e.siren.pitch = 50.0f + 1950.0f * x; break;
        case 7: e.crossover.setBandGain ((int) (random() % 4), -24.0f + 30.0f * x); break;
        case 8: e.masterEq.setBandGain ((int) (random() % 8), -12.0f + 24.0f * x); break;
        case 9: e.micGain = 4.0f * x; break;
        case 10: e.samplePads.setPadRate ((int) (random() % 8), 0.25f + 3.75f * x); break;
        default: scene.switchFeature ((int) (random() % test::FullScene::numFeatures), x > 0.5f); break;
    }
}

struct Outcome
{
    std::size_t allocations = 0;
    float worst = 0.0f;   // infinity when a sample was not finite
};

// Renders numBlocks of the scene on this thread while another thread makes one
// move per block (switchesOnly: only the feature switches).
Outcome renderWithPerformer (test::FullScene& scene, int numBlocks, bool switchesOnly, bool keepRealTimeDecks)
{
    std::atomic<int> rendered { 0 };
    std::atomic<bool> finished { false };
    std::thread performer ([&] {
        std::mt19937 random (19);
        int seen = 0;
        while (! finished.load())
        {
            const auto now = rendered.load();
            if (now == seen)
            {
                // Well under a block: the performer still moves something nearly every block.
                std::this_thread::sleep_for (std::chrono::microseconds (100));
                continue;
            }
            seen = now;
            if (switchesOnly)
                scene.switchFeature ((int) (random() % test::FullScene::numFeatures), (random() & 1) != 0);
            else
                randomMove (scene, random);
        }
    });

    Outcome outcome;
    for (int b = 0; b < numBlocks; ++b)
    {
        if (keepRealTimeDecks)
            scene.waitForPlayers();
        {
            test::AllocationGuard guard;
            scene.renderBlock();
            outcome.allocations += guard.allocations();
        }
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < test::FullScene::block; ++i)
            {
                const auto sample = scene.output.getSample (ch, i);
                outcome.worst = std::isfinite (sample) ? juce::jmax (outcome.worst, std::abs (sample))
                                                       : std::numeric_limits<float>::infinity();
            }
        rendered.store (b + 1);
    }
    finished = true;
    performer.join();
    return outcome;
}
}   // namespace

TEST (AudioEngineSoak, FullSceneAllocatesNothingWhileFeaturesAreSwitchedFromAnotherThread)
{
    test::FullScene scene (sceneFolder());
    scene.warmUp();
    const auto outcome = renderWithPerformer (scene, 10000, true, true);
    EXPECT_EQ (outcome.allocations, 0u);
    EXPECT_LE (outcome.worst, MasterLimiter::defaultCeiling);
}

TEST (AudioEngineSoak, TenMinutesWithAPerformerStayFiniteAndUnderTheCeiling)
{
    // Sanitizer builds (which leave malloc to the sanitizer) run several times
    // slower: there two minutes stand for the ten.
    const auto minutes = test::AllocationGuard::countsMalloc() ? 10 : 2;
    const auto blocks = static_cast<int> (minutes * 60 * test::FullScene::rate / test::FullScene::block);

    test::FullScene scene (sceneFolder());
    scene.warmUp();
    // Faster than real time: the decks may run past their read-ahead and play
    // its silence now and then, which is what a slow disk would do too.
    const auto outcome = renderWithPerformer (scene, blocks, false, false);
    EXPECT_EQ (outcome.allocations, 0u);
    EXPECT_LE (outcome.worst, MasterLimiter::defaultCeiling);
    EXPECT_GT (scene.engine->deck1Player.getPositionSeconds(), 0.0);
}
