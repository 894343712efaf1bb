// Hostile session files, one table: each is loaded into a deck playing noise
// without a crash, applies only what it may, and the mix stays finite and within
// full scale through ten seconds of rendering afterwards.

#include "app/SessionDocument.h"
#include "app/SessionTestSupport.h"

#include "engine/PadRig.h"
#include "engine/PlayerRig.h"
#include "engine/TestEngine.h"
#include "support/Measure.h"
#include "support/OfflineRender.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace
{
// Deck 1 plays full-scale noise the whole time.
class NoiseDeckEngine final : public test::TestEngine
{
protected:
    // Writes into the bus in place of a loaded file, so the mix has signal in each case even
    // though no case loads a deck tune.
    void renderDeck1Source (juce::AudioBuffer<float>& bus, int numFrames) noexcept override
    {
        // nextFloat gives 0 up to but not including 1, so samples run from -0.9 to just under 0.9.
        // setSample overwrites what the bus held, and the bus must have at least two channels.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numFrames; ++i)
                bus.setSample (channel, i, random.nextFloat() * 1.8f - 0.9f);
    }

private:
    // The fixed seed repeats the same noise on every run, and the generator carries on from block
    // to block.
    juce::Random random { 7 };
};

// Opens and closes the same number of tags, so the text stays well formed and only its depth can
// get it refused.
juce::String nested (int depth)
{
    return test::sessionText (juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth));
}

// Both markers differ from every value the table writes or expects for the same member, so a
// marker still in place proves that nothing was applied.
constexpr float markerGain = 0.42f;
constexpr float markerBandHz = 777.0f;

struct HostileSession
{
    const char* name;
    juce::String text;
    // The result loadSession must return. A session with unusable values still counts as accepted;
    // the check then tells what became of them.
    bool accepted;
    std::function<void (AudioEngine&)> check;
};

// Reads the master gain alone. The foreign root carries a gain of 0.3, so applying it by mistake
// would show here.
void unchanged (AudioEngine& e)
{
    EXPECT_FLOAT_EQ (markerGain, e.masterGain.load());
}

