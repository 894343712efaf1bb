// The program's file dialog in real windows on the test display, driven as a
// performer drives it: what it lists and in which order, hidden names on
// Ctrl+H, several files at once, the read-only name box when opening, saving a
// typed name or over a picked file with the warning first, a new folder, and
// its face in the dark and the light theme.

#include "platform/ByteNames.h"
#include "platform/FolderListing.h"
#include "platform/PathBytes.h"
#include "ui/look/LookProbe.h"
#include "ui/main/ModalWindows.h"
#include "ui/windows/FileDialog.h"
#include "ui/windows/PeerMouse.h"

#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace
{
// A dialog on the display, its answer kept.
struct ShownDialog
{
    FileDialog dialog;
    std::optional<juce::Array<juce::File>> chosen;

    explicit ShownDialog (const FileDialog::Request& request) : dialog (request)
    {
        dialog.launch ([this] (const juce::Array<juce::File>& files) { chosen = files; });
        listed();
    }

    FileBrowser& browser() { return dialog.getBrowser(); }

    // True once the folder shown is read.
    bool listed()
    {
        return test::runMessageLoopUntil ([this] { return dialog.isShowing() && ! browser().isListing(); });
    }

    juce::StringArray rows()
    {
        juce::StringArray texts;
        for (int row = 0; row < browser().rowCount(); ++row)
            texts.add (browser().rowText (row));
        return texts;
    }

    int rowShowing (const juce::String& text) { return rows().indexOf (text); }

    juce::TextEditor& nameBox() { return *test::findChild<juce::TextEditor> (browser()); }

    juce::TextButton& button (const juce::String& text)
    {
        return *test::findChild<juce::TextButton> (dialog, [&] (juce::TextButton& b) { return b.getButtonText() == text; });
    }

    bool answered()
    {
        return test::runMessageLoopUntil ([this] { return chosen.has_value(); });
    }
};

juce::File folderOfFiles (const char* name, std::initializer_list<const char*> files, std::initializer_list<const char*> folders = {})
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
    folder.createDirectory();
    for (const auto* file : files)
        EXPECT_TRUE (test::writeByteNamedFile (test::pathIn (folder, file), juce::MemoryBlock (1000, true)));
    for (const auto* inner : folders)
        EXPECT_TRUE (folder.getChildFile (inner).createDirectory());
    return folder;
}

juce::AlertWindow* alertTitled (const juce::String& title)
{
    test::runMessageLoopUntil ([&] { return test::findWindow<juce::AlertWindow> (title) != nullptr; });
    return test::findWindow<juce::AlertWindow> (title);
}

using FileDialogTest = test::LookTest;
using FileDialogKeys = test::LookTest;
}   // namespace

// Folders and the files the patterns take, in the order a person reads them
// (numbers by value, letter case ignored, folders among the files), without
// names beginning with a dot.
TEST_F (FileDialogTest, ListsFoldersAndTheFilesItsPatternsTakeInReadingOrder)
{
    TWH_REQUIRE_DISPLAY();
    const auto folder = folderOfFiles ("sorted", { "b.WAV", "a10.wav", "a9.wav", "notes.txt", "take.flac", ".hidden.wav" },
                                       { "Sub", ".cache" });
    ShownDialog shown (FileDialog::Request::toOpen ("Add Audio Files", folder, "*.wav;*.flac", true));
    EXPECT_EQ (shown.rows(), juce::StringArray ({ "a9.wav", "a10.wav", "b.WAV", "Sub", "take.flac" }));

    auto& list = shown.browser().rowList();
    // Several at once (Ctrl-clicks); a folder among them is passed over. The
    // name box shows them and takes no typing.
    for (const auto* name : { "a10.wav", "Sub", "take.flac" })
        test::clickHolding (juce::ModifierKeys::commandModifier, list, list.getRowPosition (shown.rowShowing (name), true).getCentre());
    EXPECT_EQ (shown.nameBox().getText(), "a10.wav, take.flac");
    EXPECT_TRUE (shown.nameBox().isReadOnly());
    shown.button ("Open").triggerClick();
    ASSERT_TRUE (shown.answered());
    ASSERT_EQ (shown.chosen->size(), 2);
    EXPECT_EQ ((*shown.chosen)[0], folder.getChildFile ("a10.wav"));
    EXPECT_EQ ((*shown.chosen)[1], folder.getChildFile ("take.flac"));
}

