// Pictures of glowing controls while a learn mode waits: a learn tick mixes a
// few hundred pixels per control instead of drawing every control again.
#include "ui/look/LearnGlowPictures.h"

#include "ui/look/LearnHighlight.h"
#include "ui/look/Palette.h"

#include <vector>

namespace
{
// `a` and `b` mixed, k/256 of the way to `b`, channel by channel (two at a time).
std::uint32_t mixPremultiplied (std::uint32_t a, std::uint32_t b, std::uint32_t k)
{
    const auto j = 256 - k;
    const auto redBlue = (((a & 0x00ff00ffu) * j + (b & 0x00ff00ffu) * k + 0x00800080u) >> 8) & 0x00ff00ffu;
    const auto alphaGreen = (((a >> 8) & 0x00ff00ffu) * j + ((b >> 8) & 0x00ff00ffu) * k + 0x00800080u) & 0xff00ff00u;
    return redBlue | alphaGreen;
}

// Paints into `g` (in `control`'s coordinates) what `face` shows beneath
// `control`: each ancestor's own paint and the children it paints before the
// branch that leads to the control, as the window paints them before it.
void paintBeneath (juce::Graphics& g, juce::Component& control, juce::Component& face)
{
    std::vector<juce::Component*> chain;   // the face, then down to the control
    for (auto* c = &control; c != nullptr && c != &face; c = c->getParentComponent())
        chain.insert (chain.begin(), c);
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOrigin (-face.getLocalPoint (&control, juce::Point<int>()));
    auto* parent = &face;
    for (auto* next : chain)
    {
        {
            const juce::Graphics::ScopedSaveState own (g);
            parent->paint (g);
        }
        for (auto* child : parent->getChildren())
        {
            if (child == next)
                break;
            if (! child->isVisible())
                continue;
            const juce::Graphics::ScopedSaveState beneath (g);
            if (g.reduceClipRegion (child->getBounds()))
            {
                g.setOrigin (child->getPosition());
                child->paintEntireComponent (g, false);
            }
        }
        if (! g.reduceClipRegion (next->getBounds()))
            return;
        g.setOrigin (next->getPosition());
        parent = next;
    }
}

// Whether a picture of `control` can hold what lies beneath it and be shown
// opaquely: nothing between it and the face fades, turns or is drawn through
// an effect, and it is not opaque of its own (`madeOpaque`: it stands opaque
// for its picture now).
bool canStandOpaque (juce::Component& control, juce::Component& face, bool madeOpaque)
{
    if ((control.isOpaque() && ! madeOpaque) || ! face.isParentOf (&control))
        return false;
    for (auto* c = &control; c != &face; c = c->getParentComponent())
        if (c->getAlpha() < 1.0f || c->isTransformed() || c->getComponentEffect() != nullptr)
            return false;
    return true;
}

// A control's cached image while the keeper keeps it: its pulsing picture in a
// learn mode, its live paint otherwise. Any repaint of the control or of one
// of its children draws it again. While it stands opaque it paints what lies
// beneath it first, in every mode.
class KeptGlowPicture final : public juce::CachedComponentImage
{
public:
    KeptGlowPicture (juce::Component& c, juce::Component& f) : owner (c), face (f) {}

