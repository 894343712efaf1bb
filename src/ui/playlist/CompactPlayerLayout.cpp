/*
 * Places the compact player's controls whenever its size changes. A body rectangle travels down
 * through the row methods, and the rows above the bottom one cut their strips off its top, so the
 * order of the calls is the order on screen. The last step sets crossoverTop and playlistTop,
 * which the section painting also reads. The playlist panel is therefore placed only after that
 * step.
 */
#include "ui/playlist/CompactPlayerComponent.h"

#include "ui/look/SharedPainters.h"
#include "ui/playlist/PlaylistPanel.h"

// Every size here is clamped at zero, so a window smaller than the player's
// smallest face lays out without negative rectangles.

void CompactPlayerComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    layoutHeader (w, h);

    auto body = juce::Rectangle<int> (10, 38, juce::jmax (0, w - 20), juce::jmax (0, h - 44));
    body = layoutDisplayAndTransport (body);
    layoutGesturesAndEq (body, w);
    layoutBottomRow (body, h);
    layoutSection (w);

    if (playlistShown && playlistPanel != nullptr)
        playlistPanel->setBounds (4, playlistTop + 4, juce::jmax (0, w - 8), 232);
}

void CompactPlayerComponent::layoutHeader (int w, int h)
{
    const int groupWidth = juce::jmin (w, 243);
    auto group = juce::Rectangle<int> (w - groupWidth, 0, groupWidth, juce::jmin (h, 32)).reduced (3, 4);
    minimiseButton.setBounds (group.removeFromRight (22));
    group.removeFromRight (6);
    topButton.setBounds (group.removeFromRight (28).reduced (0, 3));
    group.removeFromRight (6);
    fullControlButton.setBounds (group.removeFromRight (118).reduced (0, 3));
}

// The display row and the transport row; returns the body below them.
juce::Rectangle<int> CompactPlayerComponent::layoutDisplayAndTransport (juce::Rectangle<int> body)
{
    display.layOut (body.removeFromTop (84));

    body.removeFromTop (8);
    // The 26-pixel buttons sit in a 32-pixel strip with 3 pixels free above and below.
    auto transport = body.removeFromTop (32).withTrimmedTop (3).withHeight (26);
    const std::pair<juce::Component*, std::array<int, 2>> row[] = {
        { &radioButton, { 48, 4 } },
        { &listButton, { 38, 4 } },
        { &previousButton, { 28, 3 } },
        { &playButton, { 44, 3 } },
        { &nextButton, { 28, 4 } },
        { &gestures.rewindButton, { 62, 6 } },
    };
    // The buttons and their gaps take 272 pixels from the left, and the siren trace gets what
    // remains. On a narrow window removeFromLeft hands out only what is left, so later buttons and
    // the trace shrink to zero width.
    for (const auto& [button, widthAndGap] : row)
    {
        button->setBounds (transport.removeFromLeft (widthAndGap[0]));
        transport.removeFromLeft (widthAndGap[1]);
    }
    sirenTrace.area = transport;

    body.removeFromTop (4);
    volume.layOut (body.removeFromTop (18));
    return body;
}

void CompactPlayerComponent::layoutGesturesAndEq (juce::Rectangle<int>& body, int w)
{
    body.removeFromTop (4);
    gestures.layOutRow (body.removeFromTop (24), w);
    body.removeFromTop (4);
    eqPresets.layOut (body.removeFromTop (22).withTrimmedRight (10));
    body.removeFromTop (6);
}

void CompactPlayerComponent::layoutBottomRow (juce::Rectangle<int> body, int h)
{
    // A body taller than the row, as when a section is open below, must not stretch the row, hence
    // the cap of 28 or 30.
    const int rowHeight = juce::jmin (body.getHeight(), h <= baseHeight ? 28 : 30);
    const auto row = body.withHeight (rowHeight);
    sirenMenuButton.setBounds (row.getRight() - 24, row.getY() + 5, 24, juce::jmax (0, rowHeight - 10));

    const int buttonHeight = juce::jmax (0, rowHeight - 4);
    const int textWidth = buttonWidthForText (crossoverPadsButton.getButtonText(), buttonHeight);
    // The 41 pixels are the 29 kept for the siren menu button and its gap, plus 6 on either side.
    // In a body 300 wide, the centre area is 271 and the button at most 259.
    const int buttonWidth = juce::jmax (0, juce::jmin (textWidth, body.getWidth() - 41));
    const auto centreArea = row.withTrimmedRight (29);
    crossoverPadsButton.setBounds (centreArea.getX() + (centreArea.getWidth() - buttonWidth) / 2,
                                   row.getY() + 2, buttonWidth, buttonHeight);
}

void CompactPlayerComponent::layoutSection (int w)
{
    crossoverTop = baseHeight;
    if (! crossoverPadsShown)
    {
        playlistTop = baseHeight;
        return;
    }
    // The playlist starts below the pads section when that is shown, else directly at baseHeight.
    playlistTop = baseHeight + padsSectionHeight;
    section.layOut (w);
}
