// Whole sessions and the reset without a window: the core's sessions on a face
// that writes down what it is asked, sessions in the test's HOME, the worker's
// jobs and their completions run to their end before each check.
#include "app/HubCore.h"

#include "app/RecentSessions.h"
#include "app/SessionDocument.h"
#include "midi/MappingDocument.h"
#include "app/SessionTestSupport.h"
#include "engine/PadRig.h"
#include "engine/PlayerRig.h"
#include "engine/TapeDelayTestSupport.h"
#include "support/MessageLoop.h"
#include "support/TimeAllowance.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace
{
std::unique_ptr<juce::XmlElement> mappingOf (const char* param)
{
    return juce::parseXML ("<TarnWickHubMidi><MidiMappings><Map cc=\"7\" ch=\"0\" param=\"" + juce::String (param)
                           + "\" mode=\"2\"/></MidiMappings><KeyMappings/></TarnWickHubMidi>");
}

// Writes down each call with what the engine and the mapper held at that moment,
// and keeps a section of its own in the session.
struct FaceLog final : SessionController::Face
{
    explicit FaceLog (HubCore& c) : core (c) {}

    juce::String state() const
    {
        return "gain " + juce::String (core.engine.masterGain.load()) + (core.midiMapper.hasMidiMapping ("d1_vol") ? " mapped" : "");
    }
    std::vector<SessionSnapshot::Track> writeFaceSections (juce::XmlElement& document) override
    {
        document.createNewChildElement ("FaceSection")->setAttribute ("shown", shown);
        document.createNewChildElement ("Playlist");   // the worker fills it with the tracks
        calls.add ("write");
        return { { trackPath, true } };
    }
    void readFaceSections (const juce::XmlElement& document) override
    {
        if (const auto* section = document.getChildByName ("FaceSection"))
            shown = section->getStringAttribute ("shown");
        calls.add ("read " + state());
    }
    void sessionApplied() override { calls.add ("applied"); }
    void resetFaceLists() override { calls.add ("lists " + state()); }
    void resetFace() override
    {
        calls.add ("face mic " + juce::String (core.engine.micGain.load()) + (core.engine.deck1Player.loaded.load() ? " loaded" : ""));
    }

    HubCore& core;
    juce::String shown = "before", trackPath;
    juce::StringArray calls;
};

class SessionControllerTest : public testing::Test
{
protected:
    SessionControllerTest() { start(); }
    ~SessionControllerTest() override { stop(); }

    // The program quits and starts again in the same HOME.
    void restart()
    {
        stop();
        start();
    }
    void start()
    {
        core = std::make_unique<HubCore>();
        face = std::make_unique<FaceLog> (*core);
        core->sessions.setFace (face.get());
        core->sessions.onSessionMappings = [this] (bool written, const juce::File& companion) {
            hooks.add ((written ? "write " : "read ") + companion.getFileName());
        };
    }
    void stop()
    {
        core->sessions.setFace (nullptr);
        core.reset();
        face.reset();
    }

    SessionController& sessions() { return core->sessions; }
    AudioEngine& engine() { return core->engine; }
    static juce::File sessionFile (const juce::String& name) { return getSessionsFolder().getChildFile (name); }

    // Runs what the worker was asked for and the completions it posted.
    void waitForSessionWork()
    {
        sessions().files.waitUntilIdle();
        ASSERT_TRUE (test::runPostedMessages());
    }
    bool saveAndWait (const juce::File& file)
    {
        auto written = std::make_shared<bool> (false);
        sessions().save (file, [written] (bool ok) { *written = ok; });
        waitForSessionWork();
        return *written;
    }
    bool loadAndWait (const juce::File& file)
    {
        auto loaded = std::make_shared<bool> (false);
        if (! sessions().load (file, [loaded] (bool ok) { *loaded = ok; }))
            return false;
        waitForSessionWork();
        return *loaded;
    }

    std::unique_ptr<HubCore> core;
    std::unique_ptr<FaceLog> face;
    juce::StringArray hooks;
};
}   // namespace

