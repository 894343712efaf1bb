#pragma once

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace test
{
// A plain black window on the test display for panels that need a parent on
// the desktop (so events can reach them through its peer). Message thread only.
class DesktopHost final : public juce::Component
{
public:
    DesktopHost (int width, int height)
    {
        setOpaque (true);
        setBounds (40, 40, width, height);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
        runMessageLoopUntil ([this] { return isShowing(); }, 3000);
    }
    ~DesktopHost() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};
}   // namespace test
