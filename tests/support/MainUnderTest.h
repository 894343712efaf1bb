#pragma once

#include "app/HubCore.h"
#include "ui/main/MainComponent.h"

#include <functional>
#include <utility>

namespace test
{
// The core a test's main component works on; a base, so it is built before
// the component and goes after it, as the application's does.
struct OwnedHubCore
{
    OwnedHubCore (StationTable stations, HubCore::ClockMs clockMs) : ownCore (std::move (stations), std::move (clockMs)) {}
    HubCore ownCore;
};

// A main component on its own core, built as the program builds them: the radio
// plays `stations`, and everything the core and the component time runs on
// `clockMs` (each the program's own by default).
// Message thread only.
class MainUnderTest final : private OwnedHubCore, public MainComponent
{
public:
    explicit MainUnderTest (StationTable stations = StationTable(), HubCore::ClockMs clockMs = {})
        : OwnedHubCore (std::move (stations), std::move (clockMs)), MainComponent (ownCore)
    {
    }
};
}   // namespace test
