// The cue device menu on the engine's real cue output manager, given fake
// devices, with its boxes answered by the test.
#include "ui/main/MainFaceRig.h"
#include "ui/main/MenuItems.h"
#include "ui/main/ScriptedRecordingDialogs.h"

#include "engine/DeviceTestSupport.h"
#include "support/Services.h"
#include "support/MainUnderTest.h"

namespace
{
// 12 characters times 17 is 204, cut to 200. The first 12 include the space after "Output", which
// is why the shortened button text has a space before its dots.
const juce::String longName = juce::String::repeatedString ("Long Output ", 17).substring (0, 200);
// Non-ASCII letters, 15 characters in 17 bytes; the 12th is one of them.
const juce::String umlautName = juce::String (juce::CharPointer_UTF8 ("Kopfh\xc3\xb6rer S\xc3\xbc"
                                                                      "d 2"));

// Gives each test a main component whose message boxes are scripted. A test sets the fake devices
// first, then calls the picker menus directly and reads the outcome from the cue output, the CUE
// DEV button and the recorded boxes.
class CueDeviceMenu : public test::MainFaceTest
{
protected:
    void SetUp() override
    {
        MainFaceTest::SetUp();
        main = std::make_unique<test::MainUnderTest>();
        auto scripted = std::make_unique<ScriptedRecordingDialogs>();
        // Taken before the move below hands the dialogs to the main component; the plain pointer
        // owns nothing and must not be used once main is gone.
        dialogs = scripted.get();
        main->recordingDialogs = std::move (scripted);
    }

    void TearDown() override
    {
        main.reset();
        MainFaceTest::TearDown();
    }

    void useDevices (std::vector<test::FakeDeviceSetup> devices) { test::useFakeDevices (main->engine.cueOutput, std::move (devices)); }

    // The usual set: three outputs that open, one held by another program, one input only.
    void useUsualDevices()
    {
        // Name, sample rate, block size, input and output channels; the extra false makes "busy"
        // refuse to open.
        useDevices ({ { "headphones", 48000.0, 512, 0, 2 },
                      { longName, 48000.0, 512, 0, 2 },
                      { "busy", 48000.0, 512, 0, 2, false },
                      { "microphone", 48000.0, 512, 2, 0 },
                      { umlautName, 48000.0, 512, 0, 2 } });
    }

    void expectNothingOpenedAndNoBox()
    {
        EXPECT_FALSE (main->engine.cueOutput.isRunning());
        // Holds just until a first device has opened: after that the button keeps a device's name,
        // even when a later choice fails.
        EXPECT_EQ (main->header.cueDeviceButton.getButtonText(), "CUE DEV");
        EXPECT_TRUE (dialogs->boxes.empty());
    }

