// The sample pad panel's controls and what they do: pad clicks, menus and
// drops, loading and clearing, the header toggle and the 66 ms timer.
#include "ui/decks/SamplePadPanel.h"

#include "engine/SamplePadBank.h"
#include "ui/look/AudioFileTypes.h"
#include "ui/look/SharedPainters.h"
#include "platform/PathBytes.h"

#include <algorithm>

namespace
{
// About 15 steps a second, which also sets how smoothly a playing pad's pulse moves, since tick()
// asks for those repaints.
constexpr int timerIntervalMs = 66;
constexpr int padFlashMs = 120;
// The meter shows the bus a little under the slider while a pad sounds.
constexpr float meterShare = 0.85f;

// The items start at 1 because a JUCE menu answers 0 when it is closed without a choice.
enum PanelMenuItem
{
    panelLoadItem = 1,
    panelClearItem = 2,
};

// The pointer leads into `files` itself, so use it only while that list lives. Null means the list
// holds no accepted file.
const juce::String* firstPanelFile (const juce::StringArray& files)
{
    const auto found = std::find_if (files.begin(), files.end(), SamplePadPanel::isPadPanelFile);
    return found == files.end() ? nullptr : found;
}
}   // namespace

bool SamplePadPanel::isPadPanelFile (const juce::String& path) { return isAcceptedDropFile (path); }

//==============================================================================
// One pad.

juce::PopupMenu SamplePadPanel::PadButton::buildMenu()
{
    juce::PopupMenu menu;
    menu.addItem (panelLoadItem, "Load Sample...");
    menu.addItem (panelClearItem, "Clear Pad");
    return menu;
}

// The callbacks are tested here as well as the number, so a pad without them ignores the choice. A
// result of 0 matches neither branch.
void SamplePadPanel::PadButton::handleMenuResult (int result)
{
    if (result == panelLoadItem && onLoadRequested)
        onLoadRequested (padIndex);
    else if (result == panelClearItem && onCleared)
        onCleared (padIndex);
}

// The order of the tests decides the action: menu click first, then empty pad, then loaded pad.
// Only the last one plays and flashes.
void SamplePadPanel::PadButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
    {
        // The menu answers after this method has returned, and the pad may be deleted by then. The
        // safe pointer turns null in that case and the answer is dropped.
        juce::Component::SafePointer<PadButton> safe (this);
        buildMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition(), [safe] (int result) {
            if (auto* pad = safe.getComponent())
                pad->handleMenuResult (result);
        });
        return;
    }
    // An empty pad returns before the trigger and the flash, so it never lights as if it had
    // played.
    if (! isLoaded())
    {
        if (onLoadRequested)
            onLoadRequested (padIndex);
        return;
    }
    if (onTriggered)
        onTriggered (padIndex);
    flash();
}

void SamplePadPanel::PadButton::flash()
{
    flashing = true;
    repaint();
    // The delayed call cannot be cancelled from here, so it too goes through a safe pointer in
    // case the pad is deleted within the 120 ms.
    juce::Component::SafePointer<PadButton> safe (this);
    juce::Timer::callAfterDelay (padFlashMs, [safe] {
        if (auto* pad = safe.getComponent())
        {
            pad->flashing = false;
            pad->repaint();
        }
    });
}

bool SamplePadPanel::PadButton::isInterestedInFileDrag (const juce::StringArray& files)
{
    return firstPanelFile (files) != nullptr;
}

void SamplePadPanel::PadButton::fileDragEnter (const juce::StringArray&, int, int)
{
    fileDragOver = true;
    // The panel's highlight reads this pad's fileDragOver, so the flag has to change before the
    // panel is asked to repaint.
    if (onDragActivity)
        onDragActivity();
    repaint();
}

void SamplePadPanel::PadButton::fileDragExit (const juce::StringArray&)
{
    fileDragOver = false;
    if (onDragActivity)
        onDragActivity();
    repaint();
}

// The drop ends the drag, so the highlight goes out here just as it does on exit. One file is
// taken, the first accepted one, and the rest of the list is ignored.
void SamplePadPanel::PadButton::filesDropped (const juce::StringArray& files, int, int)
{
    fileDragOver = false;
    if (const auto* path = firstPanelFile (files); path != nullptr && onFileDropped)
        onFileDropped (padIndex, fileAtPath (*path));
    if (onDragActivity)
        onDragActivity();
    repaint();
}

//==============================================================================
// The panel.

SamplePadPanel::SamplePadPanel (PadController& padControls) : pads (padControls)
{
    // The pads and controls are built before the panel starts to listen, so a change notice finds
    // them ready. The names are then read once by hand, because pads loaded earlier send no new
    // notice.
    buildPads();
    buildControls();
    pads.addListener (this);
    refreshPadNames();
    startTimer (timerIntervalMs);
}

SamplePadPanel::~SamplePadPanel()
{
    // Both sources of calls into the panel are cut before its members go.
    stopTimer();
    pads.removeListener (this);
}

void SamplePadPanel::buildPads()
{
    for (size_t i = 0; i < padButtons.size(); ++i)
    {
        auto& pad = padButtons[i];
        // The pad passes this index to its callbacks, so it must match the pad's place in the
        // array, which is also its number in the controls.
        pad.padIndex = (int) i;
        pad.setTooltip ("Sample pad - click to play; right-click to load a sample or set its volume, pitch and loop.");
        pad.onTriggered = [this] (int p) { pads.trigger (p); };
        pad.onLoadRequested = [this] (int p) { showLoadChooser (p); };
        pad.onFileDropped = [this] (int p, juce::File file) { loadFileIntoPad (p, file); };
        pad.onCleared = [this] (int p) { pads.clear (p); };
        // The drop highlight is painted by the panel over its children, so a drag over a pad has
        // to repaint the panel as well.
        pad.onDragActivity = [this] { repaint(); };
        addAndMakeVisible (pad);
    }
}