// Open waits for a file: nothing chosen, or only a folder, leaves it dim.
TEST_F (FileDialogTest, OpenWaitsForAFile)
{
    TWH_REQUIRE_DISPLAY();
    const auto folder = folderOfFiles ("waiting", { "one.xml" }, { "inner" });
    ShownDialog shown (FileDialog::Request::toOpen ("Import MIDI Mapping", folder, "*.xml"));
    EXPECT_FALSE (shown.button ("Open").isEnabled());
    shown.browser().rowList().selectRow (shown.rowShowing ("inner"));
    EXPECT_FALSE (shown.button ("Open").isEnabled());
    shown.browser().rowList().selectRow (shown.rowShowing ("one.xml"));
    EXPECT_TRUE (shown.button ("Open").isEnabled());
    shown.button ("Cancel").triggerClick();
    ASSERT_TRUE (shown.answered());
    EXPECT_TRUE (shown.chosen->isEmpty());
}

// Saving: the offered name, a typed one, or a picked file as its own bytes,
// inside a folder named in Latin-1; with the warning, an existing file only
// after "Overwrite".
TEST_F (FileDialogTest, SavesATypedNameOrOverAPickedFileAfterTheWarning)
{
    TWH_REQUIRE_DISPLAY();
    const auto home = folderOfFiles ("saving", {});
    const auto latin = test::pathIn (home, "Enregistrements d'\351t\351");
    ASSERT_TRUE (fileAtPath (latin).createDirectory());
    const auto existing = test::pathIn (fileAtPath (latin), "\340 bient\364t.wav");
    ASSERT_TRUE (test::writeByteNamedFile (existing, juce::MemoryBlock (1000, true)));
    const auto offered = fileAtPath (pathInFolder (latin, "DubSession_1.wav"));

    {
        ShownDialog shown (FileDialog::Request::toSave ("Save Recording As", offered, "*.wav", true));
        EXPECT_EQ (test::shownBytes (shown.browser().folder()), test::shownBytes (latin));
        EXPECT_EQ (shown.nameBox().getText(), "DubSession_1.wav");
        EXPECT_FALSE (shown.nameBox().isReadOnly());
        shown.nameBox().setText ("evening set", true);
        shown.button ("Save").triggerClick();
        ASSERT_TRUE (shown.answered());
        ASSERT_EQ (shown.chosen->size(), 1);
        EXPECT_EQ (test::shownBytes (shown.chosen->getFirst().getFullPathName()), test::shownBytes (latin) + "/evening set");
    }
    {
        ShownDialog shown (FileDialog::Request::toSave ("Save Recording As", offered, "*.wav", true));
        auto& list = shown.browser().rowList();
        test::peerClick (list, list.getRowPosition (0, true).getCentre().toFloat());
        EXPECT_EQ (shown.nameBox().getText(), readableText (fileNameOf (existing)));
        shown.button ("Save").triggerClick();
        auto* warning = alertTitled ("File already exists");
        ASSERT_NE (warning, nullptr);
        EXPECT_TRUE (warning->getDescription().contains (readableText (existing)));
        warning->triggerButtonClick ("Cancel");
        test::runMessageLoopFor (100);
        EXPECT_FALSE (shown.chosen.has_value());   // still choosing

        shown.button ("Save").triggerClick();
        warning = alertTitled ("File already exists");
        ASSERT_NE (warning, nullptr);
        warning->triggerButtonClick ("Overwrite");
        ASSERT_TRUE (shown.answered());
        ASSERT_EQ (shown.chosen->size(), 1);
        EXPECT_EQ (test::shownBytes (shown.chosen->getFirst().getFullPathName()), test::shownBytes (existing));
    }
}

// New Folder makes the folder at the shown folder's bytes and lists it.
TEST_F (FileDialogTest, NewFolderIsMadeInsideTheFolderShown)
{
    TWH_REQUIRE_DISPLAY();
    const auto home = folderOfFiles ("making", {});
    const auto latin = test::pathIn (home, "Pr\351r\351glages");
    ASSERT_TRUE (fileAtPath (latin).createDirectory());
    ShownDialog shown (FileDialog::Request::toSave ("Save Delay Preset", fileAtPath (latin), "*.twdelay"));
    auto& newFolder = shown.button ("New Folder");
    ASSERT_TRUE (newFolder.isVisible());
    newFolder.triggerClick();
    auto* ask = alertTitled ("New Folder");
    ASSERT_NE (ask, nullptr);
    ask->getTextEditor ("Folder Name")->setText ("Dub/Echoes");
    ask->triggerButtonClick ("Create Folder");
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return shown.rowShowing ("DubEchoes") >= 0; }));
    EXPECT_TRUE (fileAtPath (pathInFolder (latin, "DubEchoes")).isDirectory());
    shown.dialog.cancel();
    ASSERT_TRUE (shown.answered());
}

