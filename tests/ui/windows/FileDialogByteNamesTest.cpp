// The program's file dialog on the test display, over a music folder whose
// names are not all UTF-8: every name is listed readably, a file picked by a
// double click comes back as its own bytes, inside a folder named in Latin-1
// too, and a deck and the playlist get playable tracks through it. (The framework's browser left out a name starting with a lone 0x80, wrote
// past a string it made of such names, and read the Latin-1 folder's files
// under other names.)

#include "engine/PlayerRig.h"
#include "platform/ByteNames.h"
#include "platform/PathBytes.h"
#include "ui/decks/DeckLoadRig.h"
#include "ui/main/ModalWindows.h"
#include "ui/main/RecordingDialogs.h"
#include "ui/playlist/PlaylistPanel.h"
#include "ui/playlist/PlaylistTexts.h"
#include "ui/windows/FileDialog.h"
#include "ui/windows/PeerMouse.h"

#include "support/Measure.h"
#include "support/MessageLoop.h"
#include "support/Services.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <optional>

namespace
{
const std::string latinFolderBytes = "Chanson fran\347aise", latinTrackBytes = "\340 la claire fontaine.wav";
constexpr double musicToneHz = 440.0;

juce::String bytesNamed (const std::string& bytes)
{
    return stringFromBytes (bytes.data(), bytes.size());
}

// A music folder holding a short WAV under each name of the table, and a folder
// named in Latin-1 holding one more.
struct MusicFolder
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("music");
    juce::String latinFolder, latinTrack;

    MusicFolder()
    {
        folder.createDirectory();
        juce::MemoryBlock wav;
        test::writeWavFile ("tone.wav", test::toneFile (musicToneHz, 1.0, 0.5f)).loadFileAsData (wav);
        for (const auto& name : test::byteNames())
            EXPECT_TRUE (test::writeByteNamedFile (test::pathIn (folder, name.bytes), wav)) << name.what;
        latinFolder = test::pathIn (folder, latinFolderBytes);
        EXPECT_EQ (::mkdir (latinFolder.toRawUTF8(), 0755), 0);
        latinTrack = pathInFolder (latinFolder, bytesNamed (latinTrackBytes));
        EXPECT_TRUE (test::writeByteNamedFile (latinTrack, wav));
    }
};

// The dialog of this title on the display once its folder is listed, or null.
FileDialog* listedDialog (const juce::String& title)
{
    FileDialog* dialog = nullptr;
    test::runMessageLoopUntil ([&] {
        dialog = test::findWindow<FileDialog> (title);
        return dialog != nullptr && ! dialog->getBrowser().isListing();
    });
    return dialog != nullptr && ! dialog->getBrowser().isListing() ? dialog : nullptr;
}

bool dialogGone (const juce::String& title)
{
    return test::runMessageLoopUntil ([&] { return test::findWindow<FileDialog> (title) == nullptr; });
}

// The row listing exactly these bytes, or -1.
int rowOf (FileBrowser& browser, const juce::String& name)
{
    for (int row = 0; row < browser.rowCount(); ++row)
        if (std::strcmp (browser.rowEntry (row).name.toRawUTF8(), name.toRawUTF8()) == 0)
            return row;
    return -1;
}

juce::Point<float> rowCentre (FileBrowser& browser, int row)
{
    browser.rowList().scrollToEnsureRowIsOnscreen (row);
    return browser.rowList().getRowPosition (row, true).getCentre().toFloat();
}

void doubleClickRow (FileBrowser& browser, int row)
{
    const auto centre = rowCentre (browser, row);
    test::peerClick (browser.rowList(), centre);
    test::peerClick (browser.rowList(), centre);
}

juce::String shown (const juce::File& file)
{
    return juce::String (test::shownBytes (file.getFullPathName()));
}

juce::String shown (const juce::String& path)
{
    return juce::String (test::shownBytes (path));
}

// The process's working folder, where a dialog opened without a folder starts,
// for the life of the object.
struct WorkingFolder
{
    juce::File before = juce::File::getCurrentWorkingDirectory();
    explicit WorkingFolder (const juce::String& path) { fileAtPath (path).setAsCurrentWorkingDirectory(); }
    ~WorkingFolder() { before.setAsCurrentWorkingDirectory(); }
};
}   // namespace

