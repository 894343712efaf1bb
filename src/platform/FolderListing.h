#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// A folder's entries read at their bytes: every place the program lists a
// folder a performer can fill goes through here. The framework's own listing
// (its directory iterator, findChildFiles, deleteRecursively, its file browser)
// makes a string of each name with the constructor that sizes its copy by
// decoding the name and then copies every byte: a name holding a byte that
// decodes to nothing (a lone 0x80, Latin-1 "\xe0" before ASCII) or an overlong
// form writes past what it made room for, and the heap is corrupted. Here each
// name is taken as its bytes (stringFromBytes, platform/PathBytes.h) and joined
// to its folder's bytes, so it also names the right file inside a folder whose
// own name is not UTF-8.
// Any thread: reads the disk, touches nothing else.

struct FolderEntry
{
    juce::String name;           // the name's bytes, as the folder holds them
    bool isFolder = false;       // a folder, or a link to one
    juce::int64 sizeBytes = 0;   // a file's length
    juce::Time modified;
};

// The entries of the folder at `folder` (a path's bytes), in the order the
// folder gives them, without "." and "..". None when the folder cannot be
// read. An entry whose kind cannot be read (a broken link) is a file of 0 bytes.
std::vector<FolderEntry> listFolder (const juce::String& folder);

// The path of `name` inside `folder`, joined at their bytes.
juce::String pathInFolder (const juce::String& folder, const juce::String& name);

// Names in the order the program's lists keep: by their readable text
// (readableText), letter case ignored; names that read alike by their bytes.
bool isNameBefore (const juce::String& a, const juce::String& b);

// The files (not folders) directly in `folder` whose names end in `extension`
// (given with its dot; letter case ignored), in isNameBefore order. None when
// the folder cannot be read.
juce::Array<juce::File> filesWithExtension (const juce::File& folder, const juce::String& extension);