    // The only box shown so far has one button, which closes it.
    void expectOneBoxAndClose (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
    {
        ASSERT_EQ (dialogs->boxes.size(), 1u);
        const auto box = dialogs->boxes[0];
        EXPECT_EQ (box.icon, icon);
        EXPECT_EQ (box.title, title);
        EXPECT_EQ (box.message, message);
        ASSERT_EQ (box.buttons.size(), 1u);
        EXPECT_EQ (box.buttons[0].text, "OK");
        // Answers with the result the button itself carries, so the helper need not know its
        // number.
        dialogs->answer (box.buttons[0].result);
        EXPECT_FALSE (dialogs->boxOpen());
    }

    std::unique_ptr<MainComponent> main;
    ScriptedRecordingDialogs* dialogs = nullptr;
};

using test::MenuItem;
}   // namespace

TEST_F (CueDeviceMenu, ListsEveryOutputInOrderEnabledAndUnticked)
{
    useUsualDevices();
    const auto names = main->engine.cueOutput.getAvailableDevices();
    // The input-only microphone is left out, so the ids count outputs alone: umlautName is fifth
    // in the setup but item 4.
    ASSERT_EQ (names, juce::StringArray ("headphones", longName, "busy", umlautName));
    EXPECT_EQ (test::itemsOf (PickerMenus::buildCueDeviceMenu (names)),
               (std::vector<MenuItem> { { 1, "headphones", true, false }, { 2, longName, true, false }, { 3, "busy", true, false }, { 4, umlautName, true, false } }));

    // Opening one ticks nothing: the menu is built from the names alone.
    main->menus.pickers.openCueDevice (1, names);
    ASSERT_TRUE (main->engine.cueOutput.isRunning());
    for (const auto& item : test::itemsOf (PickerMenus::buildCueDeviceMenu (main->engine.cueOutput.getAvailableDevices())))
        EXPECT_FALSE (item.ticked) << item;
}

TEST_F (CueDeviceMenu, ChoicesOutsideTheListDoNothing)
{
    useUsualDevices();
    const auto names = main->engine.cueOutput.getAvailableDevices();
    // The valid ids are 1 to 4 here, so 0 and 5 are the nearest misses on either side.
    for (const auto id : { 0, -1, names.size() + 1, 100 })
    {
        SCOPED_TRACE (id);
        main->menus.pickers.openCueDevice (id, names);
        expectNothingOpenedAndNoBox();
    }
    main->menus.pickers.openCueDevice (1, {});
    expectNothingOpenedAndNoBox();
}

TEST_F (CueDeviceMenu, ChosenDeviceRunsAndNamesCueDevShortened)
{
    useUsualDevices();
    const auto names = main->engine.cueOutput.getAvailableDevices();
    struct Case
    {
        int id;
        juce::String text;
    };
    // Id 3 is left out because that device refuses. No stop comes between the choices, so each one
    // must also replace the device before it. "headphones" has 10 characters and stays whole; the
    // other two keep 12 and get two dots.
    const Case cases[] = { { 1, "headphones" }, { 2, "Long Output .." }, { 4, umlautName.substring (0, 12) + ".." } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        main->menus.pickers.openCueDevice (c.id, names);
        EXPECT_TRUE (main->engine.cueOutput.isRunning());
        auto* device = main->engine.cueOutput.getDeviceManager().getCurrentAudioDevice();
        ASSERT_NE (device, nullptr);
        // The full name is compared: the shortening is for the button alone.
        EXPECT_EQ (device->getName(), names[c.id - 1]);
        EXPECT_EQ (main->header.cueDeviceButton.getButtonText(), c.text);
    }
    EXPECT_TRUE (dialogs->boxes.empty());
}

// The device refuses: a warning naming it, nothing running, CUE DEV still names
// the last device that opened.
TEST_F (CueDeviceMenu, RefusingDeviceSaysCouldNotOpenAndLeavesNoCueOutput)
{
    useUsualDevices();
    const auto names = main->engine.cueOutput.getAvailableDevices();
    // Opened first so that the failure has a running output to end and a button name to leave
    // alone.
    main->menus.pickers.openCueDevice (1, names);
    ASSERT_TRUE (main->engine.cueOutput.isRunning());

    main->menus.pickers.openCueDevice (3, names);
    // The earlier device does not play on after the failure, and the same check after the box is
    // closed shows that the answer does not bring it back.
    EXPECT_FALSE (main->engine.cueOutput.isRunning());
    EXPECT_EQ (main->header.cueDeviceButton.getButtonText(), "headphones");
    expectOneBoxAndClose (juce::MessageBoxIconType::WarningIcon, "Device Error", "Could not open: busy");
    EXPECT_FALSE (main->engine.cueOutput.isRunning());
}

// The list the menu was built from decides; a device gone since fails to open
// and says so, whichever device has taken its place in the list.
TEST_F (CueDeviceMenu, DeviceGoneSinceTheMenuOpenedIsReportedNotSwapped)
{
    useUsualDevices();
    // Item 2 is "unplugged" here but longName in the manager's current list, so opening by
    // position would start the wrong device without a word.
    const juce::StringArray shown { "headphones", "unplugged" };
    main->menus.pickers.openCueDevice (2, shown);
    EXPECT_FALSE (main->engine.cueOutput.isRunning());
    EXPECT_EQ (main->header.cueDeviceButton.getButtonText(), "CUE DEV");
    ASSERT_EQ (dialogs->boxes.size(), 1u);
    EXPECT_EQ (dialogs->boxes[0].message, "Could not open: unplugged");
}

TEST_F (CueDeviceMenu, EmptyDeviceNameOpensNothing)
{
    useDevices ({ { "", 48000.0, 512, 0, 2 } });
    const auto names = main->engine.cueOutput.getAvailableDevices();
    ASSERT_EQ (names, juce::StringArray ({ "" }));
    // Id 1 is within the list, so the choice gets as far as the attempt to open and is reported,
    // while a choice outside the list stays silent.
    main->menus.pickers.openCueDevice (1, names);
    EXPECT_FALSE (main->engine.cueOutput.isRunning());
    EXPECT_EQ (main->header.cueDeviceButton.getButtonText(), "CUE DEV");
    ASSERT_EQ (dialogs->boxes.size(), 1u);
    EXPECT_EQ (dialogs->boxes[0].message, "Could not open: ");
}

TEST (CueDeviceButtonText, CountsCharactersNotBytes)
{
    struct Case
    {
        juce::String name, text;
    };
    // juce::String takes a plain char pointer as ASCII, so names with other letters have to go
    // through CharPointer_UTF8.
    const auto utf8 = [] (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); };
    // Up to 14 characters stay whole; 15 or more become the first 12 plus two dots, again 14. In
    // umlautName the first 12 bytes end after the "S", so a cut by bytes would lose the second
    // umlaut, which is the 12th character.
    const Case cases[] = {
        { "", "" },
        { "fourteen chars", "fourteen chars" },
        { "fifteen chars!!", "fifteen char.." },
        { "twenty characters!!!", "twenty chara.." },
        { umlautName, utf8 ("Kopfh\xc3\xb6rer S\xc3\xbc..") },
        // 14 characters in 18 bytes: whole.
        { utf8 ("\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4 headphone"), utf8 ("\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4 headphone") },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Compared byte for byte: a letter cut in half would not match.
        EXPECT_EQ (PickerMenus::cueDeviceButtonText (c.name).toStdString(), c.text.toStdString());
    }
}

TEST_F (CueDeviceMenu, NoDevicesSaysSoAndShowsNoMenu)
{
    TWH_REQUIRE_DISPLAY();
    // A device exists, but it has no outputs, so the list is empty all the same.
    useDevices ({ { "microphone", 48000.0, 512, 2, 0 } });
    main->menus.pickers.showCueDeviceMenu();
    // The call returns true if it found an open menu, so false shows that none was put up.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    expectOneBoxAndClose (juce::MessageBoxIconType::InfoIcon, "No Devices", "No additional audio output devices found.");
    EXPECT_FALSE (main->engine.cueOutput.isRunning());
}
