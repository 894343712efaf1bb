// The audio settings page's construction, layout and painting, its MIDI rows
// and the window that holds it. The lists and the apply operations are in
// AudioSettingsLists.cpp.

#include "ui/windows/AudioSettingsWindow.h"

#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

namespace
{
// The boxes' and the MIDI list's background.
juce::Colour wellColour() { return towardsBlack (Palette::colour (Palette::bg), 1.3f); }

// Labels end at 24 + 132 = 156, which leaves 16 pixels before the boxes at 172.
constexpr int labelX = 24, labelWidth = 132, rowHeight = 30, boxX = 172;
constexpr int midiRowHeight = 26;
// Read by the index of each label, so there must be a text for every label, and labelRows in
// resized() has to keep the same order.
const char* const labelTexts[] = { "Output device", "Input device", "Output channels", "Sample rate",
                                   "Buffer size", "MIDI inputs", "MIDI output" };
}   // namespace

CustomAudioSettings::CustomAudioSettings (juce::AudioDeviceManager& manager) : deviceManager (manager)
{
    for (size_t i = 0; i < labels.size(); ++i)
    {
        labels[i].setText (labelTexts[i], juce::dontSendNotification);
        labels[i].setFont (makeUiFont (13.5f, false));
        labels[i].setColour (juce::Label::textColourId, Palette::colour (Palette::text));
        labels[i].setJustificationType (juce::Justification::centredRight);
        addAndMakeVisible (labels[i]);
    }
    for (auto* box : { &outputDeviceBox, &inputDeviceBox, &outputChannelsBox, &sampleRateBox, &bufferSizeBox, &midiOutputBox })
        setUpBox (*box);
    // Both boxes share one handler because a setup names the two devices together; it reads both
    // boxes whichever changed.
    outputDeviceBox.onChange = inputDeviceBox.onChange = [this] { applyDeviceSelection(); };
    sampleRateBox.onChange = bufferSizeBox.onChange = [this] { applySampleRateAndBufferSize(); };
    outputChannelsBox.onChange = [this] { applyOutputChannelPair(); };
    midiOutputBox.onChange = [this] { applyMidiOutput(); };

    testButton.setComponentID ("header");
    testButton.setTriggeredOnMouseDown (true);
    testButton.onClick = [this] { deviceManager.playTestSound(); };
    addAndMakeVisible (testButton);

    midiViewport.setScrollBarsShown (true, false);
    // The false keeps the viewport from deleting the holder, which belongs to this page.
    midiViewport.setViewedComponent (&midiRowsHolder, false);
    addAndMakeVisible (midiViewport);

    deviceManager.addChangeListener (this);
    // Comes before setSize(), whose resized() then lays out rows that exist, and before the timer,
    // which needs a stored device state to compare with.
    refresh();
    setSize (pageWidth, pageHeight);
    startTimer (deviceWatchMs);
}

// The manager is only referenced and outlasts the page, so the page has to leave its listener
// list. The timer stops first, and the viewport lets go of the holder while both still exist.
CustomAudioSettings::~CustomAudioSettings()
{
    stopTimer();
    deviceManager.removeChangeListener (this);
    midiViewport.setViewedComponent (nullptr, false);
}

void CustomAudioSettings::setUpBox (juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::backgroundColourId, wellColour());
    box.setColour (juce::ComboBox::textColourId, Palette::colour (Palette::text));
    box.setColour (juce::ComboBox::outlineColourId, Palette::colour (Palette::border));
    box.setColour (juce::ComboBox::arrowColourId, Palette::colour (Palette::accent));
    box.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (box);
}

// Runs for changes made through this page too, so the boxes end up showing what the manager really
// took. The rebuild sends no notifications, so this does not loop.
void CustomAudioSettings::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refresh();
}

// The device is compared by address and never followed, so a stored state may outlast its device.
// Exact comparison of the rates works because both come from the same getter.
bool CustomAudioSettings::DeviceState::operator== (const DeviceState& other) const noexcept
{
    return device == other.device && open == other.open && rateHz == other.rateHz && bufferSize == other.bufferSize
           && outputs == other.outputs;
}

CustomAudioSettings::DeviceState CustomAudioSettings::currentDeviceState() const
{
    DeviceState state;
    if (auto* device = deviceManager.getCurrentAudioDevice())
        state = { device, device->isOpen(), device->getCurrentSampleRate(), device->getCurrentBufferSizeSamples(),
                  device->getOutputChannelNames().size() };
    return state;
}

// A device that stops by itself (its server went away) or changes its format
// from outside tells the manager nothing; this watch catches it. Everything it
// reads is held by the device (no request to a server), so it cannot block.
void CustomAudioSettings::timerCallback()
{
    // A hidden page is skipped, since the window refreshes it when it is shown again. refresh()
    // stores the new state, so one change brings one rebuild.
    if (isShowing() && ! (currentDeviceState() == shownDeviceState))
        refresh();
}

void CustomAudioSettings::resized()
{
    const auto w = getWidth();
    // The page width less a fixed amount, never negative. 196 is the 172 left of the box and a
    // margin of 24; 274 also leaves room for the test button and a gap of 8 before it.
    const auto wide = [w] (int less) { return juce::jmax (w - less, 0); };
    // The second label, the input device, stands at 200, below the buffer size. Each number must
    // match the y of its box further down.
    const int labelRows[] = { 24, 200, 68, 112, 156, 262, 392 };   // in the order of the labels
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i].setBounds (labelX, labelRows[i], labelWidth, rowHeight);
    outputDeviceBox.setBounds (boxX, 24, wide (274), rowHeight);
    testButton.setBounds (w - 94, 24, 70, rowHeight);
    outputChannelsBox.setBounds (boxX, 68, wide (196), rowHeight);
    sampleRateBox.setBounds (boxX, 112, 160, rowHeight);
    bufferSizeBox.setBounds (boxX, 156, 160, rowHeight);
    inputDeviceBox.setBounds (boxX, 200, wide (196), rowHeight);
    // Falls in the gap between the input box, which ends at 230, and the MIDI list at 262; paint()
    // draws the line there.
    separatorY = 248;
    midiViewport.setBounds (boxX, 262, wide (196), 116);
    // Needs the viewport's new bounds, as it reads its height and visible width.
    layoutMidiRows();
    midiOutputBox.setBounds (boxX, 392, wide (196), rowHeight);
}

