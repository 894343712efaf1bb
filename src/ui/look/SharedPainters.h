#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Painters, meter ballistics, fonts and number formats shared by the panels and
// widgets, so that every panel looks alike. Nothing here keeps state: callers own
// their levels, peaks and hold times.
// Message thread only (the font name's first-use initialisation is thread-safe).

// What paintPanelFrame and paintExpandIndicator draw around a panel.
struct PanelFrameStyle
{
    juce::String title;      // empty: no title
    bool expanded = false;   // the panel's section is open
    bool tint = false;       // brighten the stripe instead of making it translucent
    juce::uint32 accent = 0xffffffff;
    bool showStripe = false;
};

// Instant rise, exponential fall (0.13 s), silence below 0.0001. A non-finite
// target or level counts as silence, so one bad value never freezes a meter.
// True when the level moved by more than 0.0005.
bool applyMeterBallistics (float& level, float target, float dtSeconds);

// The same for the level, plus a peak marker: held 0.5 s, then falling with a
// 0.4 s time constant. True when the level or the peak moved by more than 0.0005.
bool applyMeterBallisticsWithPeak (float& level, float& peak, float& holdSeconds, float target, float dtSeconds);

// Lays the components out at no size at all, where a panel too small for them shows none.
inline void setZeroBounds (std::initializer_list<juce::Component*> components)
{
    for (auto* c : components)
        c->setBounds ({});
}

void paintMeterBar (juce::Graphics& g, juce::Rectangle<float> bar, juce::Colour colour);
// Fills `area` (whole pixels) with its corners rounded, as Graphics::fillRoundedRectangle
// does, but as a plain rectangle when the clip reaches none of the corners, where
// alone the two differ: the renderer rasterises a path over the bounds of the
// whole clip before it clips it, which is most of what a frame of a few small
// repaints pays for a panel's ground.
void fillRoundedGround (juce::Graphics& g, juce::Rectangle<int> area, float corner);
// Whether the clip reaches within `reach` pixels of the edges of `area`: a frame
// drawn along the edges is left out of a paint that does not.
bool clipReachesEdges (const juce::Graphics& g, juce::Rectangle<int> area, int reach);
void paintRecessedSlot (juce::Graphics& g, juce::Rectangle<float> area, float dx, float dy);
// Text drawn on a recessed slot or a readout well, which stay dark in every
// theme: the palette's text while it is light, a cream where a light theme made it dark.
juce::Colour textOnDarkSlot();
// Text drawn straight on the panel or the background: `lightChoice` while the
// palette's text is light (the dark themes keep their own tints), the
// palette's text where a light theme made the panel light.
juce::Colour textOnPanel (juce::Colour lightChoice);
void paintPanelFrame (juce::Graphics& g, const juce::Component& panel, const PanelFrameStyle& style);
void paintExpandIndicator (juce::Graphics& g, const juce::Component& panel, const PanelFrameStyle& style);
// Where a press flips a collapsible panel: 24 x 26 ending 6 pixels from the right
// edge, in the header row when open, centred on the strip when folded.
juce::Rectangle<int> foldBoxArea (int width, int height, bool expanded);
// A press at `position` on a collapsible panel's fold box (`box`) flips
// `expanded`, tells `onExpandToggled`, and lays the panel out and repaints it.
// Presses elsewhere change nothing.
void flipFoldOnPress (juce::Component& panel, juce::Rectangle<int> box, juce::Point<int> position, bool& expanded,
                      const std::function<void()>& onExpandToggled);
// The two-position "MS"/"SYNC" lever with a lamp at each end, in (0, 0, width, height).
void paintMsSyncSwitch (juce::Graphics& g, float width, float height, bool sync);
// The same lever without its labels, lying along x from (0, 0) to (length,
// thickness): the slot, the knob at the MS (left) or SYNC (right) end and the
// two lamps. Callers turn it with a transform to stand it upright.
void paintMsSyncLever (juce::Graphics& g, float length, float thickness, bool sync);
// How far a lit lamp glows (in lamp radii) and the unlit body's darkest colour.
struct LampStyle
{
    float outerGlow = 2.6f, innerGlow = 1.7f;
    juce::uint32 unlitRim = 0xff0a0908;
};
void paintSwitchLamp (juce::Graphics& g, float centreX, float centreY, float radius, bool lit, const LampStyle& style = {});
// The round thumb of a switch's lever: its drop shadow, a radial body from
// `rim` through two bands to `centre`, a gloss over the upper left and a thin
// dark outline. The levers differ in these only.
struct ThumbFace
{
    juce::uint32 rim = 0xffe8dcc8u, centre = 0xffaaaaaau, band45 = 0xffe8dcc8u, band78 = 0xffe8dcc8u;
    float shadowGrow = 0.0f;      // the shadow's margin beyond the thumb
    float glossReach = 0.1f;      // the gloss fades out this share of the radius up and left of the centre
    bool glossAsEllipse = true;   // else the gloss fills the thumb's square, clipped to the thumb
    bool lowerShade = false;      // a faint shade over the lower half
};
void paintSwitchThumb (juce::Graphics& g, float centreX, float centreY, float radius, const ThumbFace& face);

// A vertical gradient from `top` (first row of `area`) to `bottom` (below its
// last) as bands of solid colour, one per distinct 8-bit colour: the pixels of
// a gradient fill at the cost of a few solid fills, only over the rows being
// repainted.
void fillVerticalGradient (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour top, juce::Colour bottom);

// Width of a header button that shows `text` at `buttonHeight`.
int buttonWidthForText (const juce::String& text, int buttonHeight);

// The installed family that stands in for `wanted`: `wanted` itself when it is
// installed, else the first installed of a fixed list that starts with
// "DejaVu Sans", so text always draws (Linux draws none for a family it lacks)
// and looks the same on every machine. The font list is read once.
juce::String resolveFontFamily (const juce::String& wanted);

// The interface typeface: "Helvetica Neue", resolved as above.
const juce::String& getUiFontName();
juce::Font makeUiFont (float height, bool bold);
juce::Font makeSmallBoldFont();
juce::Font makeHeaderFont();
// The framework's default monospaced face, for readouts and scales.
juce::Font makeMonoFont (float height, bool bold);

// "+3.0 dB", "0.0 dB", "-2.5 dB".
juce::String formatGainDb (double dB);
// "1.5 kHz" from 1000 Hz up, "440 Hz" below.
juce::String formatFrequency (double hz);

// Each channel moved towards white: 255 - (255 - c) / factor; alpha kept.
juce::Colour towardsWhite (juce::Colour colour, float factor);
// Each channel divided: c / divisor, truncated; alpha kept.
juce::Colour towardsBlack (juce::Colour colour, float divisor);
