#pragma once

#include "engine/DeviceTestSupport.h"
#include "support/MessageLoop.h"
#include "ui/effects/ExtInputPanel.h"
#include "ui/effects/PanelGestures.h"
#include "ui/look/LookProbe.h"

#include <gtest/gtest.h>

#include <memory>

namespace test
{
// An engine the case presets, then the input panel built on it with a clock the
// case moves by hand; the panel's timer is driven by the case (tick()).
class ExtInputTest : public LookTest
{
protected:
    void SetUp() override
    {
        LookTest::SetUp();
        engine = std::make_unique<AudioEngine>();
        controls = std::make_unique<InputControls> (*engine);
    }

    void TearDown() override
    {
        panel.reset();
        controls.reset();
        engine.reset();
        LookTest::TearDown();
    }

    // The capture manager sees only these devices.
    void useCaptureDevices (std::vector<FakeDeviceSetup> devices) { useFakeDevices (engine->inputCapture, std::move (devices)); }

    ExtInputPanel& build (int width = 300, int height = ExtInputPanel::micViewHeight)
    {
        panel = std::make_unique<ExtInputPanel> (*engine, *controls, [this] { return nowMs; });
        panel->setSize (width, height);
        return *panel;
    }

    void tick() { panel->timerCallback(); }

    // Chooses item `id` of `box` as a performer's pick does.
    static void pick (juce::ComboBox& box, int id)
    {
        box.setSelectedId (id, juce::sendNotificationSync);
    }

    static void press (juce::Button& button) { clickAndWait (button); }
    // A toggle's click at once, with no message loop turning (so no tick of the
    // panel's own timer) in between; a disabled button takes no click.
    static void toggleNow (juce::Button& button)
    {
        if (button.isEnabled())
            button.setToggleState (! button.getToggleState(), juce::sendNotificationSync);
    }

    std::unique_ptr<AudioEngine> engine;
    std::unique_ptr<InputControls> controls;
    std::unique_ptr<ExtInputPanel> panel;
    double nowMs = 1000.0;
};
}   // namespace test
