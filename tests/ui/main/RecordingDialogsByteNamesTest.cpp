// The program's file chooser on the test display: a name is listed whatever
// bytes it holds, and a file picked in the list comes back as that very file
// (the framework's wildcard filter left such names out, and its name box and
// URLs would have made text of them). The names the framework's browser itself
// cannot list as they are (overlong forms, a byte that decodes to nothing) are
// left out here.

#include "platform/ByteNames.h"
#include "platform/PathBytes.h"
#include "ui/main/ModalWindows.h"
#include "ui/main/RecordingDialogs.h"

#include "support/MessageLoop.h"
#include "support/Services.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>


TEST (RecordingDialogsByteNames, APickedFileComesBackAsItsOwnBytes)
{
    TWH_REQUIRE_DISPLAY();
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("picked");
    ASSERT_TRUE (folder.createDirectory());
    juce::Component owner;
    const auto dialogs = RecordingDialogs::makeWindowed (owner);
    for (const auto& name : test::byteNames())
    {
        // The framework's browser itself reads an overlong form as the character
        // it spells: "\xc0\xaf" splits the name at a '/', a leading "\xc0\xae" hides
        // it as a dot file. And its listing cannot even hold a name with a byte
        // that decodes to nothing (a lone 0x80): such files come in by a drop or
        // a stored file, never through this browser.
        if (! name.listed)
            continue;
        SCOPED_TRACE (name.what);
        const auto path = test::pathIn (folder, name.bytes);
        ASSERT_TRUE (test::writeByteNamedFile (path, juce::MemoryBlock ("x", 1)));

        std::optional<juce::Array<juce::File>> chosen;
        dialogs->chooseFileToOpenFrom (folder, "Open Audio File", "*.wav", [&] (const juce::Array<juce::File>& files) { chosen = files; });
        juce::FileChooserDialogBox* box = nullptr;
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return (box = test::findWindow<juce::FileChooserDialogBox> ("Open Audio File")) != nullptr; }));
        auto* browser = test::findChild<juce::FileBrowserComponent> (*box);
        ASSERT_NE (browser, nullptr);
        // Listed on the chooser's own thread: the file is there once the list is whole.
        ASSERT_TRUE (test::runMessageLoopUntil ([&] {
            browser->getDisplayComponent()->setSelectedFile (fileAtPath (path));
            return browser->getNumSelectedFiles() == 1 && browser->currentFileIsValid();
        }));
        auto* open = test::findChild<juce::TextButton> (*box, [] (juce::TextButton& b) { return b.getButtonText() == "Open"; });
        ASSERT_NE (open, nullptr);
        open->triggerClick();
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return chosen.has_value(); }));
        ASSERT_EQ (chosen->size(), 1);
        EXPECT_EQ (test::shownBytes (chosen->getFirst().getFullPathName()), test::shownBytes (path));
        EXPECT_TRUE (chosen->getFirst().existsAsFile());
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return test::findWindow<juce::FileChooserDialogBox> ("Open Audio File") == nullptr; }));
    }
}
