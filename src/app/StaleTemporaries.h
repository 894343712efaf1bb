#pragma once

// A save killed half-way (a power cut, kill -9) can leave its temporary beside
// the file it was replacing, and nothing would ever remove it. At start, before
// any of its files is read, the program removes those of its own files: the
// settings, the pad file, the mapping file, the recent-session list, the last
// session copy and its mappings (FileReplace.h says which names count).
// Sessions, playlists and presets the performer named are left alone: their
// folders are the performer's. Message thread, at start. Returns how many went.
int removeOwnStaleTemporaries();
