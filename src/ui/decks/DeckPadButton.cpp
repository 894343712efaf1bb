// A deck's pad button: its gestures, its menu, its file drops and its face.
// Every action leaves through the button's callbacks; what it shows comes from
// the deck (names and levels from the pad bank, the playing flag from the deck
// timer).
#include "ui/decks/DeckPadButton.h"

#include "ui/decks/PadFace.h"
#include "ui/look/AudioFileTypes.h"
#include "ui/look/LearnHighlight.h"
#include "ui/look/ReadableInk.h"
#include "platform/PathBytes.h"

#include <algorithm>
#include <cmath>

namespace
{
using Button = DeckPadButton;

// Multiplies the wheel's deltaY, so a deltaY of 0.2 moves the level by 0.1.
constexpr float wheelStep = 0.5f;
// The volume bar starts 8 pixels in and is 16 narrower than the button.
constexpr float barLeft = 8.0f, trackInset = 12.0f;
// The face of a pad that is not playing, where its letter or name is written.
constexpr juce::uint32 idleBody = 0xff0c0a09;

// JUCE menus answer 0 when dismissed, so the ids start at 1. The level ids run on from
// firstLevelItem, one for each entry of menuLevels; a new item must keep clear of that run.
enum MenuItem
{
    loadItem = 1,
    clearItem = 2,
    firstLevelItem = 10,   // 10..13: 25, 50, 75, 100 %
};
// A level's position here is its offset from firstLevelItem in both buildMenu and
// handleMenuResult: id 12 is index 2, 75 %.
constexpr std::array<float, 4> menuLevels { 0.25f, 0.5f, 0.75f, 1.0f };

bool isPadDropFile (const juce::String& path)
{
    return isAcceptedDropFile (path) || fileExtensionOf (path).toLowerCase() == ".mp4";
}

void paintLearnGlow (juce::Graphics& g, float w, float h)
{
    const auto colour = juce::Colour (midiLearnModeOn ? 0xff00aaffu : 0xffaa44ffu);
    // At p = 1 the inner ring has alpha 0.55 and the outer one 0.2; jlimit keeps both within 0..1
    // whatever the pulse returns.
    const auto p = learnPulse();
    g.setColour (colour.withAlpha (juce::jlimit (0.0f, 1.0f, 0.55f * p)));
    g.drawRoundedRectangle (2.0f, 2.0f, w, h, 5.0f, 2.0f);
    g.setColour (colour.withAlpha (juce::jlimit (0.0f, 1.0f, 0.2f * p)));
    g.drawRoundedRectangle (-0.5f, -0.5f, juce::jmax (0.0f, w + 5.0f), juce::jmax (0.0f, h + 5.0f), 7.5f, 1.5f);
}
}   // namespace

//==============================================================================
// Gestures.

void Button::mouseDown (const juce::MouseEvent& e)
{
    // Tested before the popup check because macOS counts Ctrl with a left click as a popup click:
    // the other way round, a loaded pad there would open its menu instead of starting a level
    // drag.
    if (e.mods.isCtrlDown() && isLoaded())
    {
        ctrlDragActive = true;
        setVolumeFromPosition (e.position.x);
        return;
    }
    if (e.mods.isPopupMenu())
    {
        // The menu is asynchronous and the button may be deleted while it is open; the SafePointer
        // then gives null and the choice is dropped.
        juce::Component::SafePointer<Button> safe (this);
        buildMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition(), [safe] (int result) {
            if (auto* button = safe.getComponent())
                button->handleMenuResult (result);
        });
        return;
    }
    if (isLoaded() && onTriggered)
        onTriggered (padIndex);
}

void Button::mouseDrag (const juce::MouseEvent& e)
{
    // Letting go of Ctrl in mid-drag freezes the level; pressing it again resumes, as the flag
    // lasts until mouseUp.
    if (ctrlDragActive && e.mods.isCtrlDown())
        setVolumeFromPosition (e.position.x);
}

void Button::mouseUp (const juce::MouseEvent&) { ctrlDragActive = false; }

void Button::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu() || isLoaded())
        return;
    if (onLoadRequested)
        onLoadRequested (padIndex);
}

void Button::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (isLoaded())
        setVolume (padVolume + wheelStep * wheel.deltaY);
}

void Button::setVolume (float volume)
{
    // jlimit lets NaN through, since comparisons with it are false. Once stored, it would also
    // differ from itself in paint and make the kept face count as changed each time.
    if (std::isnan (volume))
        return;
    padVolume = juce::jlimit (0.0f, 1.0f, volume);
    if (onVolumeChanged)
        onVolumeChanged (padIndex, padVolume);
    repaint();
}