    void paint (juce::Graphics& g) override
    {
        auto* beneath = standsOpaque ? &face : nullptr;
        if (midiLearnModeOn || keyAssignModeOn)
            return picture.paint (g, owner, beneath);
        if (beneath != nullptr)
            paintBeneath (g, owner, face);
        owner.paintEntireComponent (g, false);
    }
    bool invalidateAll() override
    {
        picture.forget();
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override { return invalidateAll(); }
    void releaseResources() override { picture.release(); }

    bool standsOpaque = false;

private:
    juce::Component& owner;
    juce::Component& face;
    PulsingPicture picture;
};

KeptGlowPicture* keptPictureOf (juce::Component& control)
{
    return dynamic_cast<KeptGlowPicture*> (control.getCachedComponentImage());
}
} // namespace

PulsingPicture::Look PulsingPicture::lookOf (juce::Component& owner, float scale)
{
    return { midiLearnModeOn,
             keyAssignModeOn,
             isLearnHighlightTarget (owner, false),
             isLearnHighlightTarget (owner, true),
             learnTargetControl.getComponent(),
             Palette::appearanceStamp(),
             scale };
}

void PulsingPicture::paint (juce::Graphics& g, juce::Component& owner, juce::Component* face)
{
    const auto bounds = owner.getLocalBounds();
    if (bounds.isEmpty())
        return;
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pixels = bounds * scale;
    if (pixels.getWidth() > 0xffff || pixels.getHeight() > 0xffff)
        return owner.paintEntireComponent (g, false);
    const auto look = lookOf (owner, scale);
    if (drawn && (look != drawnLook || mixed.getBounds() != pixels))
        forget();
    if (! drawn)
    {
        // Pictures that served less than twice cost more than they save.
        if (shownBeforeChange < 2 && paintedLiveAt != changes)
        {
            paintedLiveAt = changes;
            if (face != nullptr)
                paintBeneath (g, owner, *face);
            return owner.paintEntireComponent (g, false);
        }
        draw (owner, face, pixels, scale);
        drawnLook = look;
    }
    ++shown;
    mixAt (learnPulse());
    // An opaque picture holds the control's fading already.
    g.setColour (juce::Colours::black.withAlpha (face != nullptr ? 1.0f : owner.getAlpha()));
    g.drawImageTransformed (mixed, juce::AffineTransform::scale (1.0f / scale), false);
}

void PulsingPicture::forget() noexcept
{
    ++changes;
    if (! drawn)
        return;
    shownBeforeChange = shown;
    drawn = false;
}

void PulsingPicture::draw (juce::Component& owner, juce::Component* face, juce::Rectangle<int> pixels, float scale)
{
    const auto blank = [&pixels] {
        return juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true, juce::SoftwareImageType());
    };
    juce::Image backing;
    if (face != nullptr)
    {
        backing = blank();
        juce::Graphics layer (backing);
        layer.addTransform (juce::AffineTransform::scale (scale));
        paintBeneath (layer, owner, *face);
    }
    juce::Image pictureAt[pictures];
    for (int i = 0; i < pictures; ++i)
    {
        pictureAt[i] = backing.isValid() ? backing.createCopy() : blank();
        juce::Graphics layer (pictureAt[i]);
        layer.addTransform (juce::AffineTransform::scale (scale));
        const ScopedLearnPulse fixed (drawnPulses[i]);
        owner.paintEntireComponent (layer, face == nullptr);
    }

