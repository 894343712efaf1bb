// The engine's part of a session: the format a fresh engine writes, every member
// coming back after a save and a load, sections that are partly there, the
// companion file's name and a save that cannot be written.

#include "app/SessionDocument.h"
#include "app/SessionTestSupport.h"

#include "engine/PadRig.h"
#include "engine/PlayerRig.h"
#include "engine/TestEngine.h"
#include "support/FilePermissions.h"
#include "support/OfflineRender.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
juce::File goldenFile()
{
    return juce::File (TWH_TEST_SOURCE_DIR).getChildFile ("app/references/default-session.twh");
}

bool updatingReferences()
{
    const auto* value = std::getenv ("TWH_UPDATE_REFERENCES");
    return value != nullptr && juce::String (value) == "1";
}

std::unique_ptr<test::TestEngine> preparedEngine()
{
    auto engine = std::make_unique<test::TestEngine>();
    engine->prepareToPlay (test::defaultBlock, test::defaultRate);
    return engine;
}


// A deck file and two pad files in HOME, and the document changed everywhere
// with them in place.
struct ChangedSession
{
    juce::File deck1 = test::writeWavFile ("deck one.wav", test::toneFile (440.0, 1.0));
    juce::File deck2 = test::writeWavFile ("deck two.wav", test::toneFile (660.0, 1.0));
    juce::File pad0 = test::writePadFile ("pad zero.wav", test::levels ({ 0.5f }, 480));
    juce::File pad5 = test::writePadFile ("pad five.wav", test::levels ({ 0.25f }, 480));
    std::unique_ptr<juce::XmlElement> document;

    explicit ChangedSession (AudioEngine& source)
    {
        document = buildSessionDocument (source);
        auto* decks = document->getChildByName ("Decks");
        decks->getChildElement (0)->setAttribute ("path", deck1.getFullPathName());
        decks->getChildElement (1)->setAttribute ("path", deck2.getFullPathName());
        auto* samples = document->getChildByName ("Samples");
        for (const auto& [index, file] : { std::pair { 0, pad0 }, std::pair { 5, pad5 } })
        {
            auto* pad = samples->createNewChildElement ("Pad");
            pad->setAttribute ("index", index);
            pad->setAttribute ("path", file.getFullPathName());
            pad->setAttribute ("volume", 0.8);
            pad->setAttribute ("pitch", 1.0);
            pad->setAttribute ("loop", 0);
        }
        test::changeEveryValue (*document);
    }
};
}   // namespace