// The same track the volume bar is drawn on, so the handle lands under the pointer.
void Button::setVolumeFromPosition (float x)
{
    // A button 116 pixels wide has a track of 100, so x = 58 gives 0.5; positions off the track
    // are clamped in setVolume. The floor of 1 avoids a division by zero on a very narrow button.
    const auto track = juce::jmax (juce::jmax ((float) getWidth() - 4.0f, 0.0f) - trackInset, 1.0f);
    setVolume ((x - barLeft) / track);
}

//==============================================================================
// The menu.

juce::PopupMenu Button::buildMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (loadItem, "Load Sample...");
    if (! isLoaded())
        return menu;
    menu.addItem (clearItem, "Clear Pad");
    juce::PopupMenu levels;
    for (size_t i = 0; i < menuLevels.size(); ++i)
    {
        auto text = juce::String (juce::roundToInt (menuLevels[i] * 100.0f)) + "%";
        // A level of 0.78 marks 75 %, one of 0.85 marks nothing. The steps lie 0.25 apart, so two
        // can't be marked at once.
        if (std::abs (padVolume - menuLevels[i]) < 0.05f)
            text << " (*)";
        levels.addItem (firstLevelItem + (int) i, text);
    }
    // Truncated, so a level just under a step never reads as the step.
    menu.addSubMenu ("Volume: " + juce::String ((int) (padVolume * 100.0f)) + "%", levels);
    return menu;
}

void Button::handleMenuResult (int result)
{
    if (result == loadItem)
    {
        if (onLoadRequested)
            onLoadRequested (padIndex);
    }
    else if (result == clearItem)
    {
        if (onCleared)
            onCleared (padIndex);
        // The button turns empty at once, without waiting for the names to be read again; its
        // level stays.
        padName = "---";
        repaint();
    }
    else if (result >= firstLevelItem && result < firstLevelItem + (int) menuLevels.size())
    {
        setVolume (menuLevels[(size_t) (result - firstLevelItem)]);
    }
}

//==============================================================================
// File drops.

bool Button::isInterestedInFileDrag (const juce::StringArray& files)
{
    // One acceptable file among several is enough to take the drag.
    return std::any_of (files.begin(), files.end(), isPadDropFile);
}

void Button::dragActivity()
{
    if (onDragActivity)
        onDragActivity();
}

void Button::fileDragEnter (const juce::StringArray&, int, int)
{
    fileDragOver = true;
    dragActivity();
    repaint();
}

void Button::fileDragMove (const juce::StringArray&, int, int) { dragActivity(); }

void Button::fileDragExit (const juce::StringArray&)
{
    fileDragOver = false;
    dragActivity();
    repaint();
}

void Button::filesDropped (const juce::StringArray& files, int, int)
{
    // JUCE may not call fileDragExit after a drop, so the highlight has to be cleared here.
    fileDragOver = false;
    dragActivity();
    repaint();
    if (! files.isEmpty() && onFileDropped)
        onFileDropped (padIndex, fileAtPath (files[0]));
}

//==============================================================================
// The face.

void Button::paint (juce::Graphics& g)
{
    if (getWidth() < 4 || getHeight() < 4)
        return;
    const auto w = juce::jmax ((float) getWidth() - 4.0f, 0.0f);
    const auto h = juce::jmax ((float) getHeight() - 4.0f, 0.0f);
    if (padPlaying)
    {
        paintFace (g, w, h, padPlayingPulse());
    }
    else
    {
        // The starting level of -1 makes the first paint count as changed. Anything else the still
        // face comes to depend on must join this test, or an old picture stays up. A playing pad
        // bypasses the kept face because its pulse alters the colours.
        const auto changed = padName != stillFaceName || padVolume != stillFaceVolume;
        stillFaceName = padName;
        stillFaceVolume = padVolume;
        stillFace.paint (g, getLocalBounds(), changed, [&] (juce::Graphics& face) { paintFace (face, w, h, 0.0f); });
    }

    // The glow and the drop tint are drawn over the face, not inside paintFace, so they stay out
    // of the kept picture.
    if (isLearnHighlightTarget (*this, false))
        paintLearnGlow (g, w, h);
    if (fileDragOver)
    {
        g.setColour (juce::Colour (0x598fe39a));
        g.fillRoundedRectangle (2.0f, 2.0f, w, h, 5.0f);
        g.setColour (juce::Colour (0xff8fe39a));
        g.drawRoundedRectangle (2.4f, 2.4f, juce::jmax (0.0f, w - 0.8f), juce::jmax (0.0f, h - 0.8f), 5.0f, 2.0f);
    }
}

