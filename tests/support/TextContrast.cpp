/*
 * Measures how well the text a component paints stands out, from its pixels and not from the
 * colours it asked for. measureTextContrast() paints the component four times through
 * GlyphRecorder: with its glyphs as drawn, left out, in white and in black. The recorder also
 * notes where each glyph lands and which run it belongs to, and the four lists must have the same
 * length. readGlyph() then compares the four pictures to recover a glyph's ink and ground, and the
 * weakest glyph gives its run's result.
 */
#include "support/TextContrast.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace
{
// How one paint treats the glyphs. asDrawn against leftOut shows what a glyph changed; white
// against black shows how much of each pixel it covers.
enum class GlyphInk
{
    asDrawn,
    leftOut,
    white,
    black
};

struct DrawnGlyph
{
    juce::Rectangle<int> area;   // pixels of the picture the glyph's outline touches
    float layerAlpha = 1.0f;     // the opacity of the transparency layers it was drawn in
    juce::juce_wchar character = '?';
    // Shared by the glyphs that follow on from each other; recorded runs count from 1.
    int run = 0;
};

// Which character a typeface's glyph number draws, for the report.
class GlyphNames
{
public:
    juce::juce_wchar characterOf (juce::Typeface& typeface, int glyph)
    {
        // One table per typeface and style, filled on first use by asking which glyph each
        // candidate character gives.
        auto& names = tables[typeface.getName() + "/" + typeface.getStyle()];
        if (names.empty())
            for (const auto c : candidates())
            {
                juce::Array<int> glyphs;
                juce::Array<float> offsets;
                typeface.getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
                // A character that needs several glyphs cannot be traced back from one and is left
                // out. When two characters share a glyph, emplace() keeps the earlier candidate,
                // so plain ASCII wins.
                if (glyphs.size() == 1)
                    names.emplace (glyphs[0], c);
            }
        const auto found = names.find (glyph);
        return found != names.end() ? found->second : (juce::juce_wchar) '?';
    }

private:
    static juce::Array<juce::juce_wchar> candidates()
    {
        juce::Array<juce::juce_wchar> chars;
        // Printable ASCII without the space, which has no outline and so is never recorded.
        for (juce::juce_wchar c = 33; c < 127; ++c)
            chars.add (c);
        for (const auto c : juce::String (juce::CharPointer_UTF8 ("\xc2\xb0\xc2\xb7\xc3\x97\xc2\xb1\xc2\xb5\xe2\x80\xa6\xe2\x80\x93"
                                                                  "\xe2\x96\xbe\xe2\x96\xb4\xe2\x96\xb8\xe2\x97\x82\xe2\x96\xb2"
                                                                  "\xe2\x96\xbc\xe2\x97\x80\xe2\x96\xb6\xe2\x97\x8f\xe2\x99\xaa")))
            chars.add (c);
        return chars;
    }

    std::map<juce::String, std::map<int, juce::juce_wchar>> tables;
};

// The software renderer, with every glyph noted (where it lands, in which run
// of glyphs) and drawn as the caller chooses. Any other drawing between two
// glyphs, a jump back or a new line ends a run.
class GlyphRecorder final : public juce::LowLevelGraphicsSoftwareRenderer
{
    using Base = juce::LowLevelGraphicsSoftwareRenderer;

public:
    GlyphRecorder (const juce::Image& target, GlyphInk inkToUse, GlyphNames& glyphNames)
        : Base (target), ink (inkToUse), names (glyphNames)
    {
    }

    std::vector<DrawnGlyph> glyphs;

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        // Text drawn in a fully transparent colour (a title a panel hides and
        // writes itself elsewhere) is no text on the picture.
        if (stack->fillType.isColour() && stack->fillType.colour.getAlpha() == 0)
            return;
        // Noted in every pass, even when the glyph is not painted, so that the lists of the four
        // paints match entry by entry.
        note (glyphNumber, t);
        if (ink == GlyphInk::leftOut)
            return;
        if (ink == GlyphInk::asDrawn)
            return Base::drawGlyph (glyphNumber, t);
        // The fill is swapped on the state itself, as this class's own setFill() would end the
        // run. The substitute is opaque even where the text's colour is not, so translucent text
        // is later read as the colour it shows over its ground.
        const auto fill = stack->fillType;
        stack->setFillType (juce::FillType (ink == GlyphInk::white ? juce::Colours::white : juce::Colours::black));
        Base::drawGlyph (glyphNumber, t);
        stack->setFillType (fill);
    }

    void setFill (const juce::FillType& f) override
    {
        // A new fill ends the run, so one run never mixes two colours.
        endRun();
        Base::setFill (f);
    }
    void fillRect (const juce::Rectangle<int>& r, bool replace) override
    {
        endRun();
        Base::fillRect (r, replace);
    }
    void fillRect (const juce::Rectangle<float>& r) override
    {
        endRun();
        Base::fillRect (r);
    }
    void fillRectList (const juce::RectangleList<float>& list) override
    {
        endRun();
        Base::fillRectList (list);
    }
    void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        endRun();
        Base::fillPath (path, t);
    }
    void drawImage (const juce::Image& image, const juce::AffineTransform& t) override
    {
        endRun();
        Base::drawImage (image, t);
    }
    void drawLine (const juce::Line<float>& line) override
    {
        endRun();
        Base::drawLine (line);
    }

    // A layer is drawn into a picture of its own at the clip's corner, and
    // blended in at its opacity when it ends.
    void beginTransparencyLayer (float opacity) override
    {
        endRun();
        layers.push_back ({ layerOffset, layerAlpha });
        // Must be read before the base class pushes the layer's own state. Positions inside the
        // layer count from its corner: with the clip at (20, 10), a glyph at (5, 5) lies at (25,
        // 15) in the picture. Nested layers add up.
        if (stack->clip != nullptr)
            layerOffset += stack->clip->getClipBounds().getPosition();
        // Opacities multiply: a layer at 0.5 inside another at 0.5 leaves 0.25.
        layerAlpha *= opacity;
        Base::beginTransparencyLayer (opacity);
    }
    void endTransparencyLayer() override
    {
        endRun();
        Base::endTransparencyLayer();
        // Puts back the pair saved when the layer began, so begin and end calls must be balanced.
        std::tie (layerOffset, layerAlpha) = layers.back();
        layers.pop_back();
    }

