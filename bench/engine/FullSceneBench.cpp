#include "BlockShare.h"

#include "support/FullScene.h"

namespace
{
// Kept out of line so the callgrind script can count exactly these blocks.
__attribute__ ((noinline)) void renderMeasuredBlock (test::FullScene& scene) noexcept
{
    scene.renderOutput();
    benchmark::DoNotOptimize (scene.output.getReadPointer (0));
}

juce::File sceneFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("twh-full-scene-bench");
    folder.createDirectory();
    return folder;
}
}   // namespace

// Every source and effect the engine has today at work in one block, with the
// three stems recording; the radio is not part of it.
static void FullSceneWithoutRadio (benchmark::State& state)
{
    const auto folder = sceneFolder();
    {
        test::FullScene scene (folder, true);
        scene.warmUp();
        for (auto _ : state)
        {
            // The decks' disk read-ahead and the capture device run on their own threads.
            state.PauseTiming();
            scene.waitForPlayers();
            scene.deliverCapture();
            state.ResumeTiming();
            renderMeasuredBlock (scene);
        }
        bench::reportBlockShare (state);
    }
    folder.deleteRecursively();
}
BENCHMARK (FullSceneWithoutRadio);
// The fixed-iteration cases are for bench/callgrind-full-scene.sh.
BENCHMARK (FullSceneWithoutRadio)->Iterations (200);

// The same scene's tails after every input falls silent: the echoes, reverb
// and filters decaying towards denormal range.
static void FullSceneDecayingTails (benchmark::State& state)
{
    const auto folder = sceneFolder();
    {
        test::FullScene scene (folder);
        scene.warmUp();
        auto& engine = *scene.engine;
        engine.deck1Player.volume = engine.deck2Player.volume = 0.0f;
        engine.samplePads.masterVolume = 0.0f;
        engine.siren.setTrigger (false);
        engine.micGain = engine.lineGain = engine.line2Gain = 0.0f;
        for (int b = 0; b < 1000; ++b)   // about 10 s of decay
            scene.renderBlock();
        for (auto _ : state)
        {
            state.PauseTiming();
            scene.deliverCapture();
            state.ResumeTiming();
            renderMeasuredBlock (scene);
        }
        bench::reportBlockShare (state);
    }
    folder.deleteRecursively();
}
BENCHMARK (FullSceneDecayingTails);
BENCHMARK (FullSceneDecayingTails)->Iterations (200);

// The same scene with every source stopped and the inputs switched off, once every
// tail has died away: what an engine on stage costs between two sets, all its
// effects still switched on.
static void FullSceneIdle (benchmark::State& state)
{
    const auto folder = sceneFolder();
    {
        test::FullScene scene (folder);
        scene.warmUp();
        auto& engine = *scene.engine;
        engine.deck1Player.stop();
        engine.deck2Player.stop();
        for (auto& pad : engine.samplePads.pads)
            pad.playing = false;
        engine.siren.setTrigger (false);
        engine.setMicEnabled (false);
        engine.setLineEnabled (false);
        engine.setLine2Enabled (false);
        for (int b = 0; b < 3000; ++b)   // about 32 s: longer than the longest tail
            scene.renderOutput();
        for (auto _ : state)
            renderMeasuredBlock (scene);
        bench::reportBlockShare (state);
    }
    folder.deleteRecursively();
}
BENCHMARK (FullSceneIdle);
BENCHMARK (FullSceneIdle)->Iterations (200);