// A saved session comes back whole: the engine first, then the mappings of its
// companion, then the face's own sections, and only then is the face told to
// follow; the save and the load each tell of the companion, and the file goes
// on the recent list. The face's playlist tracks are written by the worker.
TEST_F (SessionControllerTest, ASessionComesBackInTheOrderItIsApplied)
{
    engine().masterGain = 0.25f;
    core->midiMapper.readFromXml (*mappingOf ("d1_vol"));
    face->shown = "saved";
    face->trackPath = test::writeHomeText ("music/track.wav", "x").getFullPathName();
    const auto file = sessionFile ("set.twh");
    ASSERT_TRUE (saveAndWait (file));
    EXPECT_TRUE (file.loadFileAsString().contains (face->trackPath));

    engine().masterGain = 0.75f;
    core->midiMapper.clearMidiMappings();
    face->shown = "changed";
    face->calls.clear();
    ASSERT_TRUE (loadAndWait (file));
    EXPECT_EQ (juce::StringArray ("read gain 0.25 mapped", "applied"), face->calls);
    EXPECT_EQ (juce::String ("saved"), face->shown);
    EXPECT_EQ (juce::StringArray ("write set_midi.xml", "read set_midi.xml"), hooks);
    EXPECT_EQ (juce::StringArray (file.getFullPathName()), getRecentSessions());
}

// With no face (the window gone) a session still carries the engine and the
// mappings both ways; nothing is asked of a face.
TEST_F (SessionControllerTest, WithoutAFaceTheEnginesPartStillSavesAndLoads)
{
    core->sessions.setFace (nullptr);
    engine().masterGain = 0.25f;
    const auto file = sessionFile ("bare.twh");
    ASSERT_TRUE (saveAndWait (file));
    engine().masterGain = 0.75f;
    ASSERT_TRUE (loadAndWait (file));
    EXPECT_FLOAT_EQ (0.25f, engine().masterGain.load());
    EXPECT_TRUE (face->calls.isEmpty());
}

// "Load Last Session" after a restart brings back the session saved last, then
// the one loaded last, each with the mappings it was played with; a save that
// fails leaves the last session as it was, and the copy stays off the recent list.
TEST_F (SessionControllerTest, LoadLastSessionBringsBackTheSessionLastSavedOrLoaded)
{
    EXPECT_FALSE (sessions().hasLastSession());
    core->midiMapper.readFromXml (*mappingOf ("d1_vol"));
    engine().masterGain = 0.25f;
    ASSERT_TRUE (saveAndWait (sessionFile ("saved.twh")));
    EXPECT_TRUE (sessions().hasLastSession());
    engine().masterGain = 0.75f;
    ASSERT_TRUE (sessionFile ("folder.twh").createDirectory());
    EXPECT_FALSE (saveAndWait (sessionFile ("folder.twh")));

    restart();
    EXPECT_TRUE (sessions().hasLastSession());
    sessions().loadLastSession();
    waitForSessionWork();
    EXPECT_FLOAT_EQ (0.25f, engine().masterGain.load());
    EXPECT_TRUE (core->midiMapper.hasMidiMapping ("d1_vol"));

    const auto loaded = test::writeHomeText ("elsewhere/other.twh", test::sessionText ("<Master gain=\"0.5\"/>"));
    ASSERT_TRUE (test::writeHomeText ("elsewhere/other_midi.xml", mappingOf ("d2_vol")->toString()).existsAsFile());
    ASSERT_TRUE (loadAndWait (loaded));
    engine().masterGain = 0.75f;
    core->midiMapper.clearMidiMappings();

    restart();
    sessions().loadLastSession();
    waitForSessionWork();
    EXPECT_FLOAT_EQ (0.5f, engine().masterGain.load());
    EXPECT_TRUE (core->midiMapper.hasMidiMapping ("d2_vol"));
    EXPECT_FALSE (core->midiMapper.hasMidiMapping ("d1_vol"));
    EXPECT_EQ (juce::StringArray (loaded.getFullPathName(), sessionFile ("saved.twh").getFullPathName()), getRecentSessions());
}