// The body, its rings and border, and the letter or the loaded pad's name and level.
void Button::paintFace (juce::Graphics& g, float w, float h, float pulse) const
{
    paintPadBody (g, w, h, 5.0f,
                  padPlaying ? juce::Colour (0xff831414).interpolatedWith (juce::Colour (0xffd03434), pulse)
                             : juce::Colour (idleBody));

    if (padPlaying || isLoaded())
    {
        g.setColour (juce::Colour (padPlaying ? 0x47cc2020u : 0x1f1c5228u));
        g.drawRoundedRectangle (0.5f, 0.5f, w + 3.0f, h + 3.0f, 6.0f, padPlaying ? 3.0f : 2.5f);
    }
    // The casts pick withAlpha's 0..255 overload, as a plain int would be ambiguous with the float
    // one; 0xcc is 80 % opaque.
    const auto border = padPlaying   ? juce::Colour (0xe6cc2020)
                        : isLoaded() ? juce::Colour (0xff1c5228).withAlpha ((juce::uint8) 0xcc)
                                     : juce::Colour (0xff2a5e38).withAlpha ((juce::uint8) 0xb2);
    g.setColour (border);
    g.drawRoundedRectangle (2.4f, 2.4f, juce::jmax (0.0f, w - 0.8f), juce::jmax (0.0f, h - 0.8f), 5.0f,
                            padPlaying ? 1.4f : 1.0f);

    if (isLoaded())
    {
        paintLoaded (g, w, h, pulse);
        return;
    }
    g.setColour (readableOn (juce::Colour (0x8c1a5228), juce::Colour (idleBody)));
    // A body 36 high gives a letter height of 15.12; the cap of 22 takes over above about 52. The
    // lower limit keeps the height above zero when h is 0.
    g.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(),
                           juce::jlimit (0.1f, 10000.0f, juce::jmin (0.42f * h, 22.0f)), juce::Font::bold));
    g.drawText (padLetter (padIndex), juce::Rectangle<float> (2.0f, 2.0f, w, h).toNearestInt(),
                juce::Justification::centred, true);
}

// The name whole (the bank has already taken its extension off), and the level bar.
void Button::paintLoaded (juce::Graphics& g, float w, float h, float pulse) const
{
    // A button 40 pixels tall has h = 36 and leaves 28 for the text, so the font reaches its cap
    // of 10. Below 17 pixels at most 4 are left and the name is dropped.
    const auto textHeight = (int) (h + 2.0f) - 10;
    if (textHeight > 4)
    {
        g.setColour (padPlaying ? juce::Colour (0xf2fff0e8u) : readableOn (juce::Colour (0xe6236131u), juce::Colour (idleBody)));
        g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(),
                               juce::jlimit (7.0f, 10.0f, 0.55f * (float) textHeight), juce::Font::plain));
        g.drawFittedText (padName, { 6, 4, (int) w - 8, textHeight }, juce::Justification::centred, 2, 0.8f);
    }

    const auto length = w - trackInset;
    if (length <= 4.0f)
        return;
    const auto y = h - 6.0f;
    g.setColour (juce::Colour (0xff020604));
    g.fillRoundedRectangle (barLeft, y, length, 5.0f, 1.0f);
    // Clamped again because padVolume is public and DeckPadRow writes it without going through
    // setVolume.
    const auto filled = length * juce::jlimit (0.0f, 1.0f, padVolume);
    if (filled <= 1.0f)
        return;
    if (padPlaying)
        g.setGradientFill ({ juce::Colour (0xff7a1414).interpolatedWith (juce::Colour (0xffe83a3a), pulse), 0.0f, y,
                             juce::Colour (0xff7a1414), 0.0f, y + 5.0f, false });
    else
        g.setColour (juce::Colour (0xff236131));
    g.fillRoundedRectangle (barLeft, y, filled, 5.0f, 1.0f);
    g.setColour (juce::Colour (padPlaying ? 0xffff6060u : 0xff519d6du));
    // Centred on the end of the fill: level 0.5 on a track of 100 puts the centre at x = 58, the
    // point setVolumeFromPosition reads as 0.5.
    g.fillRoundedRectangle (barLeft + juce::jlimit (0.0f, length, filled) - 1.5f, y - 1.0f, 3.0f, 7.0f, 1.0f);
}