void CustomAudioSettings::layoutMidiRows()
{
    // The height first: it decides whether the scroll bar takes part of the width.
    const auto height = juce::jmax (midiViewport.getHeight(), midiRowHeight * midiRows.size());
    // The width stays as it was, at least 1, while the new height makes the viewport settle its
    // scroll bar. At a height of 116, four rows (104) fit without one and five (130) do not. The
    // visible width read next then leaves out the bar.
    midiRowsHolder.setSize (juce::jmax (midiRowsHolder.getWidth(), 1), height);
    const auto w = juce::jmax (midiViewport.getMaximumVisibleWidth(), 40);
    for (int i = 0; i < midiRows.size(); ++i)
        midiRows[i]->setBounds (8, midiRowHeight * i, w - 12, midiRowHeight);
    // Now the width matches what is visible, so the rows are not cut off by the scroll bar.
    midiRowsHolder.setSize (w, height);
}

void CustomAudioSettings::paint (juce::Graphics& g)
{
    g.fillAll (Palette::colour (Palette::bg));
    // The page paints the list's background itself; the rows draw only their box and text over it.
    const auto well = midiViewport.getBounds().toFloat();
    g.setColour (wellColour());
    g.fillRoundedRectangle (well, 4.0f);
    g.setColour (Palette::colour (Palette::border));
    g.drawRoundedRectangle (well, 4.0f, 1.0f);
    if (separatorY >= 1)
    {
        // The cast picks the overload taking 0 to 255, where 0xcc is 80 percent; the float one
        // expects 0 to 1.
        g.setColour (Palette::colour (Palette::border).withAlpha (static_cast<juce::uint8> (0xcc)));
        g.fillRect (24, separatorY, juce::jmax (getWidth() - 48, 0), 1);
    }
}

CustomAudioSettings::MidiToggleRow::MidiToggleRow (const juce::String& deviceName) : juce::Button (deviceName)
{
    setButtonText (deviceName);
    // The state flips before onClick runs, so the handler set in refreshMidiInputs() reads the new
    // choice from getToggleState().
    setClickingTogglesState (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void CustomAudioSettings::MidiToggleRow::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto on = getToggleState(), lit = highlighted || down;
    const auto h = juce::jmax (getHeight() - 4, 0);
    // In a row 26 high h is 22 and by is 11 - 7 = 4, so the box spans 4 to 22. The tick's heights
    // are offsets from by and move with it.
    const auto by = static_cast<float> (h / 2 - 7);
    const juce::Rectangle<float> box (2.0f, by, 18.0f, 18.0f);
    g.setColour (towardsWhite (Palette::colour (Palette::bg), 1.22f));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (on ? Palette::colour (Palette::accent) : Palette::colour (Palette::textdim).withAlpha (lit ? 1.0f : 0.9f));
    g.drawRoundedRectangle (box, 3.0f, on ? 1.7f : 1.3f);
    if (on)
    {
        juce::Path tick;
        tick.startNewSubPath (6.32f, by + 9.54f);
        tick.lineTo (9.74f, by + 12.96f);
        tick.lineTo (16.04f, by + 5.04f);
        g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    g.setFont (makeUiFont (13.5f, false));
    // 230 of 255 is about 0.9, so the text brightens under the pointer in step with the outline of
    // an unticked box. A disabled row stays dim.
    g.setColour (! isEnabled() ? Palette::colour (Palette::textdim)
                               : Palette::colour (Palette::text).withAlpha (static_cast<juce::uint8> (lit ? 255 : 230)));
    g.drawText (getButtonText(), juce::Rectangle<int> (30, 2, juce::jmax (getWidth() - 32, 0), h),
                juce::Justification::centredLeft, true);
}

AudioSettingsWindow::AudioSettingsWindow (juce::AudioDeviceManager& manager)
    : ToolWindow ("Audio Settings", Palette::colour (Palette::bg), juce::DocumentWindow::closeButton, true),
      page (std::make_unique<CustomAudioSettings> (manager))
{
    setUsingNativeTitleBar (false);
    setTitleBarTextCentred (true);
    setResizable (false, false);
    // The page stays owned by its unique_ptr, hence NonOwned. The true sizes the window to the
    // page, which set its own size when constructed; centreWithSize() then uses the result.
    setContentNonOwned (page.get(), true);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
    setAlwaysOnTop (true);
}

// The window lets go of the page before it is deleted, so it never holds a pointer to a dead
// component. clearContentComponent() does not delete content that is not owned.
AudioSettingsWindow::~AudioSettingsWindow()
{
    clearContentComponent();
    page.reset();
}

void AudioSettingsWindow::visibilityChanged()
{
    // The base class handles the change first. The refresh after it is what catches MIDI devices,
    // since the state watched by the page's timer covers only the audio device.
    ToolWindow::visibilityChanged();
    // Shown again: whatever changed while it was hidden (a MIDI device plugged in) shows too.
    if (isVisible() && page != nullptr)
        page->refresh();
}
