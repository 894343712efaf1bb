// `cmake --install` of this build folder, as a user installs for themselves
// (--prefix ~/.local, no root) and to a prefix a desktop entry must quote: the
// program that runs from there, its desktop entry starting that program, and its
// icon where a desktop looks for the entry's icon name.

#include "app/ProgramVersion.h"

#include "support/ChildProgram.h"
#include "support/ProgramPath.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <map>

namespace
{
// The entry's keys, "Key" -> "value", from its [Desktop Entry] group.
std::map<juce::String, juce::String> desktopEntryKeys (const juce::File& entry)
{
    std::map<juce::String, juce::String> keys;
    juce::StringArray lines;
    entry.readLines (lines);
    EXPECT_EQ (lines[0], "[Desktop Entry]");
    for (const auto& line : lines)
        if (line.containsChar ('=') && ! line.startsWithChar ('#'))
            keys[line.upToFirstOccurrenceOf ("=", false, false)] = line.fromFirstOccurrenceOf ("=", false, false);
    return keys;
}
}   // namespace

TEST (Install, PutsTheProgramItsDesktopEntryAndItsIconUnderThePrefix)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    struct Case
    {
        juce::File prefix;
        juce::String exec;   // the entry's command, as a desktop entry quotes the path
    };
    const Case cases[] = {
        { home.getChildFile (".local"), "\"" + home.getFullPathName() + "/.local/bin/TarnWickHub\"" },
        { home.getChildFile ("Live Sets/$now \"dub\""),
          "\"" + home.getFullPathName() + "/Live Sets/\\\\$now \\\\\"dub\\\\\"/bin/TarnWickHub\"" },
    };
    const auto buildFolder = juce::File (test::programPath()).getParentDirectory().getFullPathName().toStdString();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.prefix.getFullPathName());
        const auto install = test::runToEnd ({ "cmake", "--install", buildFolder, "--prefix", c.prefix.getFullPathName().toStdString() });
        ASSERT_EQ (install.exitCode, 0) << install.standardOutput << install.standardError;

        const auto program = c.prefix.getChildFile ("bin/TarnWickHub");
        const auto version = test::runToEnd ({ program.getFullPathName().toStdString(), "--version" });
        EXPECT_EQ (version.exitCode, 0);
        EXPECT_EQ (version.standardOutput, std::string ("Tarn Wick Hub ") + programVersion::text() + "\n");

        const auto entry = c.prefix.getChildFile ("share/applications/tarnwickhub.desktop");
        ASSERT_TRUE (entry.existsAsFile());
        const auto keys = desktopEntryKeys (entry);
        EXPECT_EQ (keys.at ("Type"), "Application");
        EXPECT_EQ (keys.at ("Name"), "Tarn Wick Hub");
        EXPECT_EQ (keys.at ("Exec"), c.exec);
        // The desktop ties the program's window to the entry by its class, the application's name.
        EXPECT_EQ (keys.at ("StartupWMClass"), "Tarn Wick");
        const auto validation = test::runToEnd ({ "desktop-file-validate", entry.getFullPathName().toStdString() });
        EXPECT_EQ (validation.exitCode, 0) << validation.standardOutput << validation.standardError;

        for (const auto size : { 48, 256 })
        {
            SCOPED_TRACE (size);
            const auto icon = c.prefix.getChildFile ("share/icons/hicolor/" + juce::String (size) + "x" + juce::String (size)
                                                     + "/apps/" + keys.at ("Icon") + ".png");
            const auto image = juce::ImageFileFormat::loadFrom (icon);
            EXPECT_EQ (image.getWidth(), size);
            EXPECT_EQ (image.getHeight(), size);
        }
    }
}
