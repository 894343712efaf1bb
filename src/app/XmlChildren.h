#pragma once

#include <juce_core/juce_core.h>

// Gives a parent one child per item, in item order, in time linear in their
// count. The framework's append walks the whole child list for every child it
// adds, so a playlist of 100 000 tracks took minutes; a prepend is one step, so
// the children are made from the last item to the first. They go in front of
// any children the parent already has.
// `make (index)` returns the new child, or nullptr to leave that item out.
// Any thread, on a parent that thread owns.
template <typename Make>
void addChildrenInOrder (juce::XmlElement& parent, int count, Make&& make)
{
    for (int index = count; --index >= 0;)
        if (auto* child = make (index))
            parent.prependChildElement (child);
}
