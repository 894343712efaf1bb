/*
 * Slides a panel holding one borrowed component in and out of its parent. open() and close() set
 * targetOpen and start the timer; timerCallback() then moves slidePosition, and updateBounds()
 * turns that position and drawerWidth into the panel's bounds. Hiding the panel and calling
 * onClosed wait for the slide out to arrive, while onOpenChanged goes out with the request itself.
 * Width drags and parent resizes go through updateBounds() too, so they fit in with a slide that
 * is under way.
 */
#include "ui/windows/PlaylistDrawer.h"

#include "ui/windows/DrawerSlide.h"
#include "ui/look/Palette.h"

namespace
{
constexpr int listCloseWidth = 26, listMargin = 8, listInset = 2;
} // namespace

PlaylistDrawer::PlaylistDrawer()
{
    closeButton.setButtonText (juce::String (juce::CharPointer_UTF8 ("\xc3\x97")));   // the multiplication sign
    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff1a1614));
    closeButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);

    titleLabel.setText ("PLAYLIST", juce::dontSendNotification);
    titleLabel.setFont (juce::Font (13.0f, juce::Font::bold));
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (Palette::getColour (Palette::text)));
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (titleLabel);

    setVisible (false);
}

PlaylistDrawer::~PlaylistDrawer()
{
    stopTimer();
    // The owner keeps the playlist: hand it back undeleted.
    if (content != nullptr && content->getParentComponent() == this)
        removeChildComponent (content.getComponent());
}

void PlaylistDrawer::setContent (juce::Component* newContent)
{
    // The old content may have been given another parent meanwhile, so it is taken out only while
    // it is still a child here.
    if (content != nullptr && content->getParentComponent() == this)
        removeChildComponent (content.getComponent());
    content = newContent;
    if (newContent != nullptr)
        addAndMakeVisible (newContent);
    // A swap leaves the drawer's own size alone, so the layout has to be run by hand.
    resized();
}

void PlaylistDrawer::hideHeader()
{
    headerVisible = false;
    closeButton.setVisible (false);
    titleLabel.setVisible (false);
    resized();
    repaint();
}

void PlaylistDrawer::open()
{
    targetOpen = true;
    if (! isVisible())
        setVisible (true);
    toFront (false);
    // A timer still running from a slide out is kept: its next tick heads the other way from the
    // position reached.
    if (! isTimerRunning())
        startTimer (DrawerSlide::tickMs);
    if (onOpenChanged)
        onOpenChanged (true);
}

void PlaylistDrawer::close()
{
    targetOpen = false;
    if (! isTimerRunning())
        startTimer (DrawerSlide::tickMs);
    if (onOpenChanged)
        onOpenChanged (false);
}

void PlaylistDrawer::updateBounds()
{
    if (auto* parent = getParentComponent())
    {
        const auto width = juce::jmax (0, drawerWidth);
        setBounds (DrawerSlide::leftEdge (parent->getWidth(), width, slidePosition), 0, width, parent->getHeight());
    }
}

void PlaylistDrawer::timerCallback()
{
    const auto arrived = DrawerSlide::step (slidePosition, targetOpen);
    // The step is placed before arrival is tested, so the end position reaches the screen too.
    updateBounds();
    if (targetOpen)
        toFront (false);
    if (! arrived)
        return;
    stopTimer();
    if (! targetOpen)
    {
        setVisible (false);
        // Called last, when the timer is stopped and the drawer hidden, so the owner may open it
        // again from here.
        if (onClosed)
            onClosed();
    }
}

void PlaylistDrawer::paint (juce::Graphics& g)
{
    DrawerSlide::paintBackground (g, getWidth(), getHeight(), headerVisible ? headerHeight - 1 : -1);
}

void PlaylistDrawer::resized()
{
    const auto hh = headerVisible ? juce::jmin (getHeight(), headerHeight) : 0;
    if (headerVisible)
    {
        // At 700 px wide, inner is 684, the close button starts at 8 + 684 - 26 = 666 and the
        // title gets 666 - 8 - 4 = 654.
        const auto inner = juce::jmax (getWidth() - 2 * listMargin, 0);
        const auto cw = juce::jmin (inner, listCloseWidth);
        const auto buttonHeight = juce::jmax (hh - 10, 0);
        closeButton.setBounds (listMargin + inner - cw, 5, cw, buttonHeight);
        titleLabel.setBounds (listMargin, 5, juce::jmax (closeButton.getX() - listMargin - 4, 0), buttonHeight);
    }
    else
    {
        closeButton.setBounds ({});
        titleLabel.setBounds ({});
    }
    // A 700 x 600 drawer with its 36 px header puts the content at (2, 38), 696 x 560.
    if (auto* hosted = content.getComponent())
        hosted->setBounds (listInset, hh + listInset, juce::jmax (getWidth() - 2 * listInset, 0), juce::jmax (getHeight() - hh - 2 * listInset, 0));
}

void PlaylistDrawer::parentSizeChanged()
{
    updateBounds();
}

void PlaylistDrawer::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (DrawerSlide::cursorAt (e.position.x));
}

void PlaylistDrawer::mouseDown (const juce::MouseEvent& e)
{
    edgeDrag.press (e.position.x, drawerWidth);
}

void PlaylistDrawer::mouseDrag (const juce::MouseEvent& e)
{
    // The distance counts from the press, not from the last event.
    if (edgeDrag.drag (static_cast<float> (e.getDistanceFromDragStartX()), getParentComponent(), drawerWidth))
        updateBounds();
}

void PlaylistDrawer::mouseUp (const juce::MouseEvent&)
{
    edgeDrag.release();
}
