/*
 * Lets a component paint without a window and keeps the result. The constructor puts the content
 * into a Host on the desktop, whose Peer gathers repaint requests; paintPending() takes those,
 * clips them to the picture and has the component tree draw just there into `shown`.
 * freshPicture() paints everything into a separate image, so the two can be compared with
 * countDifferentPixels(). The picture's size is fixed when the recorder is made.
 */
#include "support/RepaintRecorder.h"

namespace test
{
// Keeps the repaint requests and nothing else: no window, no events.
class RepaintRecorder::Peer final : public juce::ComponentPeer
{
public:
    Peer (juce::Component& owner, int flagsWanted) : juce::ComponentPeer (owner, flagsWanted) {}

    // A RectangleList holds no overlaps: a 10 x 10 area asked for twice stays one area of 100
    // pixels, so paintPending() counts it once.
    juce::RectangleList<int> requested;

    void repaint (const juce::Rectangle<int>& area) override { requested.add (area); }
    // Must not paint: requests stay in `requested` until the test takes them.
    void performAnyPendingRepaintsNow() override {}

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    // The point is relative to the peer's own corner, so the position is dropped: with bounds (40,
    // 40, 100, 50), (99, 49) is inside and (100, 49) is not.
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }

private:
    juce::Rectangle<int> bounds;
};

// The desktop component holding the content: it makes our peer instead of a window.
class RepaintRecorder::Host final : public juce::Component
{
public:
    // Called by addToDesktop(); the component owns the peer and deletes it in removeFromDesktop().
    juce::ComponentPeer* createNewPeer (int style, void*) override { return new Peer (*this, style); }
    // Valid only while the host is on the desktop: before and after, getPeer() gives null.
    Peer& peer() const { return *static_cast<Peer*> (getPeer()); }
};

RepaintRecorder::RepaintRecorder (juce::Component& contentToShow) : content (contentToShow), host (std::make_unique<Host>())
{
    host->setSize (content.getWidth(), content.getHeight());
    host->addAndMakeVisible (content);
    // At the host's corner, so the content's coordinates are the picture's too.
    content.setTopLeftPosition (0, 0);
    host->setVisible (true);
    host->addToDesktop (0);
    // At least 1 x 1, since an image needs a size even when the content has none yet.
    shown = juce::Image (juce::Image::ARGB, juce::jmax (1, content.getWidth()), juce::jmax (1, content.getHeight()), true,
                         juce::SoftwareImageType());
    // Replaces whatever the set-up asked for with the whole area, so the kept picture starts
    // complete and a test starts with nothing pending.
    host->peer().requested = juce::RectangleList<int> (host->getLocalBounds());
    paintPending();
}

RepaintRecorder::~RepaintRecorder()
{
    host->removeFromDesktop();
    // The content belongs to the caller; the host only lets go of it.
    host->removeChildComponent (&content);
}

int RepaintRecorder::paintPending()
{
    // Copied and cleared before painting, so that a repaint asked for from within a paint stays
    // for the next call.
    auto region = host->peer().requested;
    host->peer().requested.clear();
    // Only what lies in the picture counts: in a 100 x 50 picture a request for (90, 40, 20, 20)
    // covers 10 x 10 pixels.
    region.clipTo (shown.getBounds());
    if (region.isEmpty())
        return 0;
    int pixels = 0;
    for (const auto& area : region)
    {
        // Without this, translucent colours would build up over the last frame.
        shown.clear (area);
        pixels += area.getWidth() * area.getHeight();
    }
    // The region is the renderer's clip: a component that changed without asking for a repaint
    // keeps its old pixels here, and the comparison with a fresh picture shows it.
    juce::LowLevelGraphicsSoftwareRenderer context (shown, {}, region);
    host->peer().handlePaint (context);
    return pixels;
}

void RepaintRecorder::discardPending() { host->peer().requested.clear(); }

const juce::RectangleList<int>& RepaintRecorder::pending() const noexcept { return host->peer().requested; }

juce::Image RepaintRecorder::freshPicture() const
{
    juce::Image fresh (juce::Image::ARGB, shown.getWidth(), shown.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (fresh);
    host->paintEntireComponent (g, true);
    return fresh;
}

int countDifferentPixels (const juce::Image& a, const juce::Image& b, int tolerance)
{
    if (a.getBounds() != b.getBounds())
        return -1;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
    int different = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto ca = da.getPixelColour (x, y), cb = db.getPixelColour (x, y);
            const auto apart = [] (juce::uint8 p, juce::uint8 q) { return std::abs ((int) p - (int) q); };
            // The channel furthest apart decides, and it must exceed the tolerance: 100 against
            // 103 counts at tolerance 2, not at 3.
            if (juce::jmax (apart (ca.getRed(), cb.getRed()), apart (ca.getGreen(), cb.getGreen()),
                            apart (ca.getBlue(), cb.getBlue()), apart (ca.getAlpha(), cb.getAlpha()))
                > tolerance)
                ++different;
        }
    return different;
}
juce::Image noisePicture (juce::Image::PixelFormat format, int width, int height, juce::uint8 alpha, int seed)
{
    // Not cleared on creation, as the loop sets every pixel.
    juce::Image picture (format, width, height, false, juce::SoftwareImageType());
    juce::Random random (seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelAt (x, y, juce::Colour (static_cast<juce::uint32> (random.nextInt())).withAlpha (alpha));
    return picture;
}
}   // namespace test