private:
    void endRun() { runOpen = false; }

    void note (int glyphNumber, const juce::AffineTransform& t)
    {
        auto typeface = stack->font.getTypefacePtr();
        // Without a clip region nothing would reach the picture, so the glyph is not noted and the
        // run ends.
        if (stack->clip == nullptr || typeface == nullptr)
            return endRun();
        const auto height = stack->font.getHeight();
        // Glyph outlines come normalised to a font height of 1, so they are scaled by the font's
        // size first, then placed by the glyph's transform and last by that of the drawing
        // context.
        const auto toDevice = stack->transform.getTransformWith (
            juce::AffineTransform::scale (height * stack->font.getHorizontalScale(), height).followedBy (t));
        juce::Path outline;
        typeface->getOutlineForGlyph (glyphNumber, outline);
        // The clip is in the layer's coordinates, so the outline is cut to it before layerOffset
        // moves the result into the picture's.
        const auto area = outline.getBoundsTransformed (toDevice).getSmallestIntegerContainer().getIntersection (
                              stack->clip->getClipBounds())
                          + layerOffset;
        // A blank or fully clipped glyph is skipped without ending the run, so words stay joined
        // in one run and their spaces are missing from its text.
        if (area.isEmpty())
            return;

        const auto origin = juce::Point<float>().transformedBy (toDevice);
        const auto pixelHeight = std::abs (toDevice.mat11);
        const auto sameLine = std::abs (origin.y - lastOrigin.y) < 0.5f;
        // Going right by less than two text heights continues the run: at 15 pixels a gap of up to
        // 30 passes, enough for a space. The floor of 4 keeps tiny text from breaking up.
        const auto followsOn = origin.x >= lastOrigin.x && origin.x - lastOrigin.x < 2.0f * juce::jmax (pixelHeight, 4.0f);
        if (! (runOpen && sameLine && followsOn))
            ++run;
        runOpen = true;
        lastOrigin = origin;
        glyphs.push_back ({ area, layerAlpha, names.characterOf (*typeface, glyphNumber), run });
    }

    GlyphInk ink;
    GlyphNames& names;
    std::vector<std::pair<juce::Point<int>, float>> layers;
    juce::Point<int> layerOffset;
    float layerAlpha = 1.0f;
    bool runOpen = false;
    int run = 0;
    juce::Point<float> lastOrigin;
};

struct Rendering
{
    juce::Image picture;
    std::vector<DrawnGlyph> glyphs;
};

