// What the performer sees of a learn: badges on the controls already mapped
// while a learn click is armed, a green flash on the control just learnt and a
// toast naming the target and its controller or key.
#include "ui/main/LearnOverlay.h"

#include "ui/look/LearnHighlight.h"
#include "ui/main/LearnBadge.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr juce::uint32 flashMs = 550, toastMs = 2200, toastFadeMs = 400;
constexpr juce::uint32 flashColour = 0xff22dd66, toastFill = 0xff0e1a0e;
constexpr juce::uint32 midiBadgeFill = 0xff0e2e44, midiBadgeBorder = 0xff2fa8e0;
constexpr juce::uint32 keyBadgeFill = 0xff241038, keyBadgeBorder = 0xffb070e0;

juce::Font toastFont() { return juce::Font (14.0f, juce::Font::bold); }

// Share left of a span that ends at `until`, over its last `spanMs`.
float remaining (juce::uint32 now, juce::uint32 until, juce::uint32 spanMs)
{
    return now >= until ? 0.0f : juce::jlimit (0.0f, 1.0f, (float) (until - now) / (float) spanMs);
}
}   // namespace

LearnOverlay::LearnOverlay (MidiMapper& mapper, const LearnController& learnController,
                            const std::function<double()>& clock)
    : midiMapper (mapper), learn (learnController), clockMs (clock)
{
    // Presses land here only where hitTest says so.
    setInterceptsMouseClicks (true, false);
    // Over every child the owner adds later, as its own painting over them was.
    setAlwaysOnTop (true);
}

LearnOverlay::~LearnOverlay() { stopListeningToClicks(); }

juce::uint32 LearnOverlay::learnClock() const { return static_cast<juce::uint32> (static_cast<juce::int64> (clockMs())); }

void LearnOverlay::ClickListener::mouseDown (const juce::MouseEvent& event)
{
    if (owner.onControlClicked != nullptr)
        owner.onControlClicked (event.eventComponent);
}

bool LearnOverlay::hitTest (int x, int y)
{
    if (! clickArmed() || standsForTarget == nullptr)
        return false;
    auto* control = controlUnder ({ x, y });
    return control != nullptr && standsForTarget (control);
}

void LearnOverlay::mouseDown (const juce::MouseEvent& event)
{
    if (auto* control = controlUnder (event.getPosition()); control != nullptr && onControlClicked != nullptr)
        onControlClicked (control);
}

juce::Component* LearnOverlay::controlUnder (juce::Point<int> point) const
{
    const auto* owner = getParentComponent();
    if (owner == nullptr)
        return nullptr;
    for (int i = owner->getNumChildComponents(); --i >= 0;)
    {
        auto* child = owner->getChildComponent (i);
        if (child == this || ! child->isVisible())
            continue;
        const auto local = child->getLocalPoint (owner, point + getPosition());
        if (child->contains (local))
            return child->getComponentAt (local);
    }
    return nullptr;
}

void LearnOverlay::listenToClicks()
{
    if (clickListener == nullptr)
        clickListener = std::make_unique<ClickListener> (*this);
    juce::Desktop::getInstance().addGlobalMouseListener (clickListener.get());
}

void LearnOverlay::stopListeningToClicks()
{
    if (clickListener != nullptr)
        juce::Desktop::getInstance().removeGlobalMouseListener (clickListener.get());
}

void LearnOverlay::paint (juce::Graphics& g)
{
    if (paintBeneath != nullptr)
        paintBeneath (g);
    if (learnFlashControl != nullptr || toastText.isNotEmpty())
        paintFlashAndToast (g, learnClock());
    if (clickArmed())
        paintLearnBadges (g);
}

// A paint only draws: a paint of some other area (a playing deck's frame)
// must not end the flash or the toast, or their last frame would stay on
// screen where nothing repaints it. The timer ends them (repaintAnimated).
void LearnOverlay::paintFlashAndToast (juce::Graphics& g, juce::uint32 now)
{
    paintLearnFlash (g, now);
    if (toastText.isNotEmpty() && now < toastUntil)
        drawToast (g, now);
}

void LearnOverlay::paintLearnFlash (juce::Graphics& g, juce::uint32 now)
{
    auto* control = learnFlashControl.getComponent();
    if (control == nullptr || now >= learnFlashUntil || ! control->isShowing())
        return;
    const auto area = getLocalArea (control, control->getLocalBounds()).toFloat();
    const auto pulse = (std::sin ((float) now * 0.03f) * 0.5f + 0.5f) * 0.55f + 0.45f;
    const auto a = pulse * remaining (now, learnFlashUntil, flashMs);
    const juce::Rectangle<float> r (area.getX() + 0.5f, area.getY() + 0.5f, std::max (area.getWidth() - 1.0f, 0.0f),
                                    std::max (area.getHeight() - 1.0f, 0.0f));
    g.setColour (juce::Colour (flashColour).withAlpha (a * 0.2f));
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (juce::Colour (flashColour).withAlpha (a));
    g.drawRoundedRectangle (r, 5.0f, 3.0f);
}

// Whether `control` and every parent up to the owner are visible: whether it
// shows wherever the owner does.
bool LearnOverlay::shownOnOwner (const juce::Component& control) const
{
    const auto* owner = getParentComponent();
    for (const auto* c = &control; c != nullptr; c = c->getParentComponent())
    {
        if (c == owner)
            return true;
        if (! c->isVisible())
            return false;
    }
    return control.isShowing();   // in a window of its own
}