std::vector<HostileSession> hostileCases (const juce::File& fifo, const juce::File& pad)
{
    // The pad file is real and loadable: if a missing index or "abc" were taken as 0, pad 0 would
    // load and fail its check.
    const auto padPath = pad.getFullPathName();
    return {
        { "not XML", "this is not a session", false, unchanged },
        { "empty", "", false, unchanged },
        { "DOCTYPE", "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"1\">]><TarnWickHubSession><Master gain=\"&e;\"/></TarnWickHubSession>", false, unchanged },
        { "100 000 nested elements", nested (100000), false, unchanged },
        { "foreign root", test::sessionText ("<Master gain=\"0.3\"/>", "SomethingElse"), false, unchanged },
        { "older root", test::sessionText ("<Master gain=\"0.3\"/>", "TarnWickHubPreset"), true,
          [] (AudioEngine& e) { EXPECT_FLOAT_EQ (0.3f, e.masterGain.load()); } },
        { "no sections", test::sessionText (""), true, unchanged },
        { "non-finite numbers", test::sessionText ("<Master gain=\"nan\"/><Delay delayMs=\"inf\"/><Reverb roomSize=\"1e999\"/>"
                                                   "<EQ geq0=\"-1e30\"/><Siren pitch=\"-1e300\" porta=\"nan\"/>"),
          true,
          [] (AudioEngine& e) {
              // NaN, infinity and the overflowing 1e999 give way to usable values; room size lands
              // on its default 0.5, not on its upper end 1. By contrast -1e30 is finite as a float
              // and stops at -12 dB.
              EXPECT_FLOAT_EQ (1.0f, e.masterGain.load());
              EXPECT_FLOAT_EQ (375.0f, e.delay.delayMs.load());
              EXPECT_FLOAT_EQ (0.5f, e.reverb.roomSize.load());
              EXPECT_FLOAT_EQ (-12.0f, e.masterEq.graphicGainsDb[0]);
              EXPECT_FLOAT_EQ (280.0f, e.siren.pitch.load());
              EXPECT_FLOAT_EQ (0.08f, e.siren.porta.load());
          } },
        { "q 0 and room 2", test::sessionText ("<Reverb roomSize=\"2\"/><EQ><Band index=\"3\" q=\"0\" gain=\"40\"/></EQ>"), true,
          [] (AudioEngine& e) {
              // Finite values out of range stop at the nearest end: room 2 becomes 1, q 0 becomes
              // 0.1 and a gain of 40 becomes 12.
              EXPECT_FLOAT_EQ (1.0f, e.reverb.roomSize.load());
              EXPECT_FLOAT_EQ (0.1f, e.masterEq.bands[3].q);
              EXPECT_FLOAT_EQ (12.0f, e.masterEq.bands[3].gainDb);
          } },
        { "bands 8, -1 and without index", test::sessionText ("<EQ><Band index=\"8\" freq=\"50\"/><Band index=\"-1\" freq=\"50\"/>"
                                                              "<Band freq=\"50\"/></EQ>"),
          true,
          [] (AudioEngine& e) {
              // Looks at all bands, since a missing index read as 0 would put 50 Hz into the first
              // one.
              for (const auto& band : e.masterEq.bands)
                  EXPECT_FLOAT_EQ (markerBandHz, band.frequencyHz);
          } },
        { "pad without index or with a word", test::sessionText ("<Samples><Pad path=\"" + padPath + "\"/><Pad index=\"abc\" path=\"" + padPath + "\"/></Samples>"), true,
          [] (AudioEngine& e) { EXPECT_FALSE (e.samplePads.pads[0].loaded.load()); } },
        { "two decks with one index", test::sessionText ("<Decks><Deck index=\"0\" gain=\"0.2\"/><Deck index=\"0\" gain=\"0.3\"/></Decks>"), true,
          [] (AudioEngine& e) {
              // The later of two entries for one deck wins, and the duplicate must not spill over
              // to deck 2.
              EXPECT_FLOAT_EQ (0.3f, e.deck1Player.volume.load());
              EXPECT_FLOAT_EQ (1.0f, e.deck2Player.volume.load());
          } },
        { "relative, Windows and pipe paths",
          test::sessionText ("<Samples><Pad index=\"1\" path=\"" + pad.getFileName() + "\"/><Pad index=\"2\" path=\"C:\\pads\\"
                             + pad.getFileName() + "\"/><Pad index=\"3\" path=\"" + fifo.getFullPathName() + "\"/></Samples>"
                                                                                                             "<Decks><Deck index=\"1\" path=\""
                             + fifo.getFullPathName() + "\"/></Decks>"),
          true,
          [] (AudioEngine& e) {
              // Pad 1 has the relative path, pad 2 the Windows path and pad 3 the pipe. Opening a
              // pipe to read normally blocks until a writer comes, and none does here, so a loader
              // that tried could hang.
              for (const int index : { 1, 2, 3 })
                  EXPECT_FALSE (e.samplePads.pads[static_cast<size_t> (index)].loaded.load()) << index;
              // Deck indices count from zero, so index 1 in the session is deck 2.
              EXPECT_FALSE (e.deck2Player.loaded.load());
          } },
        { "sensitivity 5, cue mode 7", test::sessionText ("<FeedbackKiller sensitivity=\"5\"/><Cue mode=\"7\"/>"), true,
          [] (AudioEngine& e) {
              // Sensitivity 5 ends as 1, while cue mode 7 comes through as written.
              EXPECT_EQ (1, e.feedbackKiller.sensitivity.load());
              EXPECT_EQ (7, e.cueMode.load());
          } },
    };
}
}   // namespace

TEST (SessionDocumentHostile, EveryFileLoadsSafelyAndTheMixStaysClean)
{
    // One engine serves the whole table, so whatever an accepted session changes stays for the
    // cases after it.
    NoiseDeckEngine engine;
    engine.prepareToPlay (test::defaultBlock, test::defaultRate);
    const auto pad = test::writePadFile ("pad.wav", test::levels ({ 0.5f }, 480));
    const auto fifo = test::homeFile ("pipe.wav");
    // mkfifo fails if the name already exists, and the pipe case means nothing without a pipe, so
    // the test stops here.
    ASSERT_EQ (0, ::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600));

    for (const auto& c : hostileCases (fifo, pad))
    {
        SCOPED_TRACE (c.name);
        // Put back before each load, because earlier cases overwrite the gain, such as the older
        // root with 0.3.
        engine.masterGain = markerGain;
        for (int band = 0; band < ParametricEqualiser::numParametricBands; ++band)
            engine.masterEq.bands[static_cast<size_t> (band)].frequencyHz = markerBandHz;

        EXPECT_EQ (c.accepted, loadSession (engine, test::writeHomeText ("hostile.twh", c.text)));
        // Expected after refused files too, beginning with the very first case.
        EXPECT_TRUE (engine.echoSettingsFromSession);
        c.check (engine);

        const auto rendered = test::renderSource (engine, 20);
        EXPECT_TRUE (test::allFinite (rendered));
        // 0 dB is a peak of 1.0, the full scale.
        EXPECT_LE (test::peakDb (rendered), 0.0f);
    }

    // The division drops a partial block: 48000 Hz and blocks of 512 would give 937 blocks,
    // slightly under ten seconds. It runs on the state that all cases together left behind.
    const auto tenSeconds = test::renderSource (engine, static_cast<int> (10 * test::defaultRate) / test::defaultBlock);
    EXPECT_TRUE (test::allFinite (tenSeconds));
    EXPECT_LE (test::peakDb (tenSeconds), 0.0f);
}
