// The framework's X11 declarations come only where this is set before its first include.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/window/WindowOnScreen.h"

namespace WindowOnScreen
{
std::optional<juce::Point<int>> shownPosition (const juce::ComponentPeer& peer)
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
} // namespace WindowOnScreen
