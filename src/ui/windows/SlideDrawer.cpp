/*
 * Runs a sliding panel in two kinds, scrolling and plain, chosen by face.scrolls at construction.
 * open() and close() record the request and start the timer; each tick steps slidePosition and
 * places the panel through updateBounds(), which leads to resized() when the size changes. In the
 * scrolling kind the timer goes on after arrival while AUTO-HIDE is toggled on, comparing the
 * clock with lastInteraction, which the mouse handlers refresh. The content is borrowed, so
 * letGoOfContent() has to run before it is replaced or the panel goes.
 */
#include "ui/windows/SlideDrawer.h"

#include "ui/windows/DrawerSlide.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

namespace
{
constexpr int autoHideWidth = 88, margin = 8, buttonGap = 6, plainInset = 2;
}   // namespace

// Takes its colours from the toggle state and ignores the background colour passed in, so setting
// that colour on a button changes nothing here. The key stands 1 px inside the button, which
// leaves room for its outline: an 88 x 28 button gets an 86 x 26 key. A press darkens the key and
// hovering lightens it; when both hold, the press wins.
void DrawerButtonLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool highlighted, bool down)
{
    const auto on = button.getToggleState();
    const juce::Rectangle<float> key (1.0f, 1.0f, static_cast<float> (juce::jmax (button.getWidth() - 2, 0)),
                                      static_cast<float> (juce::jmax (button.getHeight() - 2, 0)));
    g.setColour (juce::Colour (on ? 0xff5a4010 : 0xff1e1a14));
    g.fillRoundedRectangle (key, 3.0f);
    if (down || highlighted)
    {
        g.setColour (juce::Colour (down ? 0x30000000 : 0x18ffffff));
        g.fillRoundedRectangle (key, 3.0f);
    }
    g.setColour (juce::Colour (on ? 0xe6ff9800 : 0x80aaaaaa));
    g.drawRoundedRectangle (key, 3.0f, 1.0f);
}

void DrawerButtonLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The text is 0.42 of the button's height, held between 9 and 12: a 28 px button gives 11.76.
    const auto height = juce::jlimit (9.0f, 12.0f, 0.42f * static_cast<float> (button.getHeight()));
    g.setFont (makeUiFont (height, true));
    g.setColour (button.getToggleState() ? juce::Colour (0xffffe08a) : juce::Colour (Palette::getColour (Palette::text)));
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

// The first two members are set from `f`, not from `face`: they are declared before `face`, so it
// is not yet filled when they are initialised.
SlideDrawer::SlideDrawer (const Face& f)
    : drawerWidth (f.width), showAutoHideButton (f.scrolls), face (f)
{
    titleLabel.setText (face.title, juce::dontSendNotification);
    titleLabel.setFont (juce::Font (face.titleSize, juce::Font::bold));
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (Palette::getColour (Palette::text)));
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (titleLabel);

    closeButton.setButtonText (juce::String (juce::CharPointer_UTF8 ("\xc3\x97")));   // the multiplication sign
    closeButton.onClick = [this] { close(); };

    if (face.scrolls)
    {
        autoHideButton.setButtonText ("AUTO-HIDE");
        autoHideButton.setClickingTogglesState (true);
        autoHideButton.setTooltip ("Auto-hide the drawer after 60 s of no interaction");
        // The look and feel is borrowed by pointer; the destructor takes it off both buttons
        // again.
        autoHideButton.setLookAndFeel (&buttonLookAndFeel);
        autoHideButton.onClick = [this] { autoHideClicked(); };
        addAndMakeVisible (autoHideButton);

        closeButton.setLookAndFeel (&buttonLookAndFeel);
        addAndMakeVisible (closeButton);

        // The content always takes the drawer's width: it scrolls up and down only.
        viewport.setScrollBarsShown (true, false, false, false);
        for (auto* bar : { &viewport.getVerticalScrollBar(), &viewport.getHorizontalScrollBar() })
            bar->setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff5a5040));
        addAndMakeVisible (viewport);
    }
    else
    {
        closeButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff1a1614));
        closeButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        addAndMakeVisible (closeButton);
    }

    setVisible (false);
}

SlideDrawer::~SlideDrawer()
{
    stopTimer();
    letGoOfContent();
    // The viewport is emptied without deleting, since the component belongs to the owner.
    viewport.setViewedComponent (nullptr, false);
    autoHideButton.setLookAndFeel (nullptr);
    closeButton.setLookAndFeel (nullptr);
}