// The reset: decks stopped and emptied, recorders stopped with the take's
// state kept, blocks, inputs and pads back to their first launch, the echo's
// band corners where the crossover's splits now are. The face is told in two
// steps: its lists once the blocks are reset, the rest once inputs, decks and
// pads are.
TEST_F (SessionControllerTest, ResetPutsTheEngineBackAndTellsTheFaceBetween)
{
    ASSERT_TRUE (engine().deck1Player.loadFile (test::writeWavFile ("one.wav", test::toneFile (300.0, 2.0, 0.5f, 8000.0), 8000.0)));
    engine().deck1Player.play();
    ASSERT_TRUE (engine().samplePads.loadPad (3, test::writePadFile ("pad.wav", test::levels ({ 0.5f }, 480))));
    engine().masterGain = 0.3f;
    engine().micGain = 2.0f;
    engine().siren.pitch = 900.0f;
    engine().crossover.setSplitFrequency (1, 400.0f);
    setEchoBandCorner (engine(), 1, 400.0f);
    core->recording.path = "take.wav";

    sessions().resetToDefaults();

    EXPECT_EQ (juce::StringArray ("lists gain 1", "face mic 1"), face->calls);
    EXPECT_FALSE (engine().deck1Player.loaded.load());
    EXPECT_FALSE (engine().deck1Player.isPlaying());
    for (const auto& pad : engine().samplePads.pads)
        EXPECT_FALSE (pad.loaded.load());
    EXPECT_FLOAT_EQ (1.0f, engine().masterGain.load());
    EXPECT_FLOAT_EQ (280.0f, engine().siren.pitch.load());
    EXPECT_FLOAT_EQ (200.0f, engine().crossover.splitFrequencies[1]);
    EXPECT_FLOAT_EQ (200.0f, engine().delay.bandCornerLow.load());
    EXPECT_FLOAT_EQ (4500.0f, engine().delay.bandCornerHigh.load());
    EXPECT_FALSE (engine().recorder.isRecording());
    EXPECT_EQ (juce::String ("take.wav"), core->recording.path);
}

// The companion carries the mappings the session was played with: a load puts
// them back; a companion with another root leaves the current ones.
TEST_F (SessionControllerTest, CompanionCarriesTheMappingsBackAndAForeignOneLeavesThem)
{
    const auto mapping = juce::parseXML ("<TarnWickHubMidi><MidiMappings><Map cc=\"7\" ch=\"0\" param=\"d1_vol\" mode=\"2\"/>"
                                         "</MidiMappings><KeyMappings/></TarnWickHubMidi>");
    ASSERT_NE (nullptr, mapping);
    core->midiMapper.readFromXml (*mapping);
    ASSERT_TRUE (core->midiMapper.hasMidiMapping ("d1_vol"));

    const auto file = sessionFile ("set.twh");
    ASSERT_TRUE (saveAndWait (file));
    core->midiMapper.clearMidiMappings();
    ASSERT_TRUE (loadAndWait (file));
    EXPECT_TRUE (core->midiMapper.hasMidiMapping ("d1_vol"));

    core->midiMapper.clearMidiMappings();
    ASSERT_TRUE (sessionFile ("set_midi.xml").replaceWithText ("<Other><MidiMappings><Map cc=\"7\" ch=\"0\" "
                                                               "param=\"d2_vol\"/></MidiMappings></Other>"));
    ASSERT_TRUE (loadAndWait (file));
    EXPECT_TRUE (core->midiMapper.midiMappings.empty());
}