void SamplePadPanel::buildControls()
{
    addAndMakeVisible (clearAllButton);
    // Clearing happens on the press, without waiting for the release.
    clearAllButton.setTriggeredOnMouseDown (true);
    clearAllButton.setTooltip ("Clear all sample pads (removes every loaded sample).");
    clearAllButton.onClick = [this] { clearAll(); };

    addAndMakeVisible (volumeSlider);
    volumeSlider.setSliderStyle (juce::Slider::LinearVertical);
    volumeSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // tick() swaps this ID for "padVolSliderPlaying" while a pad sounds, and back again
    // afterwards.
    volumeSlider.setComponentID ("padVolSlider");
    volumeSlider.setRange (0.0, 1.0);
    // The same 0.8 that PadButton::shownMasterVolume starts with, so the first tick sees no volume
    // change. Change both together.
    volumeSlider.setValue (0.8, juce::dontSendNotification);
    volumeSlider.setTooltip ("Master volume for all sample pads.");
    // The callback is looked up at each move, so the owner may set it after the panel is built.
    volumeSlider.onValueChange = [this] {
        if (onVolumeChanged)
            onVolumeChanged ((float) volumeSlider.getValue());
    };
    addAndMakeVisible (meter);
}

void SamplePadPanel::showVolume (float volume)
{
    // The pads and the meter need no call here, because the next tick reads the slider and passes
    // the new value on.
    volumeSlider.setValue (volume, juce::dontSendNotification);
}

void SamplePadPanel::refreshPadNames()
{
    // The name also carries the loaded state: isLoaded() is true for anything but "---", so this
    // refresh decides whether a click plays or opens the chooser.
    for (size_t i = 0; i < padButtons.size(); ++i)
    {
        padButtons[i].padName = pads.name ((int) i);
        padButtons[i].repaint();
    }
}

void SamplePadPanel::showLoadChooser (int pad)
{
    // The provider may be unset or may return null, and the pad number is checked before the
    // chooser opens, so its answer can use the number as it is.
    auto* box = dialogs ? dialogs() : nullptr;
    if (box == nullptr || pad < 0 || pad >= (int) padButtons.size())
        return;
    juce::Component::SafePointer<SamplePadPanel> safe (this);
    box->chooseFilesToOpen ("Load Sample", PadLoader::chooserPatterns, false,
                            [safe, pad] (const juce::Array<juce::File>& chosen) {
                                // The chooser can answer after the panel has gone. An empty choice
                                // or a path that is not an existing file also ends here, leaving
                                // the pad as it was.
                                auto* panel = safe.getComponent();
                                if (panel != nullptr && ! chosen.isEmpty() && chosen.getFirst().existsAsFile())
                                    panel->loadFileIntoPad (pad, chosen.getFirst());
                            });
}

void SamplePadPanel::loadFileIntoPad (int pad, const juce::File& file) { pads.loadFile (pad, file); }

void SamplePadPanel::clearAll() { pads.clearAll(); }

//==============================================================================
// Header toggle and drops on the panel.

juce::Rectangle<int> SamplePadPanel::toggleArea() const
{
    return foldBoxArea (getWidth(), getHeight(), expanded);
}

void SamplePadPanel::mouseDown (const juce::MouseEvent& e)
{
    flipFoldOnPress (*this, toggleArea(), e.getPosition(), expanded, onExpandToggled);
}

bool SamplePadPanel::isInterestedInFileDrag (const juce::StringArray& files) { return firstPanelFile (files) != nullptr; }

void SamplePadPanel::fileDragEnter (const juce::StringArray&, int, int)
{
    fileDragOver = true;
    repaint();
}

void SamplePadPanel::fileDragExit (const juce::StringArray&)
{
    fileDragOver = false;
    repaint();
}

void SamplePadPanel::filesDropped (const juce::StringArray& files, int, int)
{
    fileDragOver = false;
    if (const auto* path = firstPanelFile (files))
    {
        // The search stops at the first empty pad: with pads 0 and 1 loaded and 2 empty the file
        // goes to pad 2. If the loop finds none, the starting 0 stands.
        int target = 0;
        for (int pad = 0; pad < SamplePadBank::numPads; ++pad)
            if (! pads.loaded (pad))
            {
                target = pad;
                break;
            }
        loadFileIntoPad (target, fileAtPath (*path));
    }
    repaint();
}

//==============================================================================
// The timer.

void SamplePadPanel::tick()
{
    const auto anyPlaying = pads.anyPlaying();
    volumeSlider.setComponentID (anyPlaying ? "padVolSliderPlaying" : "padVolSlider");
    const auto v = (float) volumeSlider.getValue();

    bool repaintAll = false;
    for (size_t i = 0; i < padButtons.size(); ++i)
    {
        auto& pad = padButtons[i];
        const auto playing = pads.playing ((int) i);
        // Both volumes come from the same cast of the slider value, so an exact comparison is
        // enough. A slider move differs for all pads, a start or stop for one, and either repaints
        // the whole grid once below.
        if (pad.playing != playing || pad.shownMasterVolume != v)
        {
            pad.playing = playing;
            pad.shownMasterVolume = v;
            repaintAll = true;
        }
        else if (playing)
        {
            pad.repaint();   // its pulse moves
        }
    }
    if (repaintAll)
        for (auto& pad : padButtons)
            pad.repaint();

    // The meter follows the slider, not a measured signal: at 0.8 it shows 0.85 * 0.8 = 0.68 while
    // something plays, and 0 otherwise.
    meterLevel = anyPlaying ? meterShare * v : 0.0f;
    meter.setLevels (meterLevel, meterLevel);
}