// The content may outlive the drawer: a late mouse event must not reach a
// freed listener, and the owner gets its component back undeleted.
void SlideDrawer::letGoOfContent()
{
    if (content == nullptr)
        return;
    // `this` was registered on the content by setContent() in a scrolling drawer, so it has to
    // come off while both still exist.
    content->removeMouseListener (this);
    // This holds for a plain drawer, where the content is a direct child; in a scrolling one its
    // parent lies inside the viewport, which lets go of it through setViewedComponent().
    if (content->getParentComponent() == this)
        removeChildComponent (content.getComponent());
}

void SlideDrawer::setContent (juce::Component* newContent, int newContentHeight)
{
    // Stored first, because the call below ends in resized(), which lays the content out with this
    // height.
    contentHeight = newContentHeight;
    setContent (newContent);
}

void SlideDrawer::setContent (juce::Component* newContent)
{
    letGoOfContent();
    content = newContent;
    if (face.scrolls)
    {
        // False keeps the viewport from taking ownership and deleting the component later.
        viewport.setViewedComponent (newContent, false);
        // True brings in events from nested children too, so using a control deep in the content
        // counts as interaction.
        if (newContent != nullptr)
            newContent->addMouseListener (this, true);
    }
    else if (newContent != nullptr)
    {
        addAndMakeVisible (newContent);
    }
    resized();
}

void SlideDrawer::hideHeader()
{
    headerVisible = false;
    titleLabel.setVisible (false);
    autoHideButton.setVisible (false);
    closeButton.setVisible (false);
    resized();
    repaint();
}

void SlideDrawer::open()
{
    targetOpen = true;
    openedAt = nowMs();
    if (! isVisible())
        setVisible (true);
    toFront (false);
    // Idle time starts afresh here; otherwise a drawer opened after a long rest with AUTO-HIDE on
    // would already count as idle.
    lastInteraction = nowMs();
    if (! isTimerRunning())
        startTimer (DrawerSlide::tickMs);
    if (onOpenChanged)
        onOpenChanged (true);
}

void SlideDrawer::close()
{
    targetOpen = false;
    if (! isTimerRunning())
        startTimer (DrawerSlide::tickMs);
    if (onOpenChanged)
        onOpenChanged (false);
}

void SlideDrawer::updateBounds()
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;
    const auto width = juce::jmax (0, drawerWidth);
    // With fitToContent, 200 px of content under a 40 px header gives 240 px, while 700 px of
    // content in a 600 px parent is cut to 600.
    const auto height = fitToContent
                            ? juce::jmin (juce::jmax (0, contentHeight) + (headerVisible ? face.headerHeight : 0), parent->getHeight())
                            : parent->getHeight();
    setBounds (DrawerSlide::leftEdge (parent->getWidth(), width, slidePosition), 0, width, height);
}

void SlideDrawer::timerCallback()
{
    const auto arrived = DrawerSlide::step (slidePosition, targetOpen);
    updateBounds();
    if (targetOpen)
    {
        toFront (false);
        if (slidePosition > 0.99f && autoHideButton.getToggleState() && nowMs() - lastInteraction >= autoHideAfterMs)
            targetOpen = false;   // the slide out starts on the next tick
    }
    if (! arrived)
        return;
    if (! targetOpen)
    {
        stopTimer();
        setVisible (false);
        if (onClosed)
            onClosed();
    }
    else if (! autoHideButton.getToggleState())
    {
        stopTimer();   // with AUTO-HIDE on it keeps running to watch the idle time
    }
}

// Runs after the click has flipped the toggle. A drawer resting open with AUTO-HIDE off has no
// timer, so switching it on must start one; the idle time counts from this click. Switching it off
// needs no more here, as the next tick stops a timer that has arrived.
void SlideDrawer::autoHideClicked()
{
    lastInteraction = nowMs();
    if (autoHideButton.getToggleState() && targetOpen && ! isTimerRunning())
        startTimer (DrawerSlide::tickMs);
}

void SlideDrawer::paint (juce::Graphics& g)
{
    DrawerSlide::paintBackground (g, getWidth(), getHeight(), headerVisible ? face.headerHeight - 1 : -1);
}

