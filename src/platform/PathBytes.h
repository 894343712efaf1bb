#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// A file's path as the program carries it: the bytes of its name, held in a
// juce::String exactly as the directory listing gave them. A Linux name is
// bytes, not text, and a name copied from another system can hold bytes that
// are no UTF-8 (Latin-1 "caf\xe9.wav", an encoded surrogate "\xed\xa0\x80", an
// overlong "\xc0\xaf") or characters the program's files cannot carry as they
// are (a line break in the recent list, controls XML has no room for). The
// framework keeps such bytes as long as a string is only copied, joined and
// cut, but its text functions decode them into other characters (the lone
// "\xe9" becomes a tab, "\xc0\xaf" a '/'): its XML writer, its File
// constructor, its text editor. So a path reaches the disk and the program's
// files only through the functions here, and every writer and reader of a
// stored path uses storedPathText() and pathFromStoredText().
// Any thread: reads only its arguments.

// The bytes as a string, unchanged (the framework's UTF-8 constructor copies
// them). A NUL ends them.
juce::String stringFromBytes (const char* bytes, size_t size);

// The string's own bytes: the framework's byte count decodes, this does not.
size_t byteCountOf (const juce::String& text) noexcept;

// Valid UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF) without
// a control character (C0, DEL, C1) or U+FFFE / U+FFFF: text every file of the
// program holds as it is.
bool isPlainText (const juce::String& text) noexcept;

// The scheme a stored path that is not plain text is written in. No stored path
// has ever begun with it: the program stores absolute paths, which begin with '/'.
inline constexpr const char* bytePathScheme = "file://";

// How a writer stores a path: plain text exactly as always; any other as a
// file URI whose bytes outside the unreserved ASCII letters, digits, "-._~"
// and '/' are percent-encoded ("/m/caf\xe9.wav" is "file:///m/caf%E9.wav"),
// which every file of the program holds and which reads back to the same bytes.
juce::String storedPathText (const juce::String& path);

// The path a stored text names: a text not in the scheme as it is (what
// earlier versions wrote; a surrogate their writer encoded as a reference
// reads back as its bytes, so those names come back too); a file URI decoded
// back into its bytes. Empty when the URI is malformed (not from the root, a
// '%' without two hex digits after it, an encoded NUL): the reader refuses that
// one entry, never the document.
juce::String pathFromStoredText (const juce::String& text);

// What two paths are compared by, as a key of a map: the framework's rule for
// file names, exact where file names are case-sensitive (Linux), so "Dub.wav"
// and "dub.wav" are two files. A path that is not plain text is compared by its
// stored form (storedPathText): the framework compares strings by decoding them,
// and two names whose bytes differ only in or after bytes that start no
// character ("\xe0 bient\xf4t.wav" and "\xe0 la claire fontaine.wav", or
// "\xff\xfe.wav" and "caf\xe9.wav") would be one file to it.
juce::String pathKey (const juce::String& path);

// The file at exactly these bytes. The framework's File constructor tidies a
// path by reading it as text, which would take the overlong "\xc0\xaf" for a
// separator and name another file.
juce::File fileAtPath (const juce::String& path);

// The text a performer reads for a name: plain text as it is; in any other,
// each byte that starts no valid character and each control character shown
// as U+FFFD, so a name never breaks a line or a column.
juce::String readableText (const juce::String& text);

// A path's parts cut at its bytes: the framework's own cuts count a byte that
// starts no valid character as one character but skip it as up to four bytes,
// so a folder named in Latin-1 gave the wrong parent.
// The bytes after the path's last '/' (the whole path when it has none);
// without its extension, when `withoutExtension`: up to the name's last dot,
// unless that is its first character (".wav" stays ".wav").
juce::String fileNameOf (const juce::String& path, bool withoutExtension = false);
// The name's bytes from its last dot (the dot included), or nothing when the
// name has none.
juce::String fileExtensionOf (const juce::String& path);
// The name's extension is `extension` (given with its dot), ASCII letter case
// ignored; compared at its bytes, so a byte the framework would decode to nothing
// never ends the name early ("x.wav\x80" is no ".wav").
bool hasExtension (const juce::String& path, const juce::String& extension);
// The folder the path names its file in: the bytes before its last '/' ("/"
// for a file at the root).
juce::File folderOf (const juce::String& path);
// The file named `name` beside the file at `path`.
juce::File siblingOf (const juce::String& path, const juce::String& name);
// The file with the extension `extension` (given with its dot, any letter
// case kept as it is): the file itself when its name ends so, letter case
// ignored; else its name without its extension, plus `extension`, beside it
// ("show.set" and "show" both become "show.twh").
juce::File withExtension (const juce::File& file, const juce::String& extension);

// fileNameOf, readable.
juce::String readableFileName (const juce::String& path, bool withoutExtension = false);
