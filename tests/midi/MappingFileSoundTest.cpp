// A mapping file with every hostile value the reader must tame, on deck
// targets that reach the sound, read by the core's learn controller: random
// controller moves on every mapping while both decks play for 10 s, rendered
// offline, keep the output finite and within full scale. That the window reads
// the file at its start: MainMidiTest.

#include "platform/AppFolders.h"
#include "midi/EveryDeckTarget.h"

#include "engine/PlayerRig.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (MappingFileSound, HostileMappingValuesReadFromTheFileKeepTheOutputFiniteAndWithinFullScale)
{
    juce::String maps;
    const char* hostile[] = { "rmin=\"nan\" rmax=\"1e999\"", "rmin=\"-1e38\" rmax=\"1e38\"", "rmax=\"-inf\" inv=\"2\"",
                              "mode=\"2147483647\" sval=\"1e38\"", "mode=\"-5\" sval=\"NaN\"", "st=\"7\" rmin=\"1e-45\"" };
    const char* ids[] = { "d1_vol", "d1_trim", "d1_pitch", "d1_filter_q", "d2_vol", "d2_trim", "d2_pitch", "d1_filter",
                          "d2_filter", "d1_delay_send", "d2_reverb_send", "d1_phaser_rate" };
    int cc = 0;
    for (const auto* id : ids)
        for (const auto* values : hostile)
            maps << "<Map cc=\"" << cc++ << "\" ch=\"0\" param=\"" << id << "\" " << values << "/>";
    const auto file = getMidiMappingsFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("<TarnWickHubMidi><MidiMappings>" + maps
                                       + "</MidiMappings><KeyMappings/></TarnWickHubMidi>"));

    HubCore core (StationTable(), [] { return 0.0; });
    test::registerEveryDeckTarget (core);
    core.learn.loadMappings();
    ASSERT_EQ ((int) core.midiMapper.midiMappings.size(), cc);
    auto& engine = core.engine;
    constexpr int block = 512;
    engine.prepareToPlay (block, 48000.0);
    for (auto* player : { &engine.deck1Player, &engine.deck2Player })
    {
        ASSERT_TRUE (player->loadFile (test::writeWavFile ("loud.wav", test::toneFile (220.0, 12.0, 1.0f))));
        player->play();
    }

    juce::Random random (52);
    juce::AudioBuffer<float> out (2, block);
    float peak = 0.0f;
    bool finite = true;
    for (int b = 0; b < 10 * 48000 / block; ++b)
    {
        for (int i = 0; i < 4; ++i)
            core.midiMapper.dispatch (random.nextInt (cc), 0, random.nextInt (128), -1);
        for (auto* player : { &engine.deck1Player, &engine.deck2Player })
            test::waitForReadAhead (*player);
        engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, block));
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
            {
                const auto sample = out.getSample (ch, i);
                finite = finite && std::isfinite (sample);
                peak = std::max (peak, std::abs (sample));
            }
    }
    EXPECT_TRUE (finite);
    EXPECT_LE (peak, 1.0f);
}