void SlideDrawer::resized()
{
    // A drawer lower than its header gives the header all its height, so what is left for the
    // content never turns negative.
    const auto headerBottom = headerVisible ? juce::jmin (getHeight(), face.headerHeight) : 0;
    layoutHeader (headerBottom);
    auto* hosted = content.getComponent();
    if (face.scrolls)
    {
        viewport.setBounds (0, headerBottom, getWidth(), getHeight() - headerBottom);
        // Beside the scroll bar when it is taller than the drawer, so nothing
        // of it lies under the bar.
        const auto bar = contentHeight > viewport.getHeight() ? viewport.getScrollBarThickness() : 0;
        // With 700 px of content in a 600 px drawer under a 40 px header, the viewport is 560 high
        // and the content keeps its 700, narrowed by the bar. Content of 200 px is stretched to
        // 560 and takes the full width.
        if (hosted != nullptr)
            hosted->setSize (juce::jmax (0, viewport.getWidth() - bar), juce::jmax (contentHeight, viewport.getHeight()));
    }
    else if (hosted != nullptr)
    {
        hosted->setBounds (plainInset, headerBottom + plainInset, juce::jmax (getWidth() - 2 * plainInset, 0),
                           juce::jmax (getHeight() - headerBottom - 2 * plainInset, 0));
    }
}

void SlideDrawer::layoutHeader (int headerBottom)
{
    if (! headerVisible)
    {
        for (auto* child : std::initializer_list<juce::Component*> { &closeButton, &autoHideButton, &titleLabel })
            child->setBounds ({});
        return;
    }
    // Laid out from the right. A 300 px drawer with a 28 px close button and 6 px headerTop puts
    // close at 8 + 284 - 28 = 264, AUTO-HIDE at 264 - 6 - 88 = 170, and leaves the title 170 - 8 -
    // 8 = 154.
    const auto inner = juce::jmax (getWidth() - 2 * margin, 0);
    const auto cw = juce::jmin (inner, face.closeWidth);
    const auto buttonHeight = juce::jmax (headerBottom - 2 * face.headerTop, 0);
    const auto closeX = margin + inner - cw;
    closeButton.setBounds (closeX, face.headerTop, cw, buttonHeight);

    auto labelRight = closeX;
    if (showAutoHideButton)
    {
        // AUTO-HIDE shrinks before it would pass the left margin: at 100 px wide, close starts at
        // 64, AUTO-HIDE gets 50 px and the title none.
        const auto aw = juce::jmin (autoHideWidth, juce::jmax (closeX - buttonGap - margin, 0));
        autoHideButton.setBounds (closeX - buttonGap - aw, face.headerTop, aw, buttonHeight);
        labelRight = autoHideButton.getX();
    }
    else
    {
        autoHideButton.setBounds ({});
    }
    titleLabel.setBounds (margin, face.headerTop, juce::jmax (labelRight - margin - face.titleGap, 0), buttonHeight);
}

void SlideDrawer::parentSizeChanged()
{
    // The left edge is worked out from the parent's width, so a resized parent needs the drawer
    // placed again.
    updateBounds();
}

// Readings wrap at 32 bits, so spans must be taken as unsigned differences, which stay right
// across the wrap: from 0xffffff00 to 0x100 is 512 ms.
juce::uint32 SlideDrawer::nowMs() const
{
    if (millisecondClock)
        return millisecondClock();
    // Going through 64 bits first makes the cut to 32 bits wrap: 4294967297 becomes 1.
    return static_cast<juce::uint32> (static_cast<juce::int64> (getFrameClock().nowMs()));
}

void SlideDrawer::noteInteraction()
{
    lastInteraction = nowMs();
}

// A scrolling drawer hears its content's events too (it listens to them):
// their positions are taken in the drawer's own coordinates, so only a press
// at the drawer's left edge starts a width drag, wherever the control sits.
void SlideDrawer::mouseMove (const juce::MouseEvent& e)
{
    noteInteraction();
    setMouseCursor (DrawerSlide::cursorAt (e.getEventRelativeTo (this).position.x));
}

void SlideDrawer::mouseDown (const juce::MouseEvent& e)
{
    noteInteraction();
    edgeDrag.press (e.getEventRelativeTo (this).position.x, drawerWidth);
}

void SlideDrawer::mouseDrag (const juce::MouseEvent& e)
{
    noteInteraction();
    // A distance is the same in the content's coordinates as in the drawer's, so it needs no
    // conversion, unlike the position in mouseDown().
    if (edgeDrag.drag (static_cast<float> (e.getDistanceFromDragStartX()), getParentComponent(), drawerWidth))
        updateBounds();
}

void SlideDrawer::mouseUp (const juce::MouseEvent&)
{
    edgeDrag.release();
}

void SlideDrawer::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A scrolling drawer does not hand the wheel to the base class, which would pass it on to the
    // parent.
    if (face.scrolls)
        noteInteraction();
    else
        Component::mouseWheelMove (e, wheel);   // a plain drawer leaves the wheel to what lies under it
}
