// The pads on the test display: clicks and Ctrl-drags through the window's
// peer reach a deck's pad buttons, and the deck's pad section and the opened
// pad panel look as their references in the dark and the cream theme.
#include "ui/decks/DeckPanelRig.h"
#include "ui/decks/SamplePadPanel.h"

#include "ui/windows/DesktopHost.h"
#include "ui/windows/PeerMouse.h"
#include "engine/PadRig.h"
#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"

namespace
{
using PadsWindow = test::DeckPanelTest;

juce::Point<float> inPanel (const juce::Component& panel, const juce::Component& c, float x)
{
    return panel.getLocalPoint (&c, juce::Point<float> (x, (float) c.getHeight() / 2.0f));
}

// Pads 0 and 3 loaded at two levels, the rest empty.
void showPads (PlayerPanel& deck)
{
    deck.padButtons[0].padName = "808.kick";
    deck.padButtons[0].padVolume = 0.8f;
    deck.padButtons[3].padName = "air horn";
    deck.padButtons[3].padVolume = 0.3f;
}
}   // namespace

TEST_F (PadsWindow, PeerClicksFireAndCtrlDragsSetALoadedPad)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    SamplePadBank bank;
    PadController pads (bank);
    ASSERT_TRUE (bank.loadPad (1, test::writePadFile ("snare.wav", test::levels ({ 0.5f }, 4800))));
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 1");
    panel->pads = &pads;
    panel->refreshPadNames();
    std::vector<int> triggered;
    panel->onPadTriggered = [&] (int pad) { triggered.push_back (pad); };
    test::DesktopHost host { 712, 395 };
    host.addAndMakeVisible (*panel);
    panel->setBounds (host.getLocalBounds());
    auto& pad = panel->padButtons[1];
    ASSERT_GT (pad.getWidth(), 30);

    test::peerClick (*panel, inPanel (*panel, panel->padButtons[0], 10.0f));
    test::peerClick (*panel, inPanel (*panel, pad, 10.0f));
    EXPECT_EQ (triggered, std::vector<int> { 1 });

    // The framework takes the keys held from its key state, the buttons from the event.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    test::peerMove (*panel, inPanel (*panel, pad, 8.0f));
    test::peerPress (*panel, inPanel (*panel, pad, 8.0f));
    EXPECT_FLOAT_EQ (bank.pads[1].volume.load(), 0.0f);
    test::peerRelease (*panel, inPanel (*panel, pad, 8.0f));
    juce::ModifierKeys::currentModifiers = {};
    EXPECT_FALSE (pad.ctrlDragActive);
    EXPECT_EQ (triggered.size(), 1u);
}

TEST_F (PadsWindow, DeckPadSectionShowsAsItsReferenceInTheDarkAndTheCreamTheme)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    juce::Desktop::setMousePosition ({ 1900, 1060 });
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);
        test::SizedDeck deck ("DECK 2", 712, 395);
        // Held still, so the file held over pad 5 below never goes stale
        // however slowly the message thread reaches the capture.
        deck.panel->panelClock = [] { return juce::uint32 (100000); };
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return deck.panel->initialLooksApplied; }, 5000));
        showPads (*deck.panel);
        deck.panel->padButtons[5].fileDragEnter ({ "/music/dub.wav" }, 5, 5);
        test::Backdrop window (*deck.panel);
        EXPECT_TRUE (test::showsAsReference (window, "ui/decks/references/deck-pads-theme" + juce::String (theme) + ".png"));
    }
}

TEST_F (PadsWindow, OpenPadPanelShowsAsItsReferenceInTheDarkAndTheCreamTheme)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    juce::Desktop::setMousePosition ({ 1900, 1060 });
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);
        SamplePadBank bank;
        PadController pads (bank);
        SamplePadPanel panel (pads);
        panel.expanded = true;
        panel.setSize (420, 240);
        panel.padButtons[0].padName = "808.kick";
        panel.padButtons[6].padName = "dub siren";
        panel.padButtons[2].fileDragOver = true;
        panel.volumeSlider.setValue (0.6, juce::sendNotificationSync);
        panel.tick();
        test::Backdrop window (panel);
        EXPECT_TRUE (test::showsAsReference (window, "ui/decks/references/pad-panel-theme" + juce::String (theme) + ".png"));
    }
}
