// The learn audit on the main component: the report it writes to the desktop
// folder, the alert with its counts, and the reviewed state of the whole tree.

#include "ui/main/MainFaceRig.h"
#include "ui/main/ScriptedRecordingDialogs.h"

#include "support/FilePermissions.h"
#include "support/MainUnderTest.h"

namespace
{
using LearnAuditMain = test::MainFaceTest;

const juce::Time heldTime (2026, 11, 13, 9, 30, 15);

struct AuditRig
{
    test::MainUnderTest main;
    ScriptedRecordingDialogs* dialogs = nullptr;

    AuditRig()
    {
        auto scripted = std::make_unique<ScriptedRecordingDialogs>();
        dialogs = scripted.get();
        main.recordingDialogs = std::move (scripted);
        main.learnMenus.auditClock = [] { return heldTime; };
    }
};

juce::File desktop() { return juce::File::getSpecialLocation (juce::File::userDesktopDirectory); }
juce::File reportFile() { return desktop().getChildFile ("TWH_MIDI_Audit.txt"); }

// The lines of one section (after its "== X." title, up to the blank line).
juce::StringArray sectionOf (const juce::String& report, const char* letter)
{
    const auto lines = juce::StringArray::fromLines (report);
    juce::StringArray section;
    int i = 0;
    while (i < lines.size() && ! lines[i].startsWith (juce::String ("== ") + letter + "."))
        ++i;
    for (++i; i < lines.size() && lines[i].isNotEmpty(); ++i)
        section.add (lines[i]);
    return section;
}

int countOf (const juce::StringArray& section) { return section == juce::StringArray ("   (none)") ? 0 : section.size(); }

juce::String countsText (const juce::String& report)
{
    return "\n\nA (menu-only): " + juce::String (countOf (sectionOf (report, "A"))) + "\nB (dead ids): "
           + juce::String (countOf (sectionOf (report, "B"))) + "\nC (unmapped controls): "
           + juce::String (countOf (sectionOf (report, "C")));
}

TEST_F (LearnAuditMain, TheMenuItemWritesTheReportAndAlertsItsCounts)
{
    ASSERT_TRUE (desktop().createDirectory());
    ASSERT_TRUE (reportFile().replaceWithText (juce::String::repeatedString ("an older and much longer report\n", 2000)));
    AuditRig rig;
    rig.main.midiMapper.registerTarget (
        "siren_trigger", "Siren Trigger", {}, [] { return 0.0f; }, false, true);
    rig.main.learnMenus.handleMidiLearnMenuResult (9002, {});

    const auto text = reportFile().loadFileAsString();
    ASSERT_TRUE (text.startsWith ("TARN WICK - MIDI Learn Audit\r\n" + heldTime.toString (true, true, true, false) + "\r\n"))
        << text.substring (0, 200);
    EXPECT_FALSE (text.contains ("older")) << "the run replaces the old report";
    EXPECT_FALSE (text.endsWithChar ('\n'));
    const auto report = text.replace ("\r\n", "\n");
    EXPECT_FALSE (report.containsChar ('\r'));

    EXPECT_TRUE (sectionOf (report, "D").contains ("   xover_kill_0  x2")) << "the KILL button and the collapsed chip";
    for (const auto& line : sectionOf (report, "D"))
        EXPECT_FALSE (line.contains ("xover_gain_")) << "labels are not counted: " << line;
    EXPECT_FALSE (sectionOf (report, "A").joinIntoString ("").contains ("siren_trigger")) << "counted by its component ID";
    EXPECT_FALSE (sectionOf (report, "C").joinIntoString ("").contains ("siren_trigger"));
    EXPECT_FALSE (report.contains ("MIDI LEARN") || report.contains ("KEY ASSIGN"));
    for (const auto* skipped : { "id=dots", "id=preset_screen", "id=noring", "id=valueLabel" })
        EXPECT_FALSE (report.contains (skipped)) << skipped;

    ASSERT_EQ (rig.dialogs->boxes.size(), 1u);
    const auto& box = rig.dialogs->boxes.front();
    EXPECT_EQ (box.icon, juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ (box.title, "MIDI Audit complete");
    EXPECT_EQ (box.message, "Report written to:\n" + reportFile().getFullPathName() + countsText (report));
    rig.dialogs->answer (0);
}

// Whatever stops the write, the alert says so with the path and the counts.
TEST_F (LearnAuditMain, AReportThatCannotBeWrittenIsReportedAsFailed)
{
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        bool obeyPermissions;
    };
    std::unique_ptr<test::ReadOnlyFolder> locked;
    const Case cases[] = {
        { "a file in the desktop folder's place", [] { desktop().replaceWithText ("not a folder"); }, false },
        { "report path is a folder", [] { reportFile().createDirectory(); }, false },
        { "read-only desktop folder", [&] {
             desktop().createDirectory();
             locked = std::make_unique<test::ReadOnlyFolder> (desktop());
         },
          true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        desktop().deleteRecursively();
        c.prepare();
        AuditRig rig;
        if (c.obeyPermissions)
            test::runObeyingFilePermissions ([&] { rig.main.learnMenus.runMidiLearnAudit(); });
        else
            rig.main.learnMenus.runMidiLearnAudit();
        locked.reset();

        EXPECT_FALSE (reportFile().existsAsFile());
        ASSERT_EQ (rig.dialogs->boxes.size(), 1u);
        const auto& box = rig.dialogs->boxes.front();
        EXPECT_EQ (box.icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (box.title, "MIDI Audit failed");
        EXPECT_TRUE (box.message.startsWith ("Report could not be written to:\n" + reportFile().getFullPathName()
                                             + "\n\nA (menu-only): "))
            << box.message;
        EXPECT_TRUE (box.message.contains ("\nB (dead ids): ") && box.message.contains ("\nC (unmapped controls): "));
        rig.dialogs->answer (0);
    }
    desktop().deleteRecursively();
}

// A home without a desktop folder (a plain window manager makes none): the
// audit makes the folder, writes the report there and says where it is.
TEST_F (LearnAuditMain, WithoutADesktopFolderTheAuditMakesOneAndSaysWhere)
{
    desktop().deleteRecursively();
    ASSERT_FALSE (desktop().exists());
    AuditRig rig;
    rig.main.learnMenus.runMidiLearnAudit();

    ASSERT_TRUE (reportFile().existsAsFile());
    const auto report = reportFile().loadFileAsString().replace ("\r\n", "\n");
    EXPECT_TRUE (report.startsWith ("TARN WICK - MIDI Learn Audit\n"));
    ASSERT_EQ (rig.dialogs->boxes.size(), 1u);
    const auto& box = rig.dialogs->boxes.front();
    EXPECT_EQ (box.icon, juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ (box.title, "MIDI Audit complete");
    EXPECT_EQ (box.message, "Report written to:\n" + reportFile().getFullPathName() + countsText (report));
    rig.dialogs->answer (0);
}

// Sections A, B and C of the whole main component against the list reviewed
// by hand (beside this test): a new unstamped control, a renamed id or a
// target no control reaches fails until the list is reviewed again. Bounds
// are left out, so a layout change alone does not count.
juce::String reviewedSections (const juce::String& report)
{
    juce::StringArray lines;
    for (const auto* letter : { "A", "B", "C" })
    {
        lines.add (juce::String ("== ") + letter);
        for (const auto& line : sectionOf (report, letter))
            lines.add (line.upToLastOccurrenceOf ("  @ ", false, false));
    }
    return lines.joinIntoString ("\n") + "\n";
}

TEST_F (LearnAuditMain, TheWholeMainComponentMatchesItsReviewedList)
{
    ASSERT_TRUE (desktop().createDirectory());
    AuditRig rig;
    rig.main.learnMenus.runMidiLearnAudit();
    rig.dialogs->answer (0);
    const auto actual = reviewedSections (reportFile().loadFileAsString().replace ("\r\n", "\n"));
    const auto reference = test::testSourceFolder().getChildFile ("ui/main/references/learn-audit-reviewed.txt");
    if (juce::SystemStats::getEnvironmentVariable ("TWH_UPDATE_REFERENCES", {}) == "1")
    {
        ASSERT_TRUE (reference.replaceWithText (actual, false, false, "\n"));
    }
    EXPECT_EQ (actual, reference.loadFileAsString())
        << "TWH_UPDATE_REFERENCES=1 rewrites " << reference.getFullPathName() << "; review it before committing";
}

// With the whole registry in place no on-screen control may resolve to an id
// nobody registered: a click on it would assign nothing.
TEST_F (LearnAuditMain, NoControlClicksDeadWithTheWholeRegistry)
{
    ASSERT_TRUE (desktop().createDirectory());
    AuditRig rig;
    if (rig.main.midiMapper.targets.size() < 232)
    {
        GTEST_SKIP() << "the registry is not complete yet (" << rig.main.midiMapper.targets.size() << " targets)";
    }
    rig.main.learnMenus.runMidiLearnAudit();
    rig.dialogs->answer (0);
    EXPECT_EQ (sectionOf (reportFile().loadFileAsString().replace ("\r\n", "\n"), "B"), juce::StringArray ("   (none)"));
}
}   // namespace