TEST (FileDialogByteNames, ListsEveryNameReadablyAndGivesBackItsBytes)
{
    TWH_REQUIRE_DISPLAY();
    const MusicFolder music;
    juce::Component owner;
    const auto dialogs = RecordingDialogs::makeWindowed (owner);
    for (const auto& name : test::byteNames())
    {
        SCOPED_TRACE (name.what);
        std::optional<juce::Array<juce::File>> chosen;
        dialogs->chooseFileToOpenFrom (music.folder, "Open Audio File", "*.wav", [&] (const juce::Array<juce::File>& files) { chosen = files; });
        auto* dialog = listedDialog ("Open Audio File");
        ASSERT_NE (dialog, nullptr);
        auto& browser = dialog->getBrowser();
        EXPECT_EQ (browser.rowCount(), static_cast<int> (test::byteNames().size()) + 1);   // and the Latin-1 folder
        const auto row = rowOf (browser, bytesNamed (name.bytes));
        ASSERT_GE (row, 0);
        EXPECT_EQ (browser.rowText (row), readableText (bytesNamed (name.bytes)));
        EXPECT_TRUE (isPlainText (browser.rowText (row))) << test::shownBytes (browser.rowText (row));

        doubleClickRow (browser, row);
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return chosen.has_value(); }));
        ASSERT_EQ (chosen->size(), 1);
        EXPECT_EQ (shown (chosen->getFirst()), shown (test::pathIn (music.folder, name.bytes)));
        EXPECT_TRUE (chosen->getFirst().existsAsFile());
        ASSERT_TRUE (dialogGone ("Open Audio File"));
    }
}

// The deck's LOAD and the playlist's ADD FILES through the real dialog, each
// started where the program runs (a dialog without a folder opens there): the
// deck plays the Latin-1 track, the playlist lists and measures every file.
TEST (FileDialogByteNames, TheDeckAndThePlaylistGetPlayableTracks)
{
    TWH_REQUIRE_DISPLAY();
    const MusicFolder music;
    {
        const WorkingFolder inLatin (music.latinFolder);
        test::DeckLoadRig rig;
        const auto windowed = RecordingDialogs::makeWindowed (*rig.panel);
        rig.panel->dialogs = [&] { return windowed.get(); };
        test::DeckLoadRig::click (rig.panel->loadButton);
        auto* dialog = listedDialog ("Open Audio File");
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (shown (dialog->getBrowser().folder()), shown (music.latinFolder));
        doubleClickRow (dialog->getBrowser(), rowOf (dialog->getBrowser(), bytesNamed (latinTrackBytes)));
        ASSERT_TRUE (rig.waitForLoaded (fileAtPath (music.latinTrack)));
        EXPECT_EQ (shown (rig.player().getCurrentPath()), shown (music.latinTrack));

        test::Deck deck;
        ASSERT_TRUE (deck.start (fileAtPath (rig.player().getCurrentPath())));
        const auto heard = deck.render (24000);
        EXPECT_GT (test::rmsDb (heard), -20.0f);
        EXPECT_NEAR (test::measureFrequencyHz (heard, 0, heard.getNumSamples()), musicToneHz, 2.0);
    }

    const WorkingFolder inMusic (music.folder.getFullPathName());
    test::Deck deck1, deck2;
    PlaylistPanel playlist (&deck1.player, &deck2.player);
    playlist.showAddFilesDialog();
    auto* dialog = listedDialog ("Add Audio Files");
    ASSERT_NE (dialog, nullptr);
    // The first row, then Shift and the last: every row; the folder is passed over.
    auto& browser = dialog->getBrowser();
    test::peerClick (browser.rowList(), rowCentre (browser, 0));
    test::clickHolding (juce::ModifierKeys::shiftModifier, browser.rowList(), rowCentre (browser, browser.rowCount() - 1).toInt());
    EXPECT_EQ (browser.rowList().getNumSelectedRows(), browser.rowCount());
    dialog->choose();
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return playlist.getNumEntries() == static_cast<int> (test::byteNames().size()); }));
    ASSERT_TRUE (test::runMessageLoopUntil ([&] {
        for (int i = 0; i < playlist.getNumEntries(); ++i)
            if (playlist.getEntry (i).durationText != PlaylistTexts::formatDuration (1.0))
                return false;
        return true;
    },
                                            60000));
    juce::StringArray listed, expected;
    for (int i = 0; i < playlist.getNumEntries(); ++i)
    {
        EXPECT_FALSE (playlist.getEntry (i).missing);
        listed.add (shown (playlist.getTrackPath (i)));
    }
    for (const auto& name : test::byteNames())
        expected.add (shown (test::pathIn (music.folder, name.bytes)));
    listed.sort (false);
    expected.sort (false);
    EXPECT_EQ (listed, expected);
}