// No such file: nothing is read. A file that is no session changes nothing but
// the echo flag, and stays off the recent list.
TEST_F (SessionControllerTest, UnreadableFileChangesNothingButTheEchoFlag)
{
    EXPECT_FALSE (sessions().load (sessionFile ("missing.twh")));
    EXPECT_FALSE (engine().echoSettingsFromSession);
    const auto junk = test::writeHomeText ("junk.twh", "<Other><Master gain=\"0.1\"/></Other>");
    EXPECT_FALSE (loadAndWait (junk));
    EXPECT_TRUE (engine().echoSettingsFromSession);
    EXPECT_FLOAT_EQ (1.0f, engine().masterGain.load());
    EXPECT_TRUE (getRecentSessions().isEmpty());
    EXPECT_TRUE (hooks.isEmpty());
    EXPECT_TRUE (face->calls.isEmpty());
}

// "Load Last Session" while the last session's copy is still being written
// hands the wait to the worker: the call returns with the write still held,
// and once the write ends the copy is what is loaded.
TEST_F (SessionControllerTest, LoadLastSessionLeavesTheWaitForTheCopyToTheWorker)
{
    juce::WaitableEvent release;
    std::atomic<bool> writeHeld { false }, holdEnded { false };
    sessions().lastSessionCopy.beforeEachWrite = [&] {
        writeHeld = true;
        release.wait (test::safetyNetMs (2000));   // a safety net only: the test releases it
        holdEnded = true;
    };
    engine().masterGain = 0.25f;
    ASSERT_TRUE (saveAndWait (sessionFile ("held.twh")));
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return writeHeld.load(); }));
    engine().masterGain = 0.75f;

    sessions().loadLastSession();
    EXPECT_FALSE (holdEnded.load());   // it returned without waiting for the write
    release.signal();
    waitForSessionWork();
    EXPECT_TRUE (holdEnded.load());
    EXPECT_FLOAT_EQ (0.25f, engine().masterGain.load());
    sessions().lastSessionCopy.beforeEachWrite = {};
}

// A session and its companion are replaced back to back, the companion first:
// when the companion cannot be replaced, the session is not either, so the
// pair never holds a new session beside old mappings.
TEST_F (SessionControllerTest, ASessionIsReplacedOnlyTogetherWithItsCompanion)
{
    const auto file = sessionFile ("pair.twh");
    ASSERT_TRUE (file.replaceWithText ("the earlier session"));
    ASSERT_TRUE (sessionFile ("pair_midi.xml").createDirectory());   // a companion that cannot be replaced

    EXPECT_FALSE (saveAndWait (file));
    EXPECT_EQ (juce::String ("the earlier session"), file.loadFileAsString());
    EXPECT_TRUE (hooks.isEmpty());
    EXPECT_EQ (getSessionsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);   // nothing beside
}

// Files saved before a session and its companion carried their pair token are
// paired by time as they always were: a companion newer than its session comes
// from a save cut off before it replaced the session; older, or as new as a
// copy of the pair makes it, it is the session's.
TEST_F (SessionControllerTest, WithoutPairTokensACompanionNewerThanItsSessionIsNotTheSessions)
{
    core->midiMapper.readFromXml (*mappingOf ("d1_vol"));
    const auto file = sessionFile ("cut.twh");
    ASSERT_TRUE (saveAndWait (file));
    const auto companion = sessionFile ("cut_midi.xml");
    for (const auto& written : { file, companion })
    {
        auto document = juce::parseXML (written);
        ASSERT_NE (document, nullptr);
        document->removeAttribute (sessionPairAttribute);
        ASSERT_TRUE (written.replaceWithText (document->toString()));
    }
    const auto saved = file.getLastModificationTime();

    struct Case
    {
        const char* what;
        juce::RelativeTime companionAfterSession;
        bool used;
    };
    for (const auto& c : { Case { "an hour older", juce::RelativeTime::hours (-1), true },
                           Case { "a copy a second later", juce::RelativeTime::seconds (1), true },
                           Case { "a save cut off an hour later", juce::RelativeTime::hours (1), false } })
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (companion.setLastModificationTime (saved + c.companionAfterSession));
        ASSERT_TRUE (file.setLastModificationTime (saved));
        core->midiMapper.clearMidiMappings();
        testing::internal::CaptureStderr();
        ASSERT_TRUE (loadAndWait (file));
        const auto told = juce::String (testing::internal::GetCapturedStderr());
        EXPECT_EQ (c.used, core->midiMapper.hasMidiMapping ("d1_vol"));
        EXPECT_EQ (c.used, ! told.contains ("\"" + companion.getFullPathName() + "\" not used (newer than its session)")) << told;
    }
}