Rendering render (juce::Component& component, GlyphInk ink, GlyphNames& names)
{
    // Each pass starts from the same cleared picture, so differences between passes come from the
    // glyphs alone. The minimum of 1 keeps the image valid for a component without a size.
    juce::Image picture (juce::Image::RGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()),
                         true, juce::SoftwareImageType());
    GlyphRecorder recorder (picture, ink, names);
    {
        juce::Graphics g (recorder);
        // The `true` ignores the component's own opacity, so a root that is faded is measured as
        // if it were solid. Its children keep theirs.
        component.paintEntireComponent (g, true);
    }
    return { picture, std::move (recorder.glyphs) };
}

// A component with a kept picture would paint that image instead of its glyphs: the recorder would
// see no text and the passes would not differ. The pictures are not put back afterwards.
void dropKeptPictures (juce::Component& component)
{
    component.setCachedComponentImage (nullptr);
    for (auto* child : component.getChildren())
        dropKeptPictures (*child);
}

// Undoes the sRGB curve, as a contrast ratio is defined on linear light: 255 gives 1, while 128
// gives only about 0.216.
double linear (juce::uint8 channel)
{
    const auto c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4);
}

double luminance (juce::Colour c)
{
    return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
}

// The order of the two does not matter. Equal luminances give 1, and white on black gives 1.05 /
// 0.05 = 21.
double ratioOf (double a, double b) { return (juce::jmax (a, b) + 0.05) / (juce::jmin (a, b) + 0.05); }

struct GlyphReading
{
    juce::Colour ink, ground;
    double ratio = 0.0;
};

// What a glyph shows: the ink a fully covered pixel would show, from how far
// the glyph moved each pixel it covers by half or more (as drawn against left
// out) per unit of cover (white against black), and what lies under it. Each
// pixel counts as much as the glyph covers it: the renderer rounds a blend
// down, and divided by a small cover that would darken the ink of thin strokes.
// Nothing when something hides the glyph.
std::optional<GlyphReading> readGlyph (const DrawnGlyph& glyph, const std::array<juce::Image::BitmapData*, 4>& pictures)
{
    // The names follow the order in which measureTextContrast() fills the array; changing one
    // means changing the other.
    auto& [drawn, under, white, black] = pictures;
    const auto area = glyph.area.getIntersection ({ drawn->width, drawn->height });
    double inkLuminance = 0.0, groundLuminance = 0.0, weight = 0.0;
    std::array<double, 3> inkSum {}, groundSum {};
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto f = drawn->getPixelColour (x, y), b = under->getPixelColour (x, y);
            const auto w = white->getPixelColour (x, y), k = black->getPixelColour (x, y);
            // The ground is the same in both pictures and cancels out. A fully covered pixel
            // differs by 255 in each channel and gives 1; in a layer of opacity 0.5 it gives about
            // 0.5.
            const auto cover = (w.getRed() - k.getRed() + w.getGreen() - k.getGreen() + w.getBlue() - k.getBlue()) / (3.0 * 255.0);
            // The threshold scales with the layer's opacity, so faded text is not dropped as a
            // thin edge. Where something opaque was painted over the glyph, white and black agree,
            // the cover is 0 and the pixel is skipped.
            if (cover < 0.5 * glyph.layerAlpha)
                continue;
            const auto full = [&] (juce::uint8 fc, juce::uint8 bc) {
                // Scales the change up to full cover: ground 255, drawn 155 and a cover of 0.5
                // give 255 - 100 / 0.5 = 55. Multiplying by layerAlpha keeps the layer's fading in
                // the result. The limits catch rounding that overshoots a byte.
                return (juce::uint8) juce::jlimit (0.0, 255.0, std::round (bc + glyph.layerAlpha * (fc - bc) / cover));
            };
            const auto inkHere = juce::Colour (full (f.getRed(), b.getRed()), full (f.getGreen(), b.getGreen()),
                                               full (f.getBlue(), b.getBlue()));
            // The ratio comes from these averaged luminances; the averaged colours below serve
            // only the report.
            inkLuminance += cover * luminance (inkHere);
            groundLuminance += cover * luminance (b);
            inkSum[0] += cover * inkHere.getRed(), inkSum[1] += cover * inkHere.getGreen(), inkSum[2] += cover * inkHere.getBlue();
            groundSum[0] += cover * b.getRed(), groundSum[1] += cover * b.getGreen(), groundSum[2] += cover * b.getBlue();
            weight += cover;
        }
    // No pixel was covered enough, so there is nothing to divide by and no reading.
    if (weight <= 0.0)
        return std::nullopt;
    const auto mean = [weight] (const std::array<double, 3>& sum) {
        return juce::Colour ((juce::uint8) std::lround (sum[0] / weight), (juce::uint8) std::lround (sum[1] / weight),
                             (juce::uint8) std::lround (sum[2] / weight));
    };
    return GlyphReading { mean (inkSum), mean (groundSum), ratioOf (inkLuminance / weight, groundLuminance / weight) };
}

