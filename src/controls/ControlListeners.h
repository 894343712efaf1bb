#pragma once

#include <algorithm>
#include <vector>

// The views a control object tells of its changes. A listener is told until
// removed; adding one twice or removing one never added is harmless, and a
// view may stop listening while it is told (each telling walks a copy).
// Message thread only, like the control objects that hold one.
template <typename Listener>
class ControlListeners
{
public:
    void add (Listener* listener)
    {
        if (listener != nullptr && std::find (listeners.begin(), listeners.end(), listener) == listeners.end())
            listeners.push_back (listener);
    }

    void remove (Listener* listener) { listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end()); }

    template <typename Call>
    void tell (Call&& call) const
    {
        const auto told = listeners;
        for (auto* listener : told)
            call (*listener);
    }

private:
    std::vector<Listener*> listeners;
};
