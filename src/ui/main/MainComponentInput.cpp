// What reaches the main component itself: clicks on its own surface, key
// presses no child took, and audio files dragged onto the window.
#include "ui/look/AudioFileTypes.h"
#include "ui/main/MainComponent.h"

#include <algorithm>

// Clicks a child takes never arrive here: this is the header background and
// the gaps of the main column.
void MainComponent::mouseDown (const juce::MouseEvent&) { grabKeyboardFocus(); }

bool MainComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // While a key assignment is armed every key is taken for it, Escape
    // included: the performer asked for the next key, whichever it is.
    if (midiMapper.keyLearning)
    {
        midiMapper.handleKeyAssign (key.getKeyCode());
        return true;
    }

    // Each switch makes the window anew: switching at the repeat rate of a
    // held key would flicker the faces and walk the window across the screen.
    if (isCompactModeShortcut (key))
    {
        if (heldKeys.pressed (key.getKeyCode()))
            setCompactMode (! compact.on);
        return true;
    }

    // Keys the performer mapped are swallowed here. While this face has the
    // focus their press events play them, however short; the mapper's poll
    // plays the presses made while another window had the keys.
    return midiMapper.handleKeyPressEvent (key.getKeyCode());
}

bool MainComponent::hearsKeyPresses() const { return hasKeyboardFocus (true) && ! isCurrentlyBlockedByAnotherModalComponent(); }

bool MainComponent::keyStateChanged (bool isKeyDown, juce::Component*)
{
    if (! isKeyDown)
    {
        heldKeys.letGoOfKeysUp();
        midiMapper.handleKeyReleaseEvent();
    }
    return false;
}

void MainComponent::focusGained (FocusChangeType) { heldKeys.letGoOfKeysUp(); }

// Exactly Ctrl+Shift and the letter c, in either case.
bool MainComponent::isCompactModeShortcut (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers().withoutMouseButtons();
    const auto code = key.getKeyCode();
    const auto isC = code == 'c' || code == 'C';
    return isC && modifiers == juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);
}

bool MainComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    return std::any_of (files.begin(), files.end(), [] (const juce::String& path) { return isAcceptedDropFile (path); });
}

// The whole list goes to the playlist, which keeps the audio files it can read
// and skips those it lists already.
void MainComponent::filesDropped (const juce::StringArray& files, int, int) { playlistHome.addFiles (files); }