// The innermost showing component whose bounds hold `point` (in `root`'s
// coordinates), whether or not it takes clicks.
const juce::Component* componentAt (const juce::Component& root, juce::Point<int> point)
{
    // Later children are drawn on top, so the search runs backwards and the topmost match wins.
    for (int i = root.getNumChildComponents(); --i >= 0;)
    {
        const auto* child = root.getChildComponent (i);
        if (child->isVisible() && child->getBounds().contains (point))
            return componentAt (*child, point - child->getPosition());
    }
    return &root;
}

juce::String className (const juce::Component& c)
{
    int status = 0;
    // __cxa_demangle() allocates with malloc(), so the name has to be released with free(). If it
    // fails, the raw type name is used.
    std::unique_ptr<char, void (*) (void*)> name (abi::__cxa_demangle (typeid (c).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name != nullptr ? juce::String (name.get()) : juce::String (typeid (c).name());
}

juce::String describeComponent (const juce::Component* c)
{
    if (c == nullptr)
        return "nothing";
    juce::String what;
    if (auto* button = dynamic_cast<const juce::Button*> (c))
        what = button->getButtonText();
    else if (auto* label = dynamic_cast<const juce::Label*> (c))
        what = label->getText();
    // Falls back from the visible text to the component's name and then to its ID; with none of
    // them only the class is given.
    if (what.isEmpty())
        what = c->getName();
    if (what.isEmpty())
        what = c->getComponentID();
    auto text = className (*c);
    if (what.isNotEmpty())
        text << " '" << what << "'";
    if (auto* parent = c->getParentComponent())
        text << " in " << className (*parent);
    return text;
}
}   // namespace

std::vector<test::TextContrast> test::measureTextContrast (juce::Component& component)
{
    // Has to come before the first paint, or kept pictures would hide text from the recorder.
    dropKeptPictures (component);
    GlyphNames names;
    auto drawn = render (component, GlyphInk::asDrawn, names);
    auto under = render (component, GlyphInk::leftOut, names);
    auto white = render (component, GlyphInk::white, names);
    auto black = render (component, GlyphInk::black, names);
    const auto& glyphs = under.glyphs;
    // Glyphs are matched by position in these lists, so a component that paints different text
    // from one pass to the next cannot be measured. The test is failed and an empty list returned.
    for (const auto* other : { &drawn, &white, &black })
        if (other->glyphs.size() != glyphs.size())
        {
            ADD_FAILURE() << "the four paints drew " << glyphs.size() << " and " << other->glyphs.size() << " glyphs";
            return {};
        }

    juce::Image::BitmapData f (drawn.picture, juce::Image::BitmapData::readOnly), b (under.picture, juce::Image::BitmapData::readOnly),
        w (white.picture, juce::Image::BitmapData::readOnly), k (black.picture, juce::Image::BitmapData::readOnly);
    const std::array<juce::Image::BitmapData*, 4> pictures { &f, &b, &w, &k };

    // Ordered by run number, so the results come out in the order the runs were painted.
    std::map<int, TextContrast> runs;
    for (const auto& glyph : glyphs)
    {
        auto& run = runs[glyph.run];
        run.text << juce::String::charToString (glyph.character);
        run.area = run.area.isEmpty() ? glyph.area : run.area.getUnion (glyph.area);
        // Keeps the lowest ratio in the run, with the colours that gave it. 0.0 means no reading
        // yet, which no real ratio can be, since ratioOf() gives at least 1.
        if (const auto reading = readGlyph (glyph, pictures); reading && (run.ratio == 0.0 || reading->ratio < run.ratio))
        {
            run.ink = reading->ink;
            run.ground = reading->ground;
            run.ratio = reading->ratio;
        }
    }

    std::vector<TextContrast> visible;
    for (auto& [index, run] : runs)
        if (run.ratio > 0.0)
        {
            // The run is credited to the component under the centre of its combined area.
            run.where = describeComponent (componentAt (component, run.area.getCentre()));
            visible.push_back (run);
        }
    return visible;
}

juce::String test::describe (const TextContrast& run)
{
    // The ratio is given to two decimals and the colours as six hex digits, without their alpha.
    return "'" + run.text + "' on " + run.where + " at " + run.area.toString() + ": " + juce::String (run.ratio, 2)
           + " (ink #" + run.ink.toDisplayString (false) + ", ground #" + run.ground.toDisplayString (false) + ")";
}