// A fresh engine's session, byte for byte: tags, attribute names and their order,
// the declaration, CR LF line ends and flags written as 0 or 1.
TEST (SessionDocument, FreshEngineWritesTheStoredDefaultSession)
{
    auto engine = preparedEngine();
    const auto file = test::homeFile ("default.twh");
    ASSERT_TRUE (saveSession (*engine, file));

    const auto written = file.loadFileAsString();
    EXPECT_TRUE (written.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (written.contains ("<TarnWickHubSession version=\"1\" inputDevice=\"\">\r\n"));
    EXPECT_FALSE (written.replace ("\r\n", "").containsChar ('\n'));
    EXPECT_FALSE (written.contains ("\"true\"") || written.contains ("\"false\""));

    if (updatingReferences())
    {
        ASSERT_TRUE (file.copyFileTo (goldenFile()));
    }
    EXPECT_EQ (goldenFile().loadFileAsString().toStdString(), written.toStdString())
        << "TWH_UPDATE_REFERENCES=1 rewrites " << goldenFile().getFullPathName();
}

// Every member written, changed away from its value, loaded into a fresh engine
// and written again comes back equal, but the three input flags (cleared) and
// the echo's high-pass switch, which its band buttons set.
TEST (SessionDocument, EveryMemberSurvivesSaveAndLoad)
{
    auto source = preparedEngine();
    ChangedSession changed (*source);
    const auto file = test::homeFile ("changed.twh");
    ASSERT_TRUE (changed.document->writeTo (file));

    auto target = preparedEngine();
    ASSERT_TRUE (loadSession (*target, file));
    const auto reloaded = buildSessionDocument (*target);

    auto expected = std::make_unique<juce::XmlElement> (*changed.document);
    auto* mic = expected->getChildByName ("Mic");
    for (const auto* flag : { "enabled", "lineEnabled", "line2Enabled" })
        mic->setAttribute (flag, 0);
    auto* delay = expected->getChildByName ("Delay");
    delay->setAttribute ("hold", 0);
    // The echo's high-pass switch follows its band buttons: on unless LOW is chosen.
    delay->setAttribute ("hpOn", delay->getIntAttribute ("bandLow") == 0 ? 1 : 0);
    expected->setAttribute ("inputDevice", reloaded->getStringAttribute ("inputDevice"));

    EXPECT_EQ ("", test::describeDifferences (*expected, *reloaded));
    EXPECT_EQ (changed.pad5.getFullPathName(), target->samplePads.pads[5].path);
    EXPECT_TRUE (target->samplePads.pads[0].loaded.load());
    EXPECT_EQ (changed.deck2.getFullPathName(), target->deck2Player.getCurrentPath());
    EXPECT_TRUE (target->echoSettingsFromSession);
}

// An engaged DUB IT hold is let go by a load, over the slow release ramp.
TEST (SessionDocument, LoadReleasesAnEngagedHold)
{
    auto engine = preparedEngine();
    const auto file = test::homeFile ("hold.twh");
    ASSERT_TRUE (saveSession (*engine, file));
    engine->delay.setHold (true);

    ASSERT_TRUE (loadSession (*engine, file));
    EXPECT_FALSE (engine->delay.hold.load());
    EXPECT_FLOAT_EQ (TapeDelay::releaseRampSeconds, engine->delay.feedbackRampSeconds.load());
}

// Sections and attributes that are not there: a missing section keeps its
// members, a missing attribute takes its default, a Deck whose file is gone keeps
// the deck's file while its other settings apply.
TEST (SessionDocument, PartialSectionsKeepOrDefaultAsTheyShould)
{
    auto engine = preparedEngine();
    const auto kept = test::writeWavFile ("kept.wav", test::toneFile (440.0, 1.0));
    ASSERT_TRUE (engine->deck1Player.loadFile (kept));
    engine->masterGain = 0.4f;
    engine->reverb.roomSize = 0.2f;
    engine->siren.pitch = 900.0f;

    const auto file = test::writeHomeText ("partial.twh", test::sessionText (
                                                              "<Reverb damping=\"0.25\"/><Decks><Deck index=\"0\" path=\"" + test::homeFile ("gone.wav").getFullPathName()
                                                              + "\" gain=\"0.5\" pitchPercent=\"4\"/></Decks>"));
    ASSERT_TRUE (loadSession (*engine, file));

    EXPECT_FLOAT_EQ (0.4f, engine->masterGain.load());        // no Master: kept
    EXPECT_FLOAT_EQ (900.0f, engine->siren.pitch.load());     // no Siren: kept
    EXPECT_FLOAT_EQ (0.5f, engine->reverb.roomSize.load());   // missing attribute: its default
    EXPECT_FLOAT_EQ (0.25f, engine->reverb.damping.load());
    // The session's file for deck 1 is gone: the previous tune does not play on
    // under this session's settings, which still apply.
    EXPECT_TRUE (engine->deck1Player.getCurrentPath().isEmpty());
    EXPECT_FALSE (engine->deck1Player.loaded.load());
    EXPECT_FLOAT_EQ (0.5f, engine->deck1Player.volume.load());
    EXPECT_FLOAT_EQ (4.0f, engine->deck1Player.pitchPercent.load());
}

// Which files a session names that are not there, found before the session is
// applied: decks and pads by their place, playlist tracks in their order. Files
// that are there, decks and pads with no file or an index their readers refuse,
// relative paths and a session without those sections name none; a deck
// whose file is gone is emptied while one without a file keeps its tune.
TEST (SessionDocument, MissingFilesAreFoundByTheirPlace)
{
    auto engine = preparedEngine();
    const auto there = test::writeWavFile ("there.wav", test::toneFile (440.0, 1.0)).getFullPathName();
    const auto gone = [] (const char* name) { return test::homeFile (name).getFullPathName(); };
    ASSERT_TRUE (engine->deck2Player.loadFile (juce::File (there)));
    const auto document = juce::parseXML (test::sessionText (
        "<Decks><Deck index=\"0\" path=\"" + gone ("deck.wav") + "\"/><Deck index=\"1\"/>"
                                                                 "<Deck index=\"5\" path=\""
        + gone ("no-deck.wav") + "\"/></Decks>"
                                 "<Samples><Pad index=\"2\" path=\""
        + gone ("kick.wav") + "\"/><Pad index=\"3\" path=\"" + there + "\"/>"
                                                                       "<Pad index=\"4\" path=\"rel/snare.wav\"/></Samples>"
                                                                       "<Playlist><Track path=\""
        + gone ("one.wav") + "\"/><Track path=\"" + there + "\"/>"
                                                            "<Track path=\""
        + gone ("two.wav") + "\"/></Playlist>"));
    ASSERT_NE (document, nullptr);

    const auto missing = findMissingSessionFiles (*document);
    std::vector<std::pair<juce::String, juce::String>> found;
    for (const auto& m : missing)
        found.emplace_back (m.where, m.path);
    const std::vector<std::pair<juce::String, juce::String>> expected {
        { "deck 1", gone ("deck.wav") }, { "pad C", gone ("kick.wav") }, { "playlist", gone ("one.wav") }, { "playlist", gone ("two.wav") }
    };
    EXPECT_EQ (found, expected);
    EXPECT_TRUE (findMissingSessionFiles (*juce::parseXML (test::sessionText ("<Master gain=\"1\"/>"))).empty());

    applySessionDocument (*engine, *document);
    EXPECT_FALSE (engine->deck1Player.loaded.load());
    EXPECT_EQ (engine->deck2Player.getCurrentPath(), there);
}

// The crossover's BASS / MID and MID / HIGH splits of a session move the main
// echo's band corners with them, as they do at start-up.
TEST (SessionDocument, LoadedSplitsMoveTheEchoBandCorners)
{
    auto engine = preparedEngine();
    const auto file = test::writeHomeText ("splits.twh", test::sessionText ("<Crossover freq0=\"80\" freq1=\"300\" freq2=\"3000\"/>"));
    ASSERT_TRUE (loadSession (*engine, file));
    EXPECT_FLOAT_EQ (300.0f, engine->delay.bandCornerLow.load());
    EXPECT_FLOAT_EQ (3000.0f, engine->delay.bandCornerHigh.load());
}

// a.b.twh keeps its mappings in a.b_midi.xml beside it.
TEST (SessionDocument, CompanionIsNamedAfterTheWholeSessionName)
{
    struct Case
    {
        const char* session;
        const char* companion;
    };
    for (const auto c : { Case { "/tmp/sets/a.b.twh", "/tmp/sets/a.b_midi.xml" },
                          Case { "/tmp/sets/Set 1.twh", "/tmp/sets/Set 1_midi.xml" },
                          Case { "/tmp/my.sets/show", "/tmp/my.sets/show_midi.xml" } })
    {
        SCOPED_TRACE (c.session);
        EXPECT_EQ (juce::String (c.companion), getSessionCompanionFile (juce::File (c.session)).getFullPathName());
    }
}

// A save that cannot be written leaves what was there: the previous session
// byte for byte in a read-only folder, a folder in the target's place untouched.
TEST (SessionDocument, FailedSaveLeavesThePreviousFile)
{
    auto engine = preparedEngine();
    const auto folder = test::homeFile ("Sessions");
    ASSERT_TRUE (folder.createDirectory());
    const auto previous = folder.getChildFile ("show.twh");
    ASSERT_TRUE (previous.replaceWithText ("the previous session"));
    {
        const test::ReadOnlyFolder readOnly (folder);
        test::runObeyingFilePermissions ([&] { EXPECT_FALSE (saveSession (*engine, previous)); });
    }
    EXPECT_EQ (juce::String ("the previous session"), previous.loadFileAsString());

    const auto directory = folder.getChildFile ("folder.twh");
    ASSERT_TRUE (directory.createDirectory());
    EXPECT_FALSE (saveSession (*engine, directory));
    EXPECT_TRUE (directory.isDirectory());
}