std::vector<LearnOverlay::Badge> LearnOverlay::findBadges()
{
    ++badgeSearchCount;
    std::vector<Badge> found;
    if (! clickArmed())
        return found;
    for (const auto& entry : learnControlMap)
    {
        auto* control = entry.second.control.getComponent();
        if (control == nullptr || ! shownOnOwner (*control))
            continue;   // deleted or hidden since the map was built
        auto text = learnBadgeText (entry.second.id);
        if (text.isEmpty())
            continue;
        const auto area = getLocalArea (control, control->getLocalBounds()).toFloat();
        const auto badge = learnBadgeBounds (area, text).getSmallestIntegerContainer().expanded (1);
        found.push_back ({ area, std::move (text), badge });
    }
    return found;
}

void LearnOverlay::refreshBadges()
{
    auto found = findBadges();
    if (badgesFound && badgesMidi == midiLearnModeOn && found == badges)
        return;
    const auto contains = [] (const std::vector<Badge>& list, const Badge& b) {
        return std::find (list.begin(), list.end(), b) != list.end();
    };
    const auto modeChanged = badgesMidi != midiLearnModeOn;
    for (const auto& b : badges)
        if (modeChanged || ! contains (found, b))
            repaint (b.area);
    for (const auto& b : found)
        if (modeChanged || ! badgesFound || ! contains (badges, b))
            repaint (b.area);
    badges = std::move (found);
    badgesFound = true;
    badgesMidi = midiLearnModeOn;
}

void LearnOverlay::paintLearnBadges (juce::Graphics& g)
{
    if (! badgesFound)
    {
        badges = findBadges();
        badgesFound = true;
        badgesMidi = midiLearnModeOn;
    }
    // A tick repaints only the glowing controls: the badges elsewhere are
    // not drawn again, which keeps a clip of many small areas cheap.
    for (const auto& badge : badges)
        if (g.clipRegionIntersects (badge.area))
            drawLearnBadge (g, badge.control, badge.text, badgesMidi);
}

juce::String LearnOverlay::learnBadgeText (const juce::String& id) const
{
    if (midiLearnModeOn)
        return midiMapper.getShortMappingLabel (id);
    for (const auto& [code, target] : midiMapper.keyMappings)
        if (target == id)
            return LearnController::keyName (code);
    return {};
}

void LearnOverlay::drawLearnBadge (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, bool midi)
{
    const auto font = learnBadgeFont();
    const auto badge = learnBadgeBounds (area, text);
    g.setColour (juce::Colour (midi ? midiBadgeFill : keyBadgeFill).withAlpha (0.95f));
    g.fillRoundedRectangle (badge, 3.0f);
    g.setColour (juce::Colour (midi ? midiBadgeBorder : keyBadgeBorder).withAlpha (0.95f));
    g.drawRoundedRectangle (badge, 3.0f, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.95f));
    g.setFont (font);
    g.drawText (text, badge, juce::Justification::centred, false);
}

juce::Rectangle<int> LearnOverlay::toastArea() const
{
    const auto w = std::max ((int) std::ceil (toastFont().getStringWidthFloat (toastText) + 44.0f), 200);
    return { (getWidth() - w) / 2, getHeight() - 72, w, 34 };
}

void LearnOverlay::drawToast (juce::Graphics& g, juce::uint32 now)
{
    // Fully opaque until its last moments, then fading out.
    const auto k = remaining (now, toastUntil, toastFadeMs);
    const auto area = toastArea().toFloat();
    g.setColour (juce::Colour (toastFill).withAlpha (k * 0.92f));
    g.fillRoundedRectangle (area, 8.0f);
    g.setColour (juce::Colour (flashColour).withAlpha (k * 0.9f));
    g.drawRoundedRectangle (area, 8.0f, 1.5f);
    g.setColour (juce::Colours::white.withAlpha (k));
    g.setFont (toastFont());
    g.drawText (toastText, area, juce::Justification::centred, false);
}

void LearnOverlay::showCompletion (const juce::String& text, juce::Component* learnt)
{
    const auto now = learnClock();
    learnFlashControl = learnt;
    learnFlashUntil = now + flashMs;
    toastText = text;
    toastUntil = now + toastMs;
    stopListeningToClicks();
    repaintAnimated();
}

void LearnOverlay::repaintAnimated()
{
    // Where the flash and the toast were last asked for is repainted too: the
    // control may have moved or gone, the toast's words changed, or their time
    // ended, and their last frame must not stay behind.
    repaint (flashShown);
    repaint (toastShown);
    const auto now = learnClock();
    if (now >= learnFlashUntil)
        learnFlashControl = nullptr;
    if (now >= toastUntil)
        toastText.clear();
    constexpr int strokeMargin = 2;   // their outlines stand a little outside their areas
    auto* control = learnFlashControl.getComponent();
    flashShown = control != nullptr ? getLocalArea (control, control->getLocalBounds()).expanded (strokeMargin)
                                    : juce::Rectangle<int>();
    toastShown = toastText.isNotEmpty() ? toastArea().expanded (strokeMargin) : juce::Rectangle<int>();
    repaint (flashShown);
    repaint (toastShown);
}
