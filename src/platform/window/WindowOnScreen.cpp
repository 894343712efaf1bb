// The framework's X11 declarations come only where this is set before its first include.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/window/WindowOnScreen.h"
#include "platform/window/X11EventWake.h"

namespace WindowOnScreen
{
namespace
{
std::optional<juce::Point<int>> askServer (const juce::ComponentPeer& peer)
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    const auto window = (::Window) peer.getNativeHandle();
    if (display == nullptr || window == 0)
        return {};

    auto& x = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes {};
    if (x.xGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return {};
    int left = 0, top = 0;
    ::Window child = 0;
    if (x.xTranslateCoordinates (display, window, attributes.root, 0, 0, &left, &top, &child) == 0)
        return {};
    return juce::Desktop::getInstance().getDisplays().physicalToLogical (juce::Point<int> (left, top));
}
}   // namespace

std::optional<juce::Point<int>> shownPosition (const juce::ComponentPeer& peer)
{
    const auto shownAt = askServer (peer);
    // The round trip read in the events that came before the answer, and the
    // framework does not look at them until more traffic arrives: the manager's
    // news of where it put the window would wait there for as long as nothing
    // else happens. Wake it here, so no caller has to know.
    X11EventWake (0).wakeIfEventsWait();
    return shownAt;
}

juce::Rectangle<int> keptWithin (juce::Rectangle<int> content, juce::BorderSize<int> frame, juce::Rectangle<int> area)
{
    const auto outer = frame.addedTo (content);
    const auto along = [] (int start, int length, int areaStart, int areaLength) {
        return juce::jmax (areaStart, juce::jmin (start, areaStart + areaLength - length));
    };
    const auto x = along (outer.getX(), outer.getWidth(), area.getX(), area.getWidth());
    const auto y = along (outer.getY(), outer.getHeight(), area.getY(), area.getHeight());
    return content.withPosition (x + frame.getLeft(), y + frame.getTop());
}
}   // namespace WindowOnScreen
