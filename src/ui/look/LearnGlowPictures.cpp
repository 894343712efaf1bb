// Pictures of glowing controls while a learn mode waits: a learn tick mixes a
// few hundred pixels per control instead of drawing every control again.
#include "ui/look/LearnGlowPictures.h"

#include "ui/look/LearnHighlight.h"
#include "ui/look/OpaqueCopy.h"
#include "ui/look/Palette.h"


namespace
{
// `a` and `b` mixed, k/256 of the way to `b`, channel by channel (two at a time).
std::uint32_t mixPremultiplied (std::uint32_t a, std::uint32_t b, std::uint32_t k)
{
    // Each multiplication handles two channels in separate 16-bit lanes. The weights add up to
    // 256, so a lane reaches at most 255 * 256 + 128 = 65408 and cannot carry into its neighbour.
    // The 0x80 in each lane rounds: 0 and 200 at k = 128 give 25728 >> 8 = 100. At k = 0 the
    // result is exactly a, at 256 exactly b.
    const auto j = 256 - k;
    const auto redBlue = (((a & 0x00ff00ffu) * j + (b & 0x00ff00ffu) * k + 0x00800080u) >> 8) & 0x00ff00ffu;
    // Alpha and green are shifted down before the multiplication, so their results already lie in
    // the right bytes and need only the mask.
    const auto alphaGreen = (((a >> 8) & 0x00ff00ffu) * j + ((b >> 8) & 0x00ff00ffu) * k + 0x00800080u) & 0xff00ff00u;
    return redBlue | alphaGreen;
}

// A control's cached image while the keeper keeps it: its pulsing picture in a
// learn mode, its live paint otherwise. Any repaint of the control or of one
// of its children draws it again.
class KeptGlowPicture final : public juce::CachedComponentImage
{
public:
    KeptGlowPicture (juce::Component& c, bool still) : owner (c)
    {
        if (still)
            picture.standStill();
    }

