# Run by `cmake --install` (install(CODE) in CMakeLists.txt sets the three
# variables first): writes the desktop entry for the prefix the install goes to.
#   twhDesktopTemplate  the entry with @TWH_DESKTOP_EXEC@ in place of the command
#   twhDesktopEntry     where the written entry goes in the build tree
#   twhBinDir           the program's folder under the prefix
#
# The entry starts the program by the path it is installed at: a desktop's menu
# does not look in ~/.local/bin, which a login may leave off PATH. The path is
# quoted as a desktop entry's Exec wants: inside the quotes \ " ` and $ take a
# backslash, and then every backslash is doubled once more as in any of its strings.
set(program "${CMAKE_INSTALL_PREFIX}/${twhBinDir}/TarnWickHub")
if(IS_ABSOLUTE "${twhBinDir}")
    set(program "${twhBinDir}/TarnWickHub")
endif()
foreach(reserved IN ITEMS "\\" "\"" "`" "$")
    string(REPLACE "${reserved}" "\\${reserved}" program "${program}")
endforeach()
string(REPLACE "\\" "\\\\" program "${program}")
set(TWH_DESKTOP_EXEC "\"${program}\"")
configure_file("${twhDesktopTemplate}" "${twhDesktopEntry}" @ONLY)