    touched.clear();
    const juce::Image::BitmapData faint (pictureAt[0], juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData middle (pictureAt[1], juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData bright (pictureAt[2], juce::Image::BitmapData::readOnly);
    for (int y = 0; y < faint.height; ++y)
    {
        const auto* rows = reinterpret_cast<const std::uint32_t*> (faint.getLinePointer (y));
        const auto* middleRow = reinterpret_cast<const std::uint32_t*> (middle.getLinePointer (y));
        const auto* brightRow = reinterpret_cast<const std::uint32_t*> (bright.getLinePointer (y));
        for (int x = 0; x < faint.width; ++x)
            if (rows[x] != middleRow[x] || rows[x] != brightRow[x])
                touched.push_back ({ (std::uint16_t) x, (std::uint16_t) y, { rows[x], middleRow[x], brightRow[x] } });
    }
    mixed = pictureAt[0];
    mixedAt = 0;
    drawn = true;
    shown = 0;
}

void PulsingPicture::mixAt (float pulse)
{
    const auto upper = pulse <= drawnPulses[1] ? 1 : 2;
    const auto span = drawnPulses[upper] - drawnPulses[upper - 1];
    const auto k = juce::jlimit (0, 256, juce::roundToInt ((pulse - drawnPulses[upper - 1]) / span * 256.0f));
    const auto at = (upper - 1) * 512 + k;
    if (at == mixedAt)
        return;
    const juce::Image::BitmapData m (mixed, juce::Image::BitmapData::readWrite);
    for (const auto& t : touched)
        *reinterpret_cast<std::uint32_t*> (m.getPixelPointer (t.x, t.y))
            = mixPremultiplied (t.at[upper - 1], t.at[upper], (std::uint32_t) k);
    mixedAt = at;
}

void PulsingPicture::release()
{
    forget();
    touched = {};
    mixed = {};
}

LearnGlowKeeper::LearnGlowKeeper (juce::Component& f) : face (f) {}

LearnGlowKeeper::~LearnGlowKeeper() { takePicturesOff(); }

LearnGlowKeeper* LearnGlowKeeper::on (juce::Component& face)
{
    if (face.getCachedComponentImage() == nullptr)
        face.setCachedComponentImage (new LearnGlowKeeper (face));
    return dynamic_cast<LearnGlowKeeper*> (face.getCachedComponentImage());
}

void LearnGlowKeeper::takeOff (juce::Component& face)
{
    if (auto* keeper = dynamic_cast<LearnGlowKeeper*> (face.getCachedComponentImage()))
    {
        keeper->takePicturesOff();
        face.setCachedComponentImage (nullptr);
    }
}

void LearnGlowKeeper::takePicturesOff()
{
    // Standing down repaints the control, which passes this keeper: it finds
    // nothing kept by then.
    auto taken = std::move (kept);
    kept.clear();
    for (auto& [address, entry] : taken)
        if (auto* control = entry.control.getComponent())
        {
            standOpaque (entry, false);
            if (keptPictureOf (*control) != nullptr)
                control->setCachedComponentImage (nullptr);
        }
}

void LearnGlowKeeper::standOpaque (Kept& entry, bool opaque)
{
    if (entry.madeOpaque == opaque)
        return;
    entry.madeOpaque = opaque;
    if (auto* picture = keptPictureOf (*entry.control))
        picture->standsOpaque = opaque;
    entry.control->setOpaque (opaque);
}

void LearnGlowKeeper::keep (juce::Component& control, juce::Rectangle<int> area, bool coverBeneath)
{
    if (control.getCachedComponentImage() == nullptr)
        control.setCachedComponentImage (new KeptGlowPicture (control, face));
    auto& entry = kept[&control];
    entry.control = &control;
    entry.area = area;
    if (keptPictureOf (control) == nullptr)
    {
        // Another picture took its place: what lies beneath paints again.
        standOpaque (entry, false);
        kept.erase (&control);
        return;
    }
    standOpaque (entry, coverBeneath && canStandOpaque (control, face, entry.madeOpaque));
}

void LearnGlowKeeper::repaintGlows (juce::Rectangle<int> area)
{
    const juce::ScopedValueSetter<bool> glows (glowsOnly, true);
    face.repaint (area);
}

void LearnGlowKeeper::paint (juce::Graphics& g) { face.paintEntireComponent (g, false); }

bool LearnGlowKeeper::invalidateAll()
{
    forgetWhere (nullptr);
    return true;
}

bool LearnGlowKeeper::invalidate (const juce::Rectangle<int>& area)
{
    if (! glowsOnly)
        forgetWhere (&area);
    return true;
}

void LearnGlowKeeper::forgetWhere (const juce::Rectangle<int>* area)
{
    for (auto i = kept.begin(); i != kept.end();)
    {
        auto* control = i->second.control.getComponent();
        if (control == nullptr)
        {
            i = kept.erase (i);
            continue;
        }
        if (area == nullptr || i->second.area.intersects (*area))
            if (auto* picture = keptPictureOf (*control))
                picture->invalidateAll();
        ++i;
    }
}