namespace
{
// Replaces the companion and then fails, as a kill between the two replaces does.
bool renameFailingForSessions (const juce::File& from, const juce::File& to)
{
    return ! to.hasFileExtension ("twh") && renameOver (from, to);
}
}   // namespace

// A save cut off between its two replaces leaves the old session beside the new
// companion, written a moment after the session: however close in time, the
// companion is not taken, since its pair token is not the session's. A whole
// save is taken whatever the times say; a token on one side only pairs nothing.
TEST_F (SessionControllerTest, ASessionTakesOnlyTheCompanionOfItsOwnSave)
{
    const auto file = sessionFile ("gig.twh"), companion = sessionFile ("gig_midi.xml");
    const auto tokenOf = [] (const juce::File& f) {
        const auto document = juce::parseXML (f);
        return document != nullptr ? document->getStringAttribute (sessionPairAttribute) : juce::String();
    };
    const auto withoutToken = [] (const juce::File& f) {
        auto document = juce::parseXML (f);
        document->removeAttribute (sessionPairAttribute);
        return f.replaceWithText (document->toString());
    };
    struct Case
    {
        const char* what;
        std::function<void()> leave;
        bool used;
    };
    const Case cases[] = {
        { "a whole save, the companion a minute newer",
          [&] { ASSERT_TRUE (companion.setLastModificationTime (file.getLastModificationTime() + juce::RelativeTime::minutes (1))); },
          true },
        { "a save cut between the replaces, the companion older",
          [&] {
              core->midiMapper.readFromXml (*mappingOf ("d2_vol"));
              SessionSnapshot snapshot;
              snapshot.document = buildSessionDocument (engine());
              snapshot.mappings = makeMappingDocument (core->midiMapper);
              EXPECT_FALSE (writeSessionFiles (file, snapshot, renameFailingForSessions));
              ASSERT_TRUE (companion.setLastModificationTime (file.getLastModificationTime() - juce::RelativeTime::seconds (1)));
          },
          false },
        { "an old session beside a companion with a token", [&] { ASSERT_TRUE (withoutToken (file)); }, false },
        { "a session with a token beside an old companion", [&] { ASSERT_TRUE (withoutToken (companion)); }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        core->midiMapper.readFromXml (*mappingOf ("d1_vol"));
        ASSERT_TRUE (saveAndWait (file));
        EXPECT_EQ (tokenOf (file), tokenOf (companion));
        EXPECT_TRUE (tokenOf (file).isNotEmpty());
        c.leave();
        core->midiMapper.clearMidiMappings();
        ASSERT_TRUE (loadAndWait (file));
        EXPECT_EQ (c.used, core->midiMapper.hasMidiMapping ("d1_vol"));
        EXPECT_FALSE (core->midiMapper.hasMidiMapping ("d2_vol"));
        EXPECT_EQ (c.used, core->notices.current().empty());
        for (const auto& notice : core->notices.current())
        {
            EXPECT_EQ (notice.title, "Session mapping file not used");
            EXPECT_TRUE (notice.detail.contains ("gig_midi.xml")) << notice.detail;
            core->notices.close (notice.number);
        }
    }
}

// A session saved through a link (sessions kept on a shared drive, linked into
// the sessions folder) is written where the link points and the link stays;
// its companion goes beside the file the link points to, where a load through
// the link or of the file itself finds it. A companion left beside the link by
// an earlier save is still found when there is none beside the file.
TEST_F (SessionControllerTest, ASessionSavedThroughALinkKeepsItsCompanionBesideItsFile)
{
    const auto shared = test::homeFile ("shared");
    ASSERT_TRUE (shared.createDirectory());
    ASSERT_TRUE (getSessionsFolder().createDirectory());
    const auto target = shared.getChildFile ("show.twh"), link = sessionFile ("show.twh");
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);

    core->midiMapper.readFromXml (*mappingOf ("d1_vol"));
    ASSERT_TRUE (saveAndWait (link));   // the link dangles until this save
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_TRUE (shared.getChildFile ("show_midi.xml").existsAsFile());
    EXPECT_FALSE (sessionFile ("show_midi.xml").exists());

    for (const auto& loaded : { link, target })
    {
        SCOPED_TRACE (loaded.getFullPathName());
        core->midiMapper.clearMidiMappings();
        ASSERT_TRUE (loadAndWait (loaded));
        EXPECT_TRUE (core->midiMapper.hasMidiMapping ("d1_vol"));
    }

    ASSERT_TRUE (shared.getChildFile ("show_midi.xml").moveFileTo (sessionFile ("show_midi.xml")));
    core->midiMapper.clearMidiMappings();
    ASSERT_TRUE (loadAndWait (link));
    EXPECT_TRUE (core->midiMapper.hasMidiMapping ("d1_vol"));
}

