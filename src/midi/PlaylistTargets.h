#pragma once

#include <initializer_list>

class MidiMapper;
class PlaylistControls;

// Registers the playlist's targets `ids` names ("pl_load_next", "pl_play1",
// "pl_scroll", ...), in that order; other ids register nothing. Each calls the
// playlist's controls and reaches no component. Every one but "pl_scroll" is a
// switch or a one-shot action that acts only above 0.5. `controls` outlives
// the mapper's use of them.
// Message thread; the targets' setters and getters too.
void registerPlaylistTargets (MidiMapper& mapper, PlaylistControls& controls, std::initializer_list<const char*> ids);