TEST_F (FileDialogTest, FacesMatchTheReferencesInTheDarkAndTheLightTheme)
{
    TWH_REQUIRE_DISPLAY();
    test::DisplayTurn turn;
    // Dates read the same wherever the suite runs.
    const juce::String zoneBefore (std::getenv ("TZ") != nullptr ? std::getenv ("TZ") : "");
    ::setenv ("TZ", "UTC", 1);
    ::tzset();
    const auto folder = folderOfFiles ("face", { "Dub Plate.wav", "caf\351.wav", "\200lone.wav", "Roots 10.wav", "Roots 9.wav" },
                                       { "Chanson fran\347aise" });
    const juce::Time lastChanged (2024, 4, 17, 21, 30);   // 17 May: months count from 0
    for (const auto& entry : listFolder (folder.getFullPathName()))
        fileAtPath (pathInFolder (folder.getFullPathName(), entry.name)).setLastModificationTime (lastChanged);

    for (const auto theme : { 0, creamWhiteTheme })
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);
        ShownDialog shown (FileDialog::Request::toOpen ("Open Audio File", folder, "*.wav"));
        shown.browser().rowList().selectRow (shown.rowShowing ("Roots 10.wav"));
        auto result = ::testing::AssertionFailure() << "no screenshot was taken";
        for (int attempt = 0; attempt < 3 && ! result; ++attempt)
        {
            auto shot = test::captureShowing (shown.dialog);
            if (! shot.isValid())
                continue;
            // The folder's path differs with each run's home: its box is left out.
            auto* pathBox = test::findChild<juce::ComboBox> (shown.dialog);
            juce::Graphics (shot).fillRect (shown.dialog.getLocalArea (pathBox, pathBox->getLocalBounds()));
            result = test::matchesReference (shot, "ui/windows/references/file-dialog-theme" + juce::String (theme) + ".png");
        }
        EXPECT_TRUE (result);
        shown.dialog.cancel();
        ASSERT_TRUE (shown.answered());
    }
    if (zoneBefore.isEmpty())
        ::unsetenv ("TZ");
    else
        ::setenv ("TZ", zoneBefore.toRawUTF8(), 1);
    ::tzset();
}

// The keys a performer uses in the dialog, through the window (a display of
// their own: the keyboard focus must stay with the dialog). Into a folder named
// in Latin-1 and out again, down to its track and Return: its bytes; Ctrl+H
// shows and hides the names beginning with a dot; Escape answers nothing.
TEST_F (FileDialogKeys, PickInsideAFolderNamedInLatin1ShowHiddenNamesAndCancel)
{
    TWH_REQUIRE_DISPLAY();
    const auto folder = folderOfFiles ("keys", { ".hidden.wav" });
    const auto latin = test::pathIn (folder, "Chanson fran\347aise");
    ASSERT_TRUE (fileAtPath (latin).createDirectory());
    const auto track = test::pathIn (fileAtPath (latin), "\340 la claire fontaine.wav");
    ASSERT_TRUE (test::writeByteNamedFile (track, juce::MemoryBlock (1000, true)));

    ShownDialog shown (FileDialog::Request::toOpen ("Load Sample", folder, "*.wav"));
    auto& list = shown.browser().rowList();
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return list.hasKeyboardFocus (true); }));
    const auto key = [&] (const juce::KeyPress& press) { return test::peerKey (list, press); };
    EXPECT_EQ (shown.rows(), juce::StringArray ({ juce::String::fromUTF8 ("Chanson fran\xef\xbf\xbd"
                                                                          "aise") }));

    EXPECT_TRUE (key (juce::KeyPress ('h', juce::ModifierKeys::commandModifier, 0)));
    ASSERT_TRUE (shown.listed());
    EXPECT_EQ (shown.rows().size(), 2);
    EXPECT_TRUE (key (juce::KeyPress ('h', juce::ModifierKeys::commandModifier, 0)));
    ASSERT_TRUE (shown.listed());
    EXPECT_EQ (shown.rows().size(), 1);

    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_TRUE (shown.listed());
    EXPECT_EQ (test::shownBytes (shown.browser().folder()), test::shownBytes (latin));

    auto* up = test::findChild<juce::Button> (shown.dialog, [] (juce::Button& b) { return b.getTooltip() == "Go up to parent directory"; });
    ASSERT_NE (up, nullptr);
    up->triggerClick();
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return shown.browser().folder() == folder.getFullPathName(); }));
    ASSERT_TRUE (shown.listed());
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_TRUE (shown.listed());
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::returnKey)));
    ASSERT_TRUE (shown.answered());
    ASSERT_EQ (shown.chosen->size(), 1);
    EXPECT_EQ (test::shownBytes (shown.chosen->getFirst().getFullPathName()), test::shownBytes (track));

    ShownDialog again (FileDialog::Request::toOpen ("Load Sample", folder, "*.wav"));
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return again.browser().rowList().hasKeyboardFocus (true); }));
    EXPECT_TRUE (test::peerKey (again.browser().rowList(), juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_TRUE (again.answered());
    EXPECT_TRUE (again.chosen->isEmpty());
}