// Two sessions saved through links of one name into one folder of files
// (a/show.twh -> dots/one.twh, b/show.twh -> dots/two.twh) each keep their own
// companion, named after the file: each loads back with its own mappings.
TEST_F (SessionControllerTest, SessionsSavedThroughLinksOfOneNameKeepTheirOwnMappings)
{
    const auto dots = test::homeFile ("dots");
    ASSERT_TRUE (dots.createDirectory());
    const auto linkA = test::homeFile ("a").getChildFile ("show.twh"), linkB = test::homeFile ("b").getChildFile ("show.twh");
    for (const auto& [link, file] : { std::pair (linkA, dots.getChildFile ("one.twh")), std::pair (linkB, dots.getChildFile ("two.twh")) })
    {
        ASSERT_TRUE (link.getParentDirectory().createDirectory());
        ASSERT_EQ (::symlink (file.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    }

    core->midiMapper.readFromXml (*mappingOf ("d1_vol"));
    ASSERT_TRUE (saveAndWait (linkA));
    core->midiMapper.readFromXml (*mappingOf ("d2_vol"));
    ASSERT_TRUE (saveAndWait (linkB));
    EXPECT_TRUE (dots.getChildFile ("one_midi.xml").existsAsFile());
    EXPECT_TRUE (dots.getChildFile ("two_midi.xml").existsAsFile());
    EXPECT_FALSE (dots.getChildFile ("show_midi.xml").exists());

    struct Case
    {
        juce::File session;
        const char* mapped;
        const char* notMapped;
    };
    for (const auto& c : { Case { linkA, "d1_vol", "d2_vol" }, Case { linkB, "d2_vol", "d1_vol" } })
    {
        SCOPED_TRACE (c.session.getFullPathName());
        core->midiMapper.clearMidiMappings();
        ASSERT_TRUE (loadAndWait (c.session));
        EXPECT_TRUE (core->midiMapper.hasMidiMapping (c.mapped));
        EXPECT_FALSE (core->midiMapper.hasMidiMapping (c.notMapped));
    }
    EXPECT_TRUE (core->notices.current().empty());
}

// A save that cannot be written says so, with the file and why, and leaves
// what was there: a session made read-only, a folder in its place, a link into
// a folder that is not there, a link that loops or points at a device (never
// replaced by a file, as a link to a folder is not), a companion that cannot be
// replaced.
TEST_F (SessionControllerTest, AFailedSaveIsToldWithTheFileAndWhy)
{
    const auto file = sessionFile ("show.twh");
    struct Case
    {
        const char* what;
        std::function<void()> prepare;
        juce::String failedName, reason;
    };
    const Case cases[] = {
        { "read-only session", [&] { ::chmod (file.getFullPathName().toRawUTF8(), 0444); }, "show.twh", "is write-protected" },
        { "folder in its place", [&] { file.deleteFile(); file.createDirectory(); }, "show.twh", "has a folder in its place" },
        { "link into a missing folder",
          [&] {
              file.deleteFile();
              ::symlink ("/nowhere/show.twh", file.getFullPathName().toRawUTF8());
          },
          "show.twh", "is a link to \"/nowhere/show.twh\", whose folder is missing" },
        { "link that loops",
          [&] {
              file.deleteFile();
              ::symlink ("show.twh", file.getFullPathName().toRawUTF8());
          },
          "show.twh", "is a link that loops back on itself" },
        { "link to a device",
          [&] {
              file.deleteFile();
              ::symlink ("/dev/null", file.getFullPathName().toRawUTF8());
          },
          "show.twh", "is a link to \"/dev/null\", which is not a regular file" },
        { "companion cannot be replaced", [&] { sessionFile ("show_midi.xml").createDirectory(); }, "show_midi.xml",
          "has a folder in its place" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (getSessionsFolder().deleteRecursively() && getSessionsFolder().createDirectory());
        ASSERT_TRUE (file.replaceWithText ("the earlier session"));
        c.prepare();
        const auto linkedTo = file.getLinkedTarget();
        EXPECT_FALSE (saveAndWait (file));
        EXPECT_EQ (file.getLinkedTarget(), linkedTo);   // a link stays the link it was
        if (file.existsAsFile() && ! file.isSymbolicLink())
        {
            EXPECT_EQ (file.loadFileAsString(), "the earlier session");
        }
        const auto notices = core->notices.current();
        ASSERT_EQ (notices.size(), 1u);
        EXPECT_EQ (notices[0].title, "Session not saved");
        EXPECT_TRUE (notices[0].detail.contains ("\"" + c.failedName + "\" in " + getSessionsFolder().getFullPathName()))
            << notices[0].detail;
        EXPECT_TRUE (notices[0].detail.contains (c.reason)) << notices[0].detail;
        core->notices.close (notices[0].number);
        ::chmod (file.getFullPathName().toRawUTF8(), 0644);
    }
}

// A session whose files moved: how many and which is told once the load is
// in; the session is still loaded and becomes the last session.
TEST_F (SessionControllerTest, ALoadTellsWhichFilesTheSessionNamesAreMissing)
{
    const auto gone = [] (int i) { return test::homeFile ("gone" + juce::String (i) + ".wav").getFullPathName(); };
    juce::String tracks;
    for (int i = 0; i < 9; ++i)
        tracks << "<Track path=\"" << gone (i) << "\"/>";
    const auto file = test::writeHomeText ("moved.twh", test::sessionText (
                                                            "<Master gain=\"0.5\"/><Decks><Deck index=\"1\" path=\"" + gone (20) + "\"/></Decks><Playlist>" + tracks + "</Playlist>"));
    ASSERT_TRUE (loadAndWait (file));
    EXPECT_FLOAT_EQ (0.5f, engine().masterGain.load());
    const auto notices = core->notices.current();
    ASSERT_EQ (notices.size(), 1u);
    EXPECT_EQ (notices[0].title, "Session loaded with 10 files missing");
    EXPECT_TRUE (notices[0].detail.startsWith ("\"moved\" names 10 files that are not there: deck 2 \"gone20.wav\", "
                                               "playlist \"gone0.wav\""))
        << notices[0].detail;
    EXPECT_TRUE (notices[0].detail.contains ("playlist \"gone4.wav\" and 4 more.")) << notices[0].detail;
    EXPECT_TRUE (notices[0].detail.contains ("A deck whose file is missing is left empty.")) << notices[0].detail;
    EXPECT_FALSE (notices[0].detail.contains ("pad")) << notices[0].detail;
    sessions().lastSessionCopy.flush();
    EXPECT_TRUE (getLastSessionFile().loadFileAsString().contains ("gone8.wav"));
}

// The echo's band corners follow the crossover's BASS / MID and MID / HIGH
// splits; SUB / BASS and numbers that name no split leave both where they are.
// With LOW its only band, a 1 kHz echo passes once the low corner is above it.
TEST (EchoBandCorners, FollowOnlyTheSplitsThatBoundTheEchoBands)
{
    AudioEngine engine;
    auto& delay = engine.delay;
    engine.crossover.setSplitFrequency (1, 250.0f);
    engine.crossover.setSplitFrequency (2, 5000.0f);
    setEchoBandCornersFromCrossover (engine);
    EXPECT_EQ (delay.bandCornerLow.load(), 250.0f);
    EXPECT_EQ (delay.bandCornerHigh.load(), 5000.0f);

    delay.bandLow = true;
    delay.bandMid = false;
    delay.bandTop = false;
    delay.updateBandRouting();
    test::prepareSteadyDelay (delay, 375.0f, 0.0f);
    const auto lowBandEchoOf1kHzDb = [&delay] {
        const auto tone = test::sine (1000.0, 0.25f, 30000);
        const auto echoDb = [&] (bool filtered) {
            return test::toneDb (test::renderWet (delay, tone, filtered), 1000.0, test::defaultRate, 0, 20000, 8000);
        };
        const auto unfiltered = echoDb (false);
        return echoDb (true) - unfiltered;
    };
    EXPECT_LE (lowBandEchoOf1kHzDb(), -20.0f);

    struct Case
    {
        int split;
        float hz, low, high;
    };
    for (const auto c : { Case { 0, 50.0f, 250.0f, 5000.0f }, Case { 3, 900.0f, 250.0f, 5000.0f },
                          Case { -1, 900.0f, 250.0f, 5000.0f }, Case { 2, 30000.0f, 250.0f, 20000.0f },
                          Case { 1, 5.0f, 20.0f, 20000.0f }, Case { 1, 3000.0f, 3000.0f, 20000.0f } })
    {
        SCOPED_TRACE (juce::String (c.split) + " at " + juce::String (c.hz));
        setEchoBandCorner (engine, c.split, c.hz);
        EXPECT_EQ (delay.bandCornerLow.load(), c.low);
        EXPECT_EQ (delay.bandCornerHigh.load(), c.high);
    }
    EXPECT_GE (lowBandEchoOf1kHzDb(), -1.5f);
}

// Without a window the siren's controls follow a loaded session and the reset,
// so a controller moves the siren on from what plays, not from what was set before.
TEST_F (SessionControllerTest, TheSirensControlsFollowASessionAndTheResetWithoutAWindow)
{
    core->sessions.setFace (nullptr);
    auto& siren = core->siren;
    engine().siren.pitch = 440.0f;
    engine().sirenReverbSend = 0.25f;
    const auto file = sessionFile ("siren.twh");
    ASSERT_TRUE (saveAndWait (file));

    siren.setKnob (SirenControls::Knob::pitch, 0.0);
    siren.chooseFactoryPreset (3);
    ASSERT_TRUE (loadAndWait (file));
    EXPECT_FLOAT_EQ (engine().siren.pitch.load(), 440.0f);
    EXPECT_EQ (siren.knob (SirenControls::Knob::pitch), 10.0) << "the ladder's 440 Hz step";
    EXPECT_EQ (siren.knob (SirenControls::Knob::reverbSend), 0.25);
    EXPECT_EQ (siren.currentFactoryPreset, -1);

    siren.chooseFactoryPreset (3);
    sessions().resetToDefaults();
    EXPECT_EQ (siren.displayText(), "PRESET");
    EXPECT_EQ (siren.currentFactoryPreset, 0);
    EXPECT_EQ (siren.knob (SirenControls::Knob::pitch), 7.0) << "280 Hz shows on the 277 Hz step";
}
