// Message-thread costs of the shell's panels: the welcome screen's repaint
// (thirty a second), one drawer tick with its move, and a rebuild of the audio
// settings page. Times are per call, in ms (the drawer tick in µs): the
// message thread has 16 ms a frame for everything.

#include <benchmark/benchmark.h>

#include "ui/windows/AudioSettingsWindow.h"
#include "ui/windows/SettingsDrawer.h"
#include "ui/windows/WelcomeScreen.h"
#include "engine/DeviceTestSupport.h"

namespace
{
void welcomeScreenPaint (benchmark::State& state)
{
    WelcomeScreen screen;
    screen.setSize (1440, 800);
    screen.frameCount = 60;   // a quotation at full strength
    juce::Image image (juce::Image::ARGB, 1440, 800, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        screen.paintEntireComponent (g, true);
    }
}
BENCHMARK (welcomeScreenPaint)->Unit (benchmark::kMillisecond)->UseRealTime();

// A new size: the buttons move and the logo is scaled once for the paints that follow.
void welcomeScreenResize (benchmark::State& state)
{
    WelcomeScreen screen;
    bool tall = false;
    for (auto _ : state)
        screen.setSize (1440, (tall = ! tall) ? 800 : 700);   // the logo follows the height
}
BENCHMARK (welcomeScreenResize)->Unit (benchmark::kMillisecond)->UseRealTime();

void settingsDrawerTick (benchmark::State& state)
{
    juce::Component parent;
    parent.setSize (1440, 800);
    SettingsDrawer drawer;
    parent.addChildComponent (drawer);
    drawer.open();
    bool nearer = false;
    for (auto _ : state)
    {
        // Always mid-slide and never where the last tick left it, so every tick moves it.
        drawer.slidePosition = (nearer = ! nearer) ? 0.5f : 0.3f;
        drawer.timerCallback();
    }
    drawer.stopTimer();
    parent.removeChildComponent (&drawer);
}
BENCHMARK (settingsDrawerTick)->Unit (benchmark::kMicrosecond)->UseRealTime();

void audioPageRefreshWith32MidiInputs (benchmark::State& state)
{
    juce::AudioDeviceManager devices;
    test::useFakeDevices (devices, { { "interface", 48000.0, 512, 2, 8, true, true, { 128, 256, 512, 1024 } } });
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = "interface";
    devices.setAudioDeviceSetup (setup, true);
    CustomAudioSettings page (devices);
    page.listMidiDevices = [] (bool inputs) {
        juce::Array<juce::MidiDeviceInfo> list;
        for (int i = 0; i < (inputs ? 32 : 8); ++i)
            list.add (juce::MidiDeviceInfo ("Controller " + juce::String (i + 1), "id-" + juce::String (i)));
        return list;
    };
    for (auto _ : state)
        page.refresh();
}
BENCHMARK (audioPageRefreshWith32MidiInputs)->Unit (benchmark::kMillisecond)->UseRealTime();
}   // namespace