    void paint (juce::Graphics& g) override
    {
        if (midiLearnModeOn || keyAssignModeOn)
            return picture.paint (g, owner);
        // paintEntireComponent() draws the component itself without consulting its cached image,
        // so this does not call back into paint().
        owner.paintEntireComponent (g, false);
    }
    bool invalidateAll() override
    {
        picture.forget();
        // True lets the repaint travel on to the parents; false would stop it here, and the change
        // would not reach the screen.
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override { return invalidateAll(); }
    void releaseResources() override { picture.release(); }

private:
    juce::Component& owner;
    PulsingPicture picture;
};

// Null both for a control without a cached image and for one that holds another kind, so callers
// can't replace or drive a foreign picture by mistake.
KeptGlowPicture* keptPictureOf (juce::Component& control)
{
    return dynamic_cast<KeptGlowPicture*> (control.getCachedComponentImage());
}
}   // namespace

PulsingPicture::Look PulsingPicture::lookOf (juce::Component& owner, float scale, bool still)
{
    // What never glows looks the same whichever control waits.
    return { midiLearnModeOn,
             keyAssignModeOn,
             ! still && isLearnHighlightTarget (owner, false),
             ! still && isLearnHighlightTarget (owner, true),
             still ? nullptr : learnTargetControl.getComponent(),
             Palette::appearanceStamp(),
             scale };
}

void PulsingPicture::paint (juce::Graphics& g, juce::Component& owner)
{
    const auto bounds = owner.getLocalBounds();
    if (bounds.isEmpty())
        return;
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pixels = bounds * scale;
    // Touched stores pixel positions in 16 bits, so a larger picture could not be addressed and is
    // painted live.
    if (pixels.getWidth() > 0xffff || pixels.getHeight() > 0xffff)
        return owner.paintEntireComponent (g, false);
    const auto look = lookOf (owner, scale, still);
    if (drawn && (look != drawnLook || mixed.getBounds() != pixels))
        forget();
    if (! drawn)
    {
        // Pictures that served less than twice cost more than they save.
        if (shownBeforeChange < 2 && paintedLiveAt != changes)
        {
            // Noting the change count is how stillness is detected. If forget() runs before the
            // next paint, the counts differ and that paint is live too; if not, they match and the
            // pictures are drawn. shownBeforeChange starts at 2, so a new control skips this
            // trial.
            paintedLiveAt = changes;
            return owner.paintEntireComponent (g, false);
        }
        // The turn's allowance is used up. drawn stays false, so a later paint tries again.
        // Without a limit drawsLeft is -1, which neither blocks nor counts down.
        if (drawsLeft == 0 && ! still)
            return owner.paintEntireComponent (g, false);
        if (drawsLeft > 0 && ! still)
            --drawsLeft;
        draw (owner, pixels, scale);
        drawnLook = look;
    }
    ++shown;
    mixAt (learnPulse());
    // draw() leaves the owner's alpha out of the pictures, so it is applied here, once, through
    // the graphics colour.
    g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
    if (! opaqueCopy::drawSpans (g, mixed, spans))
        g.drawImageTransformed (mixed, juce::AffineTransform::scale (1.0f / scale), false);
}

void PulsingPicture::forget() noexcept
{
    // Counted even when no pictures exist, because paint() compares this number to tell whether
    // the control has held still since its last live paint.
    ++changes;
    if (! drawn)
        return;
    shownBeforeChange = shown;
    drawn = false;
}

void PulsingPicture::draw (juce::Component& owner, juce::Rectangle<int> pixels, float scale)
{
    juce::Image pictureAt[pictures];
    for (int i = 0; i < (still ? 1 : pictures); ++i)
    {
        // A software ARGB image keeps four premultiplied bytes per pixel in plain memory, which
        // the 32-bit reads below depend on. It starts cleared, so whatever the control leaves
        // unpainted stays transparent.
        pictureAt[i] = juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics layer (pictureAt[i]);
        layer.addTransform (juce::AffineTransform::scale (scale));
        const ScopedLearnPulse fixed (drawnPulses[i]);
        owner.paintEntireComponent (layer, true);
    }

    touched.clear();
    const juce::Image::BitmapData faint (pictureAt[0], juce::Image::BitmapData::readOnly);
    // A still component has one picture, standing in for all three. Nothing then differs, touched
    // stays empty and mixing changes no pixel.
    const juce::Image::BitmapData middle (pictureAt[still ? 0 : 1], juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData bright (pictureAt[still ? 0 : 2], juce::Image::BitmapData::readOnly);
    for (int y = 0; y < faint.height; ++y)
    {
        const auto* rows = reinterpret_cast<const std::uint32_t*> (faint.getLinePointer (y));
        const auto* middleRow = reinterpret_cast<const std::uint32_t*> (middle.getLinePointer (y));
        const auto* brightRow = reinterpret_cast<const std::uint32_t*> (bright.getLinePointer (y));
        for (int x = 0; x < faint.width; ++x)
            if (rows[x] != middleRow[x] || rows[x] != brightRow[x])
                touched.push_back ({ (std::uint16_t) x, (std::uint16_t) y, { rows[x], middleRow[x], brightRow[x] } });
    }
    findSpans (faint, middle, bright);
    // This shares the faint picture's pixels instead of copying them. Later mixes may overwrite
    // them, since touched already holds all three values of every pixel that varies. mixedAt = 0
    // is the code mixAt() computes for exactly this picture.
    mixed = pictureAt[0];
    mixedAt = 0;
    drawn = true;
    shown = 0;
}

void PulsingPicture::findSpans (const juce::Image::BitmapData& faint, const juce::Image::BitmapData& middle,
                                const juce::Image::BitmapData& bright)
{
    // A mix of opaque pixels is opaque and a mix of empty ones empty, so what
    // the three pictures agree on holds at every pulse.
    enum Kind
    {
        empty,
        opaque,
        partial
    };
    auto kindAt = [] (std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        if ((a | b | c) == 0)
            return empty;
        // ANDing the three values leaves 0xff in the alpha byte only if all three pixels are fully
        // opaque; a single softer one makes the stretch partial.
        return (a & b & c) >> 24 == 0xff ? opaque : partial;
    };
    spans.clear();
    for (int y = 0; y < faint.height; ++y)
    {
        const auto* faintRow = reinterpret_cast<const std::uint32_t*> (faint.getLinePointer (y));
        const auto* middleRow = reinterpret_cast<const std::uint32_t*> (middle.getLinePointer (y));
        const auto* brightRow = reinterpret_cast<const std::uint32_t*> (bright.getLinePointer (y));
        for (int x = 0; x < faint.width;)
        {
            const auto kind = kindAt (faintRow[x], middleRow[x], brightRow[x]);
            auto stop = x + 1;
            while (stop < faint.width && kindAt (faintRow[stop], middleRow[stop], brightRow[stop]) == kind)
                ++stop;
            if (kind != empty)
                spans.push_back ({ y, x, stop - x, kind == opaque });
            // The loop header has no step of its own. stop is at least x + 1, so each pass moves
            // on, and neighbouring spans of a row never overlap.
            x = stop;
        }
    }
}

void PulsingPicture::mixAt (float pulse)
{
    // Picks the pair of pictures around the pulse. For 0.625 that is the middle and the bright
    // one: 0.175 / 0.35 * 256 gives k = 128, and the code is 512 + 128 = 640. Pulses outside 0.1
    // to 0.8 are clamped to the end pictures.
    const auto upper = pulse <= drawnPulses[1] ? 1 : 2;
    const auto span = drawnPulses[upper] - drawnPulses[upper - 1];
    const auto k = juce::jlimit (0, 256, juce::roundToInt ((pulse - drawnPulses[upper - 1]) / span * 256.0f));
    const auto at = (upper - 1) * 512 + k;
    // Ticks that land on the same 256th reuse the mix as it is.
    if (at == mixedAt)
        return;
    const juce::Image::BitmapData m (mixed, juce::Image::BitmapData::readWrite);
    // Each mix starts from the stored pictures, never from the previous mix, so rounding errors do
    // not build up over the ticks.
    for (const auto& t : touched)
        *reinterpret_cast<std::uint32_t*> (m.getPixelPointer (t.x, t.y)) = mixPremultiplied (t.at[upper - 1], t.at[upper], (std::uint32_t) k);
    mixedAt = at;
}

void PulsingPicture::release()
{
    // Clears drawn first, so that the next paint draws new pictures instead of mixing into the
    // empty image left below.
    forget();
    touched = {};
    spans = {};
    mixed = {};
}

LearnGlowKeeper::LearnGlowKeeper (juce::Component& f) : face (f) {}

LearnGlowKeeper::~LearnGlowKeeper() { takePicturesOff(); }

LearnGlowKeeper* LearnGlowKeeper::on (juce::Component& face)
{
    // The face takes ownership of the new keeper. An image of another kind is left in place, and
    // the cast below then gives null.
    if (face.getCachedComponentImage() == nullptr)
        face.setCachedComponentImage (new LearnGlowKeeper (face));
    return dynamic_cast<LearnGlowKeeper*> (face.getCachedComponentImage());
}

void LearnGlowKeeper::takeOff (juce::Component& face)
{
    if (auto* keeper = dynamic_cast<LearnGlowKeeper*> (face.getCachedComponentImage()))
    {
        // The pictures go first, while the keeper is still alive; the next line makes the face
        // delete it, so the pointer must not be used afterwards.
        keeper->takePicturesOff();
        face.setCachedComponentImage (nullptr);
    }
}

void LearnGlowKeeper::takePicturesOff()
{
    // Standing down repaints the control, which passes this keeper: it finds
    // nothing kept by then.
    auto taken = std::move (kept);
    // A moved-from map has no guaranteed contents, so it is emptied explicitly before the repaints
    // below can reach forgetWhere().
    kept.clear();
    for (auto& [address, entry] : taken)
        if (auto* control = entry.control.getComponent())
            if (keptPictureOf (*control) != nullptr)
                control->setCachedComponentImage (nullptr);
}

void LearnGlowKeeper::keep (juce::Component& control, juce::Rectangle<int> area)
{
    keepPicture (control, area, false);
}

void LearnGlowKeeper::keepStill (juce::Component& label, juce::Rectangle<int> area)
{
    keepPicture (label, area, true);
}

void LearnGlowKeeper::keepPicture (juce::Component& control, juce::Rectangle<int> area, bool still)
{
    // A control kept before holds on to its picture, and only its area is updated below. The still
    // choice therefore counts only when the picture is created.
    if (control.getCachedComponentImage() == nullptr)
        control.setCachedComponentImage (new KeptGlowPicture (control, still));
    if (keptPictureOf (control) == nullptr)
    {
        // Another picture took its place.
        kept.erase (&control);
        return;
    }
    kept[&control] = { &control, area };
}

void LearnGlowKeeper::repaintGlows (juce::Rectangle<int> area)
{
    // repaint() calls invalidate() before it returns, so the flag needs to be up only for this
    // call. The setter then restores it.
    const juce::ScopedValueSetter<bool> glows (glowsOnly, true);
    face.repaint (area);
}

void LearnGlowKeeper::paint (juce::Graphics& g)
{
    // Two dozen controls drawn three times each: a few milliseconds a turn.
    const PulsingPicture::ScopedDrawingLimit limit (24);
    face.paintEntireComponent (g, false);
}

bool LearnGlowKeeper::invalidateAll()
{
    // A null area stands for the whole face. Neither glowsOnly nor depth is consulted, so a
    // repaint of the entire face drops every kept picture.
    forgetWhere (nullptr);
    return true;
}

bool LearnGlowKeeper::invalidate (const juce::Rectangle<int>& area)
{
    // Repaints for the glows or beside the controls skip only the forgetting; the area itself is
    // still repainted.
    if (! glowsOnly && depth == 0)
        forgetWhere (&area);
    return true;
}

void LearnGlowKeeper::forgetWhere (const juce::Rectangle<int>* area)
{
    // The walk also clears out entries of deleted controls. erase() returns the next entry, so the
    // continue keeps the increment below from skipping one.
    for (auto i = kept.begin(); i != kept.end();)
    {
        auto* control = i->second.control.getComponent();
        if (control == nullptr)
        {
            i = kept.erase (i);
            continue;
        }
        // Marking a picture asks for no repaint, so nothing can come back here and change the map
        // during the walk.
        if (area == nullptr || i->second.area.intersects (*area))
            if (auto* picture = keptPictureOf (*control))
                picture->invalidateAll();
        ++i;
    }
}
